/*
 * Connects the backup rules to the registry and the disk. PrepareBackup reads each list's value,
 * creates the folder and encodes the file; then FolderShelf, which does the file work for one
 * folder, is handed to AddBackup or KeepBackupOn for naming, writing and pruning. The registry is
 * read in full before anything touches the disk, so a list that can't be read leaves no folder or
 * file behind. Nothing here writes to the registry.
 */
#include "backup.h"

#include "file_io.h"
#include "gateway_store.h"
#include "reg_file.h"

#include <windows.h>
#include <shlobj.h>

namespace {

// Nothing in `value.data` and `deleted` set when there is no such value.
LONG ReadListValue(const ListLocation& location, RegValue& value) {
    value.name = Widen(location.valueName);
    DWORD type = REG_NONE;
    const LONG error = ReadListValueW(location, type, value.data);
    value.type = type;
    // A missing key gives this error as well as a missing value. Recording a deletion lets an
    // import of the backup remove what a later save adds.
    if (error == ERROR_FILE_NOT_FOUND) {
        value.deleted = true;
        return ERROR_SUCCESS;
    }
    return error;
}

// Creates the folder and any missing one above it.
DWORD CreateFolders(const std::wstring& folder) {
    // Tries the whole path first and climbs only when a parent is missing: for "C:\A\B\C" with
    // only "C:\A" there, it fails, creates "C:\A\B", then tries again.
    if (CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
        return ERROR_SUCCESS;
    const DWORD error = GetLastError();
    const std::size_t slash = folder.find_last_of(L"\\/");
    // Other errors, such as a denied access, wouldn't be cured by creating parents; a path without
    // a slash left to cut ends the recursion.
    if (error != ERROR_PATH_NOT_FOUND || slash == std::wstring::npos || slash == 0)
        return error;
    if (const DWORD above = CreateFolders(folder.substr(0, slash)); above != ERROR_SUCCESS)
        return above;
    // Another process may have created it meanwhile, which counts as success.
    return CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS ? ERROR_SUCCESS
                                                                                                : GetLastError();
}

class FolderShelf : public BackupShelf {
public:
    explicit FolderShelf(std::wstring folder) : m_folder(std::move(folder)) {}

    std::vector<std::wstring> Names() const override {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW data;
        // A coarse filter; ParseBackupName makes the real choice. A folder that is missing or has
        // no match gives an empty list.
        const HANDLE search = FindFirstFileW((m_folder + L"\\Gateways *").c_str(), &data);
        if (search == INVALID_HANDLE_VALUE)
            return names;
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.push_back(data.cFileName);
        } while (FindNextFileW(search, &data));
        FindClose(search);
        return names;
    }

    std::optional<Message> Add(const std::wstring& name, const std::vector<unsigned char>& bytes,
                               bool& taken) override {
        const std::wstring path = Path(name);
        DWORD error = ERROR_SUCCESS;
        {
            // CREATE_NEW tests for the name and claims it in one step, so two programs can't both
            // get it; sharing nothing keeps others from reading a half-written file.
            FileHandle out(
                CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (out.Get() == INVALID_HANDLE_VALUE) {
                error = GetLastError();
                taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
                // A taken name is no error: AddBackup tries the next number.
                if (taken)
                    return std::nullopt;
                return Message(Msg::BackupNotCreated, {path, Message::System(error)});
            }
            DWORD count = 0;
            // Flushed, so that the backup is on disk before the save goes on. A short write may
            // leave no error code, and a zero would pass for success below, hence
            // ERROR_WRITE_FAULT.
            if (!WriteFile(out.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) ||
                count != bytes.size() || !FlushFileBuffers(out.Get()))
                error = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_WRITE_FAULT;
        }
        if (error == ERROR_SUCCESS)
            return std::nullopt;
        // Closed first: a half-written backup must not stay behind as one.
        DeleteFileW(path.c_str());
        return Message(Msg::BackupNotWritten, {path, Message::System(error)});
    }

    void Remove(const std::wstring& name) override { DeleteFileW(Path(name).c_str()); }

    UtcTime Now() const override {
        SYSTEMTIME now;
        GetSystemTime(&now);
        return UtcTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
    }

    std::wstring Path(const std::wstring& name) const { return m_folder + L"\\" + name; }

private:
    std::wstring m_folder;
};

}  // namespace

std::optional<std::wstring> QuenlowFolder() {
    wchar_t path[MAX_PATH];
    // Every user's process has it; the shell, whose loading costs the command
    // line more than all its work, is asked only when it's missing.
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", path, MAX_PATH);
    // A length of MAX_PATH or more is the size needed, with nothing usable in `path`; that case
    // and a missing variable both go on to the shell.
    if (length > 0 && length < MAX_PATH)
        return std::wstring(path, length) + L"\\Quenlow";
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path)))
        return std::nullopt;
    return std::wstring(path) + L"\\Quenlow";
}

std::optional<std::wstring> BackupFolder() {
    std::optional<std::wstring> folder = QuenlowFolder();
    if (folder)
        *folder += L"\\Backups";
    return folder;
}

namespace {

// The lists' values as a backup file, in `folder` (created when missing); or why it can't be kept.
std::optional<Message> PrepareBackup(const std::wstring& folder, const std::vector<BackupList>& lists,
                                     std::vector<unsigned char>& bytes) {
    RegFile file;
    for (const BackupList& list : lists) {
        RegValue value;
        // One unreadable list stops the whole backup, so that a backup written holds every list it
        // was asked for.
        if (const LONG error = ReadListValue(list.location, value); error != ERROR_SUCCESS)
            return Message(Msg::BackupGameUnread, {list.label, Message::System(static_cast<DWORD>(error))});
        AddValue(file, RegPath(list.location), std::move(value));
    }
    const DWORD created = CreateFolders(folder);
    if (created != ERROR_SUCCESS)
        return Message(Msg::BackupFolderNotCreated, {folder, Message::System(created)});
    bytes = WriteRegFile(file);
    return std::nullopt;
}

}  // namespace

std::optional<Message> KeepBackup(const std::wstring& folder, const std::vector<BackupList>& lists, int keep) {
    std::vector<unsigned char> bytes;
    if (std::optional<Message> problem = PrepareBackup(folder, lists, bytes))
        return problem;
    FolderShelf shelf(folder);
    return AddBackup(shelf, bytes, keep).error;
}

BackupKept KeepBackupBeforeSave(const std::optional<std::wstring>& folder, const std::vector<BackupList>& lists) {
    if (!folder)
        return {L"", Message(Msg::NotSavedNoBackupFolder)};
    std::vector<unsigned char> bytes;
    if (std::optional<Message> problem = PrepareBackup(*folder, lists, bytes))
        return {L"", Message(Msg::NotSavedNoBackup, {*problem})};
    FolderShelf shelf(*folder);
    return KeepBackupOn(shelf, *folder, bytes);
}

std::vector<std::wstring> ListBackups(const std::wstring& folder) {
    const FolderShelf shelf(folder);
    std::vector<std::wstring> paths;
    // Only the names are looked at; the files aren't opened.
    for (const std::wstring& name : NewestBackupsFirst(shelf.Names()))
        paths.push_back(shelf.Path(name));
    return paths;
}
