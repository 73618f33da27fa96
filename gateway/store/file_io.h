#pragma once
// Whole files in and out, for exports, imports and backups, with the
// system's own words for what went wrong.

#include <windows.h>

#include "message.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// A file handle that closes itself.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

// Larger than any file of gateways, .reg or text, can sensibly be: every file
// the program reads is refused past it, unread.
inline constexpr std::size_t kImportFileLimit = 16 * 1024 * 1024;

// The file's bytes, or what went wrong, in the system's words.
std::optional<Message> ReadWholeFile(const std::wstring& path, std::vector<unsigned char>& bytes,
                                     std::size_t limit = kImportFileLimit);
// Replaces the file with these bytes, or creates it, through a temporary file
// beside it, so that a failure leaves the old file as it was; gives what went
// wrong, if anything.
std::optional<Message> WriteWholeFile(const std::wstring& path, const std::vector<unsigned char>& bytes);
