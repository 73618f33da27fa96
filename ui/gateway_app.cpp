#include "gateway_app.h"

#include "gateway_dlg.h"

#include <commctrl.h>

CGatewayApp::CGatewayApp() : CWinApp(nullptr) {}

CGatewayApp::~CGatewayApp() = default;

const MessageMap* CGatewayApp::GetMessageMap() const {
    static const MessageMapEntry entries[] = {
        OnCommand<&CWinApp::OnHelp>(ID_HELP),
    };
    static const MessageMap map{CWinApp::GetMessageMap(), entries};
    return &map;
}

BOOL CGatewayApp::InitInstance() {
    InitCommonControls();
    CWinApp::InitInstance();
    // Only named, as the key of per-user settings; this program keeps none there.
    SetRegistryKey(L"Local AppWizard-Generated Applications");

    CGatewayDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // Also when the window was never created and so never cleared it.
    m_pMainWnd = nullptr;

    // The dialog was the whole program: no message loop follows.
    return FALSE;
}
