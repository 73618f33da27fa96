#include "file_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace {

using FileDialogFunction = BOOL(WINAPI*)(OPENFILENAMEW*);

// comdlg32 is loaded on the first file dialog rather than imported: it pulls
// in much of the shell, and the command line's start never needs it.
template <class Function>
Function ComDlgFunction(const char* name) {
    static const HMODULE module = LoadLibraryW(L"comdlg32.dll");
    // Through void*, as FARPROC stands for every signature.
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

std::optional<std::wstring> Ask(const char* function, DWORD flags, HWND owner, const FileDialogOptions& options) {
    const auto show = ComDlgFunction<FileDialogFunction>(function);
    const auto extendedError = ComDlgFunction<DWORD(WINAPI*)()>("CommDlgExtendedError");
    if (!show || !extendedError) {
        MessageBeep(MB_ICONWARNING);
        return std::nullopt;
    }
    std::vector<wchar_t> name(32768, L'\0');
    options.fileName.copy(name.data(), std::min(options.fileName.size(), name.size() - 1));
    // The system wants each part ended by a NUL, and the list by another.
    std::wstring filter = options.filter;
    std::replace(filter.begin(), filter.end(), L'|', L'\0');
    filter.push_back(L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = options.filter.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrInitialDir = options.folder.empty() ? nullptr : options.folder.c_str();
    dialog.lpstrTitle = options.title.empty() ? nullptr : options.title.c_str();
    dialog.lpstrDefExt = options.defaultExtension;
    // The program's working folder stays where it was.
    dialog.Flags = flags | OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
    if (show(&dialog))
        return std::wstring(name.data());
    if (extendedError() != 0)
        MessageBeep(MB_ICONWARNING);
    return std::nullopt;
}

}  // namespace

std::optional<std::wstring> AskOpenFileName(HWND owner, const FileDialogOptions& options) {
    return Ask("GetOpenFileNameW", OFN_FILEMUSTEXIST, owner, options);
}

std::optional<std::wstring> AskSaveFileName(HWND owner, const FileDialogOptions& options) {
    return Ask("GetSaveFileNameW", OFN_OVERWRITEPROMPT, owner, options);
}
