// The reason Windows shows while a window holds up the end of the session:
// given when the end is held, taken back once the player has answered or the
// end was called off, and given once however often Windows asks.

#include "dialog.h"
#include "session_end.h"
#include "test_resource.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the window's reason calls did, in order: "create <text>", "destroy".
std::vector<std::wstring> g_calls;

// Has the signature and calling convention of the function pointer that CSessionEnd is given, and
// records the call instead of touching the window's real reason.
BOOL WINAPI CreateReason(HWND, LPCWSTR text) {
    g_calls.push_back(L"create " + std::wstring(text));
    return TRUE;
}
BOOL WINAPI DestroyReason(HWND) {
    g_calls.push_back(L"destroy");
    return TRUE;
}

class HoldingDialog : public CDialog {
public:
    // The recording functions go in as a pair, create first and destroy second.
    HoldingDialog() : CDialog(IDD_AT_ORIGIN), m_end({&CreateReason, &DestroyReason}) {}
    // Destroys the window while this class and m_end still exist, since the message map leads to
    // handlers that use both. The check covers a window that is gone already.
    ~HoldingDialog() override {
        if (m_hWnd) DestroyWindow();
    }

    const MessageMap* GetMessageMap() const override {
        static const MessageMapEntry entries[] = {
            OnMessage<&HoldingDialog::OnQueryEndSession>(WM_QUERYENDSESSION),
            OnMessage<&HoldingDialog::OnAskEndSession>(CSessionEnd::WM_ASKENDSESSION),
            OnMessage<&HoldingDialog::OnEndSession>(WM_ENDSESSION),
        };
        static const MessageMap map{CDialog::GetMessageMap(), entries};
        return &map;
    }

    bool wouldLose = true;
    int asked = 0;
    std::vector<std::wstring> callsWhileAsking;
    // Starts as TRUE, so that the FALSE the test expects can come only from the nested query.
    LRESULT queriedWhileAsking = TRUE;

private:
    LRESULT OnQueryEndSession(WPARAM, LPARAM) { return m_end.OnQueryEndSession(m_hWnd, wouldLose, L"Unsaved work"); }
    void OnAskEndSession() {
        // Runs while the question is up. It copies the calls made so far, to show that the reason
        // has not been taken back yet, then queries again from inside OnAsk, as Windows may do
        // while the player is still thinking.
        m_end.OnAsk(m_hWnd, [this] {
            ++asked;
            callsWhileAsking = g_calls;
            queriedWhileAsking = SendMessage(WM_QUERYENDSESSION, 0, 0);
        });
    }
    LRESULT OnEndSession(WPARAM, LPARAM) {
        m_end.OnEndSession(m_hWnd);
        return 0;
    }

    CSessionEnd m_end;
};

class SessionEndTest : public testing::Test {
protected:
    void SetUp() override {
        // The record is global, so calls left by an earlier test would be counted here.
        g_calls.clear();
        ASSERT_TRUE(dlg.Create());
    }
    LRESULT Query() { return dlg.SendMessage(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF); }

    HoldingDialog dlg;
};

TEST_F(SessionEndTest, TheReasonStaysUntilTheQuestionIsAnswered) {
    // FALSE holds up the end of the session. The question itself has to wait for the message pump
    // below.
    EXPECT_EQ(Query(), FALSE);
    EXPECT_EQ(dlg.asked, 0) << "asked only once the message has returned";
    ui_test::PumpMessages();
    EXPECT_EQ(dlg.asked, 1);
    EXPECT_EQ(dlg.callsWhileAsking, std::vector<std::wstring>{L"create Unsaved work"});
    EXPECT_EQ(dlg.queriedWhileAsking, FALSE) << "held while the question is up";
    EXPECT_EQ(g_calls, (std::vector<std::wstring>{L"create Unsaved work", L"destroy"}));

    g_calls.clear();
    // With nothing left to lose, the next query must let the session end without a reason or a
    // question.
    dlg.wouldLose = false;
    EXPECT_EQ(Query(), TRUE);
    ui_test::PumpMessages();
    EXPECT_EQ(dlg.asked, 1);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(SessionEndTest, AnEndCalledOffTakesTheReasonBackAndAsksNothing) {
    EXPECT_EQ(Query(), FALSE);
    EXPECT_EQ(Query(), FALSE) << "Windows asks again";
    // A wParam of FALSE means that the session is not ending after all. The pump that follows
    // would deliver a question still waiting, and none may be asked.
    dlg.SendMessage(WM_ENDSESSION, FALSE, 0);
    ui_test::PumpMessages();
    EXPECT_EQ(dlg.asked, 0);
    EXPECT_EQ(g_calls, (std::vector<std::wstring>{L"create Unsaved work", L"destroy"}));
}

}  // namespace
