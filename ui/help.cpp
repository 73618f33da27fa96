#include "help.h"

#include "messages.h"

#include <shellapi.h>

std::wstring HelpFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return L"README.txt";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    path.erase(path.find_last_of(L'\\') + 1);
    return path + L"README.txt";
}

namespace {

// The system's way of opening `file` (with `parameters` when it is a program); the system's error code when it fails.
DWORD Open(HWND owner, const std::wstring& file, const std::wstring& parameters, const std::wstring& folder) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // The box that says why is ours; the system's own would come first.
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner;
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.lpDirectory = folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (::ShellExecuteExW(&info))
        return ERROR_SUCCESS;
    const DWORD error = ::GetLastError();
    return error == ERROR_SUCCESS ? ERROR_NO_ASSOCIATION : error;
}

}  // namespace

void OpenHelp(HWND owner) {
    const std::wstring file = HelpFile();
    const std::wstring folder = file.substr(0, file.find_last_of(L'\\') + 1);
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ::MessageBoxW(owner, Text(Msg::HelpMissing, {folder}).c_str(), Text(Msg::Caption).c_str(),
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    // As a double-click in Explorer opens it; a fresh Wine prefix knows no program for
    // .txt files, and every Windows and Wine has Notepad.
    if (Open(owner, file, {}, folder) == ERROR_SUCCESS)
        return;
    const DWORD error = Open(owner, L"notepad.exe", L"\"" + file + L"\"", folder);
    if (error == ERROR_SUCCESS)
        return;
    // Some of the system's texts name the file as %1.
    std::wstring reason = SystemReason(static_cast<long>(error));
    for (std::size_t at = reason.find(L"%1"); at != std::wstring::npos; at = reason.find(L"%1", at + file.size()))
        reason.replace(at, 2, file);
    ::MessageBoxW(owner, Text(Msg::HelpNotOpened, {file, reason}).c_str(), Text(Msg::Caption).c_str(),
                  MB_OK | MB_ICONWARNING);
}
