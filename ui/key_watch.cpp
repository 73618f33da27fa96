#include "key_watch.h"

#include "gateways.h"

GameKeyWatch::~GameKeyWatch() {
    CloseKey();  // ends the notification before its event goes
    if (m_event)
        CloseHandle(m_event);
}

bool GameKeyWatch::Start(int nGame) {
    m_keyPath = GetGameInfo(nGame).keyPath;
    if (!m_event)
        m_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    return m_event && Rearm();
}

void GameKeyWatch::CloseKey() {
    if (m_key)
        RegCloseKey(m_key);
    m_key = nullptr;
}

bool GameKeyWatch::Rearm() {
    CloseKey();
    // The key itself for its values; a parent with its subtree, so that the
    // key's creation and the value written into it are both seen.
    std::string path = m_keyPath;
    for (;;) {
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_NOTIFY, &m_key) == ERROR_SUCCESS)
            break;
        m_key = nullptr;
        if (path.empty())
            return false;
        const std::string::size_type slash = path.rfind('\\');
        path.erase(slash == std::string::npos ? 0 : slash);
    }
    const BOOL subtree = path != m_keyPath;
    if (RegNotifyChangeKeyValue(m_key, subtree, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET, m_event,
                                TRUE) != ERROR_SUCCESS) {
        CloseKey();
        return false;
    }
    return true;
}
