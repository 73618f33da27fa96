#pragma once
// The Timezone field, with the keys that open its drop-down of UTC offsets as
// a combo box opens its list: Alt+Down and F4. It only turns them into the
// drop-down button's click for its dialog.

#include "wnd.h"

class CTimezoneField : public CWnd {
public:
    const MessageMap* GetMessageMap() const override;

protected:
    void OnKeyDown(UINT key, LPARAM lParam);
    void OnSysKeyDown(UINT key, LPARAM lParam);

private:
    void OpenDropDown() const;
};
