#pragma once
// The About box: the program's name and version, maker and icon, and the way
// to its help; closed by OK, Enter or Esc.

#include "dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override;

    const MessageMap* GetMessageMap() const override;

protected:
    void OnHelp();
    LRESULT OnHelpKey(WPARAM wParam, LPARAM lParam);
};
