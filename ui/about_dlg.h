#pragma once
// The About box: the program's name, maker and icon, closed by OK, Enter or Esc.

#include "dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override;

    const MessageMap* GetMessageMap() const override;
};
