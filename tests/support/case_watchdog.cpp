/*
 * Ends the whole process when one test case runs past its limit. The test events record the
 * running case and its start time under a mutex and wake a second thread, which sleeps while no
 * case runs and otherwise waits for the start time plus the limit. If the case is still the same
 * at that point, the thread prints a timeout and a failure line and exits with kHungExitCode. The
 * destructor stops and joins the thread.
 */
#include "case_watchdog.h"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Straight to the handle: the hung thread may hold the C library's lock on stdout.
void WriteOut(const std::string& text) {
#ifdef _WIN32
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
#else
    // write may take only part of the text, so the loop goes on from what was accepted and gives
    // up on an error.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
#endif
}

[[noreturn]] void EndProcess(int status) {
#ifdef _WIN32
    // Not ExitProcess: the hung thread may hold the loader lock that DLL detach needs.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
#endif
    // Runs no atexit handlers or static destructors, which could wait for something the hung
    // thread holds.
    std::_Exit(status);
}

}  // namespace

// The thread starts inside the initializer list and uses the other members at once, so m_thread
// has to stay the last member declared.
CaseWatchdog::CaseWatchdog(std::chrono::milliseconds limit) : m_limit(limit), m_thread([this] { Watch(); }) {}

CaseWatchdog::~CaseWatchdog() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void CaseWatchdog::OnTestStart(const testing::TestInfo& info) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_case = std::string(info.test_suite_name()) + "." + info.name();
        m_started = std::chrono::steady_clock::now();
    }
    m_changed.notify_all();
}

void CaseWatchdog::OnTestEnd(const testing::TestInfo&) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_case.clear();
    }
    m_changed.notify_all();
}

void CaseWatchdog::Watch() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_stopping)
            return;
        if (m_case.empty()) {
            m_changed.wait(lock);
            continue;
        }
        // A copy, because the wait releases the mutex and the events may change m_case meanwhile.
        const std::string running = m_case;
        const auto deadline = m_started + m_limit;
        // True means that the case ended or the watchdog is stopping, so the loop looks at the
        // state afresh.
        if (m_changed.wait_until(lock, deadline, [&] { return m_stopping || m_case != running; }))
            continue;
        // The same case, still running at its deadline.
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", m_limit.count() / 1000.0);
        // The mutex is still held, so a case that returns just now blocks in OnTestEnd until the
        // process is gone.
        WriteOut("\n[ TIMEOUT  ] " + running + " did not end within " + seconds +
                 " s; the process ends here\n[  FAILED  ] " + running + " (" + std::to_string(m_limit.count()) +
                 " ms)\n");
        EndProcess(kHungExitCode);
    }
}

std::optional<std::chrono::milliseconds> CaseLimitFromEnvironment(std::chrono::milliseconds fallback) {
    const char* text = std::getenv("QUENLOW_CASE_TIMEOUT");
    if (!text || !*text)
        return fallback;
    const double seconds = std::strtod(text, nullptr);
    // strtod gives 0 for text that does not start with a number, so such text also means no limit.
    if (seconds <= 0)
        return std::nullopt;
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}
