// A program on the framework's own WinMain. Its main window is closed as soon
// as the loop runs; the exit code says what went wrong, 0 when nothing did.

#include "app.h"
#include "dialog.h"
#include "test_resource.h"

namespace {

class ProbeDialog : public CDialog {
public:
    ProbeDialog() : CDialog(IDD_PLACED) {}

    bool closed = false;

    // WM_CLOSE arrives here through the dialog manager; close for good.
    void OnCancel() override {
        closed = true;
        DestroyWindow();
    }
};

class ProbeApp : public CWinApp {
public:
    BOOL InitInstance() override {
        m_bInitRan = true;
        m_bInstanceSet = m_hInstance == GetModuleHandleA(nullptr);
        if (!m_dialog.Create()) return FALSE;
        m_pMainWnd = &m_dialog;
        PostMessageA(m_dialog.m_hWnd, WM_CLOSE, 0, 0);
        return TRUE;
    }

    // One bit per thing that went wrong.
    int ExitInstance() override {
        int failures = 0;
        if (!m_bInitRan) failures |= 1;
        if (!m_bInstanceSet) failures |= 2;
        if (!m_dialog.closed) failures |= 4;  // the loop never delivered WM_CLOSE
        if (m_dialog.m_hWnd || m_pMainWnd) failures |= 8;
        return failures;
    }

private:
    ProbeDialog m_dialog;
    bool m_bInitRan = false;
    bool m_bInstanceSet = false;
};

ProbeApp theApp;

}  // namespace
