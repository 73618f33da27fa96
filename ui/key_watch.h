#pragma once
// Signals an event when the value under a key path may have changed: it
// watches the key's values and, for the key's deletion, its parent's names.
// While the key does not exist it watches only the names right below the
// nearest key that does, the one where the next key of the path will appear,
// so that writes anywhere else leave it quiet.

#include <windows.h>

#include <string>

class GameKeyWatch {
public:
    GameKeyWatch() = default;
    GameKeyWatch(const GameKeyWatch&) = delete;
    GameKeyWatch& operator=(const GameKeyWatch&) = delete;
    ~GameKeyWatch();

    // The key's path below HKEY_CURRENT_USER. False when the system gives no
    // event or no key to watch: the window then works as it would without watching.
    bool Start(const std::string& keyPath);
    // An auto-reset event, signalled once after each arming.
    HANDLE Event() const { return m_event; }
    // A notification fires once: arm again after each signal, before reading
    // the value, so that a change made meanwhile is not missed. Moves down the
    // path as its keys appear, and back up when they are deleted.
    bool Rearm();

private:
    void CloseKeys();

    std::string m_keyPath;
    HKEY m_key = nullptr;
    HKEY m_parent = nullptr;
    HANDLE m_event = nullptr;
};
