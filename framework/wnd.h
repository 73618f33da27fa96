#pragma once
// A window: a non-owning handle with access to its controls by number.

#include "cmd_target.h"

#include <string>

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    explicit CWnd(HWND hWnd) : m_hWnd(hWnd) {}
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    // A window routed to this object (Subclass) must be gone by now.
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }

    // Controls by number; the handle is null when there is no such control.
    HWND GetDlgItem(int id) const;
    std::wstring GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const std::wstring& text) const;
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    std::wstring GetWindowText() const;
    void SetWindowText(const std::wstring& text) const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // Moves the focus the way the dialog manager does (default button and all).
    void GotoDlgCtrl(int id) const;
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) const;
    void GetClientRect(RECT* rect) const;
    BOOL IsIconic() const;
    HMENU GetSystemMenu(BOOL revert) const;
    HICON SetIcon(HICON icon, BOOL big) const;

    // A caption left empty is the application's name.
    int MessageBox(const std::wstring& text, const std::wstring& caption = {}, UINT type = MB_OK) const;
    BOOL DestroyWindow();

    // The window's default processing of the message now being handled.
    LRESULT Default();
    // The window's own procedure, past the message map, for a message the map
    // never handles: what a refill sends by the thousand.
    LRESULT SendToOwnProc(UINT message, WPARAM wParam, LPARAM lParam) const;

    // Ties this object to a window created elsewhere and routes its messages
    // through the message map; undone when the window is destroyed. The
    // window's GWLP_USERDATA holds the object meanwhile, so it must be free.
    void Subclass(HWND hWnd);

protected:
    // The final hook: called once the window is gone, when the outermost
    // message for it has returned, so it may delete this object. What it
    // throws is reported like a handler's.
    virtual void PostNcDestroy() {}

    // Nothing thrown leaves it: the system's code that called it is no place to unwind.
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

    // Brackets a message handled outside WindowProc (a dialog's WM_INITDIALOG),
    // so that a destruction within it defers the final hook as well.
    void EnterMessage() { ++m_nMessageDepth; }
    // Returns true when the object is gone (or may be): touch nothing of it then.
    bool LeaveMessage() noexcept;

private:
    LRESULT OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam) noexcept;

    WNDPROC m_superProc = nullptr;
    const MSG* m_currentMsg = nullptr;  // what Default() forwards
    int m_nMessageDepth = 0;            // messages for the window now on the stack
    bool m_bDestroyed = false;          // WM_NCDESTROY came; the final hook is due
};

// The name of the running executable without folder and extension: the
// caption of the framework's own message boxes.
std::wstring GetAppName();

// A broken invariant of the framework's use: said where a developer sees it,
// then the process ends, before a stale pointer does worse. In every build.
[[noreturn]] void CheckFailed(const char* what) noexcept;

// Shows what the exception now being handled says, in an error box owned by
// `owner`; the window stays open. One box at a time: what fails while it is
// up (a repaint beneath it, say) goes to the debugger's output instead.
void ReportHandlerException(HWND owner) noexcept;
