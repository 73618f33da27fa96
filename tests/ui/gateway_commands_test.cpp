// The commands that change the lists, and every way the window ends.

#include "dialog_fixture.h"
#include "gateway_value.h"

#include <algorithm>

namespace {

const Fields kTyped{"Lordaeron", "server.example.net", "-5"};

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
    // Nor on a game with no gateways at all.
    SelectGame(1);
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

// Every way of closing without saving. The close box and File > Exit ask only
// after edits; Enter and Escape, easily pressed by accident, also ask for a
// gateway typed into the fields but not added.
struct CloseWay {
    const char* name;
    UINT key;   // 0: not a key
    int focus;  // where the key is pressed
    bool typedFieldsAsk;
};
void PrintTo(const CloseWay& c, std::ostream* os) { *os << c.name; }

class CloseTest : public DialogTest, public ::testing::WithParamInterface<CloseWay> {
protected:
    void Close() {
        const CloseWay& way = GetParam();
        if (way.key) {
            dlg->GotoDlgCtrl(way.focus);
            ui_test::PressKey(hwnd, way.key);
        } else if (way.focus == ID_FILE_EXIT) {
            ui_test::ChooseMenuItem(hwnd, ID_FILE_EXIT);
        } else {
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
        }
    }
    // Closes; says whether "Discard Changes?" was asked, which is answered
    // with Enter: that must be No, or Enter, Enter would throw edits away.
    bool CloseAsks() { return AsksToDiscard([this] { Close(); }, ui_test::kPressEnter); }
};

TEST_P(CloseTest, WithoutChangesClosesAtOnce) {
    Store(0, NumberedGateways(0, 2));
    Open();
    // The selected gateway's own texts are nothing new.
    SelectGateway(1);
    EXPECT_FALSE(CloseAsks());
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(Stored(0)->bytes, GatewayValue(NumberedGateways(0, 2)));
    EXPECT_FALSE(registry.KeyExists(GetGameInfo(1).keyPath));
}

TEST_P(CloseTest, WithChangesAsksAndNoKeepsEverything) {
    const auto before = GatewayValue(NumberedGateways(0, 2));
    Store(0, NumberedGateways(0, 2));
    Open();
    SelectGateway(0);
    Click(IDC_REMOVE);
    Type(kTyped);
    EXPECT_TRUE(CloseAsks());
    EXPECT_EQ(Names(), std::vector<std::string>{"g0-name-1"});
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(ShownFields(), kTyped);
    {
        ui_test::ExpectBox answer(IDYES);
        Close();
        EXPECT_EQ(answer.count(), 1);
    }
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(Stored(0)->bytes, before);
    EXPECT_FALSE(registry.KeyExists(GetGameInfo(1).keyPath));
}

TEST_P(CloseTest, TypedFieldsAskOnlyForEnterAndEscape) {
    Store(0, NumberedGateways(0, 2));
    Open();
    // A new gateway typed, and a selected one whose texts were changed.
    Type(kTyped);
    EXPECT_EQ(CloseAsks(), GetParam().typedFieldsAsk);
    if (!IsOpen())
        return;
    SelectGateway(0);
    dlg->SetDlgItemText(IDC_TIMEZONE, L"+2");
    EXPECT_EQ(CloseAsks(), GetParam().typedFieldsAsk);
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseTest,
                         ::testing::Values(CloseWay{"CloseBox", 0, 0, false},
                                           CloseWay{"FileExit", 0, ID_FILE_EXIT, false},
                                           CloseWay{"EnterInName", VK_RETURN, IDC_NAME, true},
                                           CloseWay{"EnterInList", VK_RETURN, IDC_GATEWAY_LIST, true},
                                           CloseWay{"EscapeInTimezone", VK_ESCAPE, IDC_TIMEZONE, true}),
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

// "Save and Exit" reads both stored values again and decides for both games
// before it writes anything. Game 1 is the game under test; game 0 is stored
// as REG_BINARY, so that its type tells whether the save wrote anything.
enum class Elsewhere { Nothing, Replaced, Deleted };
enum class Edit { None, Add, Overfill };

struct SaveCase {
    const char* name;
    std::optional<std::vector<BYTE>> atStart;  // game 1's value when the window opens
    Edit edit;
    Elsewhere elsewhere;  // what another program does meanwhile
    int answer;           // to the question, when one is expected; 0: none expected
    const char* question;  // a piece of its text
    const char* refusal;   // a piece of the error message when the save stops; null: it goes through
    std::optional<std::vector<BYTE>> afterwards;  // game 1's value after the save
};
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

const std::vector<BYTE> kOurs = GatewayValue(NumberedGateways(1, 2));
const std::vector<BYTE> kTheirs = GatewayValue({{"theirs", "+1", "theirs.example"}});
const std::vector<BYTE> kOursAdded = GatewayValue({NumberedGateways(1, 2)[0], NumberedGateways(1, 2)[1],
                                                   {"Lordaeron", "-5", "server.example.net"}});
const std::vector<BYTE> kLarge = MultiString({"6000", "00", std::string(10000, 'x'), "zone", "name"});

class SaveTest : public DialogTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTest, DecidesForBothGamesBeforeWriting) {
    const SaveCase& c = GetParam();
    const auto game0 = GatewayValue(NumberedGateways(0, 1));
    registry.PutValue(GetGameInfo(0).keyPath, kGatewayValueName, REG_BINARY, game0);
    if (c.atStart)
        registry.PutValue(GetGameInfo(1).keyPath, kGatewayValueName, REG_MULTI_SZ, *c.atStart);
    Open();
    SelectGame(1);
    if (c.edit == Edit::Add)
        AddGateway(kTyped);
    if (c.edit == Edit::Overfill) {
        // Past what the commands allow, as a value of another program could be.
        CGameGateways& gateways = dlg->GetGateways(1);
        while (EncodedGatewaySize(gateways) <= kGatewayValueLimit)
            gateways.AppendGateway({std::string(100, 'n'), "0", "overfill.example"});
    }
    if (c.elsewhere == Elsewhere::Replaced)
        registry.PutValue(GetGameInfo(1).keyPath, kGatewayValueName, REG_MULTI_SZ, kTheirs);
    if (c.elsewhere == Elsewhere::Deleted)
        registry.DeleteValue(GetGameInfo(1).keyPath, kGatewayValueName);
    const std::optional<RawValue> before = Stored(1);
    const std::vector<std::string> names = Names();

    // No is given by Enter: it must be the default.
    ui_test::ExpectBox answer({c.answer == IDNO ? ui_test::kPressEnter : c.answer ? c.answer : IDOK, IDOK});
    Click(IDC_SAVE_AND_EXIT);

    std::size_t box = 0;
    if (c.answer) {
        ASSERT_GE(answer.count(), 1);
        EXPECT_EQ(answer.caption(), "Quenlow");
        EXPECT_EQ(answer.owner(), hwnd);
        EXPECT_EQ(answer.buttons(), (std::vector<int>{IDYES, IDNO}));
        EXPECT_NE(answer.texts()[0].find("\"Warcraft III\""), std::string::npos) << answer.texts()[0];
        EXPECT_NE(answer.texts()[0].find(c.question), std::string::npos) << answer.texts()[0];
        ++box;
    }
    if (c.refusal) {
        ASSERT_EQ(answer.count(), box + 1);
        const std::string& text = answer.texts()[box];
        EXPECT_NE(text.find("Nothing was saved"), std::string::npos) << text;
        EXPECT_NE(text.find("\"Warcraft III\" was not saved: "), std::string::npos) << text;
        EXPECT_NE(text.find(c.refusal), std::string::npos) << text;
        EXPECT_NE(text.find("still open"), std::string::npos) << text;
        // Everything as it was, the registry included.
        EXPECT_TRUE(IsOpen());
        EXPECT_EQ(Game(), 1);
        EXPECT_EQ(Names(), names);
        EXPECT_EQ(ExitAsksToDiscard(), c.edit == Edit::Add);
        EXPECT_EQ(Stored(0)->type, static_cast<DWORD>(REG_BINARY));
        EXPECT_EQ(Stored(1).has_value(), before.has_value());
        if (before) {
            EXPECT_EQ(Stored(1)->bytes, before->bytes);
        }
        return;
    }
    EXPECT_EQ(answer.count(), box);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Stored(0)->type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(Stored(0)->bytes, game0);
    ASSERT_EQ(Stored(1).has_value(), c.afterwards.has_value());
    if (c.afterwards) {
        EXPECT_EQ(Stored(1)->bytes, *c.afterwards);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Situations, SaveTest,
    ::testing::Values(
        SaveCase{"UnchangedUnedited", kOurs, Edit::None, Elsewhere::Nothing, 0, nullptr, nullptr, kOurs},
        SaveCase{"UnchangedEdited", kOurs, Edit::Add, Elsewhere::Nothing, 0, nullptr, nullptr, kOursAdded},
        SaveCase{"StillMissing", std::nullopt, Edit::None, Elsewhere::Nothing, 0, nullptr, nullptr,
                 MultiString({"6000", "00"})},
        SaveCase{"ChangedElsewhereUnedited", kOurs, Edit::None, Elsewhere::Replaced, 0, nullptr, nullptr, kTheirs},
        SaveCase{"ChangedElsewhereEditedYes", kOurs, Edit::Add, Elsewhere::Replaced, IDYES, "Another program",
                 nullptr, kOursAdded},
        SaveCase{"ChangedElsewhereEditedNo", kOurs, Edit::Add, Elsewhere::Replaced, IDNO, "Another program",
                 "you chose to keep", kTheirs},
        SaveCase{"CreatedElsewhereUnedited", std::nullopt, Edit::None, Elsewhere::Replaced, 0, nullptr, nullptr,
                 kTheirs},
        SaveCase{"CreatedElsewhereEditedNo", std::nullopt, Edit::Add, Elsewhere::Replaced, IDNO,
                 "Another program", "you chose to keep", kTheirs},
        SaveCase{"DeletedElsewhereUnedited", kOurs, Edit::None, Elsewhere::Deleted, 0, nullptr, nullptr,
                 std::nullopt},
        SaveCase{"DeletedElsewhereEditedYes", kOurs, Edit::Add, Elsewhere::Deleted, IDYES, "Another program",
                 nullptr, kOursAdded},
        SaveCase{"UnreadableUnedited", kLarge, Edit::None, Elsewhere::Nothing, 0, nullptr, nullptr, kLarge},
        SaveCase{"UnreadableEditedNo", kLarge, Edit::Add, Elsewhere::Nothing, IDNO, "10,020 bytes",
                 "you chose to keep", kLarge},
        SaveCase{"UnreadableEditedYes", kLarge, Edit::Add, Elsewhere::Nothing, IDYES, "could not be read",
                 nullptr, GatewayValue({{"Lordaeron", "-5", "server.example.net"}})},
        SaveCase{"TooLarge", kOurs, Edit::Overfill, Elsewhere::Nothing, 0, nullptr, "at most 10,000", kOurs}),
    [](const auto& info) { return std::string(info.param.name); });

// A key that can't be created stops the save before any value is written.
// Under a volatile key no lasting key can be created, but an existing volatile one still opens.
TEST_F(CommandTest, AKeyThatCannotBeCreatedWritesNothingAndSaysWhichGame) {
    for (bool edited : {false, true}) {
        RegistrySandbox sandbox;
        sandbox.PutVolatileKey(kCompanyKey);
        sandbox.PutVolatileKey(GetGameInfo(1).keyPath);
        Open();
        if (edited) {
            AddGateway(kTyped);
            SelectGateway(0);
        }
        const Fields shown = ShownFields();
        {
            ui_test::ExpectBox answer(IDOK);
            Click(IDC_SAVE_AND_EXIT);
            ASSERT_EQ(answer.count(), 1);
            EXPECT_EQ(answer.caption(), "Quenlow");
            EXPECT_EQ(answer.owner(), hwnd);
            EXPECT_EQ(answer.icon(), LoadIconW(nullptr, IDI_ERROR));
            EXPECT_EQ(answer.buttons(), std::vector<int>{IDOK});
            const std::string& text = answer.text();
            EXPECT_NE(text.find("Nothing was saved"), std::string::npos) << text;
            EXPECT_NE(text.find("\"Warcraft III Expansion Beta\" was not saved: its registry key could not be"),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find("\"Warcraft III\" was not saved"), std::string::npos) << text;
        }
        EXPECT_TRUE(IsOpen());
        EXPECT_EQ(Selected(), edited ? 0 : -1);
        EXPECT_EQ(ShownFields(), shown);
        EXPECT_FALSE(sandbox.KeyExists(GetGameInfo(0).keyPath));
        EXPECT_FALSE(sandbox.GetValue(GetGameInfo(1).keyPath, kGatewayValueName)) << "nothing is written";
        EXPECT_EQ(ExitAsksToDiscard(), edited);
        dlg->DestroyWindow();
    }
}

// A Unicode value with names the code page can't hold: without edits it is
// not touched, with edits the save asks first.
TEST_F(CommandTest, TextOutsideTheCodePageIsNeverRewrittenUnasked) {
    const std::wstring stored(L"6000\0" L"00\0" L"msk.example\0+3\0\x041c\x043e\x0441\x043a\x0432\x0430\0"
                              L"tyo.example\0+9\0\x6771\x4eac\0\0",
                              49);
    registry.PutWideValue(GetGameInfo(1).keyPath, kGatewayValueName, REG_MULTI_SZ, stored);
    Open();
    SelectGame(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"??????", "??"}));
    {
        ui_test::ExpectBox noBox(IDOK);
        Click(IDC_SAVE_AND_EXIT);
        EXPECT_EQ(noBox.count(), 0);
    }
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(registry.GetWideValue(GetGameInfo(1).keyPath, kGatewayValueName), stored);

    Open();
    SelectGame(1);
    AddGateway(kTyped);
    {
        ui_test::ExpectBox answer({ui_test::kPressEnter, IDOK});
        Click(IDC_SAVE_AND_EXIT);
        ASSERT_EQ(answer.count(), 2) << "Enter is No, and the save stops";
        EXPECT_NE(answer.texts()[0].find("\"Warcraft III\""), std::string::npos) << answer.texts()[0];
        EXPECT_NE(answer.texts()[0].find("\"?\""), std::string::npos) << answer.texts()[0];
    }
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(registry.GetWideValue(GetGameInfo(1).keyPath, kGatewayValueName), stored);
}

TEST_F(CommandTest, APastedNameOutsideTheCodePageIsRefused) {
    Open();
    Type(kTyped);
    SetWindowTextW(Item(IDC_ADDRESS), L"\x043c\x043e\x0441\x043a\x0432\x0430.example");
    SetFocus(Item(IDC_GATEWAY_LIST));
    {
        ui_test::ExpectBox answer(IDOK);
        Click(IDC_ADD);
        ASSERT_EQ(answer.count(), 1);
        EXPECT_EQ(answer.caption(), "Quenlow");
        EXPECT_EQ(answer.owner(), hwnd);
        EXPECT_NE(answer.text().find("The Address field"), std::string::npos) << answer.text();
    }
    EXPECT_EQ(Focus(), Item(IDC_ADDRESS));
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(ExitAsksToDiscard());
}

// The stored value must read back whole: exactly 10,000 bytes is the most.
TEST_F(CommandTest, AddAndUpdateStopAtTheSizeLimit) {
    // Headers (8) and the final NUL (1), then gateways of 100 bytes each.
    std::vector<CGateway> gateways;
    for (int i = 0; i < 99; ++i)
        gateways.push_back({std::string(82, static_cast<char>('a' + i % 26)), "+1",
                            "server-" + std::to_string(100 + i) + ".ex"});
    ASSERT_EQ(GatewayValue(gateways).size(), 9909u);
    Store(0, gateways);
    Open();
    ASSERT_EQ(Count(), 99);
    const std::string name90(80, 'n');  // with "+1", "a.net" and three NULs: 90 bytes

    // One byte too many, then exactly the limit.
    for (int command : {IDC_ADD, IDC_UPDATE}) {
        if (command == IDC_UPDATE)
            SelectGateway(98);
        const std::string tooLong = name90 + (command == IDC_UPDATE ? std::string(102, 'n') : "nn");
        Type({tooLong, "a.net", "+1"});
        ui_test::ExpectBox answer(IDOK);
        Click(command);
        ASSERT_EQ(answer.count(), 1);
        EXPECT_NE(answer.text().find("10,001 bytes"), std::string::npos) << answer.text();
        EXPECT_NE(answer.text().find("at most 10,000 bytes"), std::string::npos) << answer.text();
        EXPECT_EQ(Count(), 99);
        EXPECT_EQ(Selected(), command == IDC_UPDATE ? 98 : -1);
        EXPECT_FALSE(dlg->IsModified());
    }
    Type({name90 + "n", "a.net", "+1"});
    {
        ui_test::ExpectBox noBox(IDOK);
        Click(IDC_ADD);
        EXPECT_EQ(noBox.count(), 0);
    }
    ASSERT_EQ(Count(), 100);
    ui_test::ExpectBox noBox(IDOK);
    Click(IDC_SAVE_AND_EXIT);
    EXPECT_EQ(noBox.count(), 0);
    EXPECT_EQ(Stored(0)->bytes.size(), 10000u);
}
