#pragma once
// Edit > Check List's box: every finding of the list shown, as the model
// words them, in a read-only field that can be selected and copied from.

#include "dialog.h"

#include <string>

class CListCheckDlg : public CDialog {
public:
    // `text`'s lines end in "\n"; `owner` is the window it is about.
    CListCheckDlg(std::wstring text, CWnd* owner);
    ~CListCheckDlg() override;

    BOOL OnInitDialog() override;

private:
    std::wstring m_strText;
};
