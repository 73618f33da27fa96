#include "wnd.h"

#include "app.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>

namespace {

std::wstring TextOf(HWND hWnd) {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(hWnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(hWnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// An exception's text is narrow, in the ANSI code page, as the library makes it.
std::wstring WideFromAnsi(const char* text) {
    const int size = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (size <= 1)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), size);
    wide.resize(static_cast<size_t>(size) - 1);
    return wide;
}

CWnd* ObjectOf(HWND hWnd) {
    return reinterpret_cast<CWnd*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
}

}  // namespace

CWnd::~CWnd() {
    if (m_superProc) {
        // Destroyed here, the window's last messages would reach an object
        // whose own parts are gone: whoever made the window destroys it first.
        // Nothing reaches the object meanwhile, not even the loop of a box.
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_superProc));
        ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
        CheckFailed("A window outlived the object its messages go to.");
    }
    if (CWinApp* app = GetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
}

HWND CWnd::GetDlgItem(int id) const {
    return ::GetDlgItem(m_hWnd, id);
}

std::wstring CWnd::GetDlgItemText(int id) const {
    HWND item = GetDlgItem(id);
    return item ? TextOf(item) : std::wstring();
}

void CWnd::SetDlgItemText(int id, const std::wstring& text) const {
    ::SetDlgItemTextW(m_hWnd, id, text.c_str());
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
}

std::wstring CWnd::GetWindowText() const {
    return TextOf(m_hWnd);
}

void CWnd::SetWindowText(const std::wstring& text) const {
    ::SetWindowTextW(m_hWnd, text.c_str());
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

void CWnd::GotoDlgCtrl(int id) const {
    ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(id)), TRUE);
}

BOOL CWnd::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) const {
    return ::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags);
}

void CWnd::GetClientRect(RECT* rect) const {
    ::GetClientRect(m_hWnd, rect);
}

BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}

HMENU CWnd::GetSystemMenu(BOOL revert) const {
    return ::GetSystemMenu(m_hWnd, revert);
}

HICON CWnd::SetIcon(HICON icon, BOOL big) const {
    return reinterpret_cast<HICON>(
        ::SendMessageW(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

int CWnd::MessageBox(const std::wstring& text, const std::wstring& caption, UINT type) const {
    std::wstring title = caption;
    if (title.empty()) title = GetApp() ? GetApp()->m_strAppName : GetAppName();
    return ::MessageBoxW(m_hWnd, text.c_str(), title.c_str(), type);
}

BOOL CWnd::DestroyWindow() {
    HWND hWnd = m_hWnd;
    // A routed window has cleared m_hWnd itself, and its final hook may have deleted this object.
    const bool routed = m_superProc != nullptr;
    if (!hWnd || !::DestroyWindow(hWnd)) return FALSE;
    if (!routed) m_hWnd = nullptr;
    return TRUE;
}

LRESULT CWnd::Default() {
    if (!m_currentMsg || !m_superProc) return 0;
    const MSG& msg = *m_currentMsg;
    return ::CallWindowProcW(m_superProc, msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

LRESULT CWnd::SendToOwnProc(UINT message, WPARAM wParam, LPARAM lParam) const {
    // Not subclassed, the window's procedure is its own.
    if (!m_superProc) return ::SendMessageW(m_hWnd, message, wParam, lParam);
    return ::CallWindowProcW(m_superProc, m_hWnd, message, wParam, lParam);
}

void CWnd::Subclass(HWND hWnd) {
    if (::GetWindowLongPtrW(hWnd, GWLP_USERDATA) != 0)
        throw std::logic_error("Subclass: the window's GWLP_USERDATA is in use");
    m_hWnd = hWnd;
    m_bDestroyed = false;
    // A window long, not a property: Wine asks its server for every property,
    // and every message of the window reads this.
    ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_superProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::WindowProc)));
}

LRESULT CALLBACK CWnd::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    CWnd* wnd = ObjectOf(hWnd);
    if (!wnd) return ::DefWindowProcW(hWnd, message, wParam, lParam);
    return wnd->OnWndMsg(message, wParam, lParam);
}

bool CWnd::LeaveMessage() noexcept {
    if (--m_nMessageDepth > 0 || !m_bDestroyed) return false;
    m_bDestroyed = false;
    try {
        PostNcDestroy();  // may delete this object: nothing of it is used after
    } catch (...) {
        ReportHandlerException(nullptr);  // the window is gone, the box has no owner
    }
    return true;
}

LRESULT CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    HWND hWnd = m_hWnd;
    WNDPROC superProc = m_superProc;
    EnterMessage();

    if (message == WM_NCDESTROY) {
        // Handlers further out may still be running on this object: the
        // final hook waits for the outermost message to return.
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(superProc));
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
        m_superProc = nullptr;
        m_hWnd = nullptr;
        m_bDestroyed = true;
        const LRESULT result = ::CallWindowProcW(superProc, hWnd, message, wParam, lParam);
        if (CWinApp* app = GetApp(); app && app->m_pMainWnd == this) {
            app->m_pMainWnd = nullptr;
            ::PostQuitMessage(0);
        }
        LeaveMessage();
        return result;
    }

    const MSG msg{hWnd, message, wParam, lParam, 0, {}};
    const MSG* outer = m_currentMsg;  // handlers may send messages to their own window
    m_currentMsg = &msg;
    LRESULT result = 0;
    bool handled = false;
    try {
        handled = DispatchMessage(message, wParam, lParam, result);
        if (!handled && message == WM_COMMAND && GetApp())
            handled = GetApp()->DispatchMessage(message, wParam, lParam, result);
    } catch (...) {
        // An exception must not unwind through the system's code that called us.
        // A paint that failed leaves the window invalid: it would come straight back.
        if (message == WM_PAINT) ::ValidateRect(hWnd, nullptr);
        ReportHandlerException(::IsWindow(hWnd) ? hWnd : nullptr);
        handled = true;
        result = 0;
    }
    m_currentMsg = outer;
    // A window destroyed meanwhile has no default processing left to run.
    if (!handled && !m_bDestroyed) result = ::CallWindowProcW(superProc, hWnd, message, wParam, lParam);
    LeaveMessage();
    return result;
}

std::wstring GetAppName() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    std::wstring name = path.substr(path.find_last_of(L"\\/:") + 1);
    if (const size_t dot = name.rfind(L'.'); dot != std::wstring::npos) name.erase(dot);
    return name;
}

void CheckFailed(const char* what) noexcept {
    ::OutputDebugStringA(what);
    std::fprintf(stderr, "%s\n", what);
    std::fflush(stderr);
    std::abort();
}

void ReportHandlerException(HWND owner) noexcept {
    thread_local bool boxShown = false;
    std::exception_ptr current = std::current_exception();
    const char* text = "An unexpected error occurred.";
    try {
        if (current) std::rethrow_exception(current);
    } catch (const std::bad_alloc&) {
        text = "Out of memory.";
    } catch (const std::exception& e) {
        text = e.what();  // `current` keeps the exception alive
    } catch (...) {
        // Nothing to say about it beyond the generic text.
    }
    if (boxShown) {
        // The box's own loop ran a handler that failed again: no box on the box.
        ::OutputDebugStringA(text);
        return;
    }
    std::wstring caption, wideText;
    try {
        wideText = WideFromAnsi(text);
        caption = GetAppName();
    } catch (const std::bad_alloc&) {
        // No memory for them: the system's default caption, and the text as far as it came.
    }
    boxShown = true;
    ::MessageBoxW(owner, wideText.empty() ? L"Out of memory." : wideText.c_str(),
                  caption.empty() ? nullptr : caption.c_str(), MB_ICONERROR | MB_OK);
    boxShown = false;
}
