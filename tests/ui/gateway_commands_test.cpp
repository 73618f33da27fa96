// The commands that change the lists, and every way the window ends.

#include "dialog_fixture.h"
#include "gateway_value.h"

#include <algorithm>
#include <functional>
#include <thread>
#include <utility>

namespace {

// Fields are given as name, address, timezone, but a CGateway as name, timezone, address. The same
// gateway is therefore written {"Lordaeron", "-5", "server.example.net"} wherever a stored list is
// expected below.
const Fields kTyped{"Lordaeron", "server.example.net", "-5"};

}  // namespace

using CommandTest = DialogTest;

// A row is selected before the Add, so that a selection that jumped to the new gateway, or was
// lost, would show.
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
    // Row 3 is the second of the two equal entries; selecting it shows that it carries all three
    // texts and not just the name.
    SelectGateway(3);
    EXPECT_EQ(ShownFields(), kTyped);
    EXPECT_TRUE(ExitAsksToDiscard());
}

// A field that holds nothing but blanks is not an empty field, and blanks around a text are kept:
// nothing is trimmed on the way into the list.
TEST_F(CommandTest, FieldsAreTakenAsTyped) {
    Open();
    AddGateway({" ", "  a  ", "  "});
    // Selecting fills the fields from the list, so the comparison below is with what was stored in
    // the list.
    SelectGateway(0);
    EXPECT_EQ(ShownFields(), (Fields{" ", "  a  ", "  "}));
}

// One Add or Update with at least one empty field. The commands answer by moving the focus,
// without a box.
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
    // Update gets a selected gateway, so that the empty field is the one thing left to refuse. It
    // is selected before the typing, which would otherwise be overwritten.
    if (c.command == IDC_UPDATE)
        SelectGateway(0);
    Type(c.typed);
    // The focus starts outside the three fields, so that finding it in one of them proves that the
    // command moved it.
    SetFocus(Item(IDC_GATEWAY_LIST));

    ui_test::ExpectBox noBox(IDOK);
    Click(c.command);
    EXPECT_EQ(noBox.count(), 0);
    EXPECT_EQ(Focus(), Item(c.focus));
    EXPECT_EQ(Names(), NamesOf(NumberedGateways(0, 2)));
    EXPECT_EQ(ShownFields(), c.typed);
    EXPECT_FALSE(dlg->IsModified());
}

// With several fields empty the first in the order name, address, timezone wins: all three empty
// lead to the name, while name alone filled in leads to the address.
INSTANTIATE_TEST_SUITE_P(
    Fields, RefusalTest,
    ::testing::Values(RefusalCase{"AddAllEmpty", IDC_ADD, {}, IDC_NAME},
                      RefusalCase{"AddOnlyName", IDC_ADD, {"name", "", ""}, IDC_ADDRESS},
                      RefusalCase{"AddNoTimezone", IDC_ADD, {"name", "address", ""}, IDC_TIMEZONE},
                      RefusalCase{"AddNoName", IDC_ADD, {"", "address", "zone"}, IDC_NAME},
                      RefusalCase{"UpdateNoAddress", IDC_UPDATE, {"name", "", "zone"}, IDC_ADDRESS},
                      RefusalCase{"UpdateNoTimezone", IDC_UPDATE, {"name", "address", ""}, IDC_TIMEZONE}),
    [](const auto& info) { return std::string(info.param.name); });

// Two things are wrong at once here, and the empty field is looked at before the missing
// selection.
TEST_F(CommandTest, UpdateWithAnEmptyFieldAndNothingSelectedStillPointsAtTheField) {
    Store(0, NumberedGateways(0, 1));
    Open();
    Type({"name", "", "zone"});
    SetFocus(Item(IDC_GATEWAY_LIST));
    Click(IDC_UPDATE);
    EXPECT_EQ(Focus(), Item(IDC_ADDRESS));
    EXPECT_FALSE(dlg->IsModified());
}

TEST_F(CommandTest, UpdateReplacesTheSelectedGatewayInPlace) {
    Store(0, NumberedGateways(0, 3));
    Open();
    // A row in the middle and the last row: replacing the last one must neither append a gateway
    // nor lose the selection.
    for (int index : {1, 2}) {
        SelectGateway(index);
        Type({"new " + std::to_string(index), "new.example", "+1"});
        Click(IDC_UPDATE);
        EXPECT_EQ(Selected(), index);
        EXPECT_EQ(ShownFields(), (Fields{"new " + std::to_string(index), "new.example", "+1"}));
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"g0-name-0", "new 1", "new 2"}));
    // Going to another row and back has the fields filled from the list again; until then they
    // could merely be showing what was typed.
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
    // Nothing is stored for game 1, so its list is empty and there is no row that Remove could
    // take.
    Click(IDC_REMOVE);
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(ExitAsksToDiscard());
}

// One removal from a list of three, with the names left over and the row selected afterwards, -1
// for none.
struct RemoveCase {
    int index;
    std::vector<std::string> left;
    int selectedAfter;
};

class RemoveTest : public DialogTest, public ::testing::WithParamInterface<RemoveCase> {};

// The selection stays on the row number, not on the gateway: after row 1 of three is removed, row
// 1 is the former row 2. The fields are not refilled to match, and still show the gateway that was
// removed.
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

// First, middle and last row. After the last is removed there is no row 2 any more, so nothing is
// selected.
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

// Adding and then removing the same gateway leaves the list as stored, yet closing still asks: the
// edits count, not a comparison of the lists. Undoing them, as the Edit menu's tests do, is what
// takes the mark away.
TEST_F(CommandTest, AnEditThatRestoresTheListStillCounts) {
    Store(0, NumberedGateways(0, 1));
    Open();
    AddGateway(kTyped);
    SelectGateway(1);
    Click(IDC_REMOVE);
    EXPECT_EQ(Names(), NamesOf(NumberedGateways(0, 1)));
    EXPECT_TRUE(ExitAsksToDiscard());
}

// Every way of closing without saving. Each asks after edits, and for a
// gateway typed into the fields but not added.
struct CloseWay {
    const char* name;
    UINT key;   // 0: not a key
    // When key is 0 this field chooses the way instead: ID_FILE_EXIT stands for the menu item, any
    // other value for a plain WM_CLOSE.
    int focus;  // where the key is pressed
    UINT modifiers = 0;
};
void PrintTo(const CloseWay& c, std::ostream* os) { *os << c.name; }

class CloseTest : public DialogTest, public ::testing::WithParamInterface<CloseWay> {
protected:
    // Closes once in the way under test and gives no answer itself. A test that expects a question
    // has to set up an ExpectBox first, or go through CloseAsks().
    void Close() {
        const CloseWay& way = GetParam();
        if (way.key) {
            dlg->GotoDlgCtrl(way.focus);
            ui_test::PressKey(hwnd, way.key, way.modifiers);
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
    // Saving would have created the key of game 1, which was not stored, so its absence shows that
    // closing did not go through the save.
    EXPECT_FALSE(registry.KeyExists(GameList(1).keyPath));
}

TEST_P(CloseTest, WithChangesAsksAndNoKeepsEverything) {
    const auto before = GatewayValue(NumberedGateways(0, 2));
    Store(0, NumberedGateways(0, 2));
    Open();
    SelectGateway(0);
    Click(IDC_REMOVE);
    // Typed after the removal, so that the window holds both kinds of unsaved work, an edited list
    // and a gateway not added, and the single question covers both.
    Type(kTyped);
    EXPECT_TRUE(CloseAsks());
    EXPECT_EQ(Names(), std::vector<std::string>{"g0-name-1"});
    // Row 0 was removed, and the selection stays at index 0, which is now "g0-name-1".
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(ShownFields(), kTyped);
    {
        // The window survived the first No, so the same way of closing can be tried again, this
        // time with Yes.
        ui_test::ExpectBox answer(IDYES);
        Close();
        EXPECT_EQ(answer.count(), 1);
    }
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(Stored(0)->bytes, before);
    EXPECT_FALSE(registry.KeyExists(GameList(1).keyPath));
}

TEST_P(CloseTest, ATypedGatewayAsks) {
    Store(0, NumberedGateways(0, 2));
    Open();
    // A new gateway typed, and a selected one whose texts were changed.
    Type(kTyped);
    EXPECT_TRUE(CloseAsks());
    SelectGateway(0);
    // One changed field is enough: the name and address are still those of the selected gateway,
    // but the three texts together are no gateway of a list.
    dlg->SetDlgItemText(IDC_TIMEZONE, L"+2");
    EXPECT_TRUE(CloseAsks());
}

// Texts that are a gateway of either list, and fields emptied by hand, hold no new gateway.
TEST_P(CloseTest, FieldsThatHoldNoNewGatewayDoNotAsk) {
    // The first fill types a gateway of game 1 while game 0 is shown, so a check of the shown list
    // alone would ask. The second fills the fields and empties them again, so having been typed
    // into is not enough to ask.
    const std::function<void()> fills[] = {
        [this] { Type(FieldsOf(NumberedGateways(1, 1)[0])); },
        [this] { Type(kTyped); Type({}); },
    };
    // Closing destroys the window, so each fill gets a newly opened one.
    for (const auto& fill : fills) {
        Store(0, NumberedGateways(0, 2));
        Store(1, NumberedGateways(1, 1));
        Open();
        fill();
        EXPECT_FALSE(CloseAsks());
        EXPECT_FALSE(IsOpen());
    }
}

// Enter and Escape count as ways of closing: Enter must not save, even from a text field or the
// list. "CloseBox" has neither key nor command and so falls through to WM_CLOSE.
INSTANTIATE_TEST_SUITE_P(Ways, CloseTest,
                         ::testing::Values(CloseWay{"CloseBox", 0, 0},
                                           CloseWay{"AltF4", VK_F4, IDC_NAME, ui_test::kAlt},
                                           CloseWay{"FileExit", 0, ID_FILE_EXIT},
                                           CloseWay{"EnterInName", VK_RETURN, IDC_NAME},
                                           CloseWay{"EnterInList", VK_RETURN, IDC_GATEWAY_LIST},
                                           CloseWay{"EscapeInTimezone", VK_ESCAPE, IDC_TIMEZONE}),
                         [](const auto& info) { return std::string(info.param.name); });

// "Save and Exit" with a gateway typed and not added asks Yes, No or Cancel.
struct TypedSaveCase {
    const char* name;
    int answer;
    // The name must not be empty, because the test looks for it in quotes in the question.
    Fields typed;
    bool saved;  // the window goes, after saving
    std::vector<CGateway> stored0;  // game 0 afterwards
};
void PrintTo(const TypedSaveCase& c, std::ostream* os) { *os << c.name; }

class TypedSaveTest : public DialogTest, public ::testing::WithParamInterface<TypedSaveCase> {};

TEST_P(TypedSaveTest, AsksFirst) {
    const TypedSaveCase& c = GetParam();
    Store(0, NumberedGateways(0, 1));
    Open();
    Type(c.typed);
    {
        // The second answer is a spare for a box that should not come; the count below makes one a
        // failure.
        ui_test::ExpectBox answer({c.answer, IDOK});
        Click(IDC_SAVE_AND_EXIT);
        ASSERT_EQ(answer.count(), 1);
        EXPECT_EQ(answer.caption(), "Quenlow");
        EXPECT_EQ(answer.owner(), hwnd);
        EXPECT_EQ(answer.buttons(), (std::vector<int>{IDYES, IDNO, IDCANCEL}));
        EXPECT_NE(answer.text().find("\"" + c.typed.name + "\""), std::string::npos) << answer.text();
        EXPECT_TRUE(answer.pressed());
    }
    // The window is gone exactly when the save went through.
    EXPECT_EQ(IsWindow(hwnd) == FALSE, c.saved);
    EXPECT_EQ(Stored(0)->bytes, GatewayValue(c.stored0));
    // Nothing is stored for game 1 and a save creates its key, so the key tells whether the save
    // ran, even where game 0's bytes stay the same.
    EXPECT_EQ(registry.KeyExists(GameList(1).keyPath), c.saved);
    if (!c.saved) {
        EXPECT_EQ(ShownFields(), c.typed);
    }
}

const std::vector<CGateway> kOne = NumberedGateways(0, 1);
// The typed gateway comes last, since the Yes adds it as the Add button does, at the end of the
// list.
const std::vector<CGateway> kOneAndTyped = {NumberedGateways(0, 1)[0], {"Lordaeron", "-5", "server.example.net"}};

// Yes with an empty address can't add the gateway, so the whole save stops: no key is created, the
// window stays with the typed texts, and no second box appears. No saves the list as it stands,
// while Cancel saves nothing.
INSTANTIATE_TEST_SUITE_P(
    Answers, TypedSaveTest,
    ::testing::Values(TypedSaveCase{"YesIsTheDefaultAndAdds", ui_test::kPressEnter, kTyped, true, kOneAndTyped},
                      TypedSaveCase{"YesWithAnEmptyFieldSavesNothing", IDYES, {"Lordaeron", "", "-5"}, false, kOne},
                      TypedSaveCase{"NoSavesWithoutIt", IDNO, kTyped, true, kOne},
                      TypedSaveCase{"CancelGoesBack", IDCANCEL, kTyped, false, kOne}),
    [](const auto& info) { return std::string(info.param.name); });

// After a Remove the fields still show the removed gateway, whose texts are in no list any more,
// just like those of a new one. Offering to add it would bring back what the player has just
// removed.
TEST_F(CommandTest, SaveAndExitAfterRemoveDoesNotOfferTheRemovedGateway) {
    Store(0, NumberedGateways(0, 2));
    Open();
    SelectGateway(0);
    Click(IDC_REMOVE);
    // Cancel as the answer makes a wrong question show twice: in the count, and in a window that
    // would stay open.
    ui_test::ExpectBox noBox(IDCANCEL);
    Click(IDC_SAVE_AND_EXIT);
    EXPECT_EQ(noBox.count(), 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Stored(0)->bytes, GatewayValue({NumberedGateways(0, 2)[1]}));
}

// While another Quenlow holds the save's turn the window does not freeze: a
// box says so, Retry waits again, Cancel writes nothing and keeps the window.
TEST_F(CommandTest, SaveAndExitWaitsForTheTurnInABox) {
    Store(0, NumberedGateways(0, 2));
    Open();
    AddGateway(kTyped);
    // With the fields empty there is no typed gateway to ask about, so the boxes counted below can
    // be about the wait alone.
    Click(IDC_CLEAR_FIELDS);
    // Another thread owns the named mutex as another process would.
    const HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Both events are manual-reset and start unset, so a signal given before the other side waits
    // is not lost.
    const HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // A mutex belongs to a thread, and a thread that owns it passes a further wait at once. Had
    // this test's own thread taken it, the save would have gone straight through.
    std::thread other([&] {
        const HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\Quenlow.Save");
        WaitForSingleObject(mutex, INFINITE);
        SetEvent(held);
        WaitForSingleObject(release, INFINITE);
        // Just the owning thread can release a mutex, so the test signals an event and leaves the
        // release to this thread.
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    });
    // The click must come after the other thread has the mutex; otherwise the save could take its
    // turn first and no box would show.
    WaitForSingleObject(held, INFINITE);
    {
        // Retry gets a second wait, which fails as the mutex is still held, and Cancel then ends
        // the save. The last answer is a spare.
        ui_test::ExpectBox boxes({IDRETRY, IDCANCEL, IDOK});
        Click(IDC_SAVE_AND_EXIT);
        ASSERT_GE(boxes.texts().size(), 2u);
        EXPECT_NE(boxes.texts()[0].find("Another Quenlow is busy saving"), std::string::npos) << boxes.texts()[0];
        EXPECT_EQ(boxes.texts()[1], boxes.texts()[0]) << "Retry waited, and asked again";
        EXPECT_FALSE(boxes.ownerEnabled()) << "the window took no input meanwhile";
    }
    EXPECT_TRUE(IsOpen());
    EXPECT_TRUE(dlg->IsModified());
    // Cancel left the stored value as it was: two gateways, without the added one.
    EXPECT_EQ(Stored(0)->bytes, GatewayValue(NumberedGateways(0, 2)));

    SetEvent(release);
    // The thread waits on the release event and uses both handles, so it is joined before they are
    // closed.
    other.join();
    CloseHandle(held);
    CloseHandle(release);
    ui_test::ExpectBox none(IDOK);
    // The same window saves once the turn is free, which shows that the cancelled attempt left the
    // edits complete.
    Click(IDC_SAVE_AND_EXIT);
    EXPECT_EQ(none.count(), 0) << none.text();
    EXPECT_FALSE(IsWindow(hwnd));
    auto saved = NumberedGateways(0, 2);
    saved.push_back({kTyped.name, kTyped.timezone, kTyped.address});
    EXPECT_EQ(Stored(0)->bytes, GatewayValue(saved));
}

TEST_F(CommandTest, SaveAndExitWritesBothGamesByteForByte) {
    // Stored as another type, with headers of its own, as a launcher writes it: left as it is, type and all.
    const auto game0 = GatewayValue(NumberedGateways(0, 2), "1234", "99");
    registry.PutValue(GameList(0), REG_BINARY, game0);
    Open();

    ui_test::ExpectBox noBox(IDOK);
    Click(IDC_SAVE_AND_EXIT);
    EXPECT_EQ(noBox.count(), 0);
    EXPECT_FALSE(IsWindow(hwnd));

    const auto stored0 = Stored(0);
    ASSERT_TRUE(stored0);
    // A save that wrote this unedited game again from its decoded list would have stored
    // REG_MULTI_SZ and headers "6000" and "00"; the kept type and bytes show that it was left
    // alone.
    EXPECT_EQ(stored0->type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(stored0->bytes, game0);
    const auto stored1 = Stored(1);
    ASSERT_TRUE(stored1);
    EXPECT_EQ(stored1->type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(stored1->bytes, MultiString({"6000", "00"}));
    // A list without gateways is its two headers and the closing NUL: "6000" takes 5 bytes, "00"
    // takes 3, and 1 ends the value.
    EXPECT_EQ(stored1->bytes.size(), 9u);
}

// Game 0 is edited first and then left for game 1, so its change has to survive the switch and be
// saved although it is not the game shown.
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
// What is done to game 1's list before the save. Overfill includes the gateway of Add and then
// grows the list beyond the size limit.
enum class Edit { None, Add, Overfill };

struct SaveCase {
    const char* name;
    // Empty means that the value does not exist when the window opens, which is a different case
    // from a list without gateways.
    std::optional<std::vector<BYTE>> atStart;  // game 1's value when the window opens
    Edit edit;
    Elsewhere elsewhere;  // what another program does meanwhile
    int answer;           // to the question, when one is expected; 0: none expected
    const char* question;  // a piece of its text
    const char* refusal;   // a piece of the error message when the save fails; null: none
    // Empty means that the value must still be missing after the save.
    std::optional<std::vector<BYTE>> afterwards;  // game 1's value after the save
    DWORD type = REG_MULTI_SZ;                    // of game 1's value when the window opens
};
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

const std::vector<BYTE> kOurs = GatewayValue(NumberedGateways(1, 2));
const std::vector<BYTE> kTheirs = GatewayValue({{"theirs", "+1", "theirs.example"}});
// Our two gateways with the typed one at the end: what a save writes when game 1 was edited by Add
// and nothing stopped it.
const std::vector<BYTE> kOursAdded = GatewayValue({NumberedGateways(1, 2)[0], NumberedGateways(1, 2)[1],
                                                   {"Lordaeron", "-5", "server.example.net"}});
// Well formed but too long to be read: 5 and 3 bytes of headers, 10,001 for the long text, 5 each
// for "zone" and "name" and 1 closing NUL make the 10,020 bytes that the question names.
const std::vector<BYTE> kLarge = MultiString({"6000", "00", std::string(10000, 'x'), "zone", "name"});
// As another tool may write it: only Alpha is read, Xray's empty timezone stops the rest.
const std::vector<BYTE> kPartial = MultiString(
    {"6000", "00", "alpha.example", "1", "Alpha", "xray.example", "", "Xray", "bravo.example", "2", "Bravo"});

// Four bytes, the size of a REG_DWORD, the type this value is stored with.
const std::vector<BYTE> kNumber = {5, 0, 0, 0};

class SaveTest : public DialogTest, public ::testing::WithParamInterface<SaveCase> {};

// What the other program does comes after Open() and before the click, so the window holds an
// older list than the registry. The test then splits in two: a save that was refused or failed
// must leave everything as it was, a successful one must leave the value given in the case.
TEST_P(SaveTest, DecidesForBothGamesBeforeWriting) {
    const SaveCase& c = GetParam();
    const auto game0 = GatewayValue(NumberedGateways(0, 1));
    registry.PutValue(GameList(0), REG_BINARY, game0);
    if (c.atStart)
        registry.PutValue(GameList(1), c.type, *c.atStart);
    Open();
    SelectGame(1);
    if (c.edit != Edit::None)
        AddGateway(kTyped);
    if (c.edit == Edit::Overfill) {
        // Past what the commands allow, as a value of another program could be.
        CGameGateways& gateways = dlg->GetModel().Change(1);
        // Stops at the first size above the limit. Each gateway adds 120 bytes, texts of 100, 1
        // and 16 characters with a NUL each, so the value ends up just past 10,000.
        while (EncodedGatewaySize(gateways) <= kGatewayValueLimit)
            gateways.AppendGateway({std::string(100, 'n'), "0", "overfill.example"});
    }
    if (c.elsewhere == Elsewhere::Replaced)
        registry.PutValue(GameList(1), REG_MULTI_SZ, kTheirs);
    if (c.elsewhere == Elsewhere::Deleted)
        registry.DeleteValue(GameList(1));
    // Taken after the other program's change, because that is the state a stopped save has to
    // leave, not the one the window loaded.
    const std::optional<RawValue> before = Stored(1);
    const std::vector<std::string> names = Names();

    // No is given by Enter: it must be the default.
    ui_test::ExpectBox answer({c.answer == IDNO ? ui_test::kPressEnter : c.answer ? c.answer : IDOK, IDOK});
    Click(IDC_SAVE_AND_EXIT);

    // Counts the boxes accounted for so far, and so is also the index of the error message: 0 when
    // nothing was asked before the failure, as in "TooLarge".
    std::size_t box = 0;
    if (c.answer) {
        ASSERT_GE(answer.count(), 1);
        EXPECT_EQ(answer.caption(), "Quenlow");
        EXPECT_EQ(answer.owner(), hwnd);
        // Two buttons and no Cancel, unlike the question about a typed gateway: No already stops
        // the save and keeps the window.
        EXPECT_EQ(answer.buttons(), (std::vector<int>{IDYES, IDNO}));
        EXPECT_EQ(answer.icon(), LoadIconW(nullptr, IDI_WARNING));
        EXPECT_EQ(answer.texts()[0].find("Save them anyway"), std::string::npos) << answer.texts()[0];
        EXPECT_NE(answer.texts()[0].find("\"Warcraft III\""), std::string::npos) << answer.texts()[0];
        EXPECT_NE(answer.texts()[0].find(c.question), std::string::npos) << answer.texts()[0];
        ++box;
    }
    // After the player's own No the question has said it all; a failure is told.
    if (c.answer == IDNO || c.refusal) {
        if (c.refusal) {
            ASSERT_EQ(answer.count(), box + 1);
            const std::string& text = answer.texts()[box];
            EXPECT_NE(text.find("Nothing was saved"), std::string::npos) << text;
            EXPECT_NE(text.find("\"Warcraft III\" was not saved: "), std::string::npos) << text;
            // Game 0 is "Warcraft III Expansion Beta", so this one word is enough to show that it
            // was mentioned.
            EXPECT_EQ(text.find("Expansion"), std::string::npos) << "names only the game meant to change: " << text;
            EXPECT_EQ(text.find("by halves"), std::string::npos) << text;
            EXPECT_NE(text.find(c.refusal), std::string::npos) << text;
            EXPECT_NE(text.find("still open"), std::string::npos) << text;
        } else {
            EXPECT_EQ(answer.count(), box);
        }
        // Everything as it was, the registry included.
        EXPECT_TRUE(IsOpen());
        EXPECT_EQ(Game(), 1);
        EXPECT_EQ(Names(), names);
        // A stopped save must not clear the mark of unsaved edits, or closing afterwards would
        // drop them without asking.
        EXPECT_EQ(ExitAsksToDiscard(), c.edit != Edit::None);
        // Game 0 still has its odd type, so the save stopped before it wrote the first game, not
        // between the two.
        EXPECT_EQ(Stored(0)->type, static_cast<DWORD>(REG_BINARY));
        EXPECT_EQ(Stored(1).has_value(), before.has_value());
        if (before) {
            EXPECT_EQ(Stored(1)->type, before->type);
            EXPECT_EQ(Stored(1)->bytes, before->bytes);
        }
        // The checks below are for a save that went through, after which the window is gone.
        return;
    }
    EXPECT_EQ(answer.count(), box);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Stored(0)->type, static_cast<DWORD>(REG_BINARY)) << "not edited: left as stored";
    EXPECT_EQ(Stored(0)->bytes, game0);
    ASSERT_EQ(Stored(1).has_value(), c.afterwards.has_value());
    if (c.afterwards) {
        EXPECT_EQ(Stored(1)->bytes, *c.afterwards);
    }
}

// Without edits no case asks, whatever is stored: a replaced, unreadable or deleted value stays
// so. A value missing at load and at the save is created with headers alone, though. With edits,
// Yes writes the list shown, which holds just what could be read: nothing but the typed gateway
// for the unreadable values, Alpha and the typed one for the partial value.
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
        SaveCase{"ChangedElsewhereEditedNo", kOurs, Edit::Add, Elsewhere::Replaced, IDNO,
                 "Yes replaces the list that the other program saved with the one shown here. No keeps it, and "
                 "nothing is saved.",
                 nullptr, kTheirs},
        SaveCase{"CreatedElsewhereUnedited", std::nullopt, Edit::None, Elsewhere::Replaced, 0, nullptr, nullptr,
                 kTheirs},
        SaveCase{"CreatedElsewhereEditedNo", std::nullopt, Edit::Add, Elsewhere::Replaced, IDNO,
                 "Another program", nullptr, kTheirs},
        SaveCase{"DeletedElsewhereUnedited", kOurs, Edit::None, Elsewhere::Deleted, 0, nullptr, nullptr,
                 std::nullopt},
        SaveCase{"DeletedElsewhereEditedYes", kOurs, Edit::Add, Elsewhere::Deleted, IDYES, "Another program",
                 nullptr, kOursAdded},
        SaveCase{"UnreadableUnedited", kLarge, Edit::None, Elsewhere::Nothing, 0, nullptr, nullptr, kLarge},
        SaveCase{"UnreadableEditedNo", kLarge, Edit::Add, Elsewhere::Nothing, IDNO, "10,020 bytes",
                 nullptr, kLarge},
        SaveCase{"UnreadableEditedYes", kLarge, Edit::Add, Elsewhere::Nothing, IDYES, "could not be read",
                 nullptr, GatewayValue({{"Lordaeron", "-5", "server.example.net"}})},
        SaveCase{"TooLarge", kOurs, Edit::Overfill, Elsewhere::Nothing, 0, nullptr, "at most 10,000", kOurs},
        // A number under the gateways' name holds no list: asked about, as an unreadable value is.
        SaveCase{"NotAListUnedited", kNumber, Edit::None, Elsewhere::Nothing, 0, nullptr, nullptr, kNumber, REG_DWORD},
        SaveCase{"NotAListEditedNo", kNumber, Edit::Add, Elsewhere::Nothing, IDNO,
                 "The stored value of \"Warcraft III\" holds no list of gateways that Quenlow can read", nullptr,
                 kNumber, REG_DWORD},
        SaveCase{"NotAListEditedYes", kNumber, Edit::Add, Elsewhere::Nothing, IDYES, "holds no list", nullptr,
                 GatewayValue({{"Lordaeron", "-5", "server.example.net"}}), REG_DWORD},
        SaveCase{"PartialUnedited", kPartial, Edit::None, Elsewhere::Nothing, 0, nullptr, nullptr, kPartial},
        SaveCase{"PartialEditedNo", kPartial, Edit::Add, Elsewhere::Nothing, IDNO,
                 "Only 1 gateway of the stored list of \"Warcraft III\" could be read", nullptr, kPartial},
        SaveCase{"PartialEditedYes", kPartial, Edit::Add, Elsewhere::Nothing, IDYES, "the rest of it is lost",
                 nullptr, GatewayValue({{"Alpha", "1", "alpha.example"}, {"Lordaeron", "-5", "server.example.net"}})}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs an action when a box of this thread is activated, before it is
// answered: what another program may do while a question is open. Made after
// the ExpectBox, so that its hook runs first.
class WhileBoxOpens {
public:
    // A hook procedure gets no pointer to an object, so it finds this one through t_current, which
    // is set before the hook exists. The hook covers this thread alone, and the one installed last
    // is called first.
    explicit WhileBoxOpens(std::function<void()> action) : m_action(std::move(action)) {
        t_current = this;
        m_hook = SetWindowsHookExA(WH_CBT, &WhileBoxOpens::CbtProc, nullptr, GetCurrentThreadId());
    }
    // The hook goes first, so that no call can come in after the pointer is cleared.
    ~WhileBoxOpens() {
        UnhookWindowsHookEx(m_hook);
        t_current = nullptr;
    }
    // A copy would remove the same hook a second time and leave t_current pointing at the wrong
    // object.
    WhileBoxOpens(const WhileBoxOpens&) = delete;
    WhileBoxOpens& operator=(const WhileBoxOpens&) = delete;

private:
    static LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam) {
        char name[16] = {};
        // "#32770" is the window class of dialogs, message boxes included, so the activation of
        // another kind of window does not use up the action. The action is taken out of the member
        // before it runs, so a box activated later, or during the action itself, finds none.
        if (code == HCBT_ACTIVATE && t_current && t_current->m_action &&
            GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name) && std::string(name) == "#32770") {
            // Once: the first box only.
            std::exchange(t_current->m_action, nullptr)();
        }
        // The call is passed on in every case, so that the hook of the ExpectBox still sees the
        // box and can answer it.
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    // Room for one object at a time: a second one would take over the pointer and clear it at its
    // end.
    static inline WhileBoxOpens* t_current = nullptr;
    std::function<void()> m_action;
    HHOOK m_hook = nullptr;
};

// Another program rewrites a game while the question about game 1 is open.
struct RaceCase {
    const char* name;
    int rewritten;             // the game rewritten while the box is up
    std::vector<int> answers;  // to the boxes, in order
    // The exact number expected; a question too many fails as well as one too few.
    int questions;             // boxes shown
    std::vector<BYTE> stored0, stored1;  // afterwards
};
void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

const std::vector<BYTE> kGame0 = GatewayValue(NumberedGateways(0, 1));
const std::vector<BYTE> kLater = GatewayValue({{"later", "+4", "later.example"}});

class RaceTest : public DialogTest, public ::testing::WithParamInterface<RaceCase> {};

// Game 1 is changed twice from outside: to kTheirs before the click, which brings up the question,
// and in the first two cases to kLater while that question is open. A Yes therefore answers for a
// value that is no longer there, and the save has to notice this before it writes.
TEST_P(RaceTest, AValueRewrittenWhileAQuestionIsOpenIsNotOverwritten) {
    const RaceCase& c = GetParam();
    registry.PutValue(GameList(0), REG_MULTI_SZ, kGame0);
    Store(1, NumberedGateways(1, 2));
    Open();
    SelectGame(1);
    AddGateway(kTyped);
    registry.PutValue(GameList(1), REG_MULTI_SZ, kTheirs);

    ui_test::ExpectBox answer(c.answers);
    WhileBoxOpens rewrite([&] {
        registry.PutValue(GameList(c.rewritten), REG_MULTI_SZ, kLater);
    });
    Click(IDC_SAVE_AND_EXIT);
    ASSERT_EQ(answer.count(), c.questions);
    // The second question, where there is one, is the same as the first, and no box is about game
    // 0, even when that is the game rewritten.
    for (const std::string& text : answer.texts())
        EXPECT_NE(text.find("Another program has changed the gateways of \"Warcraft III\""), std::string::npos)
            << text;
    EXPECT_EQ(Stored(0)->bytes, c.stored0);
    EXPECT_EQ(Stored(1)->bytes, c.stored1);
}

// In the first case Yes was given for kTheirs, kLater is found, and Enter, which is No, keeps it.
// In the second the rewriting has happened once and is over, so the second Yes holds for the value
// that stands and our list is written. In the third game 0 was not edited, so its new value needs
// no question and survives the save of game 1.
INSTANTIATE_TEST_SUITE_P(
    Games, RaceTest,
    ::testing::Values(
        // The answer was about the value that was replaced meanwhile: it is asked about again.
        RaceCase{"TheAskedGameIsAskedAgain", 1, {IDYES, ui_test::kPressEnter}, 2, kGame0, kLater},
        RaceCase{"TheAskedGameYesTwice", 1, {IDYES, IDYES}, 2, kGame0, kOursAdded},
        // The untouched game's new value is left as it is.
        RaceCase{"TheUntouchedGameStays", 0, {IDYES}, 1, kLater, kOursAdded}),
    [](const auto& info) { return std::string(info.param.name); });

// Game 0 holds Alpha, then Xray with an empty timezone, then Bravo and
// Charlie, as another tool may write it: the list shows Alpha alone.
TEST_F(CommandTest, AnUntouchedValueThatDecodesOnlyInPartStaysAsStored) {
    // Game 0's value is complete as a multi-string, but decoding stops at the empty timezone.
    // Writing the list shown would store Alpha alone and lose the other three.
    const std::vector<BYTE> partial =
        MultiString({"6000", "00", "alpha.example", "1", "Alpha", "xray.example", "", "Xray", "bravo.example", "2",
                     "Bravo", "charlie.example", "3", "Charlie"});
    registry.PutValue(GameList(0), REG_MULTI_SZ, partial);
    Open();
    EXPECT_EQ(Names(), std::vector<std::string>{"Alpha"});
    SelectGame(1);
    // The edit is made in game 1, so that the save really has something to write while game 0
    // stays untouched.
    AddGateway(kTyped);
    ui_test::ExpectBox noBox(IDOK);
    Click(IDC_SAVE_AND_EXIT);
    EXPECT_EQ(noBox.count(), 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Stored(0)->type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(Stored(0)->bytes, partial);
    // Game 1 had no value before; its key and a list with just the added gateway are created by
    // this save.
    EXPECT_EQ(Stored(1)->bytes, GatewayValue({{"Lordaeron", "-5", "server.example.net"}}));
}

// A key that can't be created stops the save only when its game was edited.
// Under a volatile key no lasting key can be created, but an existing volatile one still opens.
TEST_F(CommandTest, AKeyThatCannotBeCreatedStopsOnlyTheSaveOfItsEditedGame) {
    for (bool edited : {false, true}) {
        // A sandbox for each round, so that the value written in the first one is not there in the
        // second.
        RegistrySandbox sandbox;
        sandbox.PutVolatileKey(kCompanyKey);
        // Just the key of game 1 exists. The key of game 0 is missing and can't be made under its
        // volatile parent.
        sandbox.PutVolatileKey(GameList(1).keyPath);
        Open();
        // The first round edits game 1, whose key opens, the second game 0, whose key fails. The
        // setup is otherwise the same, so the edited game alone decides the result.
        SelectGame(edited ? 0 : 1);
        AddGateway(kTyped);
        SelectGateway(0);
        const Fields shown = ShownFields();
        ui_test::ExpectBox answer(IDOK);
        Click(IDC_SAVE_AND_EXIT);
        EXPECT_FALSE(sandbox.KeyExists(GameList(0).keyPath));
        if (!edited) {
            // Game 0 was not to change: its key is no failure of this save.
            EXPECT_EQ(answer.count(), 0);
            EXPECT_FALSE(IsWindow(hwnd));
            ASSERT_TRUE(sandbox.GetValue(GameList(1)));
            EXPECT_EQ(sandbox.GetValue(GameList(1))->bytes,
                      GatewayValue({{"Lordaeron", "-5", "server.example.net"}}));
            // The save closed the window in this round; the checks below are for the one that
            // failed.
            continue;
        }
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
        // The closing quote matters: the longer name of game 0 goes on after "III", so this text
        // matches game 1 alone.
        EXPECT_EQ(text.find("\"Warcraft III\""), std::string::npos) << "game 1 was not to change: " << text;
        EXPECT_TRUE(IsOpen());
        EXPECT_EQ(Selected(), 0);
        EXPECT_EQ(ShownFields(), shown);
        // Game 1's key could be opened, so a missing value shows that the save gave up on both
        // games and not just on the one that failed.
        EXPECT_FALSE(sandbox.GetValue(GameList(1))) << "nothing is written";
        EXPECT_TRUE(ExitAsksToDiscard());
        // The failed save left the window open; it is closed here while the sandbox it worked on
        // still exists.
        dlg->DestroyWindow();
    }
}

// A Unicode value with names the code page can't hold: without edits it is
// not touched, with edits the save asks first.
TEST_F(CommandTest, TextOutsideTheCodePageIsNeverRewrittenUnasked) {
    // The length is passed because the text holds NULs and would otherwise end at the first one: 8
    // characters of headers, 22 for the first gateway, 18 for the second and 1 closing NUL make
    // 49. The literal is split after the first "\0" because digits that followed directly would be
    // read as part of the escape.
    const std::wstring stored(L"6000\0" L"00\0" L"msk.example\0+3\0\x041c\x043e\x0441\x043a\x0432\x0430\0"
                              L"tyo.example\0+9\0\x6771\x4eac\0\0",
                              49);
    registry.PutWideValue(GameList(1), REG_MULTI_SZ, stored);
    Open();
    SelectGame(1);
    // Each character that can't be held shows as one question mark: six for the first name and two
    // for the second.
    EXPECT_EQ(Names(), (std::vector<std::string>{"??????", "??"}));
    {
        ui_test::ExpectBox noBox(IDOK);
        Click(IDC_SAVE_AND_EXIT);
        EXPECT_EQ(noBox.count(), 0);
    }
    EXPECT_FALSE(IsWindow(hwnd));
    // Compared as wide text, since the question marks of the narrow form would hide a loss.
    EXPECT_EQ(registry.GetWideValue(GameList(1)), stored);

    // The second round starts from the same stored value and adds a gateway, so that the save
    // would have to write the names it can't hold.
    Open();
    SelectGame(1);
    AddGateway(kTyped);
    {
        ui_test::ExpectBox answer({ui_test::kPressEnter, IDOK});
        Click(IDC_SAVE_AND_EXIT);
        ASSERT_EQ(answer.count(), 1) << "Enter is No, and the save stops without a further box";
        EXPECT_NE(answer.texts()[0].find("\"Warcraft III\""), std::string::npos) << answer.texts()[0];
        // The question shows the player the "?" that would take the place of the lost characters.
        EXPECT_NE(answer.texts()[0].find("\"?\""), std::string::npos) << answer.texts()[0];
    }
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(registry.GetWideValue(GameList(1)), stored);
}

TEST_F(CommandTest, APastedNameOutsideTheCodePageIsRefused) {
    Open();
    Type(kTyped);
    // Set as wide text straight into the control, because Fields holds narrow strings that could
    // not carry these letters.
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
    EXPECT_FALSE(dlg->IsModified());
}

// What Copy puts on the clipboard must paste back as the same gateways, and
// no field may hold a control character.
TEST_F(CommandTest, AddAndUpdateRefuseATabOrALineBreakAndNameTheField) {
    // A lone tab makes a field that is not empty, so it must be refused for the tab. Two literals
    // are split after a hex escape because the "b" or "1" that follows is a hex digit and would be
    // taken into it.
    const struct {
        int command;
        int field;
        const wchar_t* text;
        const char* named;
    } cases[] = {{IDC_ADD, IDC_NAME, L"Tab\there", "The Name field"},
                 {IDC_ADD, IDC_TIMEZONE, L"\t", "The Timezone field"},
                 {IDC_UPDATE, IDC_ADDRESS, L"a.example\r\nb.example", "The Address field"},
                 {IDC_UPDATE, IDC_NAME, L"Lf\n", "The Name field"},
                 {IDC_ADD, IDC_ADDRESS, L"a\x01" L"b", "The Address field"},
                 {IDC_UPDATE, IDC_TIMEZONE, L"\x7f" L"1", "The Timezone field"}};
    Store(0, NumberedGateways(0, 1));
    Open();
    for (const auto& c : cases) {
        // Done before the typing, which selecting a gateway would overwrite; -1 leaves nothing
        // selected for Add.
        SelectGateway(c.command == IDC_UPDATE ? 0 : -1);
        Type(kTyped);
        SetWindowTextW(Item(c.field), c.text);
        // Makes sure that the control took the text. Had it dropped the character and stayed
        // empty, the command would refuse for another reason.
        ASSERT_GT(GetWindowTextLengthW(Item(c.field)), 0) << c.named;
        SetFocus(Item(IDC_GATEWAY_LIST));
        ui_test::ExpectBox answer(IDOK);
        Click(c.command);
        ASSERT_EQ(answer.count(), 1) << c.named;
        EXPECT_EQ(answer.caption(), "Quenlow");
        EXPECT_NE(answer.text().find(c.named), std::string::npos) << answer.text();
        EXPECT_NE(answer.text().find("a tab, a line break or another control character"), std::string::npos)
            << answer.text();
        EXPECT_EQ(Focus(), Item(c.field)) << c.named;
        // Each refusal leaves the list and the modified mark alone, which also lets the next case
        // start from the same state in the same window.
        EXPECT_EQ(Names(), NamesOf(NumberedGateways(0, 1))) << c.named;
        EXPECT_FALSE(dlg->IsModified()) << c.named;
    }
}

// The stored value must read back whole: exactly 10,000 bytes is the most.
TEST_F(CommandTest, AddAndUpdateStopAtTheSizeLimit) {
    // Headers (8) and the final NUL (1), then gateways of 100 bytes each.
    std::vector<CGateway> gateways;
    // Each entry is 100 bytes: 82 characters of name, 2 of timezone and 13 of address, with a NUL
    // each. The numbers run from 100 to 198, so they keep to three digits and the addresses to one
    // length.
    for (int i = 0; i < 99; ++i)
        gateways.push_back({std::string(82, static_cast<char>('a' + i % 26)), "+1",
                            "server-" + std::to_string(100 + i) + ".ex"});
    // 8 + 99 * 100 + 1. The sums below build on this size, so a wrong start ends the test here.
    ASSERT_EQ(GatewayValue(gateways).size(), 9909u);
    Store(0, gateways);
    Open();
    ASSERT_EQ(Count(), 99);
    const std::string name90(80, 'n');  // with "+1", "a.net" and three NULs: 90 bytes

    // One byte too many, then exactly the limit.
    for (int command : {IDC_ADD, IDC_UPDATE}) {
        // The last gateway is selected before the typing; its 100 bytes are what the Update gives
        // back.
        if (command == IDC_UPDATE)
            SelectGateway(98);
        // Both come to 10,001. Add: 9,909 + 90 + 2 for "nn". Update: 9,909 - 100 for the replaced
        // gateway + 90 + 102. An Update that forgot to subtract the old entry would report 10,101.
        const std::string tooLong = name90 + (command == IDC_UPDATE ? std::string(102, 'n') : "nn");
        Type({tooLong, "a.net", "+1"});
        ui_test::ExpectBox answer(IDOK);
        Click(command);
        ASSERT_EQ(answer.count(), 1);
        EXPECT_NE(answer.text().find("10,001 bytes"), std::string::npos) << answer.text();
        EXPECT_NE(answer.text().find("at most 10,000 bytes"), std::string::npos) << answer.text();
        EXPECT_EQ(Count(), 99);
        // The refusal leaves the selection alone: row 98 for Update, none for Add.
        EXPECT_EQ(Selected(), command == IDC_UPDATE ? 98 : -1);
        EXPECT_FALSE(dlg->IsModified());
    }
    // 9,909 + 91 is 10,000 exactly, which must still pass: the limit itself is allowed.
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
    // The size that the Add counted is the size that gets stored, closing NUL included.
    EXPECT_EQ(Stored(0)->bytes.size(), 10000u);
}
