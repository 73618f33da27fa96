#include "dialog_layout.h"

void CDialogLayout::Init(HWND dialog, std::span<const LayoutEntry> entries) {
    m_dialog = dialog;
    RECT client{};
    ::GetClientRect(dialog, &client);
    m_initial = {client.right, client.bottom};
    m_applied = m_initial;
    m_placed.clear();
    for (const LayoutEntry& entry : entries)
        Add(::GetDlgItem(dialog, entry.id), entry.follow);
}

void CDialogLayout::Add(HWND control, unsigned follow) {
    if (!control)
        return;
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&rect), 2);
    m_placed.push_back({control, follow, rect});
}

bool CDialogLayout::Apply() {
    if (!m_dialog)
        return true;
    RECT client{};
    ::GetClientRect(m_dialog, &client);
    // Showing the window sends its first WM_SIZE with the size it already had.
    if (client.right == m_applied.cx && client.bottom == m_applied.cy)
        return false;
    m_applied = {client.right, client.bottom};
    // Never laid out smaller than at Init: a minimised window's client is empty.
    const int dx = client.right > m_initial.cx ? client.right - m_initial.cx : 0;
    const int dy = client.bottom > m_initial.cy ? client.bottom - m_initial.cy : 0;
    HDWP positions = ::BeginDeferWindowPos(static_cast<int>(m_placed.size()));
    for (const Placed& placed : m_placed) {
        const unsigned f = placed.follow;
        const int x = placed.rect.left + (f & kMoveX ? dx : 0);
        const int y = placed.rect.top + (f & kMoveY ? dy : 0);
        const int cx = placed.rect.right - placed.rect.left + (f & kSizeX ? dx : 0);
        const int cy = placed.rect.bottom - placed.rect.top + (f & kSizeY ? dy : 0);
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        if (positions)
            positions = ::DeferWindowPos(positions, placed.control, nullptr, x, y, cx, cy, flags);
        else
            ::SetWindowPos(placed.control, nullptr, x, y, cx, cy, flags);
    }
    if (positions)
        ::EndDeferWindowPos(positions);
    return true;
}
