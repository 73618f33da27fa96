#pragma once
// Signals an event when a game's stored value may have changed: it watches the
// game's key and, for the key's deletion, its parent; or the nearest existing
// parent with everything below it while the key does not exist.

#include <windows.h>

#include <string>

class GameKeyWatch {
public:
    GameKeyWatch() = default;
    GameKeyWatch(const GameKeyWatch&) = delete;
    GameKeyWatch& operator=(const GameKeyWatch&) = delete;
    ~GameKeyWatch();

    // False when the system gives no event or no key to watch: the window
    // then works as it would without watching.
    bool Start(int nGame);
    // An auto-reset event, signalled once after each arming.
    HANDLE Event() const { return m_event; }
    // A notification fires once: arm again after each signal, before reading
    // the value, so that a change made meanwhile is not missed. Moves to the
    // game's key once it exists, and back to a parent when it is deleted.
    bool Rearm();

private:
    void CloseKeys();

    std::string m_keyPath;
    HKEY m_key = nullptr;
    HKEY m_parent = nullptr;
    HANDLE m_event = nullptr;
};
