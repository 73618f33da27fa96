#include "save_lock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <chrono>
#include <mutex>
#endif

namespace {

// Long enough for any save, short enough that a script learns of a hung one.
constexpr unsigned kWaitMilliseconds = 30000;

#ifdef _WIN32
class NamedMutexLock : public SaveLock {
public:
    explicit NamedMutexLock(unsigned wait = kWaitMilliseconds) : m_wait(wait) {}
    ~NamedMutexLock() override {
        if (m_mutex)
            CloseHandle(m_mutex);
    }
    bool Lock() override {
        if (!m_mutex)
            m_mutex = CreateMutexW(nullptr, FALSE, L"Local\\Quenlow.Save");
        if (!m_mutex)
            return false;
        // Abandoned: a Quenlow ended while it held the turn; its writes are over either way.
        const DWORD result = WaitForSingleObject(m_mutex, m_wait);
        return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    }
    void Unlock() override { ReleaseMutex(m_mutex); }

private:
    unsigned m_wait;
    HANDLE m_mutex = nullptr;  // kept open for the lock's life
};
#else
std::recursive_timed_mutex& ProcessMutex() {
    static std::recursive_timed_mutex mutex;
    return mutex;
}

class ProcessLock : public SaveLock {
public:
    explicit ProcessLock(unsigned wait = kWaitMilliseconds) : m_wait(wait) {}
    bool Lock() override { return ProcessMutex().try_lock_for(std::chrono::milliseconds(m_wait)); }
    void Unlock() override { ProcessMutex().unlock(); }

private:
    unsigned m_wait;
};
#endif

}  // namespace

SaveLock& QuenlowSaveLock() {
#ifdef _WIN32
    static NamedMutexLock lock;
#else
    static ProcessLock lock;
#endif
    return lock;
}

std::unique_ptr<SaveLock> QuenlowSaveLockWaiting(unsigned milliseconds) {
#ifdef _WIN32
    return std::make_unique<NamedMutexLock>(milliseconds);
#else
    return std::make_unique<ProcessLock>(milliseconds);
#endif
}
