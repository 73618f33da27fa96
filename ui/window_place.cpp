#include "window_place.h"

#include "backup.h"
#include "file_io.h"

#include <cstdio>
#include <vector>

std::optional<std::wstring> WindowPlaceFile() {
    std::optional<std::wstring> folder = QuenlowFolder();
    if (folder)
        *folder += L"\\Window.txt";
    return folder;
}

std::optional<WindowPlace> ReadWindowPlace(const std::wstring& path) {
    std::vector<unsigned char> bytes;
    if (ReadWholeFile(path, bytes, 256))
        return std::nullopt;
    const std::string text(bytes.begin(), bytes.end());
    long left = 0, top = 0, right = 0, bottom = 0;
    int maximized = 0, end = 0;
    if (std::sscanf(text.c_str(), "%ld %ld %ld %ld %d%n", &left, &top, &right, &bottom, &maximized, &end) != 5 ||
        right <= left || bottom <= top || (maximized != 0 && maximized != 1))
        return std::nullopt;
    return WindowPlace{{left, top, right, bottom}, maximized == 1};
}

bool WriteWindowPlace(const std::wstring& path, const WindowPlace& place) {
    const std::size_t slash = path.find_last_of(L'\\');
    if (slash != std::wstring::npos)
        CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    char text[96];
    const int length = std::snprintf(text, sizeof text, "%ld %ld %ld %ld %d\r\n", place.rect.left, place.rect.top,
                                     place.rect.right, place.rect.bottom, place.maximized ? 1 : 0);
    if (length <= 0 || length >= static_cast<int>(sizeof text))
        return false;
    return !WriteWholeFile(path, std::vector<unsigned char>(text, text + length));
}

bool IsPlaceVisible(const RECT& rect) {
    // The caption's strip, where the window is taken to be moved.
    const RECT caption{rect.left, rect.top, rect.right, rect.top + GetSystemMetrics(SM_CYCAPTION)};
    const HMONITOR monitor = MonitorFromRect(&caption, MONITOR_DEFAULTTONULL);
    if (!monitor)
        return false;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    RECT shown{};
    return GetMonitorInfoW(monitor, &info) && IntersectRect(&shown, &caption, &info.rcWork);
}
