#pragma once
// The save's turn of this process alone. Under Wine the session's turn is one
// named mutex for every test process, and a window's save asks in a box once
// another process keeps it a quarter of a second: the tests that save without
// being about that turn take this one, so they can run beside the window's
// tests (see tests/CMakeLists.txt).

#include "save_lock.h"

#include <mutex>

inline SaveLock& OwnSaveTurn() {
    class ProcessTurn : public SaveLock {
    public:
        bool Lock() override {
            m_mutex.lock();
            return true;
        }
        void Unlock() override { m_mutex.unlock(); }

    private:
        std::recursive_mutex m_mutex;
    };
    static ProcessTurn turn;
    return turn;
}
