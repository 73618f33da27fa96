// Dialogs on real windows: default processing, the error box, placement, the
// modal run with its owner and its end, and commands left to the application.

#include "app.h"
#include "dialog.h"
#include "test_resource.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Messages from WM_APP upward are free for an application's own use, so these cannot collide with
// system or dialog messages.
constexpr UINT WM_SHOWN = WM_APP + 1;
constexpr UINT WM_REQUEST = WM_APP + 2;  // runs `onRequest`
constexpr UINT WM_LATER = WM_APP + 3;    // only counted

constexpr UINT ID_APP_COMMAND = 40001;  // handled by the application alone

// Its map names the base class's map as parent, so entries here add to the inherited ones. The
// entries and the map are function statics because the returned pointer has to stay valid after
// the call.
class TestApp : public CWinApp {
public:
    const MessageMap* GetMessageMap() const override {
        static const MessageMapEntry entries[] = {OnCommand<&TestApp::OnAppCommand>(ID_APP_COMMAND)};
        static const MessageMap map{CWinApp::GetMessageMap(), entries};
        return &map;
    }
    void OnAppCommand() { ++appCommands; }
    int appCommands = 0;
};

// A dialog whose behaviour each test sets through callbacks and whose counters record what reached
// it. OnInitDialog posts WM_SHOWN, so whenShown runs once messages are being dispatched and not
// while the window is still being created. A modal test therefore does its work, and ends the run,
// from inside that callback.
class TestDialog : public CDialog {
public:
    explicit TestDialog(UINT templateId = IDD_AT_ORIGIN, CWnd* parent = nullptr) : CDialog(templateId, parent) {}
    // Its window goes first, while the whole object still takes its messages.
    ~TestDialog() override {
        // In this destructor body the overrides of this class and the callback members still
        // exist, so the messages of the destruction can use them. The handle is null if a test or
        // a modal run has already destroyed the window.
        if (m_hWnd) DestroyWindow();
    }

    const MessageMap* GetMessageMap() const override {
        static const MessageMapEntry entries[] = {
            OnMessage<&TestDialog::OnShown>(WM_SHOWN),
            OnMessage<&TestDialog::OnRequest>(WM_REQUEST),
            OnMessage<&TestDialog::OnLater>(WM_LATER),
            OnMessage<&TestDialog::OnSysCommand>(WM_SYSCOMMAND),
            OnMessage<&TestDialog::OnPaint>(WM_PAINT),
            OnCommand<&TestDialog::OnThrow>(IDC_THROW),
        };
        static const MessageMap map{CDialog::GetMessageMap(), entries};
        return &map;
    }

    std::function<void(TestDialog&)> whenShown;  // runs from the dialog's own loop, once it is up
    // OnRequest calls this without a check, so a test that sends WM_REQUEST has to set it first,
    // or std::bad_function_call is thrown. The same holds for thrower and IDC_THROW.
    std::function<void(TestDialog&)> onRequest;  // WM_REQUEST
    std::function<void()> thrower;               // IDC_THROW
    std::function<void()> initThrower;
    std::function<void()> ncThrower;             // in PostNcDestroy
    std::function<void()> paintThrower;          // WM_PAINT; the default painting when empty
    bool passSysCommands = true;
    std::vector<UINT> sysCommands;
    int ncDestroyed = 0;
    int laterSeen = 0;

    // The post comes last, so when initThrower throws, WM_SHOWN is not queued and whenShown does
    // not run.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (initThrower) initThrower();
        PostMessageA(m_hWnd, WM_SHOWN, 0, 0);
        return TRUE;
    }
    void OnShown() {
        if (whenShown) whenShown(*this);
    }
    void OnRequest() { onRequest(*this); }
    void OnLater() { ++laterSeen; }
    // A throw skips Default(), so the default painting does not happen for that message. A
    // paintThrower that returns normally lets it go ahead.
    void OnPaint() {
        if (paintThrower) paintThrower();
        Default();
    }
    void OnThrow() { thrower(); }
    void OnSysCommand(UINT id, LPARAM) {
        // The system uses the low four bits of a WM_SYSCOMMAND id for itself, so they are masked
        // off before comparing. For example, 0xF012 becomes 0xF010, which is SC_MOVE.
        sysCommands.push_back(id & 0xFFF0);
        if (passSysCommands) Default();
    }

protected:
    void PostNcDestroy() override {
        // Counted before the throw, so the count is right even in the test whose cleanup fails.
        ++ncDestroyed;
        if (ncThrower) ncThrower();
    }
};

class FrameworkTest : public testing::Test {
protected:
    // The tests share one thread and so one message queue. Messages still waiting are handled
    // first, since they may post a quit themselves, and then a leftover WM_QUIT is taken out so
    // that it cannot end the next test's loop.
    void TearDown() override {
        ui_test::PumpMessages();
        ui_test::TakeQuitMessage();
    }

    TestApp app;
};

// Keys reach a modal dialog through its loop, as typed keys do.
void PostKey(HWND dialog, UINT vk) {
    HWND focus = GetFocus();
    // In a key message's lParam the low word is the repeat count and bits 16 to 23 are the scan
    // code. With scan code 1 for Escape the value is 0x00010001.
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)) << 16;
    // A typed key goes to the window with the focus, so the focused child gets it. The dialog
    // itself is the target when the focus is elsewhere.
    PostMessageA(focus && IsChild(dialog, focus) ? focus : dialog, WM_KEYDOWN, vk, 1 | scan);
}

TEST_F(FrameworkTest, DefaultDoesTheWindowsOwnProcessing) {
    for (const bool pass : {true, false}) {
        SCOPED_TRACE(pass ? "the handler calls Default()" : "the handler swallows the command");
        TestDialog dlg;
        ASSERT_TRUE(dlg.Create());
        ShowWindow(dlg.m_hWnd, SW_SHOW);
        dlg.passSysCommands = pass;

        // A sent message is handled before the call returns, so the window's state can be checked
        // on the next line. When the handler swallows the command, the window never becomes
        // iconic, yet both commands are still recorded.
        dlg.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        EXPECT_EQ(dlg.IsIconic() != FALSE, pass);
        dlg.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
        EXPECT_FALSE(dlg.IsIconic());
        EXPECT_EQ(dlg.sysCommands, (std::vector<UINT>{SC_MINIMIZE, SC_RESTORE}));
    }
}

TEST_F(FrameworkTest, UnmappedMessagesKeepTheirDefaultProcessing) {
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.SetWindowText(L"Renamed");
    EXPECT_EQ(dlg.GetWindowText(), L"Renamed");
    // Window text is Unicode: what no ANSI code page holds comes back whole.
    dlg.SetDlgItemText(IDC_EDIT, L"typed \u0416 \u6771\u4eac");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_EDIT), L"typed \u0416 \u6771\u4eac");
    // No control has this id, and the answer is an empty string instead of an error.
    EXPECT_EQ(dlg.GetDlgItemText(4711), L"");
}

// A control subclassed through the framework, counting what its map sees.
class CountingEdit : public CWnd {
public:
    const MessageMap* GetMessageMap() const override {
        static const MessageMapEntry entries[] = {OnMessage<&CountingEdit::OnSetText>(WM_SETTEXT)};
        static const MessageMap map{CWnd::GetMessageMap(), entries};
        return &map;
    }
    void OnSetText() {
        ++mapped;
        Default();
    }
    int mapped = 0;
};

TEST_F(FrameworkTest, SendToOwnProcGoesPastTheMessageMapToTheControl) {
    // Declared before the dialog and so destroyed after it. The control's window goes with the
    // dialog while the object that handles its messages still exists, and the test that subclasses
    // an edit field for F1 keeps the same order.
    CountingEdit edit;
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create());
    edit.Subclass(GetDlgItem(dlg.m_hWnd, IDC_EDIT));
    // The text arriving while the count stays 0 shows that the control's own procedure ran and the
    // map did not. The plain send below raises the count to 1, so the map was in place all along.
    edit.SendToOwnProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"past the map \u0416"));
    EXPECT_EQ(edit.mapped, 0);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_EDIT), L"past the map \u0416");
    SendMessageA(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("through it"));
    EXPECT_EQ(edit.mapped, 1);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_EDIT), L"through it");
    dlg.DestroyWindow();
}

// An object that goes before the window routed to it stops the program then
// and there: the window's last messages would reach a half-destroyed object.
// A handle merely wrapped is not the object's to destroy.
TEST(WindowDeathTest, AnObjectDestroyedBeforeItsWindowStopsTheProgram) {
    // The statement runs in a separate process, so the stop does not end this test run, and
    // "outlived" is matched against what that process writes to stderr. If Create() fails, nothing
    // is deleted, the process does not die and the check fails.
    EXPECT_DEATH(
        {
            auto* dlg = new CDialog(IDD_AT_ORIGIN);
            if (dlg->Create()) delete dlg;
        },
        "outlived");

    CDialog dlg(IDD_AT_ORIGIN);
    ASSERT_TRUE(dlg.Create());
    const HWND edit = dlg.GetDlgItem(IDC_EDIT);
    { const CWnd wrapped(edit); }
    EXPECT_TRUE(IsWindow(edit));
    // A plain CDialog does not have TestDialog's destructor, so the window has to be destroyed
    // here before the object goes out of scope.
    dlg.DestroyWindow();
}

struct EndCase {
    const char* name;
    std::function<void(HWND)> act;
    INT_PTR result;
};

TEST_F(FrameworkTest, OkAndCancelEndAModelessDialogByHidingIt) {
    const EndCase cases[] = {
        {"OK button", [](HWND h) { ui_test::ClickButton(h, IDOK); }, IDOK},
        {"Cancel button", [](HWND h) { ui_test::ClickButton(h, IDCANCEL); }, IDCANCEL},
        {"Enter in the edit field", [](HWND h) { ui_test::PressKey(h, VK_RETURN); }, IDOK},
        {"Escape", [](HWND h) { ui_test::PressKey(h, VK_ESCAPE); }, IDCANCEL},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestDialog dlg;
        ASSERT_TRUE(dlg.Create());
        ShowWindow(dlg.m_hWnd, SW_SHOW);
        // Puts the focus in the edit field, so that Enter is pressed there and has to reach the OK
        // action from a control that is not a button.
        dlg.GotoDlgCtrl(IDC_EDIT);
        // The result is -1 until something ends the dialog, which lets a test tell "still open"
        // from IDOK and IDCANCEL.
        EXPECT_EQ(dlg.GetResult(), -1);
        c.act(dlg.m_hWnd);
        EXPECT_EQ(dlg.GetResult(), c.result);
        EXPECT_TRUE(IsWindow(dlg.m_hWnd));
        EXPECT_FALSE(IsWindowVisible(dlg.m_hWnd));
    }
}

TEST_F(FrameworkTest, OverriddenOnOkRunsInsteadOfTheBase) {
    class KeepOpen : public TestDialog {
    public:
        int oks = 0;
        // The base is not called, so nothing records a result or hides the window, and the dialog
        // stays open with -1.
        void OnOK() override { ++oks; }
    } dlg;
    ASSERT_TRUE(dlg.Create());
    ShowWindow(dlg.m_hWnd, SW_SHOW);
    ui_test::ClickButton(dlg.m_hWnd, IDOK);
    EXPECT_EQ(dlg.oks, 1);
    EXPECT_EQ(dlg.GetResult(), -1);
    EXPECT_TRUE(IsWindowVisible(dlg.m_hWnd));
}

struct ThrowCase {
    const char* name;
    std::function<void()> thrower;
    const char* text;
};

// The first two cases expect the exception's own text. The last two expect fixed wording, for
// std::bad_alloc and for a thrown int, which has no what() to show.
const ThrowCase kThrowCases[] = {
    {"runtime_error", [] { throw std::runtime_error("Disk on fire"); }, "Disk on fire"},
    {"invalid_argument", [] { throw std::invalid_argument("index 7 out of range"); }, "index 7 out of range"},
    {"bad_alloc", [] { throw std::bad_alloc(); }, "Out of memory."},
    {"not_a_std_exception", [] { throw 42; }, "An unexpected error occurred."},
};

TEST_F(FrameworkTest, ExceptionFromHandlerIsShownAndTheWindowStays) {
    for (const ThrowCase& c : kThrowCases) {
        SCOPED_TRACE(c.name);
        TestDialog dlg;
        ASSERT_TRUE(dlg.Create());
        ShowWindow(dlg.m_hWnd, SW_SHOW);
        dlg.thrower = c.thrower;
        {
            // Has to exist before the click, because the box opens and is answered while the click
            // is still being processed. The inner scope ends it before the dialog is used again.
            ui_test::ExpectBox answer(IDOK);
            ui_test::ClickButton(dlg.m_hWnd, IDC_THROW);
            ASSERT_EQ(answer.count(), 1);
            EXPECT_EQ(answer.caption(), "framework_test");
            EXPECT_EQ(answer.text(), c.text);
            EXPECT_EQ(answer.owner(), dlg.m_hWnd);
            EXPECT_EQ(answer.icon(), LoadIconW(nullptr, IDI_ERROR));
            EXPECT_EQ(answer.buttons(), std::vector<int>{IDOK});
        }
        ASSERT_TRUE(IsWindow(dlg.m_hWnd));
        EXPECT_TRUE(IsWindowVisible(dlg.m_hWnd));
        ui_test::ClickButton(dlg.m_hWnd, IDOK);  // still answering
        EXPECT_EQ(dlg.GetResult(), IDOK);
    }
}

TEST_F(FrameworkTest, ExceptionFromOnInitDialogIsShownAndTheDialogOpens) {
    TestDialog dlg;
    dlg.initThrower = [] { throw std::runtime_error("no list today"); };
    // Set up before Create(), since the exception is thrown and the box shown while the window is
    // being created.
    ui_test::ExpectBox answer(IDOK);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(answer.count(), 1);
    EXPECT_EQ(answer.text(), "no list today");
    EXPECT_TRUE(IsWindow(dlg.m_hWnd));
}

TEST_F(FrameworkTest, NoBoxWithoutException) {
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create());
    // An empty lambda and not an empty std::function, which would itself throw when OnThrow calls
    // it.
    dlg.thrower = [] {};
    ui_test::ExpectBox answer(IDOK);
    ui_test::ClickButton(dlg.m_hWnd, IDC_THROW);
    EXPECT_EQ(answer.count(), 0);
}

TEST_F(FrameworkTest, ExceptionFromPostNcDestroyIsShownAndTheDestructionCompletes) {
    TestDialog dlg;
    dlg.ncThrower = [] { throw std::runtime_error("cleanup failed"); };
    ASSERT_TRUE(dlg.Create());
    ui_test::ExpectBox answer(IDOK);
    // The exception comes from the last step of the destruction, yet DestroyWindow() has to report
    // success and leave the handle cleared.
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(answer.count(), 1);
    EXPECT_EQ(answer.text(), "cleanup failed");
    EXPECT_EQ(answer.owner(), nullptr) << "the window is gone";
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.ncDestroyed, 1);
}

// Holds up the first error box owned by `owner` while the owner is made to
// repaint `repaints` times, then answers it; any further box is answered at once.
struct BoxWatch {
    HWND owner;
    int repaints;
    std::function<void()> beforeAnswer;
    std::vector<HWND> boxes{};
};
// The hook and timer callbacks are plain functions that are handed no context of the test, so they
// reach it through this pointer. It must be set for as long as the hook is installed.
BoxWatch* g_watch = nullptr;

void CALLBACK RepaintOwnerThenAnswer(HWND box, UINT, UINT_PTR id, DWORD) {
    // With 3 repaints, three ticks invalidate the owner and the fourth answers the box.
    if (g_watch->repaints-- > 0) {
        InvalidateRect(g_watch->owner, nullptr, TRUE);
        return;
    }
    KillTimer(box, id);
    // Runs before the answer is posted, so the owner's painting already works again when the box
    // closes and uncovers it.
    g_watch->beforeAnswer();
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

LRESULT CALLBACK WatchBoxes(int code, WPARAM wParam, LPARAM lParam) {
    HWND hWnd = reinterpret_cast<HWND>(wParam);
    auto& boxes = g_watch->boxes;
    // For HCBT_ACTIVATE wParam is the window being activated, but other codes give it other
    // meanings, so the code is tested first. A box can be activated more than once, and the search
    // keeps it from being counted or given a timer again.
    if (code == HCBT_ACTIVATE && GetWindow(hWnd, GW_OWNER) == g_watch->owner &&
        std::find(boxes.begin(), boxes.end(), hWnd) == boxes.end()) {
        boxes.push_back(hWnd);
        if (boxes.size() == 1)
            SetTimer(hWnd, 1, 10, &RepaintOwnerThenAnswer);  // timers come after paints
        else
            PostMessageA(hWnd, WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The paint beneath an error box fails again while the box is up: still one box.
TEST_F(FrameworkTest, ThrowingPaintHandlerIsReportedOnce) {
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create());
    ShowWindow(dlg.m_hWnd, SW_SHOW);
    // Lets the first paints finish before the failing handler is set, so that they do not add to
    // the count.
    ui_test::PumpMessages();

    // The first paint fails once and each of the 3 repaints asked for fails once more, so 4 throws
    // are expected in all, well below the limit of 20.
    constexpr int kRepaints = 3;
    constexpr int kMostThrows = 20;  // ends the test where every paint would show a box
    bool failing = true;
    int thrown = 0;
    dlg.paintThrower = [&] {
        if (failing && thrown < kMostThrows) {
            ++thrown;
            throw std::runtime_error("cannot draw");
        }
    };
    BoxWatch watch{dlg.m_hWnd, kRepaints, [&] { failing = false; }};
    g_watch = &watch;
    HHOOK hook = SetWindowsHookExA(WH_CBT, &WatchBoxes, nullptr, GetCurrentThreadId());
    InvalidateRect(dlg.m_hWnd, nullptr, TRUE);
    // Sends WM_PAINT straight to the window instead of waiting for the queue to run empty, so the
    // first failure happens here.
    UpdateWindow(dlg.m_hWnd);
    ui_test::PumpMessages();
    // The hook goes before the pointer is cleared, because WatchBoxes reads g_watch on every call.
    UnhookWindowsHookEx(hook);
    g_watch = nullptr;

    EXPECT_EQ(watch.boxes.size(), 1u);
    // One failure per repaint asked for: a failed paint does not come straight back.
    EXPECT_EQ(thrown, 1 + kRepaints);
    EXPECT_TRUE(IsWindowVisible(dlg.m_hWnd));
}

TEST_F(FrameworkTest, DestroyingTheMainWindowEndsTheApplication) {
    for (const bool isMain : {true, false}) {
        SCOPED_TRACE(isMain ? "main window" : "other window");
        TestDialog dlg;
        ASSERT_TRUE(dlg.Create());
        if (isMain) app.m_pMainWnd = &dlg;
        EXPECT_TRUE(dlg.DestroyWindow());
        EXPECT_EQ(dlg.m_hWnd, nullptr);
        EXPECT_EQ(dlg.ncDestroyed, 1);
        // Null in both rounds: the main window is cleared from the application when it is
        // destroyed, and the other window was never set there. The quit message tells the two
        // rounds apart.
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        int code = -1;
        EXPECT_EQ(ui_test::TakeQuitMessage(&code), isMain);
        if (isMain) {
            EXPECT_EQ(code, 0);
        }
    }
}

// Where a dialog opens: the template's place, or centred when it says 0,0.
TEST_F(FrameworkTest, TemplateAtOriginIsCentred) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    // The work area leaves out the taskbar, so the expected centre is not always that of the whole
    // screen.
    const RECT& work = monitor.rcWork;

    const struct {
        UINT templateId;
        bool centred;
    } cases[] = {
        {IDD_AT_ORIGIN, true},
        {IDD_CLASSIC_AT_ORIGIN, true},
        {IDD_PLACED, false},
        {IDD_CLASSIC_PLACED, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateId);
        TestDialog dlg(c.templateId);
        ASSERT_TRUE(dlg.Create());
        RECT rect;
        GetWindowRect(dlg.m_hWnd, &rect);
        if (c.centred) {
            // Left plus right is twice the centre, which avoids halving odd sizes. A tolerance of
            // 2 on the sums is therefore one pixel on the centre: edges at 100 and 501 give 601,
            // for a centre of 300.5.
            EXPECT_NEAR(rect.left + rect.right, work.left + work.right, 2);
            EXPECT_NEAR(rect.top + rect.bottom, work.top + work.bottom, 2);
        } else {
            // The template places the client area.
            RECT placed{30, 20, 0, 0};
            // Template positions are in dialog units, which depend on the dialog's font, so 30 and
            // 20 are turned into pixels for this very window before they are compared.
            MapDialogRect(dlg.m_hWnd, &placed);
            POINT client{0, 0};
            ClientToScreen(dlg.m_hWnd, &client);
            EXPECT_EQ(client.x, placed.left);
            EXPECT_EQ(client.y, placed.top);
        }
    }

    // An owned one is centred over its owner.
    TestDialog owner(IDD_PLACED);
    ASSERT_TRUE(owner.Create());
    ShowWindow(owner.m_hWnd, SW_SHOWNA);
    TestDialog owned(IDD_CLASSIC_AT_ORIGIN, &owner);
    ASSERT_TRUE(owned.Create());
    RECT over, rect;
    GetWindowRect(owner.m_hWnd, &over);
    GetWindowRect(owned.m_hWnd, &rect);
    EXPECT_NEAR(rect.left + rect.right, over.left + over.right, 2);
    EXPECT_NEAR(rect.top + rect.bottom, over.top + over.bottom, 2);
}

struct ModalCase {
    const char* name;
    std::function<void(TestDialog&)> act;
    INT_PTR result;
    bool quits;  // a WM_QUIT that ended the run is left for the outer loop
};

// The -1 rows are runs that stop without being given a result, either because the window is
// destroyed or because a quit message arrives. The names have no spaces because they become part
// of the test names, where GoogleTest allows only letters, digits and underscores.
const ModalCase kModalCases[] = {
    {"EndDialog", [](TestDialog& d) { d.EndDialog(42); }, 42, false},
    {"OkButton", [](TestDialog& d) { ui_test::ClickButton(d.m_hWnd, IDOK); }, IDOK, false},
    {"EscapeKey", [](TestDialog& d) { PostKey(d.m_hWnd, VK_ESCAPE); }, IDCANCEL, false},
    {"DestroyWindow", [](TestDialog& d) { d.DestroyWindow(); }, -1, false},
    {"QuitMessage", [](TestDialog&) { PostQuitMessage(7); }, -1, true},
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const ModalCase& c, std::ostream* os) {
    *os << c.name;
}

class ModalTest : public FrameworkTest, public testing::WithParamInterface<ModalCase> {};

TEST_P(ModalTest, RunEndsAndTheOwnerIsDisabledMeanwhile) {
    const ModalCase& c = GetParam();
    TestDialog owner(IDD_PLACED);
    ASSERT_TRUE(owner.Create());
    ShowWindow(owner.m_hWnd, SW_SHOW);

    TestDialog dlg(IDD_AT_ORIGIN, &owner);
    bool shown = false;
    bool visible = false;
    HWND seenOwner = nullptr;
    BOOL ownerEnabled = TRUE;
    // The owner's state has to be noted during the run, since afterwards the dialog's window is
    // gone and the owner is enabled again. The act comes last because it ends the run.
    dlg.whenShown = [&](TestDialog& d) {
        shown = true;
        visible = IsWindowVisible(d.m_hWnd);
        seenOwner = GetWindow(d.m_hWnd, GW_OWNER);
        ownerEnabled = IsWindowEnabled(owner.m_hWnd);
        c.act(d);
    };
    const INT_PTR result = dlg.DoModal();

    EXPECT_TRUE(shown);
    EXPECT_TRUE(visible) << "a template without WS_VISIBLE is shown for the run";
    EXPECT_EQ(seenOwner, owner.m_hWnd);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_EQ(result, c.result);
    EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd));
    // Windows does not hand activation to a disabled owner, so the owner has to be enabled before
    // the dialog's window goes. In the other order another window could become active.
    EXPECT_EQ(GetActiveWindow(), owner.m_hWnd);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.ncDestroyed, 1);
    int code = 0;
    EXPECT_EQ(ui_test::TakeQuitMessage(&code), c.quits);
    // The run took the WM_QUIT out of the queue to stop, so it has to post it again with the same
    // code, 7, for the outer loop to see.
    if (c.quits) {
        EXPECT_EQ(code, 7);
    }
}

INSTANTIATE_TEST_SUITE_P(DoModal, ModalTest, testing::ValuesIn(kModalCases),
                         [](const testing::TestParamInfo<ModalCase>& info) { return info.param.name; });

TEST_F(FrameworkTest, ModalOwnerIsTheMainWindowWhenThereIsNoParent) {
    TestDialog mainDlg(IDD_PLACED);
    ASSERT_TRUE(mainDlg.Create());
    ShowWindow(mainDlg.m_hWnd, SW_SHOW);
    app.m_pMainWnd = &mainDlg;

    TestDialog dlg;
    HWND seenOwner = nullptr;
    dlg.whenShown = [&](TestDialog& d) {
        seenOwner = GetWindow(d.m_hWnd, GW_OWNER);
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(seenOwner, mainDlg.m_hWnd);
    EXPECT_TRUE(IsWindowEnabled(mainDlg.m_hWnd));
    EXPECT_EQ(app.m_pMainWnd, &mainDlg);
    // The closed dialog is not the main window, so its end must not end the application.
    EXPECT_FALSE(ui_test::TakeQuitMessage());
}

// The run notices an end after the message it handles. An end asked for from
// a box in a message that another thread sent, handled while the run waits
// for its next message, must not wait for that message.
TEST_F(FrameworkTest, EndFromANestedLoopWhileTheRunWaitsEndsItAtOnce) {
    TestDialog dlg;
    std::thread other;
    dlg.whenShown = [&](TestDialog& d) {
        const HWND hWnd = d.m_hWnd;
        other = std::thread([hWnd] {
            // A send to another thread's window returns once the message has been handled.
            // WM_LATER is thus posted after onRequest has returned, when the dialog has already
            // been told to end.
            SendMessageA(hWnd, WM_REQUEST, 0, 0);
            PostMessageA(hWnd, WM_LATER, 0, 0);  // the next message, after the end
        });
    };
    dlg.onRequest = [](TestDialog& d) {
        TestDialog box(IDD_PLACED, &d);
        box.whenShown = [&d](TestDialog& b) {
            // The outer dialog is ended first, from inside the box's own loop, and then the box is
            // closed. On return the outer run has to notice its end with no further message to
            // wake it.
            d.EndDialog(42);
            b.EndDialog(IDOK);
        };
        EXPECT_EQ(box.DoModal(), IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), 42);
    // After the join WM_LATER has certainly been posted, so a count of 0 means that it was not
    // handled. A std::thread still joinable when destroyed would also terminate the program.
    other.join();
    EXPECT_EQ(dlg.laterSeen, 0) << "the run went on until the next message";
}

// Kernel handles waited on by the modal loop beside its messages.
class WatchTest : public FrameworkTest {
protected:
    void SetUp() override {
        for (HANDLE& event : events) {
            // Auto-reset and initially unsignalled: a wait that succeeds clears the event, so one
            // SetEvent leads to one handler call.
            event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
            ASSERT_NE(event, nullptr);
        }
    }
    void TearDown() override {
        for (HANDLE event : events)
            CloseHandle(event);
        FrameworkTest::TearDown();
    }
    HANDLE events[2] = {};
};

TEST_F(WatchTest, ASignalFromAnotherThreadRunsItsHandlerOnTheLoopsThread) {
    TestDialog dlg;
    std::vector<int> ran;
    DWORD handlerThread = 0;
    // Watched but never signalled here. The expected {1} thus also shows that the signal reached
    // the handler of its own handle.
    dlg.WatchHandle(events[0], [&] { ran.push_back(0); });
    dlg.WatchHandle(events[1], [&] {
        ran.push_back(1);
        handlerThread = GetCurrentThreadId();
        dlg.EndDialog(42);
    });
    // Tells the helper thread that the run has ended. Without the SetEvent after DoModal() the
    // helper would wait its full 5000 ms and the join would wait with it.
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread other;
    dlg.whenShown = [&](TestDialog& d) {
        const HWND hWnd = d.m_hWnd;
        other = std::thread([&, hWnd] {
            Sleep(50);  // the loop is waiting by then
            SetEvent(events[1]);
            // A loop that waits for messages only would hang: a message ends it instead.
            if (WaitForSingleObject(done, 5000) == WAIT_TIMEOUT)
                PostMessageW(hWnd, WM_COMMAND, IDCANCEL, 0);
        });
    };
    EXPECT_EQ(dlg.DoModal(), 42);
    SetEvent(done);
    other.join();
    CloseHandle(done);
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_EQ(handlerThread, GetCurrentThreadId());
}

TEST_F(WatchTest, AHandlerThatThrowsIsReportedAndTheRunGoesOn) {
    TestDialog dlg;
    int calls = 0;
    dlg.WatchHandle(events[0], [&] {
        if (++calls == 1) {
            // Signals the event again before throwing, so the second call, which ends the run with
            // 7, comes only if the handle is still watched after the exception.
            SetEvent(events[0]);
            throw std::runtime_error("registry gone");
        }
        dlg.EndDialog(7);
    });
    std::optional<ui_test::ExpectBox> answer;  // armed once the dialog is up: it is no box
    dlg.whenShown = [&](TestDialog&) {
        answer.emplace(IDOK);
        SetEvent(events[0]);
    };
    EXPECT_EQ(dlg.DoModal(), 7);
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->count(), 1);
    EXPECT_EQ(answer->text(), "registry gone");
}

TEST_F(WatchTest, AnUnwatchedHandleStaysSignalledAndUnhandled) {
    TestDialog dlg;
    int calls = 0;
    dlg.WatchHandle(events[0], [&] {
        ++calls;
        // The lines below still use what the lambda captured, so unwatching must not destroy the
        // handler while it is running.
        dlg.UnwatchHandle(events[0]);  // from its own handler
        SetEvent(events[0]);
        PostMessageW(dlg.m_hWnd, WM_REQUEST, 0, 0);
    });
    dlg.onRequest = [](TestDialog& d) { d.EndDialog(5); };
    dlg.whenShown = [&](TestDialog&) { SetEvent(events[0]); };
    EXPECT_EQ(dlg.DoModal(), 5);
    EXPECT_EQ(calls, 1);
    // Nothing waits on the event after it is unwatched, so the second signal is still there to be
    // taken by this zero-length wait.
    EXPECT_EQ(WaitForSingleObject(events[0], 0), WAIT_OBJECT_0);
}

// A message box runs the system's own loop: a signal meanwhile is handled
// once the box has closed, by the dialog's loop.
TEST_F(WatchTest, ASignalDuringAMessageBoxIsHandledAfterIt) {
    TestDialog dlg;
    bool boxOpen = false;
    bool handledWhileOpen = false;
    dlg.WatchHandle(events[0], [&] {
        handledWhileOpen = boxOpen;
        dlg.EndDialog(IDOK);
    });
    dlg.whenShown = [&](TestDialog& d) {
        ui_test::ExpectBox answer(IDOK);
        // Set before the box opens, so the signal is pending for as long as the box is up. The
        // handler notes boxOpen, which would be true if it ran within the box's loop.
        SetEvent(events[0]);
        boxOpen = true;
        d.MessageBox(L"Box");
        boxOpen = false;
        EXPECT_EQ(answer.count(), 1);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(handledWhileOpen);
}

// The program's own shape: the main window run modally, ended either way.
TEST_F(FrameworkTest, MainDialogRunEndsTheApplication) {
    const std::function<void(TestDialog&)> endings[] = {
        [](TestDialog& d) { d.DestroyWindow(); },
        [](TestDialog& d) { ui_test::ClickButton(d.m_hWnd, IDCANCEL); },
    };
    for (const auto& end : endings) {
        TestDialog dlg;
        app.m_pMainWnd = &dlg;
        // A value that is neither null nor a real window, so the check for no owner fails if
        // whenShown did not run.
        HWND seenOwner = reinterpret_cast<HWND>(-1);
        dlg.whenShown = [&](TestDialog& d) {
            seenOwner = GetWindow(d.m_hWnd, GW_OWNER);
            end(d);
        };
        // The two endings give different results, so the result is ignored. What they share is
        // checked: no owner, the main window cleared and a quit message posted.
        dlg.DoModal();
        EXPECT_EQ(seenOwner, nullptr);
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        EXPECT_TRUE(ui_test::TakeQuitMessage());
    }
}

TEST_F(FrameworkTest, MissingTemplateGivesMinusOneAndLeavesTheOwnerAlone) {
    TestDialog mainDlg(IDD_PLACED);
    ASSERT_TRUE(mainDlg.Create());
    app.m_pMainWnd = &mainDlg;

    TestDialog missing(IDD_MISSING);
    EXPECT_EQ(missing.DoModal(), -1);
    // A run that could not create its dialog must not leave the main window disabled, as nothing
    // would be open to enable it again.
    EXPECT_TRUE(IsWindowEnabled(mainDlg.m_hWnd));
    EXPECT_FALSE(missing.Create());
    EXPECT_EQ(missing.m_hWnd, nullptr);
}

// The modal loop takes no key for itself: F1 reaches the focused control, as
// any key does (the system makes the window's WM_HELP of it).
TEST_F(FrameworkTest, F1ReachesTheFocusedControlAsAKey) {
    struct F1Edit : CWnd {
        const MessageMap* GetMessageMap() const override {
            static const MessageMapEntry entries[] = {OnMessage<&F1Edit::OnKeyDown>(WM_KEYDOWN)};
            static const MessageMap map{CWnd::GetMessageMap(), entries};
            return &map;
        }
        void OnKeyDown(UINT key, LPARAM) {
            if (key == VK_F1) ++presses;
            Default();
        }
        int presses = 0;
    } edit;
    TestDialog dlg;
    dlg.whenShown = [&edit](TestDialog& d) {
        edit.Subclass(d.GetDlgItem(IDC_EDIT));
        d.GotoDlgCtrl(IDC_EDIT);
        // Both messages are posted and keep their order in the queue, so the key is handled before
        // the command ends the run.
        PostKey(d.m_hWnd, VK_F1);
        PostMessageA(d.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(edit.presses, 1);
}

TEST_F(FrameworkTest, UnhandledCommandGoesToTheApplication) {
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create());
    // Sent to the dialog with no control handle. Neither TestDialog's map nor its base has an
    // entry for this id, so the command has to travel on to the application's map, where it is
    // counted.
    dlg.SendMessage(WM_COMMAND, ID_APP_COMMAND, 0);
    EXPECT_EQ(app.appCommands, 1);
}

}  // namespace
