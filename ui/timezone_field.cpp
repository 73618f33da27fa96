#include "timezone_field.h"

#include "resource.h"

namespace {

bool IsDown(int key) {
    return GetKeyState(key) < 0;
}

}  // namespace

const MessageMap* CTimezoneField::GetMessageMap() const {
    static const MessageMapEntry entries[] = {
        OnMessage<&CTimezoneField::OnKeyDown>(WM_KEYDOWN),
        OnMessage<&CTimezoneField::OnSysKeyDown>(WM_SYSKEYDOWN),
    };
    static const MessageMap map{CWnd::GetMessageMap(), entries};
    return &map;
}

void CTimezoneField::OpenDropDown() const {
    const HWND dialog = ::GetParent(m_hWnd);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_TIMEZONE_PICK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_TIMEZONE_PICK)));
}

// F4, alone.
void CTimezoneField::OnKeyDown(UINT key, LPARAM /*lParam*/) {
    if (key == VK_F4 && !IsDown(VK_CONTROL) && !IsDown(VK_SHIFT) && !IsDown(VK_MENU)) {
        OpenDropDown();
        return;
    }
    Default();
}

// Alt+Down.
void CTimezoneField::OnSysKeyDown(UINT key, LPARAM lParam) {
    const bool alt = (lParam & (LPARAM{1} << 29)) != 0;
    // The default processing sees the arrow first even so: Alt let go before
    // it would otherwise count as a lone Alt and put the menu bar in charge.
    Default();
    if (alt && key == VK_DOWN && !IsDown(VK_CONTROL) && !IsDown(VK_SHIFT))
        OpenDropDown();
}
