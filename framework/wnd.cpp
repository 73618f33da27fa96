#include "wnd.h"

#include "app.h"

#include <exception>
#include <new>

namespace {

const char kObjectProp[] = "framework.CWnd";

std::string TextOf(HWND hWnd) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(hWnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(hWnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

CWnd::~CWnd() {
    // The window must not outlive the object its messages are routed to.
    if (m_superProc && m_hWnd) ::DestroyWindow(m_hWnd);
    if (CWinApp* app = GetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
}

HWND CWnd::GetDlgItem(int id) const {
    return ::GetDlgItem(m_hWnd, id);
}

std::string CWnd::GetDlgItemText(int id) const {
    HWND item = GetDlgItem(id);
    return item ? TextOf(item) : std::string();
}

void CWnd::SetDlgItemText(int id, const std::string& text) const {
    ::SetDlgItemTextA(m_hWnd, id, text.c_str());
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendDlgItemMessageA(m_hWnd, id, message, wParam, lParam);
}

std::string CWnd::GetWindowText() const {
    return TextOf(m_hWnd);
}

void CWnd::SetWindowText(const std::string& text) const {
    ::SetWindowTextA(m_hWnd, text.c_str());
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::GotoDlgCtrl(int id) const {
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(id)), TRUE);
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
        ::SendMessageA(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

int CWnd::MessageBox(const std::string& text, const std::string& caption, UINT type) const {
    std::string title = caption;
    if (title.empty()) title = GetApp() ? GetApp()->m_strAppName : GetAppName();
    return ::MessageBoxA(m_hWnd, text.c_str(), title.c_str(), type);
}

BOOL CWnd::DestroyWindow() {
    HWND hWnd = m_hWnd;
    if (!hWnd || !::DestroyWindow(hWnd)) return FALSE;
    m_hWnd = nullptr;  // a subclassed window has cleared it already
    return TRUE;
}

LRESULT CWnd::Default() {
    if (!m_currentMsg || !m_superProc) return 0;
    const MSG& msg = *m_currentMsg;
    return ::CallWindowProcA(m_superProc, msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

void CWnd::Subclass(HWND hWnd) {
    m_hWnd = hWnd;
    ::SetPropA(hWnd, kObjectProp, this);
    m_superProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::WindowProc)));
}

LRESULT CALLBACK CWnd::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    auto* wnd = static_cast<CWnd*>(::GetPropA(hWnd, kObjectProp));
    if (!wnd) return ::DefWindowProcA(hWnd, message, wParam, lParam);
    return wnd->OnWndMsg(message, wParam, lParam);
}

LRESULT CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    HWND hWnd = m_hWnd;
    WNDPROC superProc = m_superProc;

    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(superProc));
        ::RemovePropA(hWnd, kObjectProp);
        m_superProc = nullptr;
        m_hWnd = nullptr;
        const LRESULT result = ::CallWindowProcA(superProc, hWnd, message, wParam, lParam);
        if (CWinApp* app = GetApp(); app && app->m_pMainWnd == this) {
            app->m_pMainWnd = nullptr;
            ::PostQuitMessage(0);
        }
        try {
            PostNcDestroy();  // may delete this object: nothing of it is used after
        } catch (...) {
            ReportHandlerException(nullptr);  // the window is gone, the box has no owner
        }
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
    if (handled) return result;
    return ::CallWindowProcA(superProc, hWnd, message, wParam, lParam);
}

std::string GetAppName() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    std::string name = path.substr(path.find_last_of("\\/:") + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    return name;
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
    std::string caption;
    try {
        caption = GetAppName();
    } catch (const std::bad_alloc&) {
        // No memory for the name: the system's default caption will do.
    }
    boxShown = true;
    ::MessageBoxA(owner, text, caption.empty() ? nullptr : caption.c_str(), MB_ICONERROR | MB_OK);
    boxShown = false;
}
