#pragma once
// A limit per test case, for runs that put many cases in one process: a case
// that never returns (a box nobody answers, a dialog that never comes back) is
// named and failed, and the process ends, so that the runner can go on with
// the cases after it instead of waiting for a limit on the whole executable.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class CaseWatchdog : public testing::EmptyTestEventListener {
public:
    // The exit status of a process that a hanging case ended: neither a failure (1) nor timeout(1)'s 124.
    static constexpr int kHungExitCode = 3;

    explicit CaseWatchdog(std::chrono::milliseconds limit);
    ~CaseWatchdog() override;
    CaseWatchdog(const CaseWatchdog&) = delete;
    CaseWatchdog& operator=(const CaseWatchdog&) = delete;

    void OnTestStart(const testing::TestInfo& info) override;
    void OnTestEnd(const testing::TestInfo& info) override;

private:
    void Watch();

    const std::chrono::milliseconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_case;  // the running case, empty between cases
    std::chrono::steady_clock::time_point m_started;
    bool m_stopping = false;
    std::thread m_thread;
};

// QUENLOW_CASE_TIMEOUT, in seconds: the limit the test executables' main
// installs; unset, `fallback`; 0 or less, none.
std::optional<std::chrono::milliseconds> CaseLimitFromEnvironment(std::chrono::milliseconds fallback);
