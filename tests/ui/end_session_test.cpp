// Logging off or shutting down while the window holds edits: Windows is held
// up at once, then the player is asked as closing asks, and nothing is lost
// or saved without an answer.

#include "dialog_fixture.h"

#include "window_place.h"

#include <functional>
#include <string>

namespace {

class EndSessionTest : public DialogTest {
protected:
    // What a logoff's WM_QUERYENDSESSION answered, and the question that came once it had returned.
    struct Asked {
        LRESULT result;
        int whileHeld;  // boxes shown before the message returned
        int count;
        std::string text;
    };
    Asked QueryEndSession(int answer, const std::function<void()>& before = {}) {
        ui_test::ExpectBox box(answer);
        const LRESULT result = SendMessageW(hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        const int whileHeld = box.count();
        if (before)
            before();
        ui_test::PumpMessages(hwnd);
        return {result, whileHeld, box.count(), box.text()};
    }

    void SetUp() override {
        Store(0, NumberedGateways(0, 2));
        stored = Stored(0)->bytes;
        Open();
    }
    std::vector<BYTE> stored;
};

TEST_F(EndSessionTest, EditsHoldTheEndAndNoKeepsThem) {
    AddGateway({"Northrend", "northrend.example", "-1"});
    const Asked asked = QueryEndSession(IDNO);
    EXPECT_EQ(asked.result, FALSE) << "held";
    EXPECT_EQ(asked.whileHeld, 0) << "not asked within the message";
    EXPECT_EQ(asked.count, 1);
    EXPECT_EQ(asked.text, "Discard Changes?");
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Stored(0)->bytes, stored) << "nothing saved unasked";

    // Asked again at the next try, and the edits still there for Save.
    EXPECT_EQ(QueryEndSession(IDNO).count, 1);
    Click(IDC_SAVE_AND_EXIT);
    EXPECT_NE(Stored(0)->bytes, stored);
}

TEST_F(EndSessionTest, YesDiscardsTheEditsAndClosesSoThatTheSessionMayEnd) {
    AddGateway({"Northrend", "northrend.example", "-1"});
    const Asked asked = QueryEndSession(IDYES);
    EXPECT_EQ(asked.result, FALSE);
    EXPECT_EQ(asked.count, 1);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Stored(0)->bytes, stored);
}

TEST_F(EndSessionTest, ATypedGatewayHoldsTheEndToo) {
    Type({"Northrend", "northrend.example", "-1"});
    const Asked asked = QueryEndSession(IDNO);
    EXPECT_EQ(asked.result, FALSE);
    EXPECT_EQ(asked.count, 1);
    EXPECT_EQ(asked.text, "Discard Changes?");
    EXPECT_EQ(ShownFields(), (Fields{"Northrend", "northrend.example", "-1"}));
}

TEST_F(EndSessionTest, NothingToLoseLetsTheSessionEndUnasked) {
    SelectGateway(1);  // fields filled by the program, not typed
    const Asked asked = QueryEndSession(IDNO);
    EXPECT_EQ(asked.result, TRUE);
    EXPECT_EQ(asked.count, 0);
    // Ending, the window is left to the system; its place is kept.
    SendMessageW(hwnd, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(ReadWindowPlace(PlaceFile()));
}

// The player called the logoff off in Windows' own screen before the question came: none comes.
TEST_F(EndSessionTest, AnEndCalledOffBeforeTheQuestionAsksNothing) {
    AddGateway({"Northrend", "northrend.example", "-1"});
    const Asked asked = QueryEndSession(IDYES, [this] { SendMessageW(hwnd, WM_ENDSESSION, FALSE, 0); });
    EXPECT_EQ(asked.result, FALSE);
    EXPECT_EQ(asked.count, 0);
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(Count(), 3);
}

// Windows asks every window again while the question is up: one question, held meanwhile.
TEST_F(EndSessionTest, AQueryWhileAskingIsHeldWithoutASecondQuestion) {
    AddGateway({"Northrend", "northrend.example", "-1"});
    LRESULT again = TRUE;
    const Asked asked = QueryEndSession(IDNO, [this, &again] {
        again = SendMessageW(hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    });
    EXPECT_EQ(again, FALSE);
    EXPECT_EQ(asked.count, 1);
}

}  // namespace
