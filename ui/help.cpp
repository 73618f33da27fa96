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

void OpenHelp(HWND owner) {
    const std::wstring file = HelpFile();
    const std::wstring folder = file.substr(0, file.find_last_of(L'\\') + 1);
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ::MessageBoxW(owner, Text(Msg::HelpMissing, {folder}).c_str(), Text(Msg::Caption).c_str(),
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The default verb, as a double-click in Explorer would open it.
    const INT_PTR opened = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(owner, nullptr, file.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL));
    if (opened <= 32) {
        const DWORD error = ::GetLastError();
        ::MessageBoxW(owner, Text(Msg::HelpNotOpened, {file, SystemReason(static_cast<long>(error))}).c_str(),
                      Text(Msg::Caption).c_str(), MB_OK | MB_ICONWARNING);
    }
}
