// The main window's layout: the header and the status bar, the smallest size,
// how the controls follow the window, and the window's place between runs.

#include "gateway_dlg.h"

#include "dpi.h"
#include "messages.h"
#include "window_place.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The main window's controls and how each follows the window: the list and
// its frame take the growth, the "Add Server" box keeps its size beside them,
// the buttons keep theirs at the bottom and the notice takes the height
// between. On a screen too small for the template, the list narrows first,
// Remove with it, then the box, its fields and the buttons in it share the rest.
constexpr LayoutEntry kLayout[] = {
    {IDC_CURRENT_SERVERS, kSizeX | kSizeY},
    {IDC_GATEWAY_LIST, kSizeX | kSizeY},
    {IDC_REMOVE, kMoveY | kNarrowX},
    {IDC_ADD_SERVER, kMoveX, {0, 1}},
    {IDC_NAME_LABEL, kMoveX},
    {IDC_NAME, kMoveX, {0, 1}},
    {IDC_ADDRESS_LABEL, kMoveX},
    {IDC_ADDRESS, kMoveX, {0, 1}},
    {IDC_TIMEZONE_LABEL, kMoveX},
    {IDC_TIMEZONE, kMoveX, {0, 1}},
    {IDC_TIMEZONE_PICK, kMoveX, {1, 1}},
    {IDC_CLEAR_FIELDS, kMoveX, {0, 1, 3}},
    {IDC_ADD, kMoveX, {1, 2, 3}},
    {IDC_UPDATE, kMoveX, {2, 3, 3}},
    {IDC_NOTICE, kMoveX | kSizeY, {0, 1}},
    {IDC_SAVE_AND_EXIT, kMoveX | kMoveY, {0, 1}},
};

RECT WorkAreaOf(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!monitor || !::GetMonitorInfoW(monitor, &info))
        return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    return info.rcWork;
}

}  // namespace

int CGatewayDlg::TextWidth(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void CGatewayDlg::BuildLayout() {
    const HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    BuildListHeader();

    HWND status = GetDlgItem(IDC_STATUS);
    if (!status)
        status = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0,
                                 m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_STATUS)),
                                 ResourceInstance(), nullptr);
    if (status) {
        ::SendMessageW(status, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        ::SendMessageW(status, WM_SIZE, 0, 0);
    }
    // The controls stand where the template has them: the table counts from there.
    if (m_layout.MinimumClient().cx == 0) {
        m_layout.Init(m_hWnd, kLayout, GetDpi(), TemplateClientSize(m_hWnd, m_templateId));
        m_layout.Add(GetDlgItem(IDC_GATEWAY_HEADER), kSizeX);
        m_layout.Add(status, kOwnPlace);
    } else {
        m_layout.Renote();
    }
    if (status) {
        // The template leaves room for it below the buttons; at some DPI it may need more.
        RECT bar{}, lowest{};
        ::GetWindowRect(status, &bar);
        ::GetWindowRect(GetDlgItem(IDC_CURRENT_SERVERS), &lowest);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&lowest), 2);
        const int gap = ScaleForDpi(LOWORD(GetDialogBaseUnits()), GetDpi(), SystemDpi());
        const int missing =
            static_cast<int>(lowest.bottom + gap + (bar.bottom - bar.top) - m_layout.MinimumClient().cy);
        if (missing > 0)
            m_layout.ExtendMinimum({0, missing});
    }
    const SIZE shrink = AllowShrinking();

    // The window's frame and menu bar as they are now, around the template's client and the smallest.
    RECT window{}, client{};
    ::GetWindowRect(m_hWnd, &window);
    GetClientRect(&client);
    const SIZE frame{window.right - window.left - client.right, window.bottom - window.top - client.bottom};
    const SIZE full = m_layout.MinimumClient(), smallest = m_layout.SmallestClient();
    m_minTrack = {frame.cx + full.cx, frame.cy + full.cy};
    m_floorTrack = {frame.cx + smallest.cx, frame.cy + smallest.cy};
    // The notice's room at the smallest size: what the template gives it, less what shrinking may take.
    RECT notice{};
    ::GetClientRect(GetDlgItem(IDC_NOTICE), &notice);
    m_notice.SetSmallestRoom(notice.bottom - shrink.cy);
    m_notice.Refit();
    // The status bar's parts, once it shows any, are laid out again in its font.
    if (!m_statusParts.empty()) {
        m_statusParts.clear();
        UpdateStatusBar();
    }
    // Grown when the status bar needs more room than the template left it.
    const SIZE least = SmallestWindow(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST));
    if (window.right - window.left < least.cx || window.bottom - window.top < least.cy)
        SetWindowPos(nullptr, 0, 0, std::max<LONG>(window.right - window.left, least.cx),
                     std::max<LONG>(window.bottom - window.top, least.cy), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    LayoutColumns();
}

SIZE CGatewayDlg::AllowShrinking() {
    const HWND list = GetDlgItem(IDC_GATEWAY_LIST);
    const HWND notice = GetDlgItem(IDC_NOTICE);
    RECT listRect{}, noticeRect{}, name{};
    ::GetWindowRect(list, &listRect);
    ::GetWindowRect(notice, &noticeRect);
    ::GetWindowRect(GetDlgItem(IDC_NAME), &name);
    int spareInButtons = 0, line = 0;
    if (const HDC dc = ::GetDC(m_hWnd)) {
        const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        line = metrics.tmHeight;
        // A button keeps its text and a character's room on each side.
        spareInButtons = INT_MAX;
        for (const int id : {IDC_CLEAR_FIELDS, IDC_ADD, IDC_UPDATE}) {
            const std::wstring title = GetDlgItemText(id);
            RECT text{};
            ::DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &text, DT_CALCRECT | DT_SINGLELINE);
            RECT button{};
            ::GetWindowRect(GetDlgItem(id), &button);
            spareInButtons = std::min<int>(spareInButtons, button.right - button.left - text.right -
                                                               2 * metrics.tmAveCharWidth);
        }
        ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
    }
    // First the list, down to half its width, and the notice, down to two lines;
    // then the fields, down to half theirs, as far as the buttons' texts let them.
    const SIZE first{(listRect.right - listRect.left) / 2,
                     std::max<LONG>(noticeRect.bottom - noticeRect.top - 2 * line, 0)};
    const int second = std::clamp<int>(3 * spareInButtons, 0, (name.right - name.left) / 2);
    m_layout.AllowShrinking(first, second);
    return first;
}

SIZE CGatewayDlg::SmallestWindow(HMONITOR monitor) const {
    const RECT work = WorkAreaOf(monitor);
    const LONG workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    // The template's size where the screen has room for it; else what fits, as far as the layout shrinks.
    SIZE least{std::clamp(workWidth, m_floorTrack.cx, std::max(m_floorTrack.cx, m_minTrack.cx)),
               std::clamp(workHeight, m_floorTrack.cy, std::max(m_floorTrack.cy, m_minTrack.cy))};
    // Taller while the notice needs it, as far as the screen lets it.
    if (m_notice.ExtraHeight() > 0)
        least.cy = std::max<LONG>(least.cy, std::min<LONG>(m_floorTrack.cy + m_notice.ExtraHeight(), workHeight));
    return least;
}

void CGatewayDlg::OpenInsideWorkArea() {
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    const HMONITOR monitor = ::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST);
    const RECT work = WorkAreaOf(monitor);
    const SIZE least = SmallestWindow(monitor);
    const LONG width = std::max(std::min(window.right - window.left, work.right - work.left), least.cx);
    const LONG height = std::max(std::min(window.bottom - window.top, work.bottom - work.top), least.cy);
    const LONG left = std::max(std::min(window.left, work.right - width), work.left);
    const LONG top = std::max(std::min(window.top, work.bottom - height), work.top);
    if (left != window.left || top != window.top || width != window.right - window.left ||
        height != window.bottom - window.top)
        SetWindowPos(nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // The system may have made the window smaller than its template before it could say so.
    if (m_layout.Apply())
        LayoutColumns();
}

// The window moved to a monitor of another DPI, or the DPI changed: the
// window takes the place Windows suggests, and everything measured in pixels
// is measured again at the new DPI.
LRESULT CGatewayDlg::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    const UINT dpi = HIWORD(wParam);
    const RECT suggested = *reinterpret_cast<const RECT*>(lParam);
    const UINT from = GetDpi();
    SetFontForDpi(dpi);
    if (m_chosenColumns)
        m_chosenColumns = list_columns::Chosen{ScaleForDpi(m_chosenColumns->name, dpi, from),
                                               ScaleForDpi(m_chosenColumns->address, dpi, from)};
    m_layout.ScaleTo(dpi);
    BuildLayout();
    // No smaller than the smallest size on the monitor it goes to.
    const SIZE least = SmallestWindow(::MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST));
    SetWindowPos(nullptr, suggested.left, suggested.top, std::max<LONG>(suggested.right - suggested.left, least.cx),
                 std::max<LONG>(suggested.bottom - suggested.top, least.cy), SWP_NOZORDER | SWP_NOACTIVATE);
    // Also at the same size, when no WM_SIZE came.
    if (m_layout.Apply())
        LayoutColumns();
    // Every pixel changed: painted once, when it is all done.
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return 0;
}

// The window changed size: the controls follow it, and the status bar sits at the bottom.
void CGatewayDlg::OnSize(UINT type, LPARAM /*size*/) {
    Default();
    if (type == SIZE_MINIMIZED || !m_layout.Apply())
        return;
    LayoutColumns();
}

// Never smaller than the template where the screen has room for it, nor
// than the notice shown needs; on a smaller screen, as small as fits it.
LRESULT CGatewayDlg::OnGetMinMaxInfo(WPARAM /*wParam*/, LPARAM lParam) {
    Default();
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    if (m_minTrack.cx > 0) {
        const SIZE least = SmallestWindow(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST));
        info->ptMinTrackSize = {least.cx, least.cy};
    }
    return 0;
}

void CGatewayDlg::UpdateStatusBar() {
    const HWND status = GetDlgItem(IDC_STATUS);
    if (!status)
        return;
    std::vector<std::wstring> parts = m_model.StatusParts(m_nGame);
    // Laid out again only when a text outgrows its part: every change of the list comes here.
    bool fits = m_statusParts.size() == parts.size();
    for (std::size_t i = 0; fits && i + 1 < parts.size(); ++i)
        fits = parts[i].size() <= m_statusRoom[i];
    if (!fits) {
        std::vector<int> edges;
        m_statusRoom.assign(parts.size(), 0);
        if (const HDC dc = ::GetDC(status)) {
            const HGDIOBJ old =
                ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(status, WM_GETFONT, 0, 0)));
            // As wide as the widest text is likely to be, so that the parts don't jump as counts change.
            const std::wstring widest[] = {GatewayCount(8888), Text(Msg::StatusBytes, {Bytes(88888), Bytes(88888)})};
            int right = 0;
            for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
                const std::wstring& room = i < std::size(widest) && widest[i].size() > parts[i].size() ? widest[i]
                                                                                                      : parts[i];
                m_statusRoom[i] = room.size();
                right += TextWidth(dc, room) + 4 * TextWidth(dc, L"0");
                edges.push_back(right);
            }
            ::SelectObject(dc, old);
            ::ReleaseDC(status, dc);
        }
        edges.push_back(-1);
        ::SendMessageW(status, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
        m_statusParts.assign(parts.size(), L"\n");  // every text set again
    }
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i] != m_statusParts[i])
            ::SendMessageW(status, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(parts[i].c_str()));
    m_statusParts = std::move(parts);
}

void CGatewayDlg::RestorePlace() {
    if (!m_strPlaceFile)
        return;
    const std::optional<WindowPlace> place = ReadWindowPlace(*m_strPlaceFile);
    if (!place)
        return;
    m_savedPlace = place;
    // The columns as the player left them, as wide for the text at another DPI.
    if (const std::optional<window_place::Columns>& columns = place->columns) {
        const UINT from = static_cast<UINT>(columns->dpi);
        m_chosenColumns = list_columns::Chosen{ScaleForDpi(columns->name, GetDpi(), from),
                                               ScaleForDpi(columns->address, GetDpi(), from)};
        LayoutColumns();
    }
    const std::optional<RECT> fitted =
        FitPlaceToScreens(place->rect, SmallestWindow(::MonitorFromRect(&place->rect, MONITOR_DEFAULTTONEAREST)));
    if (!fitted)
        return;
    RECT rect = *fitted;
    // Grown to the smallest size here (another DPI, a smaller screen), it moves
    // as far as it must to stay inside the work area; a size kept stays where it was.
    if (rect.right - rect.left != place->rect.right - place->rect.left ||
        rect.bottom - rect.top != place->rect.bottom - place->rect.top) {
        const RECT work = WorkAreaOf(::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST));
        ::OffsetRect(&rect, std::max(std::min<LONG>(0, work.right - rect.right), work.left - rect.left),
                     std::max(std::min<LONG>(0, work.bottom - rect.bottom), work.top - rect.top));
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ::GetWindowPlacement(m_hWnd, &placement);
    // Most runs start where the last one ended: nothing to move then.
    if (!place->maximized && EqualRect(&placement.rcNormalPosition, &rect))
        return;
    placement.rcNormalPosition = rect;
    // Still hidden, it stays so until it is ready: shown now, the controls'
    // setting up and the list's filling would all be drawn.
    placement.showCmd = place->maximized ? SW_SHOWMAXIMIZED : ::IsWindowVisible(m_hWnd) ? SW_SHOWNORMAL : SW_HIDE;
    placement.flags = 0;
    ::SetWindowPlacement(m_hWnd, &placement);
    // The system fits a placement into the screen; a size the player gave it stays.
    if (place->maximized || !::GetWindowPlacement(m_hWnd, &placement))
        return;
    const RECT& placed = placement.rcNormalPosition;
    if (placed.right - placed.left != rect.right - rect.left || placed.bottom - placed.top != rect.bottom - rect.top)
        SetWindowPos(nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGatewayDlg::SavePlace() const {
    if (!m_strPlaceFile)
        return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!::GetWindowPlacement(m_hWnd, &placement))
        return;
    WindowPlace place{placement.rcNormalPosition, placement.showCmd == SW_SHOWMAXIMIZED};
    if (m_chosenColumns)
        place.columns =
            window_place::Columns{m_chosenColumns->name, m_chosenColumns->address, static_cast<int>(GetDpi())};
    // One that no screen shows would only be refused next time.
    if (!IsPlaceVisible(place.rect))
        return;
    // Unchanged, it is not written again: most runs end where they began.
    if (m_savedPlace && EqualRect(&m_savedPlace->rect, &place.rect) && m_savedPlace->maximized == place.maximized &&
        m_savedPlace->columns == place.columns)
        return;
    // A failure costs only the size next time: nothing to tell the player.
    WriteWindowPlace(*m_strPlaceFile, place);
}

// The window is going: its size and place are kept for the next run.
void CGatewayDlg::OnDestroy() {
    SavePlace();
    Default();
}
