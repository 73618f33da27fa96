#pragma once
// Driving windows in-process from tests: clicks, selections, keys and the
// answers to modal boxes, each sent the way the user's action would send it.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace ui_test {

// Handles every message already queued for this thread, without waiting;
// keys for `dialog` go through its dialog manager first.
void PumpMessages(HWND dialog = nullptr);

// Removes a pending WM_QUIT (posted when the application's main window is
// destroyed) and says whether there was one, with its exit code.
bool TakeQuitMessage(int* exitCode = nullptr);

// The button's BN_CLICKED, sent to its dialog as the button sends it.
void ClickButton(HWND dialog, int id);

// A menu command (WM_COMMAND with code 0 and no control).
void ChooseMenuItem(HWND window, int id);

// Selects an entry (-1: none) and sends the LBN_SELCHANGE / CBN_SELCHANGE that
// the user's click would; setting a selection in code sends no notification.
void SelectListBoxEntry(HWND dialog, int id, int index);
void SelectComboBoxEntry(HWND dialog, int id, int index);

// The entries of a list box or combo box, in order.
std::vector<std::string> ItemTexts(HWND dialog, int id);

// Modifier keys held while a key is pressed.
enum Modifier : UINT { kControl = 1, kShift = 2, kAlt = 4 };

// Key down and up on the focused control, through the dialog manager as a
// modeless dialog's loop would; characters it produces are pumped too. With
// Alt, and for F10, they are system keys, as the keyboard sends them, and
// Alt itself goes down first and up last.
void PressKey(HWND dialog, UINT vk, UINT modifiers = 0);

// The parts of that for tests that post keys themselves:
// where a key goes (the dialog's focused control, or the dialog),
HWND KeyTarget(HWND dialog);
// a key message's lParam, as the keyboard makes it,
LPARAM KeyData(UINT vk, bool alt, bool up);
// and the modifiers this thread's keyboard state holds down (the others are up).
void HoldModifiers(UINT modifiers);

// These throw std::runtime_error, which fails the test, when the system does
// not do what they ask; tests using them hold ctest's "desktop" lock, so no
// other test's window or clipboard use gets in between.

// Makes the window the foreground window.
void Activate(HWND window);

// Puts text on the clipboard as Unicode (the system offers it as ANSI too),
// or empties it when null.
void SetClipboard(const wchar_t* text);
// Puts 8-bit bytes alone on the clipboard (CF_TEXT), as clip.exe fed by a pipe does.
void SetClipboardBytes(const char* bytes);
// The clipboard's text in either form, or nothing when it holds none.
std::optional<std::wstring> ClipboardUnicode();
std::optional<std::string> ClipboardAnsi();

// Records the next popup menu this thread shows, then closes it as Escape
// would, choosing `choose` afterwards when it is not 0 (the command is posted
// to the menu's owner, as choosing it would send it).
class MenuWatcher {
public:
    explicit MenuWatcher(int choose = 0);
    ~MenuWatcher();
    MenuWatcher(const MenuWatcher&) = delete;
    MenuWatcher& operator=(const MenuWatcher&) = delete;

    struct Item {
        int id;
        std::string text;
        bool enabled;
        bool checked = false;
        bool operator==(const Item&) const = default;
    };
    int count() const { return m_count; }  // menus shown
    const std::vector<Item>& items() const { return m_items; }  // the first one's, separators left out

private:
    static LRESULT CALLBACK CallWndProc(int code, WPARAM wParam, LPARAM lParam);
    int m_choose;
    HHOOK m_hook = nullptr;
    int m_count = 0;
    std::vector<Item> m_items;
};

// A menu's items, separators left out.
std::vector<MenuWatcher::Item> MenuItems(HMENU menu);

// An answer that presses Enter in the box, which picks its default button.
inline constexpr int kPressEnter = -1;

// Answers the modal boxes (message boxes, or any dialog) that this thread
// shows while the object lives: when a dialog created while armed becomes
// active, its caption, text and owner are recorded and `button` is pressed.
// Dialogs created before an answered box are not boxes themselves. Arm it
// right before the code that shows the box; with nothing shown, count()
// stays 0.
//
//   ui_test::ExpectBox answer(IDNO);
//   ClickButton(dlg, IDC_CLOSE);
//   EXPECT_EQ(answer.count(), 1);
//   EXPECT_EQ(answer.text(), "Discard Changes?");
class ExpectBox {
public:
    explicit ExpectBox(int button);
    // The i-th box gets the i-th button; boxes past the end get the last one.
    explicit ExpectBox(std::vector<int> buttons);
    ~ExpectBox();
    ExpectBox(const ExpectBox&) = delete;
    ExpectBox& operator=(const ExpectBox&) = delete;

    int count() const { return m_count; }  // boxes that appeared and were answered
    // What the first box showed:
    const std::string& caption() const { return m_caption; }
    const std::string& text() const { return m_text; }  // its first text label
    HWND owner() const { return m_owner; }               // null when unowned
    bool ownerEnabled() const { return m_ownerEnabled; }  // whether the owner took input meanwhile
    HICON icon() const { return m_icon; }                // e.g. LoadIconA(nullptr, IDI_ERROR)
    const std::vector<int>& buttons() const { return m_buttons; }  // ids, in creation order
    // The first box's first edit control, when it has one: its text, and whether all of it is selected.
    const std::string& field() const { return m_field; }
    bool fieldSelected() const { return m_fieldSelected; }
    // The first text label of every box, in the order they appeared.
    const std::vector<std::string>& texts() const { return m_texts; }
    // Whether the first box had the button that was asked for (the command is
    // sent either way, so a test never hangs on a box it misjudged).
    bool pressed() const { return m_pressed; }

private:
    static LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam);
    void Answer(HWND box);

    std::vector<int> m_answers;
    HHOOK m_hook = nullptr;
    ExpectBox* m_previous = nullptr;
    int m_count = 0;
    std::string m_caption;
    std::string m_text;
    HWND m_owner = nullptr;
    bool m_ownerEnabled = false;
    HICON m_icon = nullptr;
    std::vector<int> m_buttons;
    std::vector<std::string> m_texts;
    std::string m_field;
    bool m_fieldSelected = false;
    bool m_pressed = false;
    std::vector<HWND> m_answered;
};

}  // namespace ui_test
