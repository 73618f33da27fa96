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
    bool Lock() override {
        if (!m_mutex)
            m_mutex = CreateMutexW(nullptr, FALSE, L"Local\\Quenlow.Save");
        if (!m_mutex)
            return false;
        // Abandoned: a Quenlow ended while it held the turn; its writes are over either way.
        const DWORD result = WaitForSingleObject(m_mutex, kWaitMilliseconds);
        return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    }
    void Unlock() override { ReleaseMutex(m_mutex); }

private:
    HANDLE m_mutex = nullptr;  // kept open for the process's life, as the lock itself is
};
#else
class ProcessLock : public SaveLock {
public:
    bool Lock() override { return m_mutex.try_lock_for(std::chrono::milliseconds(kWaitMilliseconds)); }
    void Unlock() override { m_mutex.unlock(); }

private:
    std::recursive_timed_mutex m_mutex;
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
