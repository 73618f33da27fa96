/*
 * Plays the user for windows that live on the test's own thread. Keys are built as messages and
 * run through the dialog manager, while clicks and selections are sent straight as WM_COMMAND.
 * Modal menus and boxes block the caller in a loop of their own, so MenuWatcher and ExpectBox
 * install thread hooks beforehand; the hooks find the armed object through a thread-local pointer,
 * record what is shown and post the answer for that loop to read. Clipboard access goes through a
 * scoped opener, and a refused step throws.
 */
#include "ui_test_support.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <stdexcept>

namespace ui_test {
namespace {

std::string ClassName(HWND hWnd) {
    char name[64] = {};
    GetClassNameA(hWnd, name, sizeof name);
    return name;
}

std::string WindowText(HWND hWnd) {
    // The reported length may exceed the real one, so the buffer is cut to what was copied; the
    // extra character is for the NUL.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(hWnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(hWnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A step the test asked for that did not happen: the test fails with the
// reason instead of going on with a desktop other than it thinks.
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + " failed (error " + std::to_string(GetLastError()) + ")");
}

// The clipboard, open for this thread while the object lives.
class OpenedClipboard {
public:
    OpenedClipboard() {
        // Throwing here means the destructor does not run, so a clipboard that was not opened is
        // not closed either.
        if (!OpenClipboard(nullptr)) Fail("OpenClipboard");
    }
    ~OpenedClipboard() { CloseClipboard(); }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
};

// A message the dialog manager has handled must not be dispatched again, or the control would get
// the key twice. Without a dialog it is simply translated and dispatched.
void Deliver(HWND dialog, MSG& msg) {
    if (!dialog || !IsDialogMessageA(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void SendCommand(HWND dialog, int id, UINT code) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

thread_local ExpectBox* t_current = nullptr;
// Filled at creation and emptied at activation by the CBT hook, in order of creation.
thread_local std::vector<HWND> t_created;  // dialogs created while armed: only these are boxes

}  // namespace

void PumpMessages(HWND dialog) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Leave it for whoever runs the real loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            // Reading on would fetch the reposted WM_QUIT again, without end.
            return;
        }
        Deliver(dialog, msg);
    }
}

bool TakeQuitMessage(int* exitCode) {
    MSG msg;
    // The filter takes out WM_QUIT alone; other messages stay queued.
    if (!PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
    if (exitCode) *exitCode = static_cast<int>(msg.wParam);
    return true;
}

void ClickButton(HWND dialog, int id) {
    SendCommand(dialog, id, BN_CLICKED);
}

void ChooseMenuItem(HWND window, int id) {
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void SelectListBoxEntry(HWND dialog, int id, int index) {
    SendDlgItemMessageA(dialog, id, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendCommand(dialog, id, LBN_SELCHANGE);
}

void SelectComboBoxEntry(HWND dialog, int id, int index) {
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendCommand(dialog, id, CBN_SELCHANGE);
}

std::vector<std::string> ItemTexts(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    // The two kinds of control use different message numbers for the same questions. The class
    // name is compared without regard to case, as Windows does itself.
    const bool combo = _stricmp(ClassName(control).c_str(), "ComboBox") == 0;
    const UINT getCount = combo ? CB_GETCOUNT : LB_GETCOUNT;
    const UINT getLength = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
    const UINT getText = combo ? CB_GETLBTEXT : LB_GETTEXT;
    std::vector<std::string> items;
    const LRESULT count = SendMessageA(control, getCount, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::string text(static_cast<size_t>(SendMessageA(control, getLength, i, 0)) + 1, '\0');
        text.resize(static_cast<size_t>(SendMessageA(control, getText, i, reinterpret_cast<LPARAM>(text.data()))));
        items.push_back(text);
    }
    return items;
}

// Focus in another window, or none on this thread, makes the dialog itself the target.
HWND KeyTarget(HWND dialog) {
    HWND focus = GetFocus();
    return focus && (focus == dialog || IsChild(dialog, focus)) ? focus : dialog;
}

LPARAM KeyData(UINT vk, bool alt, bool up) {
    // Bits 0-15 hold the repeat count, 16-23 the scan code, 29 whether Alt is down, 30 and 31 the
    // previous state and the release. For Return, with scan code 0x1C, a press gives 0x001C0001
    // and a release 0xC01C0001.
    LPARAM data = 1 | static_cast<LPARAM>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)) << 16;
    if (alt) data |= LPARAM{1} << 29;
    if (up) data |= LPARAM{3} << 30;
    return data;
}

// Changes only this thread's key table, which GetKeyState reads, not the real keyboard. Both the
// general and the left-hand key are set, so code asking for either gets the same answer; other
// keys keep their state.
void HoldModifiers(UINT modifiers) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    const struct {
        UINT flag;
        int keys[2];
    } held[] = {{kControl, {VK_CONTROL, VK_LCONTROL}}, {kShift, {VK_SHIFT, VK_LSHIFT}}, {kAlt, {VK_MENU, VK_LMENU}}};
    for (const auto& h : held)
        for (int key : h.keys)
            state[key] = (modifiers & h.flag) ? 0x80 : 0;
    SetKeyboardState(state);
}

void PressKey(HWND dialog, UINT vk, UINT modifiers) {
    const bool alt = (modifiers & kAlt) != 0;
    const bool system = alt || vk == VK_F10;
    // The target is looked up for each message, because a key down may move the focus and the key
    // up then belongs to the new control.
    auto send = [dialog](UINT message, UINT key, bool altFlag, bool up) {
        MSG msg{KeyTarget(dialog), message, key, KeyData(key, altFlag, up), GetTickCount(), {}};
        Deliver(dialog, msg);
    };
    // The state must be set before the key goes down, since handlers look up Ctrl, Shift and Alt
    // there and not in the message.
    HoldModifiers(modifiers);
    if (alt) send(WM_SYSKEYDOWN, VK_MENU, true, false);
    send(system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, alt, false);
    // TranslateMessage posts the character rather than sending it, so it is pumped here to arrive
    // between key down and key up, with the modifiers still held.
    PumpMessages(dialog);
    send(system ? WM_SYSKEYUP : WM_KEYUP, vk, alt, true);
    HoldModifiers(0);
    // Alt is already up in the key table, so its release goes as a plain WM_KEYUP without the Alt
    // bit.
    if (alt) send(WM_KEYUP, VK_MENU, false, true);
    PumpMessages(dialog);
}

void Activate(HWND window) {
    SetForegroundWindow(window);
    // The system may refuse to change the foreground window, so the outcome itself is checked.
    if (GetForegroundWindow() != window) Fail("SetForegroundWindow");
}

void SetClipboard(const wchar_t* text) {
    OpenedClipboard clipboard;
    if (!EmptyClipboard()) Fail("EmptyClipboard");
    if (text) {
        const std::size_t size = (std::wcslen(text) + 1) * sizeof(wchar_t);
        // The clipboard takes movable memory only. Once SetClipboardData succeeds the system owns
        // the block, so it is freed here only on failure.
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
        if (!memory) Fail("GlobalAlloc");
        std::memcpy(GlobalLock(memory), text, size);
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_UNICODETEXT, memory)) {
            GlobalFree(memory);
            Fail("SetClipboardData");
        }
    }
}

void SetClipboardBytes(const char* bytes) {
    OpenedClipboard clipboard;
    if (!EmptyClipboard()) Fail("EmptyClipboard");
    // The bytes end at their first NUL, which is copied too. Unlike the text of SetClipboard,
    // `bytes` must not be null.
    const std::size_t size = std::strlen(bytes) + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory) Fail("GlobalAlloc");
    std::memcpy(GlobalLock(memory), bytes, size);
    GlobalUnlock(memory);
    if (!SetClipboardData(CF_TEXT, memory)) {
        GlobalFree(memory);
        Fail("SetClipboardData");
    }
}

namespace {

// The block belongs to the clipboard, so the text is copied while it is locked and the clipboard
// open. An absent format gives nothing, which differs from an empty text.
template <class Char>
std::optional<std::basic_string<Char>> ClipboardText(UINT format) {
    OpenedClipboard clipboard;
    std::optional<std::basic_string<Char>> text;
    if (HANDLE data = GetClipboardData(format)) {
        text = static_cast<const Char*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    return text;
}

thread_local MenuWatcher* t_watcher = nullptr;

}  // namespace

std::optional<std::wstring> ClipboardUnicode() {
    return ClipboardText<wchar_t>(CF_UNICODETEXT);
}

std::optional<std::string> ClipboardAnsi() {
    return ClipboardText<char>(CF_TEXT);
}

std::vector<MenuWatcher::Item> MenuItems(HMENU menu) {
    std::vector<MenuWatcher::Item> items;
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        char text[128] = {};
        // Made afresh for each item, because the call overwrites `cch` with the length of the text
        // it found.
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        if (info.fType & MFT_SEPARATOR) continue;
        items.push_back(
            {static_cast<int>(info.wID), text, !(info.fState & MFS_GRAYED), (info.fState & MFS_CHECKED) != 0});
    }
    return items;
}

// Only one watcher can be armed per thread: the pointer is replaced here and set to null by the
// destructor, with no return to an earlier one.
MenuWatcher::MenuWatcher(int choose) : m_choose(choose) {
    m_hook = SetWindowsHookExA(WH_CALLWNDPROC, &MenuWatcher::CallWndProc, nullptr, GetCurrentThreadId());
    if (!m_hook) Fail("SetWindowsHookEx");
    t_watcher = this;
}

MenuWatcher::~MenuWatcher() {
    t_watcher = nullptr;
    UnhookWindowsHookEx(m_hook);
}

LRESULT CALLBACK MenuWatcher::CallWndProc(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // A nonzero high word marks the window menu, which is left alone. The hook runs before the
    // window procedure, so the items are recorded as they stand before the owner handles
    // WM_INITMENUPOPUP.
    if (code == HC_ACTION && t_watcher && call->message == WM_INITMENUPOPUP && HIWORD(call->lParam) == 0) {
        MenuWatcher& watcher = *t_watcher;
        HMENU menu = reinterpret_cast<HMENU>(call->wParam);
        if (watcher.m_count++ == 0) watcher.m_items = MenuItems(menu);
        // The menu's own loop reads these: Escape ends it, and the command follows.
        PostMessageA(call->hwnd, WM_KEYDOWN, VK_ESCAPE, 1 | (static_cast<LPARAM>(MapVirtualKeyA(VK_ESCAPE, 0)) << 16));
        if (watcher.m_choose) PostMessageA(call->hwnd, WM_COMMAND, MAKEWPARAM(watcher.m_choose, 0), 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

ExpectBox::ExpectBox(int button) : ExpectBox(std::vector<int>{button}) {}

// `buttons` must hold at least one entry, since Answer falls back on the last.
ExpectBox::ExpectBox(std::vector<int> buttons) : m_answers(std::move(buttons)), m_previous(t_current) {
    // One hook serves nested answerers; the innermost one answers.
    if (!m_previous) {
        m_hook = SetWindowsHookExA(WH_CBT, &ExpectBox::CbtProc, nullptr, GetCurrentThreadId());
        if (!m_hook) Fail("SetWindowsHookEx");
    }
    t_current = this;
}

ExpectBox::~ExpectBox() {
    // Nested answerers must go in the reverse order of their creation, as each puts back the one
    // before it. The outermost owns the hook and clears the list.
    t_current = m_previous;
    if (m_hook) {
        UnhookWindowsHookEx(m_hook);
        t_created.clear();
    }
}

LRESULT CALLBACK ExpectBox::CbtProc(int code, WPARAM wParam, LPARAM lParam) {
    HWND hWnd = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTA* cs = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
        // Class #32770 is that of dialogs, message boxes included; child dialogs such as pages are
        // left out.
        if (!(cs->style & WS_CHILD) && ClassName(hWnd) == "#32770") t_created.push_back(hWnd);
    } else if (code == HCBT_ACTIVATE && t_current &&
               std::find(t_created.begin(), t_created.end(), hWnd) != t_created.end()) {
        // Activation comes after WM_INITDIALOG, so the box shows its texts by now.
        // Dialogs created before it are its background (e.g. the window whose
        // start-up showed it), not boxes: their later activation is no answer.
        t_created.erase(t_created.begin(), std::find(t_created.begin(), t_created.end(), hWnd) + 1);
        t_current->Answer(hWnd);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void ExpectBox::Answer(HWND box) {
    // With answers {a, b}, the first box gets a, the second b and the third b again.
    const int answer = m_answers[std::min<std::size_t>(static_cast<std::size_t>(m_count), m_answers.size() - 1)];
    const bool first = m_count++ == 0;
    if (first) {
        m_caption = WindowText(box);
        m_owner = GetWindow(box, GW_OWNER);
        m_ownerEnabled = m_owner && IsWindowEnabled(m_owner);
    }
    std::string text;
    HWND button = nullptr;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG style = GetWindowLongA(child, GWL_STYLE);
        // The style bit is the child's own; IsWindowVisible would also depend on the box, which
        // may not be shown yet.
        if (!(style & WS_VISIBLE)) continue;  // message boxes hide the buttons they don't use
        const std::string cls = ClassName(child);
        if (_stricmp(cls.c_str(), "Button") == 0) {
            const LONG type = style & BS_TYPEMASK;
            if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) continue;
            if (first) m_buttons.push_back(GetDlgCtrlID(child));
            if (GetDlgCtrlID(child) == answer) button = child;
        } else if (_stricmp(cls.c_str(), "Edit") == 0) {
            if (first && m_field.empty()) {
                m_field = WindowText(child);
                DWORD start = 0, end = 0;
                SendMessageA(child, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
                // An empty field counts as selected, since its selection of 0 to 0 is all there
                // is.
                m_fieldSelected = start == 0 && end == static_cast<DWORD>(GetWindowTextLengthA(child));
            }
        } else if (_stricmp(cls.c_str(), "Static") == 0) {
            const LONG type = style & SS_TYPEMASK;
            if (type == SS_ICON) {
                if (first && !m_icon) m_icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
            } else if (text.empty() && (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT ||
                                        type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP)) {
                text = WindowText(child);
            }
        }
    }
    // Added even when no label was found, so that the texts stay in step with the boxes.
    m_texts.push_back(text);
    if (first) {
        m_text = text;
        m_pressed = button != nullptr || answer == kPressEnter;
    }
    if (answer == kPressEnter) {
        // By then the box has put the focus on its default button.
        const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(VK_RETURN, MAPVK_VK_TO_VSC)) << 16;
        PostMessageA(box, WM_KEYDOWN, VK_RETURN, 1 | scan);
        return;
    }
    // Posted: the box is still being activated, its own loop takes the click.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

}  // namespace ui_test
