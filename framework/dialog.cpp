#include "dialog.h"

#include "app.h"
#include "dpi.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

// One wait takes at most MAXIMUM_WAIT_OBJECTS, the message queue counting as one.
constexpr std::size_t kMostWatches = MAXIMUM_WAIT_OBJECTS - 1;

const DLGTEMPLATE* LoadTemplate(UINT id) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG);
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    return loaded ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
}

struct Placement {
    DWORD style;
    short x;
    short y;
};

// Resource data is only WORD-aligned, hence the copies.
template <class T>
T At(const DLGTEMPLATE* dialogTemplate, size_t offset) {
    T value;
    std::memcpy(&value, reinterpret_cast<const BYTE*>(dialogTemplate) + offset, sizeof value);
    return value;
}

Placement PlacementOf(const DLGTEMPLATE* dialogTemplate) {
    const bool extended = At<WORD>(dialogTemplate, 0) == 1 && At<WORD>(dialogTemplate, 2) == 0xFFFF;
    if (extended) {
        return {At<DWORD>(dialogTemplate, 12), At<short>(dialogTemplate, 18), At<short>(dialogTemplate, 20)};
    }
    return {At<DWORD>(dialogTemplate, 0), At<short>(dialogTemplate, 10), At<short>(dialogTemplate, 12)};
}

// A template at 0,0 leaves the place to us: over the owner, or mid-screen.
void CentreIfAtOrigin(HWND hWnd, const DLGTEMPLATE* dialogTemplate) {
    const Placement placement = PlacementOf(dialogTemplate);
    if (placement.x != 0 || placement.y != 0 || (placement.style & (WS_CHILD | DS_CENTER))) return;
    HWND owner = GetWindow(hWnd, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT over = monitor.rcWork;
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &over);
    RECT rect;
    GetWindowRect(hWnd, &rect);
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    LONG x = over.left + (over.right - over.left - width) / 2;
    LONG y = over.top + (over.bottom - over.top - height) / 2;
    // Keep the caption reachable when the owner sits near an edge.
    x = std::max(monitor.rcWork.left, std::min(x, monitor.rcWork.right - width));
    y = std::max(monitor.rcWork.top, std::min(y, monitor.rcWork.bottom - height));
    SetWindowPos(hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool IsPushButton(HWND control) {
    return (::SendMessageW(control, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// Enter presses the focused push button, or else the dialog's default one, so
// only that one may look like the default. Wine leaves the frame on a button
// that the focus left by a click, and gives none to a button clicked into focus.
void ShowDefaultButton(HWND dialog) {
    const HWND focus = ::GetFocus();
    HWND target = nullptr;
    if (focus && ::IsChild(dialog, focus) && IsPushButton(focus)) {
        target = focus;
    } else if (const LRESULT defId = ::SendMessageW(dialog, DM_GETDEFID, 0, 0); HIWORD(defId) == DC_HASDEFID) {
        target = ::GetDlgItem(dialog, LOWORD(defId));
    }
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const LRESULT code = ::SendMessageW(child, WM_GETDLGCODE, 0, 0);
        if ((code & DLGC_DEFPUSHBUTTON) && child != target)
            ::SendMessageW(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        else if ((code & DLGC_UNDEFPUSHBUTTON) && child == target)
            ::SendMessageW(child, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
}

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    // The window, and every control that used the font, is gone by now.
    if (m_hDpiFont)
        ::DeleteObject(m_hDpiFont);
}

const MessageMap* CDialog::GetMessageMap() const {
    static const MessageMapEntry entries[] = {
        OnCommand<&CDialog::OnOK>(IDOK),
        OnCommand<&CDialog::OnCancel>(IDCANCEL),
        OnMessage<&CDialog::OnGetFont>(WM_GETFONT),
    };
    static const MessageMap map{CWnd::GetMessageMap(), entries};
    return &map;
}

INT_PTR CDialog::DoModal() {
    const DLGTEMPLATE* dialogTemplate = LoadTemplate(m_templateId);
    if (!dialogTemplate) return -1;

    CWinApp* app = GetApp();
    HWND owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    if (!owner && app && app->m_pMainWnd && app->m_pMainWnd != this) owner = app->m_pMainWnd->GetSafeHwnd();
    const bool reenableOwner = owner && IsWindowEnabled(owner);
    if (reenableOwner) EnableWindow(owner, FALSE);

    m_bModal = true;
    m_bEndModal = false;
    m_hLastFocus = nullptr;
    m_nModalResult = -1;
    HWND hWnd = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate, owner, &CDialog::DialogProc,
                                           reinterpret_cast<LPARAM>(this));
    if (hWnd && m_hWnd && !m_bEndModal && !(PlacementOf(dialogTemplate).style & WS_VISIBLE))
        ShowWindow(hWnd, SW_SHOWNORMAL);

    // m_hWnd is cleared when the window is destroyed, by whatever means.
    HANDLE handles[kMostWatches];
    while (hWnd && m_hWnd && !m_bEndModal) {
        // Handles come before the queue in the wait, so a stream of messages
        // cannot starve them; input that a peek has already seen still wakes it.
        const DWORD count = static_cast<DWORD>(m_watches.size());
        for (DWORD i = 0; i < count; ++i)
            handles[i] = m_watches[i].handle;
        const DWORD woke = MsgWaitForMultipleObjectsEx(count, handles, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke < WAIT_OBJECT_0 + count) {
            OnHandleSignalled(woke - WAIT_OBJECT_0);
        } else if (woke >= WAIT_ABANDONED_0 && woke < WAIT_ABANDONED_0 + count) {
            OnHandleSignalled(woke - WAIT_ABANDONED_0);
        } else if (woke == WAIT_FAILED) {
            // A handle was closed while watched: wait for messages alone rather than spin.
            OutputDebugStringW(L"DoModal: a watched handle is no longer valid; the watches are dropped");
            m_watches.clear();
        } else if (!PumpMessages(hWnd)) {
            break;
        }
    }
    m_bModal = false;

    // The owner first, so that activation does not pass to another program.
    if (reenableOwner) EnableWindow(owner, TRUE);
    if (owner && hWnd) SetActiveWindow(owner);
    if (m_hWnd) DestroyWindow();
    return hWnd ? m_nModalResult : -1;
}

bool CDialog::PumpMessages(HWND hWnd) {
    MSG msg;
    while (m_hWnd && !m_bEndModal && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop must see it too
            return false;
        }
        if (TranslateAccelerator(msg))
            continue;
        // Unicode throughout: an ANSI loop would turn a typed character the
        // code page lacks into "?" before any control saw it.
        if (!IsDialogMessageW(hWnd, &msg)) {
            TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (const HWND focus = ::GetFocus(); focus != m_hLastFocus && m_hWnd) {
            m_hLastFocus = focus;
            ShowDefaultButton(hWnd);
        }
    }
    return true;
}

bool CDialog::TranslateAccelerator(MSG& msg) const {
    if (!m_hAccelerators || !m_hWnd || (msg.hwnd != m_hWnd && !::IsChild(m_hWnd, msg.hwnd)))
        return false;
    return ::TranslateAcceleratorW(m_hWnd, m_hAccelerators, &msg) != 0;
}

void CDialog::OnHandleSignalled(std::size_t index) {
    const HWND hWnd = m_hWnd;
    EnterMessage();  // a handler that destroys the window defers the final hook like a message does
    try {
        const std::function<void()> handler = m_watches.at(index).handler;  // it may unwatch itself
        handler();
    } catch (...) {
        ReportHandlerException(::IsWindow(hWnd) ? hWnd : nullptr);
    }
    LeaveMessage();
}

void CDialog::WatchHandle(HANDLE handle, std::function<void()> handler) {
    if (!handle || handle == INVALID_HANDLE_VALUE || !handler)
        throw std::invalid_argument("WatchHandle: no handle or no handler");
    for (Watch& watch : m_watches) {
        if (watch.handle == handle) {
            watch.handler = std::move(handler);
            return;
        }
    }
    if (m_watches.size() == kMostWatches)
        throw std::length_error("WatchHandle: too many handles for one wait");
    m_watches.push_back({handle, std::move(handler)});
}

void CDialog::UnwatchHandle(HANDLE handle) {
    std::erase_if(m_watches, [handle](const Watch& watch) { return watch.handle == handle; });
}

BOOL CDialog::Create(CWnd* parent) {
    if (parent) m_pParentWnd = parent;
    const DLGTEMPLATE* dialogTemplate = LoadTemplate(m_templateId);
    if (!dialogTemplate) return FALSE;
    m_bModal = false;
    m_bEndModal = false;
    m_nModalResult = -1;
    HWND owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate, owner, &CDialog::DialogProc,
                                      reinterpret_cast<LPARAM>(this)) != nullptr;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam) noexcept {
    // Once subclassed, the message map has seen every message before this.
    if (message != WM_INITDIALOG) return FALSE;
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    try {
        dialog->Subclass(hWnd);
    } catch (...) {
        ReportHandlerException(hWnd);
        return TRUE;
    }
    dialog->EnterMessage();
    // A window made again starts with its template's font, made for its DPI.
    if (dialog->m_hDpiFont)
        ::DeleteObject(std::exchange(dialog->m_hDpiFont, nullptr));
    dialog->m_hTemplateFont = reinterpret_cast<HFONT>(::SendMessageW(hWnd, WM_GETFONT, 0, 0));
    dialog->m_nTemplateDpi = dialog->m_nDpi = DpiOfWindow(hWnd);
    BOOL result = TRUE;
    try {
        if (const DLGTEMPLATE* dialogTemplate = LoadTemplate(dialog->m_templateId))
            CentreIfAtOrigin(hWnd, dialogTemplate);
        result = dialog->OnInitDialog();
    } catch (...) {
        ReportHandlerException(::IsWindow(hWnd) ? hWnd : nullptr);
    }
    dialog->LeaveMessage();  // the dialog may be gone after it
    return result;
}

BOOL CDialog::OnInitDialog() {
    return TRUE;
}

LRESULT CDialog::OnGetFont(WPARAM, LPARAM) {
    return m_hDpiFont ? reinterpret_cast<LRESULT>(m_hDpiFont) : Default();
}

void CDialog::SetFontForDpi(UINT dpi) {
    if (!m_hWnd || !m_hTemplateFont)
        return;
    HFONT font = m_hTemplateFont;
    if (dpi != m_nTemplateDpi) {
        LOGFONTW logFont{};
        if (!::GetObjectW(m_hTemplateFont, sizeof logFont, &logFont))
            return;
        logFont.lfHeight = ScaleForDpi(logFont.lfHeight, dpi, m_nTemplateDpi);
        logFont.lfWidth = ScaleForDpi(logFont.lfWidth, dpi, m_nTemplateDpi);
        font = ::CreateFontIndirectW(&logFont);
        if (!font)
            return;
    }
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Only now that no control uses it any more.
    if (m_hDpiFont)
        ::DeleteObject(m_hDpiFont);
    m_hDpiFont = font == m_hTemplateFont ? nullptr : font;
    m_nDpi = dpi;
}

void CDialog::OnOK() {
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    m_bEndModal = true;
    if (!m_hWnd) return;
    if (m_bModal) {
        // The loop notices the end after the message it is handling; when the
        // end comes while it waits (from a message sent by another thread),
        // this is the message that wakes it.
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
    } else {
        // A modeless dialog has no loop to end; it just goes out of sight.
        ShowWindow(m_hWnd, SW_HIDE);
    }
}
