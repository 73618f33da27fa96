#pragma once
// A dialog from a template in the executable's resources.

#include "wnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    const MessageMap* GetMessageMap() const override;  // IDOK, IDCANCEL

    // Runs the dialog until it is ended or its window destroyed; the owner is
    // the parent, or else the application's main window, disabled meanwhile.
    // Returns the result given to EndDialog, or -1 when the window could not
    // be created.
    INT_PTR DoModal();

    // Creates the window modeless (tests drive dialogs this way).
    BOOL Create(CWnd* parent = nullptr);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);
    // The result given to EndDialog, -1 until then (how tests see a modeless end).
    INT_PTR GetResult() const { return m_nModalResult; }

protected:
    UINT m_templateId;
    CWnd* m_pParentWnd;

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    bool m_bModal = false;
    bool m_bEndModal = false;
    INT_PTR m_nModalResult = -1;
};
