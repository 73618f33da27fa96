/*
 * Moves and resizes a dialog's controls as its client area departs from the size they were laid
 * out for. Init notes each control's rectangle, and Apply works out each place from those notes
 * rather than from where the control now stands, so repeated resizing adds up no rounding errors.
 * ScaleTo remakes the notes for another DPI; it, ExtendMinimum and AllowShrinking also void the
 * size last applied, so that the next Apply does its full work. Controls flagged kOwnPlace are not
 * placed here, only sent WM_SIZE.
 */
#include "dialog_layout.h"

#include "dpi.h"

#include <algorithm>
#include <cstring>

SIZE TemplateClientSize(HWND dialog, UINT templateId) {
    const HMODULE module = ::GetModuleHandleW(nullptr);
    const HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(templateId), RT_DIALOG);
    const HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
    const auto* bytes = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
    if (!bytes)
        return {};
    // Resource data is only WORD-aligned: read by copy. An extended template starts 1, 0xFFFF.
    auto word = [bytes](std::size_t offset) {
        short value;
        std::memcpy(&value, bytes + offset, sizeof value);
        return value;
    };
    const bool extended = word(0) == 1 && static_cast<WORD>(word(2)) == 0xFFFF;
    RECT rect{0, 0, word(extended ? 22 : 14), word(extended ? 24 : 16)};
    ::MapDialogRect(dialog, &rect);
    // The rectangle began at 0,0, so after the mapping from dialog units to pixels its right and
    // bottom are the width and height.
    return {rect.right, rect.bottom};
}

void CDialogLayout::Init(HWND dialog, std::span<const LayoutEntry> entries, UINT dpi, SIZE client) {
    m_dialog = dialog;
    m_nDpi = m_nFirstDpi = dpi;
    m_first = m_initial = client;
    m_applied = m_initial;
    m_shrinkFirst = {};
    m_nShrinkSecond = 0;
    m_placed.clear();
    // Every child is noted first with no flags, so that one without an entry stays put on resizing
    // yet still scales with the DPI.
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        Add(child, 0);
    for (const LayoutEntry& entry : entries)
        Add(::GetDlgItem(dialog, entry.id), entry.follow, entry.narrow);
}

void CDialogLayout::Add(HWND control, unsigned follow, LayoutShare narrow) {
    if (!control)
        return;
    const auto noted = std::find_if(m_placed.begin(), m_placed.end(),
                                    [control](const Placed& placed) { return placed.control == control; });
    // A control already noted gets new flags only; its rectangles stay as first measured.
    if (noted != m_placed.end()) {
        noted->follow = follow;
        noted->narrow = narrow;
        return;
    }
    const RECT rect = ClientRectOf(control);
    // The first rectangle keeps the DPI it was measured at, so a control added after a ScaleTo
    // still scales from its own starting point.
    m_placed.push_back({control, follow, narrow, rect, rect, m_nDpi});
}

RECT CDialogLayout::ClientRectOf(HWND control) const {
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void CDialogLayout::ScaleTo(UINT dpi) {
    if (!m_dialog)
        return;
    m_nDpi = dpi;
    // Scaling starts from the first size, so going from 96 to 144 DPI and back restores it
    // exactly. What ExtendMinimum added is dropped here, and the AllowShrinking amounts stay in
    // their old pixels.
    m_initial = {ScaleForDpi(m_first.cx, dpi, m_nFirstDpi), ScaleForDpi(m_first.cy, dpi, m_nFirstDpi)};
    m_applied = {-1, -1};  // the next Apply places every control
    for (Placed& placed : m_placed) {
        if (placed.follow & kOwnPlace)
            continue;
        const RECT& first = placed.first;
        const UINT from = placed.firstDpi;
        placed.rect = {ScaleForDpi(first.left, dpi, from), ScaleForDpi(first.top, dpi, from),
                       ScaleForDpi(first.right, dpi, from), ScaleForDpi(first.bottom, dpi, from)};
        ::SetWindowPos(placed.control, nullptr, placed.rect.left, placed.rect.top, placed.rect.right - placed.rect.left,
                       placed.rect.bottom - placed.rect.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    }
}

// Takes the present places as those belonging to the initial client size. At any other size, the
// shift Apply has already made would be counted again by the next one.
void CDialogLayout::Renote() {
    for (Placed& placed : m_placed)
        if (!(placed.follow & kOwnPlace))
            placed.rect = ClientRectOf(placed.control);
}

void CDialogLayout::ExtendMinimum(SIZE more) {
    m_initial.cx += more.cx;
    m_initial.cy += more.cy;
    m_applied = {-1, -1};
}

void CDialogLayout::AllowShrinking(SIZE first, int second) {
    m_shrinkFirst = {std::max<LONG>(first.cx, 0), std::max<LONG>(first.cy, 0)};
    m_nShrinkSecond = std::max(second, 0);
    m_applied = {-1, -1};
}

SIZE CDialogLayout::SmallestClient() const {
    return {m_initial.cx - m_shrinkFirst.cx - m_nShrinkSecond, m_initial.cy - m_shrinkFirst.cy};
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
    // Growth, or the first stage of shrinking (negative), and the second; never
    // smaller than the smallest: a minimised window's client is empty.
    const int grownX = static_cast<int>(client.right - m_initial.cx);
    const int grownY = static_cast<int>(client.bottom - m_initial.cy);
    const int dx = std::max<int>(grownX, -m_shrinkFirst.cx);
    const int dy = std::max<int>(grownY, -m_shrinkFirst.cy);
    // The second stage takes what the first could not. With 40 allowed first and 30 second, a
    // client 60 too narrow gives dx -40 and second 20; one 100 too narrow gives -40 and 30.
    const int second = std::clamp(dx - grownX, 0, m_nShrinkSecond);
    // Where each moved control was and is now: the window shows neither yet.
    std::vector<RECT> stale;
    stale.reserve(2 * m_placed.size());
    HDWP positions = ::BeginDeferWindowPos(static_cast<int>(m_placed.size()));
    for (const Placed& placed : m_placed) {
        const unsigned f = placed.follow;
        if (f & kOwnPlace)
            continue;
        const LayoutShare& share = placed.narrow;
        // At least 1, as it divides below. With second at 20 and shares left 1, right 2, of 2, the
        // left edge goes back 10 and the right edge 20, so the control loses 10 in width.
        const int of = std::max(share.of, 1);
        const int x = placed.rect.left + (f & kMoveX ? dx : 0) - second * share.left / of;
        // kSizeX follows the width both ways, kNarrowX only when it shrinks.
        const int right = placed.rect.right + (f & kMoveX ? dx : 0) + (f & kSizeX ? dx : 0) +
                          (f & kNarrowX ? std::min(dx, 0) : 0) - second * share.right / of;
        const int y = placed.rect.top + (f & kMoveY ? dy : 0);
        const int cx = std::max(right - x, 0);
        const int cy = std::max<int>(placed.rect.bottom - placed.rect.top + (f & kSizeY ? dy : 0), 0);
        const RECT now{x, y, x + cx, y + cy};
        RECT was = ClientRectOf(placed.control);
        if (::EqualRect(&was, &now))
            continue;
        stale.push_back(was);
        stale.push_back(now);
        // Its old pixels are no use where it goes: all of it is painted again below.
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;
        if (positions)
            positions = ::DeferWindowPos(positions, placed.control, nullptr, x, y, cx, cy, flags);
        else
            ::SetWindowPos(placed.control, nullptr, x, y, cx, cy, flags);
    }
    if (positions)
        ::EndDeferWindowPos(positions);
    // These come after the batch has ended, so that their WM_SIZE handlers find the other controls
    // already in their new places.
    for (const Placed& placed : m_placed) {
        if (!(placed.follow & kOwnPlace))
            continue;
        stale.push_back(ClientRectOf(placed.control));
        ::SendMessageW(placed.control, WM_SIZE, 0, 0);
        stale.push_back(ClientRectOf(placed.control));
    }
    // Moving a control repaints neither the dialog where it was nor the
    // controls it overlaps (a group box's frame and the fields inside it).
    for (const RECT& rect : stale)
        ::RedrawWindow(m_dialog, &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return true;
}
