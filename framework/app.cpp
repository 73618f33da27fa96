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

const MessageMap* CWinApp::GetMessageMap() const {
    static const MessageMapEntry entries[] = {
        OnCommand<&CWinApp::OnHelp>(ID_HELP),
    };
    static const MessageMap map{CCmdTarget::GetMessageMap(), entries};
    return &map;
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

void CWinApp::SetRegistryKey(const wchar_t* key) {
    m_strRegistryKey = key ? key : L"";
}

void CWinApp::OnHelp() {
    // No help file ships with the program; an error about a missing one would be worse.
}

CWinApp* GetApp() {
    return g_app;
}
