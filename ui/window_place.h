#pragma once
// The main window's size and place, and its list's columns, kept per user in
// a small file between runs (the program keeps nothing of its own in the registry).

#include "window_place_rule.h"

#include <windows.h>

#include <optional>
#include <string>

struct WindowPlace {
    RECT rect;  // as GetWindowPlacement gives it, when not maximised
    bool maximized;
    std::optional<window_place::Columns> columns = {};  // the list's, once the player chose them
};

// %APPDATA%\Quenlow\Window.txt, or nothing when the system names no such folder.
std::optional<std::wstring> WindowPlaceFile();
// What the file holds, clamped, or nothing when it is missing or not as written here.
std::optional<WindowPlace> ReadWindowPlace(const std::wstring& path);
// Creates the folder when missing; false when the file could not be written.
bool WriteWindowPlace(const std::wstring& path, const WindowPlace& place);
// Whether a window there would show its caption on some screen, so that it can be moved.
bool IsPlaceVisible(const RECT& rect);
// The place as a window no smaller than `minimum` takes it, no larger than
// the system lets a window be; nothing when no screen would show its caption.
std::optional<RECT> FitPlaceToScreens(const RECT& rect, SIZE minimum);
