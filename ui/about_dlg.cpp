#include "about_dlg.h"

#include "resource.h"

// No parent: the application's main window becomes the owner.
CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUT, nullptr) {}

CAboutDlg::~CAboutDlg() = default;

const MessageMap* CAboutDlg::ThisMessageMap() {
    static const MessageMap map{&CDialog::ThisMessageMap, {}};
    return &map;
}
