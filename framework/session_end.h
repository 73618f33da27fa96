#pragma once
// Logging off or shutting down while a window holds work that would be lost.
// Windows gives WM_QUERYENDSESSION only seconds and takes a window that asks
// meanwhile for a hung one, so the end is held at once, with a reason that
// Windows shows beside the window, and the question comes once the message
// has returned. Nothing is lost unless the player says so.

#include "win.h"

#include <functional>
#include <string>

class CSessionEnd {
public:
    // The calls that give a held end its reason: user32's from Windows Vista
    // on, looked up at run time; null where there are none.
    struct ReasonCalls {
        BOOL(WINAPI* create)(HWND, LPCWSTR);
        BOOL(WINAPI* destroy)(HWND);
    };
    static ReasonCalls SystemReasonCalls();

    // Posted to the window to ask; its handler calls OnAsk.
    static constexpr UINT WM_ASKENDSESSION = WM_APP + 0x3E00;

    explicit CSessionEnd(ReasonCalls calls = SystemReasonCalls()) : m_calls(calls) {}

    // WM_QUERYENDSESSION: TRUE lets the session end. With work that would be
    // lost, FALSE: the end is held with `reason`, and the question posted.
    LRESULT OnQueryEndSession(HWND window, bool wouldLose, const std::wstring& reason);
    // WM_ASKENDSESSION: asks (`ask` may destroy the window), unless the end
    // was called off meanwhile; then the end is held no more.
    void OnAsk(HWND window, const std::function<void()>& ask);
    // WM_ENDSESSION: the end was called off, or comes now; either way it is
    // held no more, and a question not yet asked is not asked.
    void OnEndSession(HWND window);

private:
    void Release(HWND window);

    enum class State { Idle, Posted, Asking };
    ReasonCalls m_calls;
    State m_state = State::Idle;
    bool m_bHeld = false;  // a reason was given
};
