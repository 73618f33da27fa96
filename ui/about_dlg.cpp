#include "about_dlg.h"

#include "resource.h"

// No parent: the application's main window becomes the owner.
CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUT, nullptr) {}

CAboutDlg::~CAboutDlg() = default;

const MessageMap* CAboutDlg::GetMessageMap() const {
    static const MessageMap map{CDialog::GetMessageMap(), {}};
    return &map;
}
