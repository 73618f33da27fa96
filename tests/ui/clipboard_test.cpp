// Copying, pasting and moving gateways in the list, by key and by its context menu.

#include "dialog_fixture.h"

namespace {

using ui_test::kAlt;
using ui_test::kControl;

// The list of gateways has the focus, as these keys need.
class ListTest : public DialogTest {
protected:
    // The clipboard outlives a test, so what an earlier one left there is cleared first.
    void SetUp() override { ui_test::SetClipboard(nullptr); }
    void Press(UINT vk, UINT modifiers) {
        // PressKey sends to the focused control, and a test may have moved the focus since the
        // last key.
        dlg->GotoDlgCtrl(IDC_GATEWAY_LIST);
        ui_test::PressKey(hwnd, vk, modifiers);
    }
    // The context menu as the Menu key opens it, with the choice made.
    std::vector<ui_test::MenuWatcher::Item> Menu(int choose = 0) {
        // Armed before the message is sent, because the menu runs its own loop and only the
        // watcher's posted Escape ends it.
        ui_test::MenuWatcher watcher(choose);
        // A position of -1 says that the menu was asked for by keyboard, not at a point of the
        // mouse.
        SendMessageA(Item(IDC_GATEWAY_LIST), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(IDC_GATEWAY_LIST)), -1);
        // The chosen command was posted, so it takes effect here. Without this, callers would look
        // at the list too early.
        ui_test::PumpMessages(hwnd);
        EXPECT_EQ(watcher.count(), 1);
        return watcher.items();
    }
    // Whether each item is enabled, in menu order and without the separators.
    std::vector<bool> MenuStates() {
        std::vector<bool> states;
        for (const auto& item : Menu())
            states.push_back(item.enabled);
        return states;
    }
};

TEST_F(ListTest, CopyAllOfOneGamePastesIntoTheOtherAndSaves) {
    Store(0, NumberedGateways(0, 3));
    Store(1, NumberedGateways(1, 1));
    Open();
    // Nothing is selected yet, so Ctrl+C takes the whole list, one line per gateway.
    Press('C', kControl);
    const std::wstring text =
        L"g0-name-0\tg0-addr-0\tg0-tz-0\r\ng0-name-1\tg0-addr-1\tg0-tz-1\r\ng0-name-2\tg0-addr-2\tg0-tz-2\r\n";
    EXPECT_EQ(ui_test::ClipboardUnicode(), text);
    // The text is pure ASCII, so narrowing it character by character gives what the system's
    // conversion must give.
    EXPECT_EQ(ui_test::ClipboardAnsi(), std::string(text.begin(), text.end()));
    EXPECT_FALSE(dlg->IsModified()) << "copying changes nothing";

    SelectGame(1);
    Type({"typed", "typed", "typed"});
    Press('V', kControl);
    // The pasted gateways come after the one the other game already has, in the order they were
    // copied.
    auto expected = NumberedGateways(1, 1);
    for (const CGateway& gateway : NumberedGateways(0, 3))
        expected.push_back(gateway);
    EXPECT_EQ(Names(), NamesOf(expected));
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(ShownFields(), (Fields{"typed", "typed", "typed"}));

    // With a gateway selected, only that one is copied.
    SelectGateway(2);
    Press('C', kControl);
    EXPECT_EQ(ui_test::ClipboardUnicode(), L"g0-name-1\tg0-addr-1\tg0-tz-1\r\n");

    // No box is expected; one that came up would be answered and counted instead of holding up the
    // test.
    ui_test::ExpectBox noBox(IDOK);
    Click(IDC_SAVE_AND_EXIT);
    EXPECT_EQ(noBox.count(), 0);
    // Both games are checked: the second has gained the three gateways, and the first is byte for
    // byte as it was stored.
    EXPECT_EQ(Stored(1)->bytes, GatewayValue(expected));
    EXPECT_EQ(Stored(0)->bytes, GatewayValue(NumberedGateways(0, 3)));
}

struct PasteCase {
    const char* name;
    std::wstring clipboard;
    bool full;  // the game's value lacks only 91 bytes of the limit
    std::vector<std::string> added;
    const char* refusal;  // a piece of the message; null when it pastes
};
void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class PasteTest : public ListTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteTest, AddsEveryLineOrNothing) {
    const PasteCase& c = GetParam();
    std::vector<CGateway> stored = NumberedGateways(0, 2);
    if (c.full) {
        // 99 gateways of 100 bytes behind 8 bytes of headers, and the final NUL: 9,909 bytes.
        stored.clear();
        for (int i = 0; i < 99; ++i)
            stored.push_back({std::string(82, 'n'), "+1", "server-" + std::to_string(100 + i) + ".ex"});
    }
    Store(0, stored);
    Open();
    // Text typed in the fields must survive the paste, whether it succeeds or is refused.
    Type({"typed", "typed", "typed"});
    ui_test::SetClipboard(c.clipboard.c_str());

    ui_test::ExpectBox answer(IDOK);
    Press('V', kControl);
    auto names = NamesOf(stored);
    // For a refusal `added` is empty, so the list must equal the stored one even where some lines
    // were good.
    names.insert(names.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(Names(), names);
    EXPECT_EQ(ShownFields(), (Fields{"typed", "typed", "typed"}));
    // The dialog counts as modified exactly when something was added.
    EXPECT_EQ(dlg->IsModified(), !c.added.empty());
    if (c.refusal) {
        ASSERT_EQ(answer.count(), 1);
        EXPECT_EQ(answer.caption(), "Quenlow");
        EXPECT_EQ(answer.owner(), hwnd);
        EXPECT_NE(answer.text().find("Nothing was pasted"), std::string::npos) << answer.text();
        EXPECT_NE(answer.text().find(c.refusal), std::string::npos) << answer.text();
    } else {
        EXPECT_EQ(answer.count(), 0);
    }
}

// The limit cases fill the 91 bytes that are left: 82 for the name, 6 for a.net and 3 for +1, NULs
// included, come to just 10,000. With West's 5 + 10 + 3 = 18 bytes before it the same line goes
// over, and West, which would fit alone, is refused too. Blanks count as content: three blank
// fields between tabs make a gateway named " ", but a line of blanks without tabs is a single
// field and is refused. Only empty lines are skipped.
INSTANTIATE_TEST_SUITE_P(
    Clipboards, PasteTest,
    ::testing::Values(
        PasteCase{"Good", L"West\tw.example\t-8\r\nEast\te.example\t+1\r\n", false, {"West", "East"}, nullptr},
        PasteCase{"EmptyLinesSkippedAndBlanksKept", L"\r\n West \tw.example\t-8\r\n\r\nEast\te.example\t+1", false,
                  {" West ", "East"}, nullptr},
        // As Notepad or a Mac editor may leave it: a byte-order mark, CR and LF alone.
        PasteCase{"MarkLoneLineEndsAndBlankFields", L"\xFEFFWest\tw.example\t-8\r \t \t \nEast\te.example\t+1", false,
                  {"West", " ", "East"}, nullptr},
        PasteCase{"ALineOfBlanks", L"West\tw.example\t-8\r\n   \r\n", false, {}, "Line 2 has 1 field"},
        PasteCase{"TwoFields", L"West\tw.example\t-8\r\nEast\te.example\r\n", false, {}, "Line 2 has 2 fields"},
        PasteCase{"EmptyField", L"West\t\t-8\r\n", false, {}, "Line 1 has an empty field"},
        PasteCase{"Cyrillic", L"West\tw.example\t-8\r\n\x041c\x043e\x0441\x043a\x0432\x0430\tm.example\t+3", false,
                  {}, "Line 2 holds characters"},
        PasteCase{"ExactlyTheLimit", std::wstring(81, L'n') + L"\ta.net\t+1", true, {std::string(81, 'n')},
                  nullptr},
        PasteCase{"PastTheLimit", L"West\tw.example\t-8\r\n" + std::wstring(81, L'n') + L"\ta.net\t+1", true, {},
                  "up to line 2 come to more than the 10,000 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListTest, MovesFollowTheSelectionAndStopAtTheEnds) {
    Store(0, NumberedGateways(0, 3));
    Open();
    SelectGateway(0);
    const Fields shown = ShownFields();
    // The first gateway has nowhere to go, so this must not even mark the list as modified.
    Press(VK_UP, kAlt);
    EXPECT_EQ(Names(), NamesOf(NumberedGateways(0, 3)));
    EXPECT_FALSE(dlg->IsModified()) << "nothing moves past the top";

    Press(VK_DOWN, kAlt);
    EXPECT_EQ(Names(), (std::vector<std::string>{"g0-name-1", "g0-name-0", "g0-name-2"}));
    // The selection moves along with the gateway, so pressing the key again moves the same one on.
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(ShownFields(), shown);
    EXPECT_TRUE(dlg->IsModified());

    // The first press takes g0-name-0 to the end, and the second has no effect there.
    Press(VK_DOWN, kAlt);
    Press(VK_DOWN, kAlt);
    EXPECT_EQ(Names(), (std::vector<std::string>{"g0-name-1", "g0-name-2", "g0-name-0"}));
    EXPECT_EQ(Selected(), 2);

    // The context menu's moves do the same.
    Menu(ID_GATEWAY_MOVE_UP);
    EXPECT_EQ(Names(), (std::vector<std::string>{"g0-name-1", "g0-name-0", "g0-name-2"}));
    EXPECT_EQ(Selected(), 1);
}

TEST_F(ListTest, ContextMenuGreysWhatCannotAct) {
    // With nothing stored, nothing selected and an empty clipboard, the whole menu is grey. This
    // is also the one place where the labels and command ids are checked.
    Open();
    const auto items = Menu();
    EXPECT_EQ(items, (std::vector<ui_test::MenuWatcher::Item>{{ID_GATEWAY_COPY, "&Copy\tCtrl+C", false},
                                                              {ID_GATEWAY_COPY_ALL, "Copy &All", false},
                                                              {ID_GATEWAY_PASTE, "&Paste\tCtrl+V", false},
                                                              {ID_GATEWAY_MOVE_UP, "Move &Up\tAlt+Up", false},
                                                              {ID_GATEWAY_MOVE_DOWN, "Move &Down\tAlt+Down", false},
                                                              {ID_GATEWAY_MOVE_TOP, "Move to &Top\tAlt+Home", false},
                                                              {ID_GATEWAY_MOVE_BOTTOM, "Move to Botto&m\tAlt+End", false},
                                                              {ID_GATEWAY_USE_BY_DEFAULT, "Use &by Default", false},
                                                              {IDC_REMOVE, "&Remove\tDel", false}}));
    // The first window goes before another is opened on the newly stored list.
    dlg->DestroyWindow();

    Store(0, NumberedGateways(0, 3));
    Open();
    // Not a gateway line, yet Paste is enabled: the menu goes by whether there is text, and
    // judging it is left to the paste.
    ui_test::SetClipboard(L"text");
    // Copy, Copy All, Paste, Move Up, Move Down, Move to Top, Move to Bottom, Use by Default, Remove.
    EXPECT_EQ(MenuStates(), (std::vector<bool>{false, true, true, false, false, false, false, false, false}));
    // At the top, Move Up and Move to Top are grey.
    SelectGateway(0);
    EXPECT_EQ(MenuStates(), (std::vector<bool>{true, true, true, false, true, false, true, true, true}));
    SelectGateway(1);
    EXPECT_EQ(MenuStates(), (std::vector<bool>{true, true, true, true, true, true, true, true, true}));
    // At the bottom, Move Down and Move to Bottom are grey instead, and the emptied clipboard
    // turns Paste off.
    SelectGateway(2);
    ui_test::SetClipboard(nullptr);
    EXPECT_EQ(MenuStates(), (std::vector<bool>{true, true, false, true, false, true, false, true, true}));

    Menu(ID_GATEWAY_COPY);
    EXPECT_EQ(ui_test::ClipboardUnicode(), L"g0-name-2\tg0-addr-2\tg0-tz-2\r\n");
    // The copied line comes back as a fourth gateway at the end, which is why g0-name-2 appears
    // twice once index 1 is removed.
    Menu(ID_GATEWAY_PASTE);
    EXPECT_EQ(Count(), 4);
    SelectGateway(1);
    Menu(IDC_REMOVE);
    EXPECT_EQ(Names(), (std::vector<std::string>{"g0-name-0", "g0-name-2", "g0-name-2"}));
}

// A stored tab, line break or other control would paste back as other gateways, or as none.
TEST_F(ListTest, CopyRefusesAStoredGatewayWithATabOrALineBreakAndNamesIt) {
    // The control character sits in the name, the address and the timezone in turn, so each field
    // is covered. In the message a control in the name appears as a space.
    const struct {
        CGateway gateway;
        const char* named;  // as the message shows the name
    } cases[] = {{{"Tab\tName", "-5", "t.example"}, "\"Tab Name\""},
                 {{"Broken", "-5", "b.example\r\nx"}, "\"Broken\""},
                 {{"Lf", "-5\n", "l.example"}, "\"Lf\""},
                 // Byte 0x81 is U+0081 in code page 1252: a C1 control, which Paste refuses.
                 {{"C1\x81name", "-5", "c.example"}, "\"C1 name\""}};
    for (const auto& c : cases) {
        // The faulty gateway is at index 1, so selecting it tests the single copy, and selecting
        // nothing tests a copy of all, where the good one must not get through either.
        Store(0, {{"Plain", "+1", "p.example"}, c.gateway});
        Open();
        ui_test::SetClipboard(L"before");
        for (int selected : {1, -1}) {  // Copy, then Copy All
            SelectGateway(selected);
            // Made anew for each round, so the count starts at 0 again.
            ui_test::ExpectBox answer(IDOK);
            Press('C', kControl);
            ASSERT_EQ(answer.count(), 1) << c.named;
            EXPECT_EQ(answer.caption(), "Quenlow");
            EXPECT_NE(answer.text().find("Nothing was copied"), std::string::npos) << answer.text();
            EXPECT_NE(answer.text().find(c.named), std::string::npos) << answer.text();
            EXPECT_EQ(ui_test::ClipboardUnicode(), L"before") << c.named;
        }
        dlg->DestroyWindow();
    }
    // The plain one still copies.
    Open();
    // The list still holds the last faulty gateway, but only the selected one matters to a single
    // copy.
    SelectGateway(0);
    Press('C', kControl);
    EXPECT_EQ(ui_test::ClipboardUnicode(), L"Plain\tp.example\t+1\r\n");
}

TEST_F(ListTest, RightClickShiftF10AndTheMenuKeyOpenIt) {
    Store(0, NumberedGateways(0, 1));
    Open();
    const struct {
        const char* name;
        UINT vk;
        UINT modifiers;
    } keys[] = {{"Shift+F10", VK_F10, ui_test::kShift}, {"Menu key", VK_APPS, 0}};
    for (const auto& key : keys) {
        // Ends with each round, since only one watcher can be armed at a time.
        ui_test::MenuWatcher watcher;
        Press(key.vk, key.modifiers);
        EXPECT_EQ(watcher.count(), 1) << key.name;
    }
    ui_test::MenuWatcher watcher;
    // The rectangle is in the list's client coordinates, as the mouse messages need; two pixels in
    // from the corner is inside the first entry.
    RECT item{};
    SendMessageA(Item(IDC_GATEWAY_LIST), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    SendMessageA(Item(IDC_GATEWAY_LIST), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(item.left + 2, item.top + 2));
    // The default handling of the button's release is what turns a right-click into
    // WM_CONTEXTMENU.
    SendMessageA(Item(IDC_GATEWAY_LIST), WM_RBUTTONUP, 0, MAKELPARAM(item.left + 2, item.top + 2));
    ui_test::PumpMessages(hwnd);
    EXPECT_EQ(watcher.count(), 1) << "right-click";
}

// Bytes alone on the clipboard, as clip.exe puts /list's output there: UTF-8
// is known by its validity, anything else is the code page's.
TEST_F(ListTest, PastedBytesAreUtf8WhenValidElseTheCodePage) {
    Store(0, std::vector<CGateway>{});
    Open();
    // C3 89 is valid UTF-8 for U+00C9, which is the single byte C9 in code page 1252.
    ui_test::SetClipboardBytes("\xC3\x89quipe\tq.example\t1\r\n");
    Press('V', kControl);
    // In UTF-8, E9 must be followed by two continuation bytes. A tab follows here, so the text is
    // not valid and the byte is kept as the code page's.
    ui_test::SetClipboardBytes("Caf\xE9\tc.example\t1\r\n");
    Press('V', kControl);
    EXPECT_EQ(Names(), (std::vector<std::string>{"\xC9quipe", "Caf\xE9"}));
}

TEST_F(ListTest, ControlVInAFieldPastesIntoThatFieldOnly) {
    Store(0, NumberedGateways(0, 1));
    Open();
    ui_test::SetClipboard(L"West\tw.example\t-8");
    // With the focus in the edit control, Ctrl+V must reach that control and not the list's own
    // paste.
    dlg->GotoDlgCtrl(IDC_NAME);
    ui_test::PressKey(hwnd, 'V', kControl);
    EXPECT_EQ(Names(), NamesOf(NumberedGateways(0, 1)));
    const Fields shown = ShownFields();
    // Checks only that the name starts with West, leaving open what the edit control makes of the
    // tabs.
    EXPECT_EQ(shown.name.rfind("West", 0), 0u) << shown.name;
    EXPECT_EQ(shown.address, "");
    EXPECT_EQ(shown.timezone, "");
    // Text in the fields is no change to the list until it is added.
    EXPECT_FALSE(dlg->IsModified());
}

}  // namespace
