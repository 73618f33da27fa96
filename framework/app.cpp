/*
 * Keeps one process-wide pointer to the application object: the constructor sets it, a later
 * object replacing an earlier one, and the destructor clears only its own.
 */
#include "app.h"

#include "wnd.h"

namespace {

CWinApp* g_app = nullptr;

}  // namespace

CWinApp::CWinApp(const wchar_t* appName) : m_strAppName(appName ? appName : GetAppName()) {
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return 0;
}

int CWinApp::ProcessFatalException() noexcept {
    ReportHandlerException(nullptr);
    return 1;
}

CWinApp* GetApp() {
    return g_app;
}
