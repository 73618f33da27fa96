// The window follows what another program stores while it is open: through
// the dialog's own modal loop, which waits on the watched keys. A list not
// edited here is replaced at once; an edited one is kept, the notice line
// says so, and "Save and Exit" asks.

#include "dialog_fixture.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const Fields kTyped{"Lordaeron", "server.example.net", "-5"};

// A game's list after the typed gateway was added to it.
std::vector<CGateway> WithTyped(std::vector<CGateway> gateways) {
    gateways.push_back({kTyped.name, kTyped.timezone, kTyped.address});
    return gateways;
}

// A list another program stores, with headers of its own.
std::vector<CGateway> Theirs(const std::string& tag, int count) {
    std::vector<CGateway> gateways;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        gateways.push_back({tag + "-" + n, "+" + n, tag + n + ".example"});
    }
    return gateways;
}
std::vector<BYTE> TheirValue(const std::vector<CGateway>& gateways) {
    return GatewayValue(gateways, "1234", "99");
}

// Steps run in turn from the modal loop, one per timer tick; a step that
// returns false runs again at the next tick, until a deadline fails the test.
// The window is closed when the steps are done, or on the deadline.
struct Script {
    CGatewayDlg* dlg;
    std::vector<std::function<bool()>> steps;
    std::size_t next = 0;
    DWORD since = 0;
    bool busy = false;  // a step's box runs a loop of its own, where ticks go on
    bool timedOut = false;
};
thread_local Script* t_script = nullptr;

constexpr DWORD kDeadlineMs = 10000;

void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    Script& script = *t_script;
    if (script.busy)
        return;
    if (script.dlg->m_hWnd && script.next < script.steps.size()) {
        script.busy = true;
        const bool done = script.steps[script.next]();
        script.busy = false;
        if (done) {
            ++script.next;
            script.since = GetTickCount();
            return;
        }
        if (GetTickCount() - script.since < kDeadlineMs)
            return;
        script.timedOut = true;
    }
    KillTimer(nullptr, id);
    if (script.dlg->m_hWnd)
        script.dlg->DestroyWindow();
}

class LiveListTest : public DialogTest {
protected:
    // Runs the dialog modally through the steps; false when a step never came true.
    bool RunModal(std::vector<std::function<bool()>> steps) {
        InitCommonControls();
        dlg = std::make_unique<CGatewayDlg>();
        Script script{dlg.get(), std::move(steps)};
        // The first step sees the window the fixture's helpers use.
        script.steps.insert(script.steps.begin(), [this] {
            hwnd = dlg->m_hWnd;
            return true;
        });
        script.since = GetTickCount();
        t_script = &script;
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, &Tick);
        dlg->DoModal();
        // When the last step closed the window the timer is still set, and its next tick, in
        // whichever test pumps messages then, would read a script that is gone.
        KillTimer(nullptr, timer);
        t_script = nullptr;
        EXPECT_EQ(script.next, script.steps.size()) << "step " << script.next << " never came true";
        return !script.timedOut;
    }

    // What "Save and Exit" asked, its boxes answered with one button.
    struct Asked {
        int count = -1;
        std::string text;  // the first box's
        bool stayedOpen = false;
    };
    // A step that presses "Save and Exit".
    std::function<bool()> SaveAndExit(int answer, Asked& asked) {
        return [this, answer, &asked] {
            ui_test::ExpectBox box(answer);
            Click(IDC_SAVE_AND_EXIT);
            asked = {box.count(), box.text(), IsOpen()};
            return true;
        };
    }

    void Put(int game, const std::vector<BYTE>& value) {
        registry.PutValue(GameList(game), REG_MULTI_SZ, value);
    }
};

struct UneditedCase {
    const char* name;
    int selected;  // before the change; -1: none
    bool typed;    // the player typed into the fields after selecting
    bool stays;    // the list stored elsewhere holds the selected gateway, first
    int selectedAfterwards;
};
void PrintTo(const UneditedCase& c, std::ostream* os) {
    *os << c.name;
}

class UneditedTest : public LiveListTest, public ::testing::WithParamInterface<UneditedCase> {};

// The selection follows the selected gateway, found by its texts; when it is
// gone nothing is selected, and the fields, left as they were, count as typed.
TEST_P(UneditedTest, TheListFollowsAndTheSaveLeavesTheNewBytes) {
    const UneditedCase& c = GetParam();
    const auto ours = NumberedGateways(0, 3);
    Store(0, ours);
    Store(1, NumberedGateways(1, 2));
    auto theirs = Theirs("theirs", 3);
    if (c.stays)
        theirs.insert(theirs.begin(), ours[static_cast<std::size_t>(c.selected)]);
    Fields before;
    Asked asked;

    EXPECT_TRUE(RunModal({
        [&] {
            if (c.selected >= 0)
                SelectGateway(c.selected);
            if (c.typed)
                Type(kTyped);
            before = ShownFields();
            Put(0, TheirValue(theirs));
            return true;
        },
        [&] { return Names() == NamesOf(theirs); },
        [&] {
            EXPECT_EQ(Selected(), c.selectedAfterwards);
            EXPECT_EQ(ShownFields(), before) << "the fields are neither cleared nor refilled";
            EXPECT_EQ(Notice(), ListCheckNotice()) << "no word but the list check's";
            return true;
        },
        // Typed fields, and those of a gateway now gone, count as a gateway not added: No saves without it.
        SaveAndExit(IDNO, asked),
    }));

    const bool typed = c.typed || (c.selected >= 0 && !c.stays);
    EXPECT_EQ(asked.count, typed ? 1 : 0) << asked.text;
    if (typed) {
        EXPECT_NE(asked.text.find("not added"), std::string::npos) << asked.text;
    }
    EXPECT_FALSE(IsWindow(hwnd));
    const auto stored0 = Stored(0);
    ASSERT_TRUE(stored0);
    EXPECT_EQ(stored0->type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(stored0->bytes, TheirValue(theirs));
    EXPECT_EQ(Stored(1)->bytes, GatewayValue(NumberedGateways(1, 2)));
}

INSTANTIATE_TEST_SUITE_P(Follow, UneditedTest,
                         ::testing::Values(UneditedCase{"SelectionFollowsItsGateway", 2, false, true, 0},
                                           UneditedCase{"TypedFieldsKept", 2, true, true, 0},
                                           UneditedCase{"SelectedGatewayGone", 1, false, false, -1},
                                           UneditedCase{"NothingSelected", -1, false, false, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

class EditedTest : public LiveListTest, public ::testing::WithParamInterface<int> {};

TEST_P(EditedTest, TheListStaysTheNoticeSaysSoAndTheSaveAsks) {
    const int answer = GetParam();
    Store(0, NumberedGateways(0, 3));
    Store(1, NumberedGateways(1, 2));
    const auto theirs0 = Theirs("theirs", 2);
    const auto theirs1 = Theirs("other", 3);
    const auto ours = WithTyped(NumberedGateways(0, 3));
    Asked asked;

    EXPECT_TRUE(RunModal({
        [&] {
            AddGateway(kTyped);
            Put(0, TheirValue(theirs0));
            Put(1, TheirValue(theirs1));  // not edited: followed
            return true;
        },
        [&] { return !Notice().empty(); },
        [&] {
            const std::string notice = Notice();
            EXPECT_NE(notice.find("\"Warcraft III Expansion Beta\""), std::string::npos) << notice;
            EXPECT_EQ(notice.find("\"Warcraft III\""), std::string::npos) << "only the edited game: " << notice;
            EXPECT_EQ(Names(), NamesOf(ours));
            SelectGame(1);
            EXPECT_EQ(Names(), NamesOf(theirs1));
            SelectGame(0);
            return true;
        },
        SaveAndExit(answer, asked),
    }));

    EXPECT_EQ(asked.count, 1);
    EXPECT_NE(asked.text.find("Another program has changed the gateways of \"Warcraft III Expansion Beta\""),
              std::string::npos)
        << asked.text;
    EXPECT_EQ(asked.stayedOpen, answer == IDNO);
    EXPECT_EQ(Stored(0)->bytes, answer == IDYES ? GatewayValue(ours) : TheirValue(theirs0));
    EXPECT_EQ(Stored(1)->bytes, TheirValue(theirs1));
}

INSTANTIATE_TEST_SUITE_P(Follow, EditedTest, ::testing::Values(IDYES, IDNO),
                         [](const auto& info) { return std::string(info.param == IDYES ? "Yes" : "No"); });

TEST_F(LiveListTest, AKeyCreatedElsewhereIsFollowedAndWatchedFromThenOn) {
    const auto first = Theirs("first", 2);
    const auto second = Theirs("second", 3);
    Asked asked;

    EXPECT_TRUE(RunModal({
        [&] {
            EXPECT_EQ(Notice().rfind("No gateways are stored", 0), 0u) << Notice();
            Put(1, TheirValue(first));
            return true;
        },
        [&] { return dlg->GetGateways(1).GetGatewayCount() == 2; },
        [&] {
            SelectGame(1);
            EXPECT_EQ(Names(), NamesOf(first));
            EXPECT_EQ(Notice(), "") << "the line said that no lists are stored";
            // Now through the key itself.
            Put(1, TheirValue(second));
            return true;
        },
        [&] { return Names() == NamesOf(second); },
        SaveAndExit(IDOK, asked),
    }));

    EXPECT_EQ(asked.count, 0);
    EXPECT_EQ(Stored(1)->bytes, TheirValue(second));
    // Missing at load and still missing: created, as every save does.
    EXPECT_EQ(Stored(0)->bytes, MultiString({"6000", "00"}));
}

}  // namespace

namespace {

TEST_F(LiveListTest, AKeyDeletedElsewhereIsFollowedAndItsReturnToo) {
    Store(0, NumberedGateways(0, 3));
    Store(1, NumberedGateways(1, 2));
    const auto back = Theirs("back", 2);

    EXPECT_TRUE(RunModal({
        [&] {
            SelectGateway(1);
            // HKEY_CURRENT_USER is the sandbox's here.
            EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, GameList(0).keyPath.c_str()), ERROR_SUCCESS);
            return true;
        },
        [&] { return Count() == 0; },
        [&] {
            Put(0, TheirValue(back));
            return true;
        },
        [&] { return Names() == NamesOf(back); },
    }));
}

}  // namespace

namespace {

// Stored back as it was loaded: nothing is in question any more.
// Every edit undone after a change made elsewhere: the list stored now is
// shown, as for a list never edited, and the notice says so.
TEST_F(LiveListTest, UndoingEveryEditAfterAChangeElsewhereShowsWhatIsStoredNow) {
    Store(0, NumberedGateways(0, 2));
    const auto theirs = WithTyped(NumberedGateways(0, 2));  // stored by another program, not added here
    Asked asked;

    EXPECT_TRUE(RunModal({
        [&] {
            AddGateway({"Mine", "mine.example", "1"});
            Put(0, TheirValue(theirs));
            return true;
        },
        [&] { return !Notice().empty(); },
        [&] {
            SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(ID_EDIT_UNDO, 0), 0);
            EXPECT_EQ(Names(), NamesOf(theirs));
            EXPECT_FALSE(dlg->IsModified());
            EXPECT_NE(Notice().find("another program changed its stored list meanwhile"), std::string::npos)
                << Notice();
            Click(IDC_CLEAR_FIELDS);
            return true;
        },
        SaveAndExit(IDOK, asked),
    }));

    EXPECT_EQ(asked.count, 0) << asked.text;
    EXPECT_EQ(Stored(0)->bytes, TheirValue(theirs));
}

TEST_F(LiveListTest, AnEditedListChangedBackLosesItsNoticeAndSavesUnasked) {
    Store(0, NumberedGateways(0, 2));
    const auto ours = WithTyped(NumberedGateways(0, 2));
    Asked asked;

    EXPECT_TRUE(RunModal({
        [&] {
            AddGateway(kTyped);
            Put(0, TheirValue(Theirs("theirs", 1)));
            return true;
        },
        [&] { return Notice() != ListCheckNotice(); },
        [&] {
            Put(0, GatewayValue(NumberedGateways(0, 2)));
            return true;
        },
        [&] { return Notice() == ListCheckNotice(); },
        SaveAndExit(IDOK, asked),
    }));

    EXPECT_EQ(asked.count, 0);
    EXPECT_EQ(Stored(0)->bytes, GatewayValue(ours));
}

}  // namespace
