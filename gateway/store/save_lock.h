#pragma once
// Quenlow processes take turns to save: each holds the turn from its last read
// of the stored values to its last write, so that no second Quenlow writes in
// between. A writer outside Quenlow is caught by the last read instead.

class SaveLock {
public:
    virtual ~SaveLock() = default;
    // False when the turn did not come within a while (another Quenlow hangs).
    // The thread that holds the turn may take it again; each Lock needs an Unlock.
    virtual bool Lock() = 0;
    virtual void Unlock() = 0;
};

#include <memory>

// The turn shared by every Quenlow of this user: a named mutex on Windows,
// one for the whole process elsewhere.
SaveLock& QuenlowSaveLock();
// The same turn, each Lock waiting at most `milliseconds`: for a caller that
// must not stop answering for long.
std::unique_ptr<SaveLock> QuenlowSaveLockWaiting(unsigned milliseconds);

// Holds the turn for its lifetime, when it came.
class SaveTurn {
public:
    explicit SaveTurn(SaveLock& lock) : m_lock(lock), m_held(lock.Lock()) {}
    SaveTurn(const SaveTurn&) = delete;
    SaveTurn& operator=(const SaveTurn&) = delete;
    ~SaveTurn() {
        if (m_held)
            m_lock.Unlock();
    }
    bool Held() const { return m_held; }

private:
    SaveLock& m_lock;
    bool m_held;
};
