#include "key_watch.h"

namespace {

constexpr DWORD kChanges = REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET;

std::string ParentOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('\\');
    return path.substr(0, slash == std::string::npos ? 0 : slash);
}

// The key one step down from `above` towards `path` ("" is HKEY_CURRENT_USER itself).
std::string NextKeyDown(const std::string& path, const std::string& above) {
    return path.substr(0, path.find('\\', above.empty() ? 0 : above.size() + 1));
}

// Null when the key does not exist (or can't be watched).
HKEY OpenToWatch(const std::string& path) {
    HKEY key;
    return RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_NOTIFY, &key) == ERROR_SUCCESS ? key : nullptr;
}

}  // namespace

GameKeyWatch::~GameKeyWatch() {
    CloseKeys();  // ends the notifications before their event goes
    if (m_event)
        CloseHandle(m_event);
}

bool GameKeyWatch::Start(const std::string& keyPath) {
    m_keyPath = keyPath;
    if (!m_event)
        m_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    return m_event && Rearm();
}

void GameKeyWatch::CloseKeys() {
    for (HKEY* key : {&m_key, &m_parent}) {
        if (*key)
            RegCloseKey(*key);
        *key = nullptr;
    }
}

bool GameKeyWatch::Rearm() {
    for (;;) {
        CloseKeys();
        std::string path = m_keyPath;
        while (!(m_key = OpenToWatch(path))) {
            if (path.empty())
                return false;
            path = ParentOf(path);
        }
        if (path == m_keyPath)
            break;
        // Only the next key down appearing matters now.
        if (RegNotifyChangeKeyValue(m_key, FALSE, REG_NOTIFY_CHANGE_NAME, m_event, TRUE) != ERROR_SUCCESS) {
            CloseKeys();
            return false;
        }
        // Made between the open and the arming, it would go unseen: then go down to it.
        const HKEY next = OpenToWatch(NextKeyDown(m_keyPath, path));
        if (!next)
            return true;
        RegCloseKey(next);
    }
    if (RegNotifyChangeKeyValue(m_key, FALSE, kChanges, m_event, TRUE) != ERROR_SUCCESS) {
        CloseKeys();
        return false;
    }
    // Wine signals nothing on a watched key that is deleted; its parent sees the name go.
    m_parent = OpenToWatch(ParentOf(m_keyPath));
    if (m_parent && RegNotifyChangeKeyValue(m_parent, FALSE, REG_NOTIFY_CHANGE_NAME, m_event, TRUE) != ERROR_SUCCESS) {
        RegCloseKey(m_parent);
        m_parent = nullptr;
    }
    return true;
}
