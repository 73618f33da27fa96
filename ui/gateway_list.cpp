#include "gateway_list.h"

#include "resource.h"

#include <windowsx.h>

namespace {

bool IsDown(int key) {
    return GetKeyState(key) < 0;
}

constexpr UINT_PTR kCellTool = 1;

}  // namespace

const MessageMap* CGatewayList::GetMessageMap() const {
    static const MessageMapEntry entries[] = {
        OnMessage<&CGatewayList::OnKeyDown>(WM_KEYDOWN),
        OnMessage<&CGatewayList::OnKeyUp>(WM_KEYUP),
        OnMessage<&CGatewayList::OnSysKeyDown>(WM_SYSKEYDOWN),
        OnMessage<&CGatewayList::OnSysKeyUp>(WM_SYSKEYUP),
        OnMessage<&CGatewayList::OnChar>(WM_CHAR),
        OnMessage<&CGatewayList::OnContextMenu>(WM_CONTEXTMENU),
        OnMessage<&CGatewayList::OnRButtonDown>(WM_RBUTTONDOWN),
        OnMessage<&CGatewayList::OnMouseMove>(WM_MOUSEMOVE),
        OnMessage<&CGatewayList::OnVScroll>(WM_VSCROLL),
        OnMessage<&CGatewayList::OnMouseWheel>(WM_MOUSEWHEEL),
    };
    static const MessageMap map{CWnd::GetMessageMap(), entries};
    return &map;
}

void CGatewayList::Command(int id) const {
    ::SendMessageW(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// Ctrl+C, Ctrl+V and Delete are the Edit menu's Copy, Paste and Delete, which
// act on the gateways while the list has the focus.
void CGatewayList::OnKeyDown(UINT key, LPARAM /*lParam*/) {
    const bool control = IsDown(VK_CONTROL) && !IsDown(VK_MENU) && !IsDown(VK_SHIFT);
    if (key == VK_DELETE && !IsDown(VK_CONTROL) && !IsDown(VK_MENU) && !IsDown(VK_SHIFT)) {
        Command(ID_EDIT_DELETE);
        return;
    }
    if (control && (key == 'C' || key == 'V')) {
        Command(key == 'C' ? ID_EDIT_COPY : ID_EDIT_PASTE);
        return;
    }
    if (control && (key == 'Z' || key == 'Y')) {
        Command(key == 'Z' ? ID_EDIT_UNDO : ID_EDIT_REDO);
        return;
    }
    if (key == VK_APPS) {
        ShowKeyedContextMenu();
        return;
    }
    Default();
}

// The Menu key and Shift+F10 are answered here, on the way down, so that the
// default processing neither opens the menu a second time nor, after F10,
// moves into the menu bar.
void CGatewayList::OnKeyUp(UINT key, LPARAM /*lParam*/) {
    if (key != VK_APPS)
        Default();
}

void CGatewayList::OnSysKeyUp(UINT key, LPARAM /*lParam*/) {
    if (!(key == VK_F10 && IsDown(VK_SHIFT)))
        Default();
}

void CGatewayList::ShowKeyedContextMenu() {
    ShowContextMenu({}, true);
}

// Alt+Up, Alt+Down, Alt+Home and Alt+End move the selected gateway; Shift+F10 opens the context menu.
void CGatewayList::OnSysKeyDown(UINT key, LPARAM lParam) {
    const bool alt = (lParam & (LPARAM{1} << 29)) != 0;
    int move = 0;
    switch (key) {
    case VK_UP: move = ID_GATEWAY_MOVE_UP; break;
    case VK_DOWN: move = ID_GATEWAY_MOVE_DOWN; break;
    case VK_HOME: move = ID_GATEWAY_MOVE_TOP; break;
    case VK_END: move = ID_GATEWAY_MOVE_BOTTOM; break;
    default: break;
    }
    if (alt && move && !IsDown(VK_CONTROL) && !IsDown(VK_SHIFT)) {
        Command(move);
        // The default processing must see the arrow too: Alt let go before it
        // would otherwise count as a lone Alt and put the menu bar in charge.
        Default();
        return;
    }
    if (!alt && key == VK_F10 && IsDown(VK_SHIFT)) {
        ShowKeyedContextMenu();
        return;
    }
    Default();
}

// The characters of Ctrl+C, Ctrl+V, Ctrl+Y and Ctrl+Z would start the list box's search by typing.
void CGatewayList::OnChar(UINT character, LPARAM /*lParam*/) {
    if (character == 0x03 || character == 0x16 || character == 0x19 || character == 0x1A)
        return;
    Default();
}

// A right-click acts on the gateway under the pointer, as in every Windows
// list: it is selected, and the dialog told as by a click, before the menu opens.
void CGatewayList::OnRButtonDown(UINT /*keys*/, LPARAM point) {
    const LRESULT hit = SendMessage(LB_ITEMFROMPOINT, 0, point);
    const int index = LOWORD(hit);
    if (HIWORD(hit) == 0 && index != SendMessage(LB_GETCURSEL)) {
        SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index));
        ::SendMessageW(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(m_hWnd));
    }
    Default();
}

// Right-click, Shift+F10 or the Menu key: the point is -1, -1 when keyed.
void CGatewayList::OnContextMenu(UINT /*window*/, LPARAM point) {
    const bool keyed = point == -1 || static_cast<DWORD>(point) == 0xFFFFFFFF;
    ShowContextMenu({static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))}, keyed);
}

void CGatewayList::ShowContextMenu(POINT point, bool keyed) {
    const int selected = static_cast<int>(SendMessage(LB_GETCURSEL));
    if (keyed) {
        RECT item{};
        if (selected < 0 || SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&item)) ==
                                LB_ERR)
            ::GetClientRect(m_hWnd, &item);
        point = {item.left, item.bottom};
        ::ClientToScreen(m_hWnd, &point);
    }

    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_GATEWAY_MENU));
    if (!menu)
        return;
    HMENU popup = GetSubMenu(menu, 0);
    // Greyed before the menu opens: its first message already shows it.
    if (m_states)
        EnableMenuCommands(popup, m_states());
    // The dialog gets the chosen command as it gets a menu's.
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0, ::GetParent(m_hWnd),
                   nullptr);
    DestroyMenu(menu);
}

void CGatewayList::SetCells(std::function<std::optional<ListCell>(POINT)> cellAt) {
    m_cellAt = std::move(cellAt);
    if (m_hTip)
        return;
    // Its owner is the dialog, which it follows; the list hands it the pointer's moves itself.
    m_hTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, ::GetParent(m_hWnd), nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
    if (!m_hTip)
        return;
    wchar_t none[] = L"";
    TTTOOLINFOW tool = Tool({}, none);
    ::SendMessageW(m_hTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CGatewayList::SetTipFont(HFONT font) const {
    if (m_hTip)
        ::SendMessageW(m_hTip, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

TTTOOLINFOW CGatewayList::Tool(const RECT& rect, wchar_t* text) const {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = m_hWnd;
    tool.uId = kCellTool;
    tool.rect = rect;
    tool.lpszText = text;
    return tool;
}

void CGatewayList::ForgetTip() {
    m_tipCell.reset();
    if (!m_hTip)
        return;
    ::SendMessageW(m_hTip, TTM_POP, 0, 0);
    TTTOOLINFOW tool = Tool({}, nullptr);
    ::SendMessageW(m_hTip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The tip's tool covers the cell under the pointer while its text is cut, and
// nothing otherwise; entering another cell takes the tip down, and the new
// one's comes when the pointer rests there.
void CGatewayList::OnMouseMove(UINT keys, LPARAM point) {
    if (m_hTip && m_cellAt) {
        const POINT at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
        if (!m_tipCell || !::PtInRect(&*m_tipCell, at)) {
            ForgetTip();
            std::optional<ListCell> cell = m_cellAt(at);
            // Outside every cell: asked again at the next move.
            m_tipCell = cell ? cell->rect : RECT{at.x, at.y, at.x + 1, at.y + 1};
            if (cell && !cell->cutText.empty()) {
                TTTOOLINFOW tool = Tool(cell->rect, cell->cutText.data());
                ::SendMessageW(m_hTip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
                ::SendMessageW(m_hTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
            }
        }
        MSG message{m_hWnd, WM_MOUSEMOVE, keys, point, 0, {}};
        ::SendMessageW(m_hTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
    }
    Default();
}

// Scrolled, other rows are under the pointer.
void CGatewayList::OnVScroll(UINT /*code*/, LPARAM /*scrollBar*/) {
    ForgetTip();
    Default();
}

void CGatewayList::OnMouseWheel(UINT /*keys*/, LPARAM /*point*/) {
    ForgetTip();
    Default();
}

const MessageMap* CListHeader::GetMessageMap() const {
    static const MessageMapEntry entries[] = {
        OnMessage<&CListHeader::OnMouseMove>(WM_MOUSEMOVE),
        OnMessage<&CListHeader::OnSetCursor>(WM_SETCURSOR),
    };
    static const MessageMap map{CWnd::GetMessageMap(), entries};
    return &map;
}

// Only a divider being dragged, which holds the capture, follows the pointer.
void CListHeader::OnMouseMove(UINT /*keys*/, LPARAM /*point*/) {
    if (::GetCapture() == m_hWnd)
        Default();
}

LRESULT CListHeader::OnSetCursor(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    HDHITTESTINFO hit{};
    ::GetCursorPos(&hit.pt);
    ::ScreenToClient(m_hWnd, &hit.pt);
    const int item = static_cast<int>(SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    const int last = static_cast<int>(SendMessage(HDM_GETITEMCOUNT)) - 1;
    if (::GetCapture() != m_hWnd && item >= 0 && item == last && (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN))) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        return TRUE;
    }
    return Default();
}
