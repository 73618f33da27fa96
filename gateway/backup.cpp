/*
 * Saves every game's stored gateway value to one new, time-stamped .reg file and then deletes the
 * oldest backups. KeepBackup reads all the values before it touches the disk, so an unreadable one
 * leaves the folder as it was. FindBackups lists the folder through ParseBackupName, and its
 * newest-first order decides which backups go, while its numbers decide how the next file is
 * called. Pruning comes last, so a failed write costs no older backup.
 */
#include "backup.h"

#include "file_io.h"
#include "gateway_store.h"
#include "gateways.h"
#include "reg_file.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cwctype>

namespace {

// Used both to build a new name and to find the old ones, so changing it would orphan the backups
// already in the folder.
constexpr std::wstring_view kPrefix = L"Gateways ";

// Widens byte by byte, which is right for ASCII only.
std::wstring Widen(const char* ascii) {
    return std::wstring(ascii, ascii + std::char_traits<char>::length(ascii));
}

// Nothing in `value.data` and `deleted` set when there is no such value.
LONG ReadGameValue(int nGame, RegValue& value) {
    // The name is set before the read because a deletion needs it as well.
    value.name = Widen(kGatewayValueName);
    DWORD type = REG_NONE;
    const LONG error = ReadGameValueW(nGame, type, value.data);
    value.type = type;
    // A missing value is a state worth recording, not a failure: it is written as a deletion, so
    // importing the backup removes a value that was added later.
    if (error == ERROR_FILE_NOT_FOUND) {
        value.deleted = true;
        return ERROR_SUCCESS;
    }
    return error;
}

struct BackupName {
    std::wstring stamp;  // "2026-12-15 134501"
    int number;          // 1, or N of " (N)"
};

// Only our own names count, so that nothing else in the folder is ever removed.
std::optional<BackupName> ParseBackupName(std::wstring_view name) {
    if (name.substr(0, kPrefix.size()) != kPrefix)
        return std::nullopt;
    name.remove_prefix(kPrefix.size());
    // A 'd' stands for one digit and any other character for itself. KeepBackup's stamp format
    // must keep producing this shape, or new backups would be neither numbered nor pruned.
    constexpr std::wstring_view kShape = L"dddd-dd-dd dddddd";
    if (name.size() < kShape.size())
        return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i)
        if (kShape[i] == L'd' ? !std::iswdigit(name[i]) : name[i] != kShape[i])
            return std::nullopt;
    BackupName parsed{std::wstring(name.substr(0, kShape.size())), 1};
    name.remove_prefix(kShape.size());
    if (name.substr(0, 2) == L" (") {
        // With " (12)" the bracket closes at index 4 and the digits are at 2 and 3. Index 2 would
        // mean empty brackets, and the cap at 8 allows six digits, so the number stays at or below
        // 999999 and fits an int.
        const std::size_t close = name.find(L')');
        if (close == std::wstring_view::npos || close == 2 || close > 8)
            return std::nullopt;
        parsed.number = 0;
        for (std::size_t i = 2; i < close; ++i) {
            if (!std::iswdigit(name[i]))
                return std::nullopt;
            parsed.number = parsed.number * 10 + (name[i] - L'0');
        }
        name.remove_prefix(close + 1);
    }
    // Nothing but the extension may be left, in either case. The length is tested first because
    // the comparison reads exactly four characters.
    if (name.size() != 4 || CompareStringOrdinal(name.data(), 4, L".reg", 4, TRUE) != CSTR_EQUAL)
        return std::nullopt;
    return parsed;
}

// Our backups in `folder`, newest first.
std::vector<std::pair<BackupName, std::wstring>> FindBackups(const std::wstring& folder) {
    std::vector<std::pair<BackupName, std::wstring>> found;
    WIN32_FIND_DATAW data;
    // The pattern is wider than our names; ParseBackupName drops the other matches.
    const HANDLE search = FindFirstFileW((folder + L"\\" + std::wstring(kPrefix) + L"*").c_str(), &data);
    if (search != INVALID_HANDLE_VALUE) {
        // FindFirstFileW has already filled `data` with the first match, so the body runs before
        // the next one is fetched.
        do {
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            if (std::optional<BackupName> name = ParseBackupName(data.cFileName))
                found.emplace_back(std::move(*name), folder + L"\\" + data.cFileName);
        } while (FindNextFileW(search, &data));
        FindClose(search);
    }
    // Stamps have a fixed width with the year first, so comparing them as text orders them by
    // time. Numbers compare as integers, which puts 10 ahead of 9.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first.stamp != b.first.stamp ? a.first.stamp > b.first.stamp : a.first.number > b.first.number;
    });
    return found;
}

// Creates the folder and any missing one above it.
DWORD CreateFolders(const std::wstring& folder) {
    if (CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
        return ERROR_SUCCESS;
    // Saved at once, since later system calls may replace the last error.
    const DWORD error = GetLastError();
    const std::size_t slash = folder.find_last_of(L"\\/");
    // Only ERROR_PATH_NOT_FOUND says that a folder above is missing; other errors go straight back
    // to the caller. For A\B\C with only A present, the call for C fails, the recursion creates
    // A\B, and C is tried again. Each step shortens the path, so the recursion ends.
    if (error != ERROR_PATH_NOT_FOUND || slash == std::wstring::npos || slash == 0)
        return error;
    if (const DWORD above = CreateFolders(folder.substr(0, slash)); above != ERROR_SUCCESS)
        return above;
    return CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS ? ERROR_SUCCESS
                                                                                                : GetLastError();
}

}  // namespace

std::optional<std::wstring> BackupFolder() {
    wchar_t path[MAX_PATH];
    // Every user's process has it; the shell, whose loading costs the command
    // line more than all its work, is asked only when it's missing.
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", path, MAX_PATH);
    // Zero means the variable is missing or empty. MAX_PATH or more is the size it would have
    // needed, and then `path` holds no usable text.
    if (length > 0 && length < MAX_PATH)
        return std::wstring(path, length) + L"\\Quenlow\\Backups";
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path)))
        return std::nullopt;
    return std::wstring(path) + L"\\Quenlow\\Backups";
}

std::optional<std::wstring> KeepBackup(const std::wstring& folder, int keep) {
    RegFile file;
    for (int game = 0; game < kGameCount; ++game) {
        RegValue value;
        // One unreadable value stops the whole backup, so a file never passes for complete while
        // lacking a game.
        if (const LONG error = ReadGameValue(game, value); error != ERROR_SUCCESS)
            return L"The gateways of " + Widen(GetGameInfo(game).displayName) +
                   L" could not be read for the backup: " + SystemMessage(static_cast<DWORD>(error));
        std::wstring path = L"HKEY_CURRENT_USER\\" + Widen(GetGameInfo(game).keyPath);
        file.keys.push_back(RegKey{std::move(path), false, {std::move(value)}, 0});
    }
    const std::vector<unsigned char> bytes = WriteRegFile(file);

    const DWORD created = CreateFolders(folder);
    if (created != ERROR_SUCCESS)
        return L"The backup folder " + folder + L" could not be created: " + SystemMessage(static_cast<DWORD>(created));

    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t stamp[32];
    // The zero padding keeps the stamp in the shape ParseBackupName expects and makes text order
    // equal time order.
    swprintf(stamp, 32, L"%04u-%02u-%02u %02u%02u%02u", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
             now.wSecond);
    // Two saves within one second each get a file of their own, numbered past
    // the second's others, so that the newest sorts first even after pruning.
    int first = 1;
    // If only number 2 of this second is left after pruning, `first` becomes 3; reusing the free
    // number 1 would sort the new file behind the older one.
    for (const auto& [name, path] : FindBackups(folder))
        if (name.stamp == stamp)
            first = std::max(first, name.number + 1);
    std::optional<std::wstring> written;
    // The listing may be outdated by now, so a name that another process took meanwhile just moves
    // on to the next number, for at most 100 tries.
    for (int number = first; number < first + 100 && !written; ++number) {
        const std::wstring path = folder + L"\\" + std::wstring(kPrefix) + stamp +
                                  (number == 1 ? L"" : L" (" + std::to_wstring(number) + L")") + L".reg";
        DWORD error = ERROR_SUCCESS;
        {
            // CREATE_NEW fails on an existing file, so no earlier backup can be overwritten.
            FileHandle out(
                CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (out.Get() == INVALID_HANDLE_VALUE) {
                error = GetLastError();
                if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                    continue;
                return L"The backup " + path + L" could not be created: " + SystemMessage(error);
            }
            DWORD count = 0;
            // The flush is part of success: if the data can't be forced out to the disk, the
            // backup counts as failed.
            if (!WriteFile(out.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) ||
                count != bytes.size() || !FlushFileBuffers(out.Get()))
                error = GetLastError();
        }
        if (error != ERROR_SUCCESS) {
            // Closed first: a half-written backup must not stay behind as one.
            DeleteFileW(path.c_str());
            return L"The backup " + path + L" could not be written: " + SystemMessage(error);
        }
        written = path;
    }
    if (!written)
        return L"The backup could not be written: " + folder + L" holds too many backups of this second.";
    // Listed again so that the new file is counted: with keep at 50 and 51 files, only index 50 is
    // deleted. At least one backup stays, even for a keep of zero or less. A failed deletion isn't
    // reported, because the backup itself exists.
    const std::vector<std::wstring> backups = ListBackups(folder);
    for (std::size_t i = static_cast<std::size_t>(std::max(keep, 1)); i < backups.size(); ++i)
        DeleteFileW(backups[i].c_str());
    return std::nullopt;
}

std::optional<std::wstring> KeepBackup() {
    const std::optional<std::wstring> folder = BackupFolder();
    if (!folder)
        return L"The backup could not be written: the system names no application-data folder.";
    return KeepBackup(*folder);
}

std::vector<std::wstring> ListBackups(const std::wstring& folder) {
    std::vector<std::wstring> paths;
    for (auto& entry : FindBackups(folder))
        paths.push_back(std::move(entry.second));
    return paths;
}
