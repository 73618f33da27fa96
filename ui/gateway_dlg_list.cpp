// The main window's list: its filling, its columns under the header, and the drawing of its rows.

#include "gateway_dlg.h"

#include "ansi_text.h"
#include "dpi.h"
#include "list_columns.h"
#include "messages.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

void CGatewayDlg::RefreshGatewayList() {
    RefreshGatewayList(GetSelectedIndex());
}

void CGatewayDlg::RefreshGatewayList(int selected) {
    RefreshGatewayList(selected, -1);
}

void CGatewayDlg::RefreshGatewayList(int selected, int top) {
    const HWND list = GetDlgItem(IDC_GATEWAY_LIST);
    const CGameGateways& gateways = GetCurrentGateways();
    const int count = gateways.GetGatewayCount();

    // A visible list box repaints (and Wine's theme redraws its scroll bar) on
    // every added string unless redrawing is off; reserving spares regrowth.
    ::SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    std::size_t bytes = 0;
    for (const CGateway& gateway : gateways.m_gateways)
        bytes += gateway.m_strName.size() + 1;
    ::SendMessageA(list, LB_INITSTORAGE, static_cast<WPARAM>(count), static_cast<LPARAM>(bytes));
    // An item's text is what screen readers read of its row: the marked one's
    // carries the mark after the name, where typing to find a name still finds it.
    const std::optional<std::size_t> marked = m_model.DefaultGateway(m_nGame);
    // Straight to the list box, past the list's keys and menu: a refill sends thousands.
    for (std::size_t i = 0; i < gateways.m_gateways.size(); ++i) {
        std::wstring text = m_model.ToWide(gateways.m_gateways[i].m_strName);
        if (marked == i)
            text += L" " + Text(Msg::DefaultMark);
        m_list.SendToOwnProc(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    if (selected >= 0 && selected < count)
        ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    // Scrolled while redrawing is off, so that the scroll bar is drawn once.
    if (top >= 0)
        ::SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(std::min(top, std::max(count - 1, 0))), 0);
    ::SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    m_list.ForgetTip();
    // The scroll bar comes and goes with the rows: the columns share what it leaves.
    RECT client{};
    ::GetClientRect(list, &client);
    if (client.right != m_nColumnsRow)
        LayoutColumns();
    UpdateStatusBar();
    // Another gateway may be selected under the fields now.
    ShowFieldsOwner();
    // The list shown, or what it holds, changed: so may what the game will do with it.
    if (m_notice.IsEmpty() || m_notice.Shown() == Notice::ListCheck)
        ClearNotice();
}

int CGatewayDlg::LastInView() const {
    const HWND list = GetDlgItem(IDC_GATEWAY_LIST);
    const int count = GetCurrentGateways().GetGatewayCount();
    const int height = static_cast<int>(::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    RECT client{};
    ::GetClientRect(list, &client);
    const int rows = height > 0 ? std::max(1, static_cast<int>(client.bottom) / height) : 1;
    const int top = static_cast<int>(::SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    return count - 1 < top + rows ? top : count - rows;
}

void CGatewayDlg::LayoutColumns() {
    const HWND list = GetDlgItem(IDC_GATEWAY_LIST);
    const HWND header = GetDlgItem(IDC_GATEWAY_HEADER);
    RECT client{};
    ::GetClientRect(list, &client);
    const int row = static_cast<int>(client.right);
    const list_columns::Widths widths = list_columns::Lay(row, m_nTimezoneWidth, m_nLeastColumn, m_chosenColumns);
    m_nColumnsRow = row;
    m_columns[0] = widths.name;
    m_columns[1] = widths.name + widths.address;
    m_columns[2] = widths.name + widths.address + widths.timezone;
    if (header) {
        // The header spans the list's border and scroll bar too; the columns only its rows.
        RECT headerRect{};
        ::GetWindowRect(header, &headerRect);
        const int inset = RowsInset();
        const int items[] = {inset + widths.name, widths.address,
                             static_cast<int>(headerRect.right - headerRect.left) - inset - row + widths.timezone};
        m_bLayingColumns = true;
        for (int column = 0; column < 3; ++column) {
            HDITEMW item{};
            item.mask = HDI_WIDTH;
            item.cxy = items[column];
            ::SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        }
        m_bLayingColumns = false;
    }
    m_list.ForgetTip();
    ::InvalidateRect(list, nullptr, TRUE);
}

int CGatewayDlg::RowsInset() const {
    const HWND list = GetDlgItem(IDC_GATEWAY_LIST);
    RECT window{};
    ::GetWindowRect(list, &window);
    POINT origin{};
    ::ClientToScreen(list, &origin);
    return static_cast<int>(origin.x - window.left);
}

void CGatewayDlg::ChooseColumn(int column, int width, bool fitted) {
    if (column < 0 || column > 1)
        return;
    list_columns::Chosen chosen =
        m_chosenColumns.value_or(list_columns::Chosen{m_columns[0], m_columns[1] - m_columns[0]});
    (column == 0 ? chosen.name : chosen.address) = width;
    // Fitted, the address may take its room from the name too; dragged, its divider stops where the row ends.
    if (fitted && column == 1)
        chosen.name = std::max(m_nLeastColumn, std::min(chosen.name, m_nColumnsRow - m_nTimezoneWidth - width));
    // What the row shows of it is what is kept.
    const list_columns::Widths shown = list_columns::Lay(m_nColumnsRow, m_nTimezoneWidth, m_nLeastColumn, chosen);
    m_chosenColumns = list_columns::Chosen{shown.name, shown.address};
    LayoutColumns();
}

int CGatewayDlg::FitColumn(int column) const {
    const HWND list = GetDlgItem(IDC_GATEWAY_LIST);
    const CGameGateways& gateways = GetCurrentGateways();
    int widest = 0;
    if (const HDC dc = ::GetDC(list)) {
        const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(list, WM_GETFONT, 0, 0)));
        for (std::size_t i = 0; i < gateways.m_gateways.size(); ++i) {
            const CGateway& gateway = gateways.m_gateways[i];
            const std::wstring text = m_model.ToWide(column == 0 ? gateway.m_strName : gateway.m_strAddress);
            if (column == 0 && IsRowMarked(static_cast<int>(i)))
                widest = std::max(widest, MarkedNameWidth(dc, text));
            else
                widest = std::max(widest, TextWidth(dc, text));
        }
        ::SelectObject(dc, old);
        ::ReleaseDC(list, dc);
    }
    return widest + 2 * m_nCellPad;
}

int CGatewayDlg::MarkedNameWidth(HDC dc, const std::wstring& name) const {
    // Drawn bold, with a space and the mark after it.
    LOGFONTW font{};
    ::GetObjectW(::GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
    font.lfWeight = FW_BOLD;
    const HFONT bold = ::CreateFontIndirectW(&font);
    const HGDIOBJ old = bold ? ::SelectObject(dc, bold) : nullptr;
    const int width = TextWidth(dc, name + L" " + Text(Msg::DefaultMark));
    if (bold) {
        ::SelectObject(dc, old);
        ::DeleteObject(bold);
    }
    return width;
}

std::optional<ListCell> CGatewayDlg::CellAt(POINT point) const {
    const HWND list = GetDlgItem(IDC_GATEWAY_LIST);
    const LRESULT hit = ::SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    const int index = LOWORD(hit);
    const CGameGateways& gateways = GetCurrentGateways();
    if (HIWORD(hit) != 0 || index >= gateways.GetGatewayCount() || point.x < 0 || point.x >= m_columns[2])
        return std::nullopt;
    const int column = point.x < m_columns[0] ? 0 : point.x < m_columns[1] ? 1 : 2;
    RECT rect{};
    ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    rect.left = column == 0 ? 0 : m_columns[column - 1];
    rect.right = m_columns[column];
    const CGateway& gateway = gateways.m_gateways[static_cast<std::size_t>(index)];
    const std::string* texts[] = {&gateway.m_strName, &gateway.m_strAddress, &gateway.m_strTimezone};
    std::wstring text = m_model.ToWide(*texts[column]);
    int width = 0;
    if (const HDC dc = ::GetDC(list)) {
        const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(list, WM_GETFONT, 0, 0)));
        width = column == 0 && IsRowMarked(index) ? MarkedNameWidth(dc, text) : TextWidth(dc, text);
        ::SelectObject(dc, old);
        ::ReleaseDC(list, dc);
    }
    // As the row draws it: whole when it fits between the pads.
    if (width <= rect.right - rect.left - 2 * m_nCellPad)
        text.clear();
    return ListCell{rect, std::move(text)};
}

bool CGatewayDlg::IsRowMarked(int index) const {
    const std::optional<std::size_t> marked = m_model.DefaultGateway(m_nGame);
    return marked && *marked == static_cast<std::size_t>(index);
}

// The list box asks for a row: only the rows in view are ever drawn.
LRESULT CGatewayDlg::OnDrawItem(WPARAM /*wParam*/, LPARAM lParam) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item->CtlID == IDC_TIMEZONE_PICK) {
        DrawTimezonePick(*item);
        return TRUE;
    }
    if (item->CtlID != IDC_GATEWAY_LIST)
        return Default();
    const HDC dc = item->hDC;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const int index = static_cast<int>(item->itemID);
    const CGameGateways& gateways = GetCurrentGateways();
    if (index >= 0 && index < gateways.GetGatewayCount()) {
        ::FillRect(dc, &item->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        const COLORREF text = ::SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const int mode = ::SetBkMode(dc, TRANSPARENT);
        const CGateway& gateway = gateways.m_gateways[static_cast<std::size_t>(index)];
        const std::string* texts[] = {&gateway.m_strName, &gateway.m_strAddress, &gateway.m_strTimezone};
        HFONT bold = nullptr;
        HGDIOBJ oldFont = nullptr;
        const bool marked = IsRowMarked(index);
        if (marked) {
            LOGFONTW font{};
            ::GetObjectW(::GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
            font.lfWeight = FW_BOLD;
            bold = ::CreateFontIndirectW(&font);
            if (bold)
                oldFont = ::SelectObject(dc, bold);
        }
        const int pad = m_nCellPad;
        int left = item->rcItem.left;
        for (int column = 0; column < 3; ++column) {
            RECT cell{left + pad, item->rcItem.top, item->rcItem.left + m_columns[column] - pad, item->rcItem.bottom};
            left = item->rcItem.left + m_columns[column];
            const std::wstring shown = m_model.ToWide(*texts[column]);
            // The mark stands whole after the name, which is cut first: weight alone may not show at every DPI.
            if (column == 0 && marked)
                cell.right = DrawMark(dc, cell, shown);
            const int length = static_cast<int>(shown.size());
            // Most texts fit: drawn at once, measured only when they might not;
            // the others are cut with an ellipsis.
            SIZE size{0, m_nTextHeight};
            if ((!bold && m_nWidestCharacter > 0 && length <= (cell.right - cell.left) / m_nWidestCharacter) ||
                (::GetTextExtentPoint32W(dc, shown.c_str(), length, &size) && size.cx <= cell.right - cell.left))
                ::ExtTextOutW(dc, cell.left, cell.top + (cell.bottom - cell.top - size.cy) / 2, ETO_CLIPPED, &cell,
                              shown.c_str(), static_cast<UINT>(length), nullptr);
            else
                ::DrawTextW(dc, shown.c_str(), length, &cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        if (bold) {
            ::SelectObject(dc, oldFont);
            ::DeleteObject(bold);
        }
        ::SetBkMode(dc, mode);
        ::SetTextColor(dc, text);
    }
    if (item->itemState & ODS_FOCUS)
        ::DrawFocusRect(dc, &item->rcItem);
    return TRUE;
}

int CGatewayDlg::DrawMark(HDC dc, const RECT& cell, const std::wstring& name) const {
    const std::wstring mark = Text(Msg::DefaultMark);
    SIZE markSize{}, nameSize{}, space{};
    ::GetTextExtentPoint32W(dc, mark.c_str(), static_cast<int>(mark.size()), &markSize);
    ::GetTextExtentPoint32W(dc, name.c_str(), static_cast<int>(name.size()), &nameSize);
    ::GetTextExtentPoint32W(dc, L" ", 1, &space);
    // The name's room: what the mark and a space leave of the cell, or the name's own width.
    const int room = std::max(0, static_cast<int>(cell.right - cell.left - markSize.cx - space.cx));
    const int nameRight = static_cast<int>(cell.left) + std::min(static_cast<int>(nameSize.cx), room);
    RECT markCell{nameRight + space.cx, cell.top, cell.right, cell.bottom};
    ::DrawTextW(dc, mark.c_str(), static_cast<int>(mark.size()), &markCell,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    return nameRight;
}

void CGatewayDlg::DrawTimezonePick(const DRAWITEMSTRUCT& item) const {
    RECT rect = item.rcItem;
    UINT state = DFCS_SCROLLCOMBOBOX;
    if (item.itemState & ODS_SELECTED)
        state |= DFCS_PUSHED | DFCS_FLAT;
    if (item.itemState & ODS_DISABLED)
        state |= DFCS_INACTIVE;
    ::DrawFrameControl(item.hDC, &rect, DFC_SCROLL, state);
}

// The header's dividers: dragged, the list follows at once; double-clicked,
// the column fits its widest text. The timezone's takes what the others leave.
LRESULT CGatewayDlg::OnNotify(WPARAM wParam, LPARAM lParam) {
    const auto* notice = reinterpret_cast<const NMHEADERW*>(lParam);
    if (static_cast<int>(wParam) != IDC_GATEWAY_HEADER)
        return Default();
    // The A and W forms differ only in the texts, which none of these reads.
    switch (notice->hdr.code) {
    case HDN_BEGINTRACKW:
    case HDN_BEGINTRACKA:
        return notice->iItem >= 2;
    case HDN_ITEMCHANGINGW:
    case HDN_ITEMCHANGINGA:
        if (m_bLayingColumns || !notice->pitem || !(notice->pitem->mask & HDI_WIDTH))
            return FALSE;
        // Laid out here, as far as the row has room, instead of as the header would.
        ChooseColumn(notice->iItem, notice->pitem->cxy - (notice->iItem == 0 ? RowsInset() : 0), false);
        return TRUE;
    case HDN_DIVIDERDBLCLICKW:
    case HDN_DIVIDERDBLCLICKA:
        ChooseColumn(notice->iItem, FitColumn(notice->iItem), true);
        return 0;
    default:
        return Default();
    }
}

void CGatewayDlg::BuildListHeader() {
    const HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    const HWND list = GetDlgItem(IDC_GATEWAY_LIST);
    HWND header = GetDlgItem(IDC_GATEWAY_HEADER);
    // The list's place, the header's included once it has one.
    RECT listRect{};
    ::GetWindowRect(list, &listRect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&listRect), 2);
    if (header) {
        RECT headerRect{};
        ::GetWindowRect(header, &headerRect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&headerRect), 2);
        listRect.top = std::min(listRect.top, headerRect.top);
    } else {
        // The column titles take the top of the list's place.
        // No buttons: the titles sort nothing, the list's order is the game's.
        header = CreateWindowExW(0, WC_HEADERW, nullptr, WS_CHILD | WS_VISIBLE | HDS_HORZ | HDS_FULLDRAG,
                                 listRect.left, listRect.top, listRect.right - listRect.left, 0, m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_GATEWAY_HEADER)),
                                 ResourceInstance(), nullptr);
        if (header)
            m_header.Subclass(header);
        m_list.SetCells([this](POINT point) { return CellAt(point); });
    }
    m_list.SetTipFont(font);
    if (header) {
        ::SendMessageW(header, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        RECT bounds = listRect;
        WINDOWPOS place{};
        HDLAYOUT layout{&bounds, &place};
        ::SendMessageW(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
        const int headerHeight = place.cy;
        ::SetWindowPos(header, list, listRect.left, listRect.top, listRect.right - listRect.left, headerHeight,
                       SWP_NOACTIVATE);
        const Msg titles[] = {Msg::FieldName, Msg::FieldAddress, Msg::FieldTimezone};
        for (int column = static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)); column < 3; ++column) {
            std::wstring title = Text(titles[column]);
            HDITEMW item{};
            item.mask = HDI_TEXT | HDI_FORMAT | HDI_WIDTH;
            item.fmt = HDF_LEFT | HDF_STRING;
            item.pszText = title.data();
            ::SendMessageW(header, HDM_INSERTITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        }
        ::SetWindowPos(list, nullptr, listRect.left, listRect.top + headerHeight, listRect.right - listRect.left,
                       listRect.bottom - listRect.top - headerHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Rows as tall as the list box would make them for its font; the
    // timezone's column as wide as its title.
    if (const HDC dc = ::GetDC(list)) {
        const HGDIOBJ old = ::SelectObject(dc, font);
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        m_nTimezoneWidth = std::max(TextWidth(dc, Text(Msg::FieldTimezone)), TextWidth(dc, L"-12")) +
                           2 * TextWidth(dc, L"0");
        ::SelectObject(dc, old);
        ::ReleaseDC(list, dc);
        ::SendMessageW(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(metrics.tmHeight + 2, 0));
        m_nTextHeight = metrics.tmHeight;
        m_nWidestCharacter = metrics.tmMaxCharWidth;
    }
    m_nCellPad = ScaleForDpi(::MulDiv(4, static_cast<int>(LOWORD(GetDialogBaseUnits())), 8), GetDpi(), SystemDpi());
    // A column narrowed as far as it goes still shows that it holds something.
    if (const HDC dc = ::GetDC(list)) {
        const HGDIOBJ old = ::SelectObject(dc, font);
        m_nLeastColumn = TextWidth(dc, L"...") + 2 * m_nCellPad;
        ::SelectObject(dc, old);
        ::ReleaseDC(list, dc);
    }
}
