// "Use by Default": the Edit menu's and the list's, an edit like any other,
// saved as the list's second header string; the mark follows its gateway.

#include "dialog_fixture.h"

#include <commctrl.h>

namespace {

class DefaultGatewayTest : public DialogTest {
protected:
    // Whether Use by Default can act, as the Edit menu shows it when it opens.
    bool EditMenuOffers() {
        const HMENU edit = GetSubMenu(GetMenu(hwnd), 1);
        SendMessageW(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), MAKELPARAM(1, FALSE));
        return !(GetMenuState(edit, ID_GATEWAY_USE_BY_DEFAULT, MF_BYCOMMAND) & MF_GRAYED);
    }
    // The list's context menu, with Use by Default chosen when it can act.
    bool ContextMenuOffers() {
        ui_test::MenuWatcher watcher(ID_GATEWAY_USE_BY_DEFAULT);
        SendMessageA(Item(IDC_GATEWAY_LIST), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(IDC_GATEWAY_LIST)), -1);
        ui_test::PumpMessages(hwnd);
        for (const auto& item : watcher.items())
            if (item.id == ID_GATEWAY_USE_BY_DEFAULT)
                return item.enabled;
        ADD_FAILURE() << "no Use by Default in the context menu";
        return false;
    }
    void Choose(int id) {
        SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        ui_test::PumpMessages(hwnd);
    }
    std::optional<std::size_t> Marked() { return dlg->GetModel().DefaultGateway(0); }
    // The status bar's part that names the gateway the game starts on; none when no part does.
    std::string StatusDefault() {
        const int parts = static_cast<int>(SendMessageA(Item(IDC_STATUS), SB_GETPARTS, 0, 0));
        for (int part = 0; part < parts; ++part) {
            char text[256] = {};
            SendMessageA(Item(IDC_STATUS), SB_GETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
            if (std::string(text).starts_with("The game starts on"))
                return text;
        }
        return "";
    }
    // Each row's text, as screen readers and LB_GETTEXT have it.
    std::vector<std::wstring> RowTexts() {
        std::vector<std::wstring> texts;
        const HWND list = Item(IDC_GATEWAY_LIST);
        for (int row = 0, rows = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)); row < rows; ++row) {
            std::wstring text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, row, 0)), L'\0');
            SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
            texts.push_back(text);
        }
        return texts;
    }
    // How far right each row inks its name's column.
    std::vector<int> NameInkEnds() {
        const HWND list = Item(IDC_GATEWAY_LIST);
        RECT name{};
        SendMessageW(Item(IDC_GATEWAY_HEADER), HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&name));
        const ListPicture picture(list);
        const int rows = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        const int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        std::vector<int> ends(static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row)
            for (int y = row * height + 2; y < (row + 1) * height - 2 && y < picture.client.bottom; ++y)
                for (int x = 2; x < name.right - 2; ++x)
                    if (picture.Inked(x, y))
                        ends[static_cast<std::size_t>(row)] = std::max(ends[static_cast<std::size_t>(row)], x);
        return ends;
    }
    // The pixels each row's texts ink, as the list draws itself.
    std::vector<int> InkByRow() {
        const HWND list = Item(IDC_GATEWAY_LIST);
        const ListPicture picture(list);
        const int rows = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        const int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        std::vector<int> ink(static_cast<std::size_t>(rows));
        // Inside each row's edges, where a focus rectangle would be drawn.
        for (int row = 0; row < rows; ++row)
            for (int y = row * height + 2; y < (row + 1) * height - 2 && y < picture.client.bottom; ++y)
                for (int x = 2; x < picture.client.right - 2; ++x)
                    ink[static_cast<std::size_t>(row)] += picture.Inked(x, y);
        return ink;
    }
};

TEST_F(DefaultGatewayTest, MarksTheSelectedGatewayKeepsItThroughEditsAndIsSaved) {
    const std::vector<CGateway> gateways = NumberedGateways(0, 3);
    registry.PutValue(GameList(0), REG_MULTI_SZ,
                      GatewayValue(gateways, "1001", "01"));
    Open();
    EXPECT_EQ(Marked(), 0u);
    EXPECT_FALSE(EditMenuOffers()) << "nothing selected";
    EXPECT_FALSE(ContextMenuOffers());
    EXPECT_EQ(Marked(), 0u);

    SelectGateway(2);
    ASSERT_TRUE(EditMenuOffers());
    Choose(ID_GATEWAY_USE_BY_DEFAULT);
    EXPECT_EQ(Marked(), 2u);
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(dlg->IsModified());
    Choose(ID_EDIT_UNDO);
    EXPECT_EQ(Marked(), 0u);
    EXPECT_FALSE(dlg->IsModified());
    SelectGateway(2);
    ASSERT_TRUE(ContextMenuOffers());  // and chosen there
    EXPECT_EQ(Marked(), 2u);
    EXPECT_TRUE(ExitAsksToDiscard());

    // Moved up, then the first removed: the mark stays on g0-name-2.
    Choose(ID_GATEWAY_MOVE_UP);
    EXPECT_EQ(Marked(), 1u);
    SelectGateway(0);
    Click(IDC_REMOVE);
    EXPECT_EQ(Names(), (std::vector<std::string>{"g0-name-2 (default)", "g0-name-1"}));
    EXPECT_EQ(Marked(), 0u);

    ui_test::ExpectBox noBox(IDCANCEL);
    Click(IDC_SAVE_AND_EXIT);
    EXPECT_EQ(noBox.count(), 0);
    ASSERT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Stored(0)->bytes, GatewayValue({gateways[2], gateways[1]}, "1001", "01"));
}

TEST_F(DefaultGatewayTest, AHeaderThatMarksNoneIsSavedAsItIsUntilAGatewayIsChosen) {
    const std::vector<CGateway> gateways = NumberedGateways(0, 3);
    registry.PutValue(GameList(0), REG_MULTI_SZ,
                      GatewayValue(gateways, "1001", "1A"));
    Open();
    EXPECT_EQ(Marked(), std::nullopt);
    SelectGateway(0);
    Click(IDC_REMOVE);
    EXPECT_EQ(dlg->GetGateways(0).m_strHeader2, "1A");
    SelectGateway(1);
    Choose(ID_GATEWAY_USE_BY_DEFAULT);
    EXPECT_EQ(Marked(), 1u);
    Click(IDC_SAVE_AND_EXIT);
    ASSERT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Stored(0)->bytes, GatewayValue({gateways[1], gateways[2]}, "1001", "02"));
}

// The marked gateway stands out: of two rows with the same texts, it is drawn
// bolder, and the status bar names it.
TEST_F(DefaultGatewayTest, TheMarkedGatewayIsDrawnBoldAndNamedInTheStatusBar) {
    const CGateway same{"Same", "1", "same.example"};
    registry.PutValue(GameList(0), REG_MULTI_SZ, GatewayValue({same, same}, "1001", "01"));
    Open();
    EXPECT_EQ(StatusDefault(), "The game starts on \"Same\"");
    std::vector<int> ink = InkByRow();
    ASSERT_EQ(ink.size(), 2u);
    EXPECT_GT(ink[0], ink[1] + 10) << "row 1 is marked";

    SelectGateway(1);
    Choose(ID_GATEWAY_USE_BY_DEFAULT);
    SendMessageW(Item(IDC_GATEWAY_LIST), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ink = InkByRow();
    EXPECT_GT(ink[1], ink[0] + 10) << "row 2 is marked";

    SelectGateway(1);
    Click(IDC_REMOVE);
    EXPECT_EQ(StatusDefault(), "") << "none is marked";
}

// Weight alone may not show at every DPI: the marked row carries a word after
// its name, drawn and in the row's text that screen readers read.
TEST_F(DefaultGatewayTest, TheMarkedRowCarriesAWordInItsTextAndItsDrawing) {
    const CGateway same{"Same", "1", "same.example"};
    registry.PutValue(GameList(0), REG_MULTI_SZ, GatewayValue({same, same}, "1001", "01"));
    Open();
    EXPECT_EQ(RowTexts(), (std::vector<std::wstring>{L"Same (default)", L"Same"}));
    std::vector<int> ends = NameInkEnds();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_GT(ends[0], ends[1] + 20) << "the word is drawn after the name";

    SelectGateway(1);
    Choose(ID_GATEWAY_USE_BY_DEFAULT);
    SendMessageW(Item(IDC_GATEWAY_LIST), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(RowTexts(), (std::vector<std::wstring>{L"Same", L"Same (default)"}));
    ends = NameInkEnds();
    EXPECT_GT(ends[1], ends[0] + 20);

    // A name longer than its column is cut, the mark kept whole.
    SelectGateway(1);
    Type({std::string(200, 'W'), "same.example", "1"});
    Click(IDC_UPDATE);
    ASSERT_EQ(RowTexts()[1], std::wstring(200, L'W') + L" (default)");
    SendMessageW(Item(IDC_GATEWAY_LIST), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    RECT name{};
    SendMessageW(Item(IDC_GATEWAY_HEADER), HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&name));
    ends = NameInkEnds();
    EXPECT_GT(ends[1], name.right - 20) << "the mark ends the column";
}

// Move to Top and Bottom, from the menus and by Alt+Home and Alt+End: the
// moved gateway stays selected and in view, the mark on its gateway, and Undo
// puts both back.
TEST_F(DefaultGatewayTest, MoveToTopAndBottomKeepTheMarkAndAreUndone) {
    const std::vector<CGateway> gateways = NumberedGateways(0, 60);
    registry.PutValue(GameList(0), REG_MULTI_SZ, GatewayValue(gateways, "1001", "03"));
    Open();
    const std::vector<std::string> stored = NamesOf(gateways);
    const HWND list = Item(IDC_GATEWAY_LIST);
    const auto inView = [&](int row) {
        RECT item{}, client{};
        SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        GetClientRect(list, &client);
        return item.top >= 0 && item.bottom <= client.bottom;
    };

    SelectGateway(2);
    Choose(ID_GATEWAY_MOVE_BOTTOM);
    std::vector<std::string> names = NamesOf(dlg->GetGateways(0).m_gateways);
    EXPECT_EQ(names.back(), "g0-name-2");
    EXPECT_EQ(names[2], "g0-name-3");
    EXPECT_EQ(Selected(), 59);
    EXPECT_TRUE(inView(59));
    EXPECT_EQ(Marked(), 59u);
    EXPECT_EQ(dlg->GetGateways(0).m_strHeader2, "60");
    EXPECT_TRUE(ExitAsksToDiscard());
    Choose(ID_EDIT_UNDO);
    EXPECT_EQ(NamesOf(dlg->GetGateways(0).m_gateways), stored);
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(Marked(), 2u);
    EXPECT_FALSE(dlg->IsModified());

    // By key from the list: the one at the bottom to the top moves the mark down a row.
    SelectGateway(59);
    dlg->GotoDlgCtrl(IDC_GATEWAY_LIST);
    ui_test::PressKey(hwnd, VK_HOME, ui_test::kAlt);
    names = NamesOf(dlg->GetGateways(0).m_gateways);
    EXPECT_EQ(names.front(), "g0-name-59");
    EXPECT_EQ(names[1], "g0-name-0");
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(inView(0));
    EXPECT_EQ(Marked(), 3u);
    EXPECT_EQ(Names()[3], "g0-name-2 (default)");
    ui_test::PressKey(hwnd, VK_END, ui_test::kAlt);
    EXPECT_EQ(NamesOf(dlg->GetGateways(0).m_gateways), stored) << "back to the bottom";
    EXPECT_EQ(Selected(), 59);
    ui_test::PressKey(hwnd, 'Z', ui_test::kControl);
    ui_test::PressKey(hwnd, 'Z', ui_test::kControl);
    EXPECT_EQ(NamesOf(dlg->GetGateways(0).m_gateways), stored);
    EXPECT_EQ(Selected(), 59);
    EXPECT_FALSE(dlg->IsModified());
    EXPECT_EQ(Marked(), 2u);
}

}  // namespace
