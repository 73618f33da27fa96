#pragma once
// A dialog from a template in the executable's resources.

#include "wnd.h"

#include <cstddef>
#include <functional>
#include <vector>

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    const MessageMap* GetMessageMap() const override;  // IDOK, IDCANCEL, WM_GETFONT

    // Runs the dialog until it is ended or its window destroyed; the owner is
    // the parent, or else the application's main window, disabled meanwhile.
    // Returns the result given to EndDialog, or -1 when the window could not
    // be created. Meanwhile a push button looks like the default only while
    // Enter would press it: when it has the focus, or is the dialog's default.
    INT_PTR DoModal();

    // Creates the window modeless (tests drive dialogs this way).
    BOOL Create(CWnd* parent = nullptr);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);
    // The result given to EndDialog, -1 until then (how tests see a modeless end).
    INT_PTR GetResult() const { return m_nModalResult; }

    // While the dialog runs modally, its loop waits on these kernel handles as
    // well as on messages, and calls the handler, on this thread, when one is
    // signalled. An auto-reset event is reset by that wait; any other handle
    // must be made unsignalled by its handler, or it is handled again and
    // again. The caller keeps the handle open until it unwatches it. Nested
    // loops (message boxes) leave it signalled: it is handled after them.
    void WatchHandle(HANDLE handle, std::function<void()> handler);
    void UnwatchHandle(HANDLE handle);

    // Keys that the modal loop turns into commands before the focused control
    // sees them (a menu's shortcuts); the table stays the caller's.
    void SetAccelerators(HACCEL accelerators) { m_hAccelerators = accelerators; }
    // Whether a message taken from the queue is such a key, now sent as its command.
    bool TranslateAccelerator(MSG& msg) const;

    // The template's font as made for another DPI: given to every control,
    // and the dialog's own (WM_GETFONT) from now on. At the DPI the window
    // was made for, the template's font itself.
    void SetFontForDpi(UINT dpi);
    // The DPI the dialog's font is made for.
    UINT GetDpi() const { return m_nDpi; }

protected:
    UINT m_templateId;
    CWnd* m_pParentWnd;

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    // Handles what the queue holds; false once the run is over.
    bool PumpMessages(HWND hWnd);
    void OnHandleSignalled(std::size_t index);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);

    struct Watch {
        HANDLE handle;
        std::function<void()> handler;
    };
    std::vector<Watch> m_watches;
    HWND m_hLastFocus = nullptr;
    HACCEL m_hAccelerators = nullptr;  // where the modal loop last saw the focus
    HFONT m_hDpiFont = nullptr;  // made by SetFontForDpi; the template's is the dialog manager's
    HFONT m_hTemplateFont = nullptr;
    UINT m_nTemplateDpi = 0;     // the DPI the window, and so its template's font, was made for
    UINT m_nDpi = USER_DEFAULT_SCREEN_DPI;
    bool m_bModal = false;
    bool m_bEndModal = false;
    INT_PTR m_nModalResult = -1;
};
