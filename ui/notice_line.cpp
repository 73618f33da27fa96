#include "notice_line.h"

#include <algorithm>

void NoticeLine::Attach(HWND window, HWND line) {
    m_hWindow = window;
    m_hLine = line;
}

void NoticeLine::ClearIf(Notice kind) {
    if (m_shown == kind)
        Clear();
}

void NoticeLine::Show(Notice kind, const std::wstring& text) {
    m_shown = text.empty() ? Notice::None : kind;
    if (text == m_strText)
        return;
    m_strText = text;
    ::SetWindowTextW(m_hLine, text.c_str());
    Refit();
    if (text.empty())
        return;
    // The window grows when the line has less room than the word needs.
    RECT room{};
    ::GetClientRect(m_hLine, &room);
    const int missing = m_nHeight - static_cast<int>(room.bottom - room.top);
    if (missing <= 0 || ::IsIconic(m_hWindow) || ::IsZoomed(m_hWindow))
        return;
    RECT window{};
    ::GetWindowRect(m_hWindow, &window);
    LONG top = window.top;
    LONG height = window.bottom - window.top + missing;
    // No taller than the work area, and moved up rather than out of it; a
    // window already reaching past its bottom stays where the player put it.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (::GetMonitorInfoW(::MonitorFromWindow(m_hWindow, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        height = std::min(height, std::max(work.bottom - work.top, window.bottom - window.top));
        if (window.bottom <= work.bottom && top + height > work.bottom)
            top = std::max(work.top, work.bottom - height);
    }
    ::SetWindowPos(m_hWindow, nullptr, window.left, top, window.right - window.left, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void NoticeLine::Refit() {
    m_nHeight = 0;
    m_nExtra = 0;
    if (m_strText.empty())
        return;
    // The room it needs, wrapped as the control wraps it.
    RECT needed{};
    ::GetClientRect(m_hLine, &needed);
    const HDC dc = ::GetDC(m_hLine);
    if (!dc)
        return;
    const HGDIOBJ font = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hLine, WM_GETFONT, 0, 0)));
    ::DrawTextW(dc, m_strText.c_str(), static_cast<int>(m_strText.size()), &needed,
                DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    ::SelectObject(dc, font);
    ::ReleaseDC(m_hLine, dc);
    m_nHeight = static_cast<int>(needed.bottom - needed.top);
    m_nExtra = std::max(0, m_nHeight - m_nSmallestRoom);
}
