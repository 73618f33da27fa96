// The Edit menu, undo and redo by menu and by key, Revert to Stored, and what
// the notice line says after a command.

#include "dialog_fixture.h"

namespace {

using ui_test::kControl;

// Drives the menu by messages instead of opening it: EditMenu() has the window bring the items up
// to date, States() cuts them down to their enabled flags, and Choose() and PressInList() give the
// same commands by menu and by key.
class EditMenuTest : public DialogTest {
protected:
    // The Edit menu's items as the window leaves them when the menu opens.
    std::vector<ui_test::MenuWatcher::Item> EditMenu() {
        // Popup positions count from 0, so 1 is the second one; the first test below checks that
        // this is "&Edit".
        const HMENU edit = GetSubMenu(GetMenu(hwnd), 1);
        // Windows sends this message just before a popup is shown. No menu opens here, so it is
        // sent by hand, or the items would keep the state of an earlier moment. The lParam carries
        // position 1 and FALSE, which means it is not the window's system menu.
        SendMessageW(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), MAKELPARAM(1, FALSE));
        return ui_test::MenuItems(edit);
    }
    // An item chosen, as the menu sends it.
    void Choose(int id) {
        // A high word of 0 with a null lParam marks a WM_COMMAND as coming from a menu, not from a
        // control or an accelerator.
        SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        ui_test::PumpMessages(hwnd);
    }
    // One flag for each item in menu order, so the vectors compared below are read by position: 0
    // is Undo, 5 is Paste, 8 to 11 are the four moves and 15 is Revert to Stored. A new menu item
    // shifts the flags after it in every expected vector.
    std::vector<bool> States() {
        std::vector<bool> states;
        for (const auto& item : EditMenu())
            states.push_back(item.enabled);
        return states;
    }
    void PressInList(UINT vk, UINT modifiers) {
        // The focus goes to the list first, because a key acts on the control that has it and the
        // text fields take keys of their own.
        dlg->GotoDlgCtrl(IDC_GATEWAY_LIST);
        ui_test::PressKey(hwnd, vk, modifiers);
    }
};

TEST_F(EditMenuTest, StandsBetweenFileAndHelpWithTheShortcutsShown) {
    Open();
    const HMENU bar = GetMenu(hwnd);
    // An ASSERT, since the loop below reads exactly three positions.
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    std::vector<std::string> popups;
    for (int i = 0; i < 3; ++i) {
        char text[64] = {};
        GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        popups.push_back(text);
    }
    EXPECT_EQ(popups, (std::vector<std::string>{"&File", "&Edit", "&Help"}));
    std::vector<std::string> texts;
    for (const auto& item : EditMenu())
        texts.push_back(item.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "Cu&t\tCtrl+X", "&Copy\tCtrl+C",
                                               "Copy &All", "&Paste\tCtrl+V", "&Delete\tDel", "Select A&ll\tCtrl+A",
                                               "Mo&ve Up\tAlt+Up", "Move Dow&n\tAlt+Down", "Move to T&op\tAlt+Home",
                                               "Move to Botto&m\tAlt+End", "Use &by Default", "Chec&k List...",
                                               "Repa&ir List", "Revert to &Stored"}));
}

TEST_F(EditMenuTest, ItemsAreGreyedWhenTheyCantAct) {
    // The clipboard outlives a test, so without this line flag 5, Paste, would depend on whatever
    // was copied before.
    ui_test::SetClipboard(nullptr);
    Store(0, NumberedGateways(0, 2));
    Open();
    // Nothing selected, nothing changed, nothing to paste; on the list, Cut and Select All never act.
    dlg->GotoDlgCtrl(IDC_GATEWAY_LIST);
    // Flags 3, 4, 13 and 15 are on: Copy, Copy All, Check List and Revert to Stored need no
    // selection here, while Delete, the moves and Use by Default do.
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false, true, true, false, false, false, false, false, false, false,
                                           false, true, false, true}));
    SelectGateway(1);
    Type({"typed", "typed.example", "1"});
    Click(IDC_ADD);
    dlg->GotoDlgCtrl(IDC_GATEWAY_LIST);
    // Move Up, Move Down, Move to Top and Move to Bottom: the second of three moves either way.
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false, true, true, false, true, false, true, true, true, true,
                                           true, true, false, true}));
    Choose(ID_EDIT_UNDO);
    // The undo takes the third gateway away again and the selected one is last of two: Move Down
    // and Move to Bottom go grey, Move Up and Move to Top stay, and Undo and Redo change places.
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false, true, true, false, true, false, true, false, true, false,
                                           true, true, false, true}));
    // Another game has its own undo.
    SelectGame(1);
    dlg->GotoDlgCtrl(IDC_GATEWAY_LIST);
    // Game 1 has nothing stored, so even Copy and Copy All are off, and Redo is off although game
    // 0 still has a change to redo.
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false, false, false, false, false, false, false, false, false,
                                           false, false, true, false, true}));
}

// Ctrl+Z and Ctrl+Y in the list, and the menu's items, over the changes of each game.
TEST_F(EditMenuTest, UndoAndRedoByKeyAndByMenu) {
    Store(0, NumberedGateways(0, 3));
    Store(1, NumberedGateways(1, 1));
    Open();
    const auto stored = NamesOf(NumberedGateways(0, 3));
    SelectGateway(0);
    Click(IDC_REMOVE);
    SelectGateway(1);
    SendMessageW(hwnd, WM_COMMAND, ID_GATEWAY_MOVE_UP, 0);
    // Removing the first of three leaves 1 and 2; moving the second of those up gives 2 and 1.
    const std::vector<std::string> changed{"g0-name-2", "g0-name-1"};
    ASSERT_EQ(Names(), changed);

    // The undo steps alternate between key and menu to show that both work on one history: this
    // one takes back the move, the next one the removal.
    PressInList('Z', kControl);
    EXPECT_EQ(Names(), (std::vector<std::string>{"g0-name-1", "g0-name-2"}));
    Choose(ID_EDIT_UNDO);
    EXPECT_EQ(Names(), stored);
    EXPECT_FALSE(dlg->IsModified()) << "every change undone: nothing to discard";
    PressInList('Z', kControl);
    EXPECT_EQ(Names(), stored) << "nothing more to undo";
    PressInList('Y', kControl);
    Choose(ID_EDIT_REDO);
    EXPECT_EQ(Names(), changed);
    EXPECT_TRUE(dlg->IsModified());

    ui_test::ExpectBox noBox(IDOK);
    Click(IDC_SAVE_AND_EXIT);
    EXPECT_EQ(noBox.count(), 0);
    // The stored value follows the order shown after both redos: gateway 2 before gateway 1, and
    // gateway 0 gone.
    EXPECT_EQ(Stored(0)->bytes, GatewayValue({NumberedGateways(0, 3)[2], NumberedGateways(0, 3)[1]}));
}

TEST_F(EditMenuTest, RevertToStoredAsksWhenThereAreEdits) {
    Store(0, NumberedGateways(0, 2));
    Open();
    {
        ui_test::ExpectBox none(IDOK);
        Choose(ID_EDIT_REVERT);
        EXPECT_EQ(none.count(), 0) << "nothing to lose, nothing asked";
    }
    AddGateway({"typed", "typed.example", "1"});
    // Stored after the window loaded its list, so a revert that merely went back to the loaded
    // list would fail the last comparison of names.
    registry.PutValue(GameList(0), REG_MULTI_SZ,
                      GatewayValue(NumberedGateways(1, 3)));
    // The refusal comes first because it must leave the edits in place for the second round, whose
    // Yes then drops them.
    for (int answer : {ui_test::kPressEnter, IDYES}) {
        ui_test::ExpectBox box(answer);
        Choose(ID_EDIT_REVERT);
        ASSERT_EQ(box.count(), 1);
        EXPECT_NE(box.text().find("Revert every list"), std::string::npos) << box.text();
        if (answer == ui_test::kPressEnter) {
            // Two stored gateways and the added one make 3. The list now in the registry holds 3
            // as well, so it is IsModified() below that tells the two apart.
            EXPECT_EQ(Count(), 3) << "No is the default, and keeps the edits";
            EXPECT_TRUE(dlg->IsModified());
        }
    }
    EXPECT_EQ(Names(), NamesOf(NumberedGateways(1, 3))) << "the lists as stored now";
    EXPECT_FALSE(dlg->IsModified());
}

// The notice line says what a command found wrong, or why it did nothing.
TEST_F(EditMenuTest, TheNoticeLineAnswersTheCommands) {
    Store(0, NumberedGateways(0, 1));
    Open();
    const struct {
        const char* name;
        Fields typed;
        // The row to select, -1 for none. Row 2 in the "+25" case is "m", which an earlier case
        // added.
        int selected;
        int command;
        const char* notice;
        int focus;  // 0: not looked at
    } cases[] = {
        {"Update, nothing selected", {"n", "n.example", "1"}, -1, IDC_UPDATE, "Select the gateway to update", 0},
        {"Remove, nothing selected", {"n", "n.example", "1"}, -1, IDC_REMOVE, "Select the gateway to remove", 0},
        {"Add, an empty field", {"n", "", "1"}, -1, IDC_ADD, "The Address field is empty", IDC_ADDRESS},
        {"Add, a timezone in words", {"n", "n.example", "UTC+1"}, -1, IDC_ADD,
         "Timezone \"UTC+1\" is a UTC offset, which counts hours east of Greenwich: the game counts them west, and "
         "writes \"UTC+1\" as \"-1\"", 0},
        {"Add, a plain gateway: only that it was added", {"m", "m.example", "-1"}, -1, IDC_ADD,
         "Added \"m\" at the end of the list.", 0},
        {"Add, an exact duplicate", {"g0-name-0", "g0-addr-0", "g0-tz-0"}, -1, IDC_ADD,
         "The list now holds \"g0-name-0\" twice", 0},
        {"Add, an address with blanks", {"f", "fresh example net", "1"}, -1, IDC_ADD,
         "Address \"fresh example net\" holds blanks", 0},
        {"Add, an address that is no host", {"h", "bad_host!", "1"}, -1, IDC_ADD,
         "Address \"bad_host!\" is not a host name or an IPv4 address", 0},
        {"Update, a timezone out of range", {"m", "m.example", "+25"}, 2, IDC_UPDATE,
         "Timezone \"+25\" is outside -14 to 12 hours", 0},
        {"Add, a name the list has", {"m", "other.example", "1"}, -1, IDC_ADD,
         "Another gateway of this list is named \"m\" too", 0},
    };
    // The cases share one window and build on each other, so their order matters: the duplicate
    // and the second "m" are found because of gateways that stand in the list by then.
    for (const auto& c : cases) {
        // Selecting comes before typing, because selecting a gateway fills the fields with its
        // texts and would overwrite the typed ones.
        SelectGateway(c.selected);
        Type(c.typed);
        Click(c.command);
        const std::string notice = Notice();
        if (*c.notice) {
            EXPECT_NE(notice.find(c.notice), std::string::npos) << c.name << ": " << notice;
        } else {
            EXPECT_EQ(notice, "") << c.name;
        }
        if (c.focus) {
            EXPECT_EQ(Focus(), Item(c.focus)) << c.name;
        }
    }
    // The first three cases change nothing and the other six Adds each append one gateway in spite
    // of their warnings; the Update of row 2 keeps the name "m". One stored gateway and six added
    // make seven.
    EXPECT_EQ(Names(), (std::vector<std::string>{"g0-name-0", "n", "m", "g0-name-0", "f", "h", "m"})) << "warned, and kept";
}

}  // namespace
