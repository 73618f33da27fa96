// The main window from the keyboard: Alt+letter on labels, buttons and menus,
// and the Tab order, with every key going through the dialog manager.

#include "ansi_text.h"
#include "dialog_fixture.h"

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
