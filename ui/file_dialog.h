#pragma once
// The system's standard Open and Save As dialogs.

#include <windows.h>

#include <optional>
#include <string>

struct FileDialogOptions {
    std::wstring title;
    // Pairs of name and pattern, all separated by "|", as the table of texts keeps them.
    std::wstring filter;
    const wchar_t* defaultExtension = nullptr;  // added to a name typed without one
    std::wstring fileName;                       // proposed
    std::wstring folder;                         // where it opens; empty: the system decides
};

// The file the player chose, or nothing when the dialog was cancelled, or
// could not be shown (with the warning beep).
std::optional<std::wstring> AskOpenFileName(HWND owner, const FileDialogOptions& options);
// The same for Save As, which asks before it replaces an existing file.
std::optional<std::wstring> AskSaveFileName(HWND owner, const FileDialogOptions& options);
