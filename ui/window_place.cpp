/*
 * Joins the system to the rules in window_place: RECTs, screen metrics and work areas are
 * converted and handed over, and the answers converted back. Reading runs from bytes through
 * Parse, writing through Format to bytes. Work areas are gathered anew for each check or fit, so a
 * changed screen layout counts at once.
 */
#include "window_place.h"

#include "backup.h"
#include "file_io.h"
#include "window_place_rule.h"

#include <string>
#include <vector>

namespace {

window_place::Rect FromRect(const RECT& rect) {
    return {static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right),
            static_cast<int>(rect.bottom)};
}

RECT ToRect(const window_place::Rect& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info))
        reinterpret_cast<std::vector<window_place::Rect>*>(areas)->push_back(FromRect(info.rcWork));
    // TRUE keeps the enumeration going, even past a monitor whose info could not be read.
    return TRUE;
}

std::vector<window_place::Rect> WorkAreas() {
    std::vector<window_place::Rect> areas;
    // The callback runs before this call returns, so the pointer to the local vector stays valid.
    EnumDisplayMonitors(nullptr, nullptr, &AddWorkArea, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

}  // namespace

std::optional<std::wstring> WindowPlaceFile() {
    std::optional<std::wstring> folder = QuenlowFolder();
    if (folder)
        *folder += L"\\Window.txt";
    return folder;
}

std::optional<WindowPlace> ReadWindowPlace(const std::wstring& path) {
    std::vector<unsigned char> bytes;
    // A true result means failure, hence the negation in WriteWindowPlace.
    if (ReadWholeFile(path, bytes, 256))
        return std::nullopt;
    const std::optional<window_place::Place> place =
        window_place::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!place)
        return std::nullopt;
    return WindowPlace{ToRect(place->rect), place->maximized, place->columns};
}

bool WriteWindowPlace(const std::wstring& path, const WindowPlace& place) {
    const std::size_t slash = path.find_last_of(L'\\');
    // The result is ignored because an existing folder fails too; only the last folder of the path
    // is created.
    if (slash != std::wstring::npos)
        CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    const std::string text = window_place::Format({FromRect(place.rect), place.maximized, place.columns});
    return !WriteWholeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

bool IsPlaceVisible(const RECT& rect) {
    // A caption 23 pixels tall must show 23 across and 12 down within one work area; with no areas
    // the answer is false.
    return window_place::CaptionShown(FromRect(rect), GetSystemMetrics(SM_CYCAPTION), WorkAreas());
}

std::optional<RECT> FitPlaceToScreens(const RECT& rect, SIZE minimum) {
    const window_place::Size least{static_cast<int>(minimum.cx), static_cast<int>(minimum.cy)};
    const window_place::Size most{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    const std::optional<window_place::Rect> fitted =
        window_place::Fit(FromRect(rect), least, most, GetSystemMetrics(SM_CYCAPTION), WorkAreas());
    if (!fitted)
        return std::nullopt;
    return ToRect(*fitted);
}
