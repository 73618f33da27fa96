/*
 * Reads a file into memory and replaces one as a whole, each call opening and closing its own
 * handles. Writing goes to a temporary file, is flushed, and only then renamed over the target, so
 * an error before the rename leaves the target untouched.
 */
#include "file_io.h"

std::optional<Message> ReadWholeFile(const std::wstring& path, std::vector<unsigned char>& bytes,
                                     std::size_t limit) {
    FileHandle in(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (in.Get() == INVALID_HANDLE_VALUE)
        return Message::System(GetLastError());
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(in.Get(), &size))
        return Message::System(GetLastError());
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (static_cast<unsigned long long>(size.QuadPart) > limit)
        return Message(Msg::FileTooLarge,
                       {Message::Bytes(static_cast<unsigned long long>(size.QuadPart)), Message::Bytes(limit)});
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() && !ReadFile(in.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        return Message::System(GetLastError());
    // The file may have shrunk since its size was taken, as others may write to it while it is
    // open here.
    bytes.resize(read);
    return std::nullopt;
}

std::optional<Message> WriteWholeFile(const std::wstring& path, const std::vector<unsigned char>& bytes) {
    const std::size_t slash = path.find_last_of(L"\\/");
    // The slash stays: for "C:\a.txt" the folder is "C:\", while "C:" would mean that drive's
    // current folder.
    const std::wstring folder = slash == std::wstring::npos ? L"." : path.substr(0, slash + 1);
    // Beside the target, so that the rename stays on its volume and can't copy.
    wchar_t temp[MAX_PATH];
    // With 0 as its number, the call creates the file too, which is why it's opened with
    // TRUNCATE_EXISTING.
    if (!GetTempFileNameW(folder.c_str(), L"qnl", 0, temp))
        return Message::System(GetLastError());
    DWORD error = ERROR_SUCCESS;
    {
        FileHandle out(CreateFileW(temp, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        if (out.Get() == INVALID_HANDLE_VALUE ||
            !WriteFile(out.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
            written != bytes.size() || !FlushFileBuffers(out.Get()))
            error = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_WRITE_FAULT;
    }
    // The handle must be closed by now, since it shares nothing and would block the rename.
    if (error == ERROR_SUCCESS &&
        !MoveFileExW(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (error != ERROR_SUCCESS) {
        DeleteFileW(temp);
        return Message::System(error);
    }
    return std::nullopt;
}
