// The main window: what it shows at start-up, selecting, changing games, its
// drop-down, the About box and the system menu.

#include "dialog_fixture.h"
#include "gateway_app.h"
#include "quenlow_version.h"

#include <commctrl.h>

namespace {

const std::vector<std::string> kGameNames{"Warcraft III Expansion Beta", "Warcraft III",
                                          "StarCraft, Warcraft II and Diablo", "Diablo II",
                                          "Override (Diablo, Diablo II, Warcraft II)"};

const std::string kConfiguration = "Software\\Battle.net\\Configuration";

// Whether a part of the status bar says this.
bool StatusSays(HWND dialog, const std::string& said) {
    const HWND status = GetDlgItem(dialog, IDC_STATUS);
    const int parts = static_cast<int>(SendMessageA(status, SB_GETPARTS, 0, 0));
    for (int part = 0; part < parts; ++part) {
        char text[256] = {};
        SendMessageA(status, SB_GETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
        if (said == text)
            return true;
    }
    return false;
}

HICON AppIcon() {
    return LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_APP_ICON));
}

std::string MenuItemText(HMENU menu, int position) {
    char text[64] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

}  // namespace

using StartUpTest = DialogTest;

TEST_F(StartUpTest, WithBothGamesMissingShowsAnEmptyFirstGameAndSaysWhy) {
    Open();
    EXPECT_EQ(ui_test::ItemTexts(hwnd, IDC_GAME), kGameNames);
    EXPECT_EQ(Game(), 0);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(ShownFields(), Fields{});
    // A line in the window, not a box in the player's way.
    const std::string notice = Notice();
    EXPECT_NE(notice.find("No gateways are stored for any game"), std::string::npos) << notice;
    EXPECT_NE(notice.find("game's own prefix"), std::string::npos) << notice;
    EXPECT_TRUE(IsWindowVisible(Item(IDC_NOTICE)));
    // Loading alone writes nothing.
    EXPECT_FALSE(registry.KeyExists(kCompanyKey));
}

TEST_F(StartUpTest, WithBothGamesStoredShowsTheFirstGameWithNothingSelected) {
    Store(0, NumberedGateways(0, 3));
    Store(1, NumberedGateways(1, 2));
    Open();
    EXPECT_EQ(ui_test::ItemTexts(hwnd, IDC_GAME), kGameNames);
    EXPECT_EQ(Game(), 0);
    EXPECT_EQ(Names(), NamesOf(NumberedGateways(0, 3)));
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(ShownFields(), Fields{});
    EXPECT_EQ(Focus(), Item(IDC_GATEWAY_LIST));
    EXPECT_EQ(Notice(), ListCheckNotice()) << "no word but what the game will do with the list";

    SelectGame(1);
    EXPECT_EQ(Names(), NamesOf(NumberedGateways(1, 2)));
}

// The classic games' shared list, shown and saved as Warcraft III's are; the
// lists beside it in its key are neither created nor touched.
TEST_F(StartUpTest, TheSharedListOfTheClassicGamesIsShownAndSaved) {
    const std::vector<CGateway> stored{{"Realm", "3", "r.example"}};
    registry.PutValue(GameList(2), REG_MULTI_SZ, GatewayValue(stored, "1002", "00"));
    Open();
    EXPECT_EQ(ui_test::ItemTexts(hwnd, IDC_GAME), kGameNames);
    EXPECT_EQ(Game(), 2) << "the first list that is stored";
    EXPECT_EQ(Names(), NamesOf(stored));
    EXPECT_FALSE(StatusSays(hwnd, "Not stored yet"));

    // Diablo II's is not stored: the games' own four, and the status bar says so.
    SelectGame(3);
    EXPECT_EQ(Names(), (std::vector<std::string>{"U.S. West", "U.S. East", "Asia", "Europe"}));
    EXPECT_TRUE(StatusSays(hwnd, "Not stored yet"));
    SelectGame(4);
    EXPECT_EQ(Count(), 0);
    EXPECT_NE(Notice().find("Diablo, Diablo II and Warcraft II read it instead of their own lists"), std::string::npos)
        << Notice();
    SelectGame(2);
    EXPECT_EQ(Notice(), "");
    AddGateway({"Added", "a.example", "-1"});
    EXPECT_TRUE(StatusSays(hwnd, "Unsaved edits"));
    EXPECT_FALSE(StatusSays(hwnd, "Not stored yet"));

    ui_test::ExpectBox none(IDOK);
    Click(IDC_SAVE_AND_EXIT);
    EXPECT_EQ(none.count(), 0) << none.text();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(registry.GetValue(GameList(2))->bytes,
              GatewayValue({stored[0], {"Added", "-1", "a.example"}}, "1002", "00"));
    EXPECT_EQ(registry.ValueNames(kConfiguration), std::vector<std::string>{"Battle.net gateways"});
}

// A save with no edits leaves Software\Battle.net as it was: not created when
// missing, and every value in it, of any type, as stored.
TEST_F(StartUpTest, ASaveWithoutEditsLeavesSoftwareBattleNetAsItWas) {
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present);
        const std::vector<BYTE> binary = GatewayValue({{"Realm", "3", "r.example"}}, "1000", "01");
        if (present) {
            registry.PutValue(GameList(2), REG_BINARY, binary);
            registry.PutValue(kConfiguration, "Battle.net Realms", REG_SZ, {'x', 0});
        }
        Open();
        ui_test::ExpectBox none(IDOK);
        Click(IDC_SAVE_AND_EXIT);
        EXPECT_EQ(none.count(), 0) << none.text();
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_TRUE(registry.KeyExists(kCompanyKey)) << "Warcraft III's lists are written, as ever";
        if (!present) {
            EXPECT_FALSE(registry.KeyExists("Software\\Battle.net"));
            continue;
        }
        EXPECT_EQ(registry.ValueNames(kConfiguration),
                  (std::vector<std::string>{"Battle.net Realms", "Battle.net gateways"}));
        EXPECT_EQ(registry.GetValue(GameList(2))->type, static_cast<DWORD>(REG_BINARY));
        EXPECT_EQ(registry.GetValue(GameList(2))->bytes, binary);
        EXPECT_EQ(registry.GetValue(kConfiguration, "Battle.net Realms")->bytes, (std::vector<BYTE>{'x', 0}));
    }
}

// Almost no install has the Expansion Beta; its empty list would hide the game's.
TEST_F(StartUpTest, StartsOnTheGameThatAloneHasAStoredList) {
    const struct {
        bool stored0, stored1;
        int game;
    } cases[] = {{false, true, 1}, {true, false, 0}, {true, true, 0}};
    for (const auto& c : cases) {
        if (c.stored0)
            Store(0, NumberedGateways(0, 2));
        if (c.stored1)
            Store(1, NumberedGateways(1, 3));
        Open();
        EXPECT_EQ(Game(), c.game) << c.stored0 << c.stored1;
        EXPECT_EQ(Names(), NamesOf(NumberedGateways(c.game, c.game == 1 ? 3 : 2))) << c.stored0 << c.stored1;
        EXPECT_EQ(Notice(), ListCheckNotice());
        // Commands act on the game shown.
        Type({"n", "a", "t"});
        Click(IDC_ADD);
        EXPECT_EQ(dlg->GetGateways(c.game).GetGatewayCount(), c.game == 1 ? 4 : 3);
        dlg->DestroyWindow();
        for (int game : {0, 1})
            if (game == 0 ? c.stored0 : c.stored1)
                registry.DeleteValue(GameList(game));
    }
    // An unreadable list is a stored one: it is not passed over.
    registry.PutValue(GameList(0), REG_MULTI_SZ, std::vector<BYTE>(10001, 'x'));
    Store(1, NumberedGateways(1, 1));
    Open();
    EXPECT_EQ(Game(), 0);
}

// Long names scroll sideways instead of being cut off.
// A name too long for its column is cut with an ellipsis when drawn (see the
// window's tests); the item's text stays whole for screen readers.
TEST_F(DialogTest, ALongNameStaysWholeAsTheItemsText) {
    Store(0, {{"short", "1", "a"}, {std::string(120, 'W'), "1", "b"}});
    Open();
    const HWND list = Item(IDC_GATEWAY_LIST);
    EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_HSCROLL) << "columns don't scroll sideways";
    EXPECT_EQ(Names(), (std::vector<std::string>{"short", std::string(120, 'W')}));
}

TEST_F(StartUpTest, SetsTheIconsAndAppendsAboutToTheSystemMenu) {
    Open();
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(hwnd, WM_GETICON, ICON_BIG, 0)), AppIcon());
    // The caption's icon is the icon's own small image, not the big one shrunk.
    ICONINFO small{};
    ASSERT_TRUE(GetIconInfo(reinterpret_cast<HICON>(SendMessageA(hwnd, WM_GETICON, ICON_SMALL, 0)), &small));
    BITMAP image{};
    GetObjectA(small.hbmColor ? small.hbmColor : small.hbmMask, sizeof image, &image);
    EXPECT_EQ(image.bmWidth, GetSystemMetrics(SM_CXSMICON));
    DeleteObject(small.hbmColor);
    DeleteObject(small.hbmMask);

    HMENU menu = GetSystemMenu(hwnd, FALSE);
    const int items = GetMenuItemCount(menu);
    ASSERT_GE(items, 3);
    EXPECT_EQ(GetMenuItemID(menu, items - 1), static_cast<UINT>(IDM_ABOUT));
    EXPECT_EQ(MenuItemText(menu, items - 1), "&About...");
    EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(items - 2), MF_BYPOSITION) & MF_SEPARATOR,
              static_cast<UINT>(MF_SEPARATOR));
    // The standard items are still there, ahead of ours.
    EXPECT_NE(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(DialogTest, SelectingAGatewayShowsItsFieldsOverWhatWasTyped) {
    const auto gateways = NumberedGateways(0, 3);
    Store(0, gateways);
    Open();
    Type({"typed", "typed", "typed"});
    SelectGateway(1);
    EXPECT_EQ(ShownFields(), FieldsOf(gateways[1]));
    SelectGateway(2);
    EXPECT_EQ(ShownFields(), FieldsOf(gateways[2]));
}

struct GameChangeCase {
    int selected;       // in game 0, which has five gateways
    int otherCount;     // gateways of game 1
    int expectSelected; // in game 1 after the change
};

class GameChangeTest : public DialogTest, public ::testing::WithParamInterface<GameChangeCase> {};

TEST_P(GameChangeTest, CarriesTheSelectedIndexOverWhenTheOtherGameHasIt) {
    const GameChangeCase c = GetParam();
    Store(0, NumberedGateways(0, 5));
    Store(1, NumberedGateways(1, c.otherCount));
    Open();
    SelectGateway(c.selected);
    Type({"typed", "typed", "typed"});

    SelectGame(1);
    EXPECT_EQ(Names(), NamesOf(NumberedGateways(1, c.otherCount)));
    EXPECT_EQ(Selected(), c.expectSelected);
    EXPECT_EQ(ShownFields(), c.expectSelected < 0 ? Fields{}
                                                  : FieldsOf(NumberedGateways(1, c.otherCount)[c.expectSelected]));

    SelectGame(0);
    EXPECT_EQ(Names(), NamesOf(NumberedGateways(0, 5)));
    // A change of game is no edit.
    EXPECT_FALSE(ExitAsksToDiscard());
    EXPECT_FALSE(IsWindow(hwnd));
}

INSTANTIATE_TEST_SUITE_P(Selection, GameChangeTest,
                         ::testing::Values(GameChangeCase{3, 5, 3}, GameChangeCase{3, 2, -1},
                                           GameChangeCase{0, 0, -1}, GameChangeCase{4, 5, 4}));

TEST_F(DialogTest, EditsOfOneGameStayWhileTheOtherIsShown) {
    Store(1, NumberedGateways(1, 1));
    Open();
    SelectGame(0);
    AddGateway({"beta", "beta.example", "-8"});
    SelectGame(1);
    AddGateway({"classic", "classic.example", "1"});
    SelectGame(0);
    EXPECT_EQ(Names(), std::vector<std::string>{"beta"});
    SelectGame(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"g1-name-0", "classic"}));
}

class DropDownTest : public DialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(DropDownTest, IsAsTallAsTheListsWhateverTheNumberOfEntries) {
    Open();
    HWND combo = Item(IDC_GAME);
    for (int i = 0; i < GetParam(); ++i)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("extra"));
    // Start from a height that the fit must change.
    RECT before{};
    GetWindowRect(combo, &before);
    SetWindowPos(combo, nullptr, 0, 0, before.right - before.left, 400, SWP_NOMOVE | SWP_NOZORDER);

    // Dropping the list down sends CBN_DROPDOWN, as the user's click does.
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);

    // The height given to a drop-down combo box spans its selection field and
    // its list; Wine reports the list's part alone as the dropped rectangle.
    const int entryHeight = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    RECT after{};
    GetWindowRect(combo, &after);
    RECT dropped{};
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ((after.bottom - after.top) + (dropped.bottom - dropped.top),
              (ListTable::Games().Count() + 2) * entryHeight);
    EXPECT_EQ(dropped.right - dropped.left, before.right - before.left);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
}

INSTANTIATE_TEST_SUITE_P(ExtraEntries, DropDownTest, ::testing::Values(0, 1, 8));

struct AboutWay {
    const char* name;
    void (*open)(HWND);
};
void PrintTo(const AboutWay& c, std::ostream* os) { *os << c.name; }

class AboutBoxTest : public DialogTest, public ::testing::WithParamInterface<AboutWay> {};

TEST_P(AboutBoxTest, OpensOwnedByTheMainWindowAndLeavesItAsItWas) {
    Store(1, NumberedGateways(1, 3));
    Open();
    SelectGame(1);
    SelectGateway(2);
    Type({"typed name", "typed address", "typed zone"});

    {
        // As in the program: the box takes the application's main window as its owner.
        CGatewayApp app;
        app.m_pMainWnd = dlg.get();
        for (int time = 0; time < 2; ++time) {
            ui_test::ExpectBox answer(IDOK);
            GetParam().open(hwnd);
            EXPECT_EQ(answer.count(), 1);
            EXPECT_EQ(answer.caption(), "About Quenlow");
            EXPECT_EQ(answer.text(), "Quenlow version " QUENLOW_VERSION_TEXT);
            EXPECT_EQ(answer.owner(), hwnd);
            EXPECT_FALSE(answer.ownerEnabled());
            EXPECT_EQ(answer.icon(), AppIcon());
            EXPECT_TRUE(answer.pressed());
        }
        app.m_pMainWnd = nullptr;
    }

    EXPECT_TRUE(IsWindowEnabled(hwnd));
    EXPECT_EQ(Game(), 1);
    EXPECT_EQ(Names(), NamesOf(NumberedGateways(1, 3)));
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(ShownFields(), (Fields{"typed name", "typed address", "typed zone"}));
    EXPECT_FALSE(dlg->IsModified());
    EXPECT_TRUE(ExitAsksToDiscard()) << "the typed gateway is still there to lose";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AboutBoxTest,
    ::testing::Values(AboutWay{"HelpMenu", [](HWND w) { ui_test::ChooseMenuItem(w, ID_HELP_ABOUT); }},
                      AboutWay{"SystemMenu", [](HWND w) { SendMessageA(w, WM_SYSCOMMAND, IDM_ABOUT, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, EverySystemCommandFrom16To31OpensTheAboutBox) {
    Open();
    for (UINT command = 0x10; command <= 0x1F; ++command) {
        ui_test::ExpectBox answer(IDOK);
        SendMessageA(hwnd, WM_SYSCOMMAND, command, 0);
        EXPECT_EQ(answer.count(), 1) << "command " << command;
        EXPECT_EQ(answer.caption(), "About Quenlow") << "command " << command;
    }
    for (UINT command : {0x00u, 0x20u, 0x30u}) {
        ui_test::ExpectBox answer(IDOK);
        SendMessageA(hwnd, WM_SYSCOMMAND, command, 0);
        EXPECT_EQ(answer.count(), 0) << "command " << command;
    }
    EXPECT_TRUE(IsOpen());
}

TEST_F(DialogTest, OtherSystemCommandsKeepTheirDefaults) {
    Open();
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(hwnd));
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(hwnd));

    // Close goes through the same path as the close box.
    AddGateway({"name", "address", "zone"});
    {
        ui_test::ExpectBox answer(IDNO);
        SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_EQ(answer.text(), "Discard Changes?");
    }
    EXPECT_TRUE(IsOpen());
    {
        ui_test::ExpectBox answer(IDYES);
        SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_EQ(answer.count(), 1);
    }
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(DialogTest, AnExceptionFromAHandlerIsReportedAndTheWindowStaysOpen) {
    Store(0, NumberedGateways(0, 2));
    Open();
    // An entry the list does not hold: showing it asks the list for a gateway it lacks.
    SendDlgItemMessageA(hwnd, IDC_GATEWAY_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("stray"));
    Type({"typed", "typed", "typed"});

    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string exe = path;
    exe = exe.substr(exe.find_last_of("\\/") + 1);
    exe = exe.substr(0, exe.find_last_of('.'));

    ui_test::ExpectBox answer(IDOK);
    SelectGateway(2);
    EXPECT_EQ(answer.count(), 1);
    EXPECT_EQ(answer.caption(), exe);
    EXPECT_NE(answer.text().find("out of range"), std::string::npos) << answer.text();
    EXPECT_EQ(answer.owner(), hwnd);
    EXPECT_EQ(answer.icon(), LoadIconW(nullptr, IDI_ERROR));

    EXPECT_TRUE(IsOpen());
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    EXPECT_EQ(ShownFields(), (Fields{"typed", "typed", "typed"}));
    SelectGateway(1);
    EXPECT_EQ(ShownFields(), FieldsOf(NumberedGateways(0, 2)[1]));
}
