// The main window from the keyboard: Alt+letter on labels, buttons and menus,
// and the Tab order, with every key going through the dialog manager.

#include "ansi_text.h"
#include "dialog_fixture.h"

#include <ostream>
#include <vector>

namespace {

const Fields kTyped{"Lordaeron", "lordaeron.example", "-8"};

using ui_test::KeyData;
using ui_test::KeyTarget;

void HoldAlt(bool down) {
    ui_test::HoldModifiers(down ? UINT{ui_test::kAlt} : 0u);
}

// Alt+letter as the keyboard sends it: Alt down, the letter down (translating it
// makes the WM_SYSCHAR that the dialog manager matches), the letter up, Alt up.
void PressAlt(HWND dialog, char letter) {
    ui_test::PressKey(dialog, static_cast<UINT>(letter), ui_test::kAlt);
}

// What reaches the dialog window while armed: button clicks and opened pop-up menus.
class Recorder {
public:
    explicit Recorder(HWND dialog) {
        t_dialog = dialog;
        t_clicked.clear();
        t_popups.clear();
        m_hook = SetWindowsHookExA(WH_CALLWNDPROC, &Recorder::Hook, nullptr, GetCurrentThreadId());
    }
    ~Recorder() { UnhookWindowsHookEx(m_hook); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    const std::vector<int>& clicked() const { return t_clicked; }
    const std::vector<HMENU>& popups() const { return t_popups; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && m->hwnd == t_dialog) {
            if (m->message == WM_COMMAND && HIWORD(m->wParam) == BN_CLICKED && m->lParam)
                t_clicked.push_back(LOWORD(m->wParam));
            else if (m->message == WM_INITMENUPOPUP)
                t_popups.push_back(reinterpret_cast<HMENU>(m->wParam));
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static thread_local HWND t_dialog;
    static thread_local std::vector<int> t_clicked;
    static thread_local std::vector<HMENU> t_popups;
    HHOOK m_hook;
};
thread_local HWND Recorder::t_dialog = nullptr;
thread_local std::vector<int> Recorder::t_clicked;
thread_local std::vector<HMENU> Recorder::t_popups;

}  // namespace

class KeyboardTest : public DialogTest {
protected:
    // Makes the window active with the focus on a control, as after the user's click.
    void FocusOn(int id) {
        ui_test::Activate(hwnd);
        dlg->GotoDlgCtrl(id);
        ui_test::PumpMessages(hwnd);
        ASSERT_EQ(GetFocus(), Item(id));
    }
    int FocusId() const { return GetDlgCtrlID(Focus()); }
};

struct LabelCase {
    char letter;
    const char* fromName;
    int from;   // the control that has the focus before
    int field;  // the label's field, where the focus goes
};
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << "Alt+" << c.letter << " from " << c.fromName;
}

class LabelMnemonicTest : public KeyboardTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelMnemonicTest, PutsTheFocusIntoTheLabelsField) {
    const LabelCase c = GetParam();
    Store(0, NumberedGateways(0, 2));
    Open();
    SelectGateway(1);
    FocusOn(c.from);
    PressAlt(hwnd, c.letter);
    EXPECT_EQ(FocusId(), c.field);
    // Moving the focus changes nothing else.
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(ShownFields(), (Fields{"g0-name-1", "g0-addr-1", "g0-tz-1"}));
    EXPECT_FALSE(ExitAsksToDiscard());
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelMnemonicTest,
                         ::testing::Values(LabelCase{'N', "the list", IDC_GATEWAY_LIST, IDC_NAME},
                                           LabelCase{'D', "Name", IDC_NAME, IDC_ADDRESS},
                                           LabelCase{'T', "the game selector", IDC_GAME, IDC_TIMEZONE},
                                           LabelCase{'G', "Timezone", IDC_TIMEZONE, IDC_GAME},
                                           LabelCase{'N', "Save and Exit", IDC_SAVE_AND_EXIT, IDC_NAME},
                                           // The frame's letter goes to the list it frames.
                                           LabelCase{'V', "Address", IDC_ADDRESS, IDC_GATEWAY_LIST}));

TEST_F(KeyboardTest, AltAAddsTheTypedGateway) {
    Store(0, NumberedGateways(0, 1));
    Open();
    Type(kTyped);
    FocusOn(IDC_TIMEZONE);
    PressAlt(hwnd, 'A');
    EXPECT_EQ(Names(), (std::vector<std::string>{"g0-name-0", "Lordaeron"}));
    EXPECT_TRUE(ExitAsksToDiscard());
}

TEST_F(KeyboardTest, AltAWithAFieldEmptyAddsNothingAndGoesToThatField) {
    Store(0, NumberedGateways(0, 1));
    Open();
    Type({"Lordaeron", "", "-8"});
    FocusOn(IDC_NAME);
    PressAlt(hwnd, 'A');
    EXPECT_EQ(Names(), std::vector<std::string>{"g0-name-0"});
    EXPECT_EQ(FocusId(), IDC_ADDRESS);
    EXPECT_FALSE(dlg->IsModified());
}

struct ButtonCase {
    char letter;
    int button;
};
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << "Alt+" << c.letter;
}

class ButtonMnemonicTest : public KeyboardTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonMnemonicTest, ClicksItsButtonAlone) {
    Open();
    FocusOn(IDC_NAME);
    Recorder recorder(hwnd);
    PressAlt(hwnd, GetParam().letter);
    EXPECT_EQ(recorder.clicked(), std::vector<int>{GetParam().button});
}

INSTANTIATE_TEST_SUITE_P(Buttons, ButtonMnemonicTest,
                         ::testing::Values(ButtonCase{'A', IDC_ADD}, ButtonCase{'U', IDC_UPDATE},
                                           ButtonCase{'C', IDC_CLEAR_FIELDS}, ButtonCase{'R', IDC_REMOVE},
                                           ButtonCase{'S', IDC_SAVE_AND_EXIT}));

struct MenuCase {
    char letter;
    int position;  // of the pop-up in the menu bar
};
void PrintTo(const MenuCase& c, std::ostream* os) {
    *os << "Alt+" << c.letter;
}

class MenuMnemonicTest : public KeyboardTest, public ::testing::WithParamInterface<MenuCase> {};

// The menu runs a loop of its own; a timer in that loop closes it once the
// pop-up is up (later under load), or after some seconds without.
thread_local const Recorder* t_recorder;
thread_local int t_ticks;

void CALLBACK CloseMenuOncePoppedUp(HWND, UINT, UINT_PTR, DWORD) {
    if (!t_recorder->popups().empty() || ++t_ticks > 100) EndMenu();
}

TEST_P(MenuMnemonicTest, OpensItsMenu) {
    const auto [letter, position] = GetParam();
    Open();
    Recorder recorder(hwnd);
    t_recorder = &recorder;
    t_ticks = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &CloseMenuOncePoppedUp);
    FocusOn(IDC_GATEWAY_LIST);
    PressAlt(hwnd, letter);
    KillTimer(nullptr, timer);
    EXPECT_EQ(recorder.popups(), std::vector<HMENU>{GetSubMenu(GetMenu(hwnd), position)});
    EXPECT_TRUE(recorder.clicked().empty());
    EXPECT_TRUE(IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Titles, MenuMnemonicTest,
                         ::testing::Values(MenuCase{'F', 0}, MenuCase{'E', 1}, MenuCase{'H', 2}));

namespace {

// Counts the menu loops the dialog enters while armed, and ends each from a
// timer inside it, so that a loop entered by mistake fails the test instead of hanging it.
thread_local HWND t_menuOwner;
thread_local int t_menuLoops;

LRESULT CALLBACK CountMenuLoops(int code, WPARAM wParam, LPARAM lParam) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && m->hwnd == t_menuOwner && m->message == WM_ENTERMENULOOP)
        ++t_menuLoops;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK EndAnyMenu(HWND, UINT, UINT_PTR, DWORD) {
    EndMenu();
}

// A key message of the focused control, through the dialog manager.
void Deliver(HWND dialog, UINT message, UINT vk, bool alt, bool up) {
    MSG msg{ui_test::KeyTarget(dialog), message, vk, KeyData(vk, alt, up), GetTickCount(), {}};
    if (!IsDialogMessageA(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

struct MoveKeyCase {
    UINT vk;
    const char* name;
    std::vector<std::string> moved;  // the names after the move
};
void PrintTo(const MoveKeyCase& c, std::ostream* os) {
    *os << "Alt+" << c.name;
}

class MoveKeyTest : public KeyboardTest, public ::testing::WithParamInterface<MoveKeyCase> {};

}  // namespace

// Alt is often let go before the arrow, and then its release comes as WM_KEYUP
// while the arrow is still down; the default handling takes that for a lone Alt
// unless it saw the arrow's WM_SYSKEYDOWN, and opens the menu bar.
TEST_P(MoveKeyTest, MovesTheGatewayAndLeavesTheMenuBarAlone) {
    const MoveKeyCase& c = GetParam();
    Store(0, NumberedGateways(0, 5));
    Open();
    SelectGateway(2);
    FocusOn(IDC_GATEWAY_LIST);

    t_menuOwner = hwnd;
    t_menuLoops = 0;
    const HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, &CountMenuLoops, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    const UINT_PTR timer = SetTimer(nullptr, 0, 200, &EndAnyMenu);
    HoldAlt(true);
    Deliver(hwnd, WM_SYSKEYDOWN, VK_MENU, true, false);
    Deliver(hwnd, WM_SYSKEYDOWN, c.vk, true, false);
    ui_test::PumpMessages(hwnd);
    HoldAlt(false);
    Deliver(hwnd, WM_KEYUP, VK_MENU, false, true);
    Deliver(hwnd, WM_KEYUP, c.vk, false, true);
    ui_test::PumpMessages(hwnd);
    KillTimer(nullptr, timer);
    UnhookWindowsHookEx(hook);

    EXPECT_EQ(Names(), c.moved);
    EXPECT_EQ(t_menuLoops, 0) << "the menu bar took the keyboard";
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
    EXPECT_EQ(info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE), 0u);
    EXPECT_EQ(Focus(), Item(IDC_GATEWAY_LIST));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveKeyTest,
    ::testing::Values(MoveKeyCase{VK_UP, "Up", {"g0-name-0", "g0-name-2", "g0-name-1", "g0-name-3", "g0-name-4"}},
                      MoveKeyCase{VK_DOWN, "Down", {"g0-name-0", "g0-name-1", "g0-name-3", "g0-name-2", "g0-name-4"}},
                      MoveKeyCase{VK_HOME, "Home", {"g0-name-2", "g0-name-0", "g0-name-1", "g0-name-3", "g0-name-4"}},
                      MoveKeyCase{VK_END, "End", {"g0-name-0", "g0-name-1", "g0-name-3", "g0-name-4", "g0-name-2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, TabWalksTheControlsInTheirOrderFromTheList) {
    Open();
    EXPECT_EQ(FocusId(), IDC_GATEWAY_LIST);
    std::vector<int> visited;
    for (int i = 0; i < 10; ++i) {
        ui_test::PressKey(hwnd, VK_TAB);
        visited.push_back(FocusId());
    }
    EXPECT_EQ(visited, (std::vector<int>{IDC_NAME, IDC_ADDRESS, IDC_TIMEZONE, IDC_ADD, IDC_UPDATE,
                                         IDC_CLEAR_FIELDS, IDC_REMOVE, IDC_SAVE_AND_EXIT, IDC_GAME,
                                         IDC_GATEWAY_LIST}));
}

namespace {

// The modal run as the program has it: keys are posted, and its loop must route them.
thread_local CGatewayDlg* t_running = nullptr;
thread_local std::vector<std::string> t_namesSeen;

void PostKey(HWND dialog, UINT message, UINT vk, bool alt, bool up) {
    PostMessageA(KeyTarget(dialog), message, vk, KeyData(vk, alt, up));
}

void CALLBACK Finish(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    HoldAlt(false);
    t_namesSeen = ui_test::ItemTexts(t_running->m_hWnd, IDC_GATEWAY_LIST);
    t_running->DestroyWindow();
}

void CALLBACK TypeAndPressAltA(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    const HWND dialog = t_running->m_hWnd;
    t_running->SetDlgItemText(IDC_NAME, ToWide(kTyped.name));
    t_running->SetDlgItemText(IDC_ADDRESS, ToWide(kTyped.address));
    t_running->SetDlgItemText(IDC_TIMEZONE, ToWide(kTyped.timezone));
    HoldAlt(true);
    PostKey(dialog, WM_SYSKEYDOWN, VK_MENU, true, false);
    PostKey(dialog, WM_SYSKEYDOWN, 'A', true, false);
    PostKey(dialog, WM_SYSKEYUP, 'A', true, true);
    PostKey(dialog, WM_KEYUP, VK_MENU, false, true);
    // Timers come only once the queue is empty, so after the keys.
    SetTimer(nullptr, 0, 10, &Finish);
}

}  // namespace

TEST_F(KeyboardTest, AltAWorksInTheModalRun) {
    dlg = std::make_unique<CGatewayDlg>();
    t_running = dlg.get();
    t_namesSeen.clear();
    SetTimer(nullptr, 0, 10, &TypeAndPressAltA);
    dlg->DoModal();
    t_running = nullptr;
    EXPECT_EQ(t_namesSeen, std::vector<std::string>{"Lordaeron"});
}

namespace {

// The push buttons drawn as the default, by number.
std::vector<int> DefaultButtons(HWND dialog) {
    std::vector<int> found;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[16] = {};
        GetClassNameA(child, cls, sizeof cls);
        if (_stricmp(cls, "Button") == 0 && (GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            found.push_back(GetDlgCtrlID(child));
    }
    return found;
}

// A click as the mouse makes it, in the middle of the control, posted so that the modal loop sees it.
void PostClick(HWND control) {
    RECT rect{};
    GetClientRect(control, &rect);
    const LPARAM at = MAKELPARAM(rect.right / 2, rect.bottom / 2);
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(control, WM_LBUTTONUP, 0, at);
}

struct FocusStep {
    const char* what;
    void (*act)(HWND dialog);
    std::vector<int> drawn;  // the buttons drawn as the default afterwards
};

void Goto(HWND dialog, int id) {
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, id)), TRUE);
}

const FocusStep kFocusSteps[] = {
    {"Tab onto Clear Fields", [](HWND d) { Goto(d, IDC_CLEAR_FIELDS); }, {IDC_CLEAR_FIELDS}},
    {"a click into Address", [](HWND d) { PostClick(GetDlgItem(d, IDC_ADDRESS)); }, {}},
    {"Tab onto Add", [](HWND d) { Goto(d, IDC_ADD); }, {IDC_ADD}},
    // With nothing selected, Remove leaves the focus where the click put it.
    {"a click on Remove", [](HWND d) { PostClick(GetDlgItem(d, IDC_REMOVE)); }, {IDC_REMOVE}},
    {"Enter", [](HWND d) { PostMessageA(KeyTarget(d), WM_KEYDOWN, VK_RETURN, KeyData(VK_RETURN, false, false)); },
     {IDC_REMOVE}},
    {"a click into the list", [](HWND d) { PostClick(GetDlgItem(d, IDC_GATEWAY_LIST)); }, {}},
    {"Tab onto the game selector from Save and Exit",
     [](HWND d) {
         Goto(d, IDC_SAVE_AND_EXIT);
         Goto(d, IDC_GAME);
     },
     {}},
};

struct FocusSeen {
    std::vector<int> drawn;
    int focus;
    bool defIdIsAControl;
};
thread_local std::vector<FocusSeen> t_focusSeen;
thread_local std::size_t t_focusStep;

// One step a tick: timers come once the queue is empty, so each tick sees what the last one's input did.
void CALLBACK TakeFocusStep(HWND, UINT, UINT_PTR id, DWORD) {
    const HWND dialog = t_running->m_hWnd;
    if (t_focusStep > 0) {
        const LRESULT defId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
        t_focusSeen.push_back({DefaultButtons(dialog), GetDlgCtrlID(GetFocus()),
                               HIWORD(defId) == DC_HASDEFID && GetDlgItem(dialog, LOWORD(defId))});
    }
    if (t_focusStep == std::size(kFocusSteps)) {
        KillTimer(nullptr, id);
        t_running->DestroyWindow();
        return;
    }
    kFocusSteps[t_focusStep++].act(dialog);
}

}  // namespace

// Enter presses the focused push button and otherwise ends the dialog through
// OnOK, so a button is drawn as the default only while it has the focus, however
// the focus came and went.
TEST_F(KeyboardTest, OnlyTheFocusedButtonIsDrawnAsTheDefault) {
    dlg = std::make_unique<CGatewayDlg>();
    t_running = dlg.get();
    t_focusSeen.clear();
    t_focusStep = 0;
    SetTimer(nullptr, 0, 20, &TakeFocusStep);
    dlg->DoModal();
    t_running = nullptr;

    EXPECT_EQ(t_focusSeen.size(), std::size(kFocusSteps)) << "the window closed early";
    for (std::size_t i = 0; i < t_focusSeen.size(); ++i) {
        SCOPED_TRACE(kFocusSteps[i].what);
        EXPECT_EQ(t_focusSeen[i].drawn, kFocusSteps[i].drawn) << "focus on " << t_focusSeen[i].focus;
        EXPECT_FALSE(t_focusSeen[i].defIdIsAControl);
    }
}
