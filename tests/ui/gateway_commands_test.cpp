// The commands that change the lists, and every way the window ends.

#include "dialog_fixture.h"

#include <algorithm>

namespace {

const Fields kTyped{"Lordaeron", "server.example.net", "-5"};

std::vector<std::string> NamesOf(const std::vector<CGateway>& gateways) {
    std::vector<std::string> names;
    for (const CGateway& gateway : gateways)
        names.push_back(gateway.m_strName);
    return names;
}

Fields FieldsOf(const CGateway& gateway) {
    return {gateway.m_strName, gateway.m_strAddress, gateway.m_strTimezone};
}

}  // namespace

using CommandTest = DialogTest;

TEST_F(CommandTest, AddAppendsWithoutSelectingAndKeepsTheFields) {
    Store(0, NumberedGateways(0, 2));
    Open();
    SelectGateway(1);
    Type(kTyped);
    Click(IDC_ADD);
    EXPECT_EQ(Names(), (std::vector<std::string>{"g0-name-0", "g0-name-1", "Lordaeron"}));
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(ShownFields(), kTyped);

    // Equal texts make a second, equal entry.
    Click(IDC_ADD);
    EXPECT_EQ(Names(), (std::vector<std::string>{"g0-name-0", "g0-name-1", "Lordaeron", "Lordaeron"}));
    SelectGateway(3);
    EXPECT_EQ(ShownFields(), kTyped);
    EXPECT_TRUE(ExitAsksToDiscard());
}

TEST_F(CommandTest, FieldsAreTakenAsTyped) {
    Open();
    AddGateway({" ", "  a  ", "\t"});
    SelectGateway(0);
    EXPECT_EQ(ShownFields(), (Fields{" ", "  a  ", "\t"}));
}

struct RefusalCase {
    const char* name;
    int command;
    Fields typed;
    int focus;  // the first empty field, in screen order
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusalTest : public DialogTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, AnEmptyFieldMovesTheFocusThereAndChangesNothing) {
    const RefusalCase c = GetParam();
    Store(0, NumberedGateways(0, 2));
    Open();
    if (c.command == IDC_UPDATE)
        SelectGateway(0);
    Type(c.typed);
    SetFocus(Item(IDC_GATEWAY_LIST));

    ui_test::ExpectBox noBox(IDOK);
    Click(c.command);
    EXPECT_EQ(noBox.count(), 0);
    EXPECT_EQ(Focus(), Item(c.focus));
    EXPECT_EQ(Names(), NamesOf(NumberedGateways(0, 2)));
    EXPECT_EQ(ShownFields(), c.typed);
    EXPECT_FALSE(ExitAsksToDiscard());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RefusalTest,
    ::testing::Values(RefusalCase{"AddAllEmpty", IDC_ADD, {}, IDC_NAME},
                      RefusalCase{"AddOnlyName", IDC_ADD, {"name", "", ""}, IDC_ADDRESS},
                      RefusalCase{"AddNoTimezone", IDC_ADD, {"name", "address", ""}, IDC_TIMEZONE},
                      RefusalCase{"AddNoName", IDC_ADD, {"", "address", "zone"}, IDC_NAME},
                      RefusalCase{"UpdateNoAddress", IDC_UPDATE, {"name", "", "zone"}, IDC_ADDRESS},
                      RefusalCase{"UpdateNoTimezone", IDC_UPDATE, {"name", "address", ""}, IDC_TIMEZONE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandTest, UpdateWithAnEmptyFieldAndNothingSelectedStillPointsAtTheField) {
    Store(0, NumberedGateways(0, 1));
    Open();
    Type({"name", "", "zone"});
    SetFocus(Item(IDC_GATEWAY_LIST));
    Click(IDC_UPDATE);
    EXPECT_EQ(Focus(), Item(IDC_ADDRESS));
    EXPECT_FALSE(ExitAsksToDiscard());
}

TEST_F(CommandTest, UpdateReplacesTheSelectedGatewayInPlace) {
    Store(0, NumberedGateways(0, 3));
    Open();
    for (int index : {1, 2}) {
        SelectGateway(index);
        Type({"new " + std::to_string(index), "new.example", "+1"});
        Click(IDC_UPDATE);
        EXPECT_EQ(Selected(), index);
        EXPECT_EQ(ShownFields(), (Fields{"new " + std::to_string(index), "new.example", "+1"}));
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"g0-name-0", "new 1", "new 2"}));
    SelectGateway(0);
    SelectGateway(1);
    EXPECT_EQ(ShownFields(), (Fields{"new 1", "new.example", "+1"}));
    EXPECT_TRUE(ExitAsksToDiscard());
}

TEST_F(CommandTest, UpdateAndRemoveWithNothingSelectedDoNothing) {
    Store(0, NumberedGateways(0, 2));
    Open();
    Type(kTyped);
    Click(IDC_UPDATE);
    Click(IDC_REMOVE);
    EXPECT_EQ(Names(), NamesOf(NumberedGateways(0, 2)));
    EXPECT_EQ(ShownFields(), kTyped);
    EXPECT_FALSE(ExitAsksToDiscard());
}

TEST_F(CommandTest, RemoveOnAnEmptyListDoesNothing) {
    Open();
    Click(IDC_REMOVE);
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(ExitAsksToDiscard());
}

struct RemoveCase {
    int index;
    std::vector<std::string> left;
    int selectedAfter;
};

class RemoveTest : public DialogTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveTest, KeepsTheSelectedIndexAndTheFields) {
    const RemoveCase c = GetParam();
    const auto gateways = NumberedGateways(0, 3);
    Store(0, gateways);
    Open();
    SelectGateway(c.index);
    Click(IDC_REMOVE);
    EXPECT_EQ(Names(), c.left);
    EXPECT_EQ(Selected(), c.selectedAfter);
    EXPECT_EQ(ShownFields(), FieldsOf(gateways[c.index]));
    EXPECT_TRUE(ExitAsksToDiscard());
}

INSTANTIATE_TEST_SUITE_P(Positions, RemoveTest,
                         ::testing::Values(RemoveCase{0, {"g0-name-1", "g0-name-2"}, 0},
                                           RemoveCase{1, {"g0-name-0", "g0-name-2"}, 1},
                                           RemoveCase{2, {"g0-name-0", "g0-name-1"}, -1}));

TEST_F(CommandTest, ClearFieldsEmptiesOnlyTheFields) {
    Store(0, NumberedGateways(0, 2));
    Open();
    SelectGateway(1);
    Click(IDC_CLEAR_FIELDS);
    EXPECT_EQ(ShownFields(), Fields{});
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(Names(), NamesOf(NumberedGateways(0, 2)));
    EXPECT_FALSE(ExitAsksToDiscard());
}

TEST_F(CommandTest, AnEditThatRestoresTheListStillCounts) {
    Store(0, NumberedGateways(0, 1));
    Open();
    AddGateway(kTyped);
    SelectGateway(1);
    Click(IDC_REMOVE);
    EXPECT_EQ(Names(), NamesOf(NumberedGateways(0, 1)));
    EXPECT_TRUE(ExitAsksToDiscard());
}

// Closing without saving: the close box (WM_CLOSE) and File > Exit.
struct CloseWay {
    const char* name;
    void (*close)(HWND);
};
void PrintTo(const CloseWay& c, std::ostream* os) { *os << c.name; }

class CloseTest : public DialogTest, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(CloseTest, WithoutChangesClosesAtOnce) {
    Store(0, NumberedGateways(0, 1));
    Open();
    ui_test::ExpectBox noBox(IDYES);
    GetParam().close(hwnd);
    EXPECT_EQ(noBox.count(), 0);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_P(CloseTest, WithChangesAsksAndNoKeepsEverything) {
    const auto before = GatewayValue(NumberedGateways(0, 2));
    Store(0, NumberedGateways(0, 2));
    Open();
    SelectGateway(0);
    Click(IDC_REMOVE);
    Type(kTyped);
    {
        ui_test::ExpectBox answer(IDNO);
        GetParam().close(hwnd);
        EXPECT_EQ(answer.count(), 1);
        EXPECT_EQ(answer.caption(), "Closing...");
        EXPECT_EQ(answer.text(), "Discard Changes?");
        EXPECT_EQ(answer.owner(), hwnd);
        EXPECT_EQ(answer.buttons(), (std::vector<int>{IDYES, IDNO}));
        EXPECT_EQ(answer.icon(), nullptr);
    }
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(Names(), std::vector<std::string>{"g0-name-1"});
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(ShownFields(), kTyped);
    {
        ui_test::ExpectBox answer(IDYES);
        GetParam().close(hwnd);
        EXPECT_EQ(answer.count(), 1);
    }
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Stored(0)->bytes, before);
    EXPECT_FALSE(registry.KeyExists(GetGameInfo(1).keyPath));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CloseTest,
    ::testing::Values(CloseWay{"CloseBox", [](HWND w) { SendMessageA(w, WM_CLOSE, 0, 0); }},
                      CloseWay{"FileExit", [](HWND w) { ui_test::ChooseMenuItem(w, ID_FILE_EXIT); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandTest, SaveAndExitWritesBothGamesByteForByte) {
    // Stored as another type, with headers of its own: written back the same, as a multi-string.
    const auto game0 = GatewayValue(NumberedGateways(0, 2), "1234", "99");
    registry.PutValue(GetGameInfo(0).keyPath, kGatewayValueName, REG_BINARY, game0);
    Open();

    ui_test::ExpectBox noBox(IDOK);
    Click(IDC_SAVE_AND_EXIT);
    EXPECT_EQ(noBox.count(), 0);
    EXPECT_FALSE(IsWindow(hwnd));

    const auto stored0 = Stored(0);
    ASSERT_TRUE(stored0);
    EXPECT_EQ(stored0->type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(stored0->bytes, game0);
    const auto stored1 = Stored(1);
    ASSERT_TRUE(stored1);
    EXPECT_EQ(stored1->type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(stored1->bytes, MultiString({"6000", "00"}));
    EXPECT_EQ(stored1->bytes.size(), 9u);
}

TEST_F(CommandTest, SaveAndExitWritesTheEditsOfBothGames) {
    Store(0, NumberedGateways(0, 3));
    Store(1, NumberedGateways(1, 1));
    Open();
    SelectGateway(1);
    Type({"updated", "updated.example", "7"});
    Click(IDC_UPDATE);
    SelectGame(1);
    AddGateway({"added", "added.example", "8"});

    ui_test::ExpectBox noBox(IDOK);
    Click(IDC_SAVE_AND_EXIT);
    EXPECT_EQ(noBox.count(), 0);
    EXPECT_FALSE(IsWindow(hwnd));

    auto expected0 = NumberedGateways(0, 3);
    expected0[1] = {"updated", "7", "updated.example"};
    EXPECT_EQ(Stored(0)->bytes, GatewayValue(expected0));
    auto expected1 = NumberedGateways(1, 1);
    expected1.push_back({"added", "8", "added.example"});
    EXPECT_EQ(Stored(1)->bytes, GatewayValue(expected1));
}

// Enter and Escape, as the dialog manager turns them into IDOK and IDCANCEL.
struct KeyCase {
    const char* name;
    UINT key;
    int focus;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTest : public DialogTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    void Press() {
        dlg->GotoDlgCtrl(GetParam().focus);
        ui_test::PressKey(hwnd, GetParam().key);
    }
};

TEST_P(KeyTest, WithoutChangesEndsAtOnce) {
    Open();
    ui_test::ExpectBox noBox(IDYES);
    Press();
    EXPECT_EQ(noBox.count(), 0);
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(registry.KeyExists("Software\\Blizzard Entertainment"));
}

TEST_P(KeyTest, WithChangesAsksFirst) {
    Store(0, NumberedGateways(0, 1));
    Open();
    AddGateway(kTyped);
    {
        ui_test::ExpectBox answer(IDNO);
        Press();
        EXPECT_EQ(answer.count(), 1);
        EXPECT_EQ(answer.caption(), "Closing...");
        EXPECT_EQ(answer.text(), "Discard Changes?");
        EXPECT_EQ(answer.owner(), hwnd);
    }
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(Names(), (std::vector<std::string>{"g0-name-0", "Lordaeron"}));
    EXPECT_EQ(ShownFields(), kTyped);
    {
        ui_test::ExpectBox answer(IDYES);
        Press();
        EXPECT_EQ(answer.count(), 1);
    }
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(Stored(0)->bytes, GatewayValue(NumberedGateways(0, 1)));
    EXPECT_FALSE(registry.KeyExists(GetGameInfo(1).keyPath));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest,
                         ::testing::Values(KeyCase{"EnterInName", VK_RETURN, IDC_NAME},
                                           KeyCase{"EnterInList", VK_RETURN, IDC_GATEWAY_LIST},
                                           KeyCase{"EscapeInTimezone", VK_ESCAPE, IDC_TIMEZONE}),
                         [](const auto& info) { return std::string(info.param.name); });

// "Save and Exit" when a game can't be written. Under a volatile key no
// non-volatile key can be created, but an existing volatile one still opens.
struct SaveFailureCase {
    const char* name;
    bool game0Exists;  // as a volatile key, so that it opens and is written
    bool game1Exists;
    std::vector<std::string> unsaved;
};
void PrintTo(const SaveFailureCase& c, std::ostream* os) { *os << c.name; }

class SaveFailureTest : public DialogTest, public ::testing::WithParamInterface<SaveFailureCase> {};

TEST_P(SaveFailureTest, KeepsTheWindowOpenAndSaysWhichGame) {
    const SaveFailureCase c = GetParam();
    registry.PutVolatileKey("Software\\Blizzard Entertainment");
    if (c.game0Exists)
        registry.PutVolatileKey(GetGameInfo(0).keyPath);
    if (c.game1Exists)
        registry.PutVolatileKey(GetGameInfo(1).keyPath);
    Open();
    SelectGame(1);
    AddGateway(kTyped);
    // Saving goes through both games: the one shown must stay the current one.
    SelectGame(0);
    AddGateway({"beta", "beta.example", "0"});
    AddGateway({"second", "second.example", "2"});
    SelectGateway(0);
    Type({"typed", "typed", "typed"});

    {
        ui_test::ExpectBox answer(IDOK);
        Click(IDC_SAVE_AND_EXIT);
        EXPECT_EQ(answer.count(), 1);
        EXPECT_EQ(answer.caption(), "Quenlow");
        EXPECT_EQ(answer.owner(), hwnd);
        EXPECT_EQ(answer.icon(), LoadIconA(nullptr, IDI_ERROR));
        EXPECT_EQ(answer.buttons(), std::vector<int>{IDOK});
        for (const char* game : {"\"Warcraft III Expansion Beta\"", "\"Warcraft III\""}) {
            const bool named = answer.text().find(game) != std::string::npos;
            const bool unsaved = std::find(c.unsaved.begin(), c.unsaved.end(), game) != c.unsaved.end();
            EXPECT_EQ(named, unsaved) << game << " in: " << answer.text();
        }
        EXPECT_NE(answer.text().find("still open"), std::string::npos) << answer.text();
    }

    // Everything as it was.
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(Game(), 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"beta", "second"}));
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(ShownFields(), (Fields{"typed", "typed", "typed"}));

    // A game that could be written was.
    if (c.game0Exists)
        EXPECT_EQ(Stored(0)->bytes, GatewayValue({{"beta", "0", "beta.example"}, {"second", "2", "second.example"}}));
    else
        EXPECT_FALSE(registry.KeyExists(GetGameInfo(0).keyPath));
    if (c.game1Exists)
        EXPECT_EQ(Stored(1)->bytes, GatewayValue({{"Lordaeron", "-5", "server.example.net"}}));
    else
        EXPECT_FALSE(registry.KeyExists(GetGameInfo(1).keyPath));

    // The commands still work on the game that is shown.
    Click(IDC_REMOVE);
    EXPECT_EQ(Names(), std::vector<std::string>{"second"});
    SelectGame(1);
    EXPECT_EQ(Names(), std::vector<std::string>{"Lordaeron"});
    EXPECT_TRUE(ExitAsksToDiscard());
}

INSTANTIATE_TEST_SUITE_P(
    Games, SaveFailureTest,
    ::testing::Values(SaveFailureCase{"FirstGame", false, true, {"\"Warcraft III Expansion Beta\""}},
                      SaveFailureCase{"SecondGame", true, false, {"\"Warcraft III\""}},
                      SaveFailureCase{"BothGames", false, false,
                                      {"\"Warcraft III Expansion Beta\"", "\"Warcraft III\""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandTest, AFailedSaveWithoutChangesIsStillReported) {
    registry.PutVolatileKey("Software\\Blizzard Entertainment");
    registry.PutVolatileKey(GetGameInfo(1).keyPath);
    Open();
    ui_test::ExpectBox answer(IDOK);
    Click(IDC_SAVE_AND_EXIT);
    EXPECT_EQ(answer.count(), 1);
    EXPECT_NE(answer.text().find("\"Warcraft III Expansion Beta\""), std::string::npos) << answer.text();
    EXPECT_TRUE(IsOpen());
}

// A value too large to read at start-up is never overwritten; that loses
// something only when the user edited that game.
TEST_F(CommandTest, AnUnreadableValueLeftAloneIsReportedOnlyWhenItsGameWasEdited) {
    std::vector<BYTE> large = MultiString({"6000", "00", std::string(10000, 'x'), "zone", "name"});
    ASSERT_GT(large.size(), 10000u);
    registry.PutValue(GetGameInfo(0).keyPath, kGatewayValueName, REG_MULTI_SZ, large);
    Store(1, NumberedGateways(1, 1));
    Open();
    EXPECT_EQ(Count(), 0);
    AddGateway(kTyped);
    {
        ui_test::ExpectBox answer(IDOK);
        Click(IDC_SAVE_AND_EXIT);
        EXPECT_EQ(answer.count(), 1);
        EXPECT_NE(answer.text().find("\"Warcraft III Expansion Beta\""), std::string::npos) << answer.text();
        EXPECT_EQ(answer.text().find("\"Warcraft III\""), std::string::npos) << answer.text();
    }
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(Stored(0)->bytes, large);
    EXPECT_EQ(Stored(1)->bytes, GatewayValue(NumberedGateways(1, 1)));

    // Undoing the edit does not make it lost-free: the list was changed.
    SelectGateway(0);
    Click(IDC_REMOVE);
    {
        ui_test::ExpectBox answer(IDOK);
        Click(IDC_SAVE_AND_EXIT);
        EXPECT_EQ(answer.count(), 1);
    }
    EXPECT_TRUE(IsOpen());
}

TEST_F(CommandTest, AnUnreadableValueOfAnUneditedGameIsSkippedSilently) {
    std::vector<BYTE> large = MultiString({"6000", "00", std::string(10000, 'x'), "zone", "name"});
    registry.PutValue(GetGameInfo(0).keyPath, kGatewayValueName, REG_MULTI_SZ, large);
    Open();
    SelectGame(1);
    AddGateway(kTyped);

    ui_test::ExpectBox noBox(IDOK);
    Click(IDC_SAVE_AND_EXIT);
    EXPECT_EQ(noBox.count(), 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Stored(0)->bytes, large);
    EXPECT_EQ(Stored(1)->bytes, GatewayValue({{"Lordaeron", "-5", "server.example.net"}}));
}
