#include "session_end.h"

CSessionEnd::ReasonCalls CSessionEnd::SystemReasonCalls() {
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    if (!user32)
        return {};
    return {reinterpret_cast<BOOL(WINAPI*)(HWND, LPCWSTR)>(
                reinterpret_cast<void*>(::GetProcAddress(user32, "ShutdownBlockReasonCreate"))),
            reinterpret_cast<BOOL(WINAPI*)(HWND)>(
                reinterpret_cast<void*>(::GetProcAddress(user32, "ShutdownBlockReasonDestroy")))};
}

LRESULT CSessionEnd::OnQueryEndSession(HWND window, bool wouldLose, const std::wstring& reason) {
    if (m_state != State::Idle)
        return FALSE;  // asked already: the answer is still to come
    if (!wouldLose)
        return TRUE;
    if (m_calls.create && m_calls.destroy && m_calls.create(window, reason.c_str()))
        m_bHeld = true;
    m_state = State::Posted;
    if (!::PostMessageW(window, WM_ASKENDSESSION, 0, 0))
        m_state = State::Idle;  // no question will come: held this once, asked again next time
    return FALSE;
}

void CSessionEnd::OnAsk(HWND window, const std::function<void()>& ask) {
    if (m_state != State::Posted)
        return;
    m_state = State::Asking;
    ask();
    m_state = State::Idle;
    Release(window);
}

void CSessionEnd::OnEndSession(HWND window) {
    // A question on screen stays for the player to answer: either answer is theirs.
    if (m_state == State::Posted)
        m_state = State::Idle;
    Release(window);
}

void CSessionEnd::Release(HWND window) {
    if (!m_bHeld)
        return;
    m_bHeld = false;
    // A window already destroyed took its reason with it.
    if (::IsWindow(window))
        m_calls.destroy(window);
}
