#include "about_dlg.h"

#include "help.h"
#include "resource.h"

// No parent: the application's main window becomes the owner.
CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUT, nullptr) {}

CAboutDlg::~CAboutDlg() = default;

const MessageMap* CAboutDlg::GetMessageMap() const {
    static const MessageMapEntry entries[] = {
        OnCommand<&CAboutDlg::OnHelp>(IDC_ABOUT_HELP),
        OnMessage<&CAboutDlg::OnHelpKey>(WM_HELP),
    };
    static const MessageMap map{CDialog::GetMessageMap(), entries};
    return &map;
}

// "Help": the README, as Help > Quenlow Help opens it.
void CAboutDlg::OnHelp() {
    OpenHelp(m_hWnd);
}

// F1 in the box.
LRESULT CAboutDlg::OnHelpKey(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    OnHelp();
    return TRUE;
}
