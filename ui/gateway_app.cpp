#include "gateway_app.h"

#include "command_line_win.h"
#include "gateway_dlg.h"

#include <commctrl.h>

CGatewayApp::CGatewayApp(std::wstring_view commandLine)
    : CWinApp(nullptr), m_strCommandLine(commandLine), m_bCommandLine(HasArguments(commandLine)) {}

CGatewayApp::~CGatewayApp() = default;

BOOL CGatewayApp::InitInstance() {
    // Before anything of the window's: the DLLs it needs are loaded on their first call only.
    if (m_bCommandLine) {
        m_nExitCode = RunCommandLine(m_strCommandLine);
        return FALSE;
    }
    InitCommonControls();
    CWinApp::InitInstance();

    CGatewayDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // Also when the window was never created and so never cleared it.
    m_pMainWnd = nullptr;

    // The dialog was the whole program: no message loop follows.
    return FALSE;
}

int CGatewayApp::ExitInstance() {
    return m_nExitCode;
}

int CGatewayApp::ProcessFatalException() noexcept {
    // A script may be waiting for this process: a box would block it.
    if (m_bCommandLine)
        return ReportEscapedException();
    return CWinApp::ProcessFatalException();
}
