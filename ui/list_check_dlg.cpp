#include "list_check_dlg.h"

#include "resource.h"

#include <utility>

CListCheckDlg::CListCheckDlg(std::wstring text, CWnd* owner)
    : CDialog(IDD_LIST_CHECK, owner), m_strText(std::move(text)) {}

CListCheckDlg::~CListCheckDlg() = default;

BOOL CListCheckDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // A multi-line field breaks lines only at CRLF.
    std::wstring text;
    for (const wchar_t c : m_strText)
        text += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
    SetDlgItemText(IDC_CHECK_TEXT, text);
    // Selected whole, as a field the focus reaches by Tab is: Ctrl+C copies it all.
    GotoDlgCtrl(IDC_CHECK_TEXT);
    SendDlgItemMessage(IDC_CHECK_TEXT, EM_SETSEL, 0, -1);
    return FALSE;
}
