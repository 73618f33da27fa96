/*
 * Reads and writes whole files through Win32 and puts system error codes into words. Both file
 * functions return nothing on success and the reason on failure, so callers can set it straight
 * into their own messages.
 */
#include "file_io.h"

std::wstring SystemMessage(DWORD error) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system stores a pointer in `text`, hence the cast and the
    // LocalFree. IGNORE_INSERTS is needed because placeholders such as %1 have no arguments here.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length ? std::wstring(text, length) : L"error " + std::to_wstring(error);
    // On failure `text` is still null, which LocalFree accepts.
    LocalFree(text);
    // System messages end in a line break, which would split the sentence they are put into.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return message;
}

std::optional<std::wstring> ReadWholeFile(const std::wstring& path, std::vector<unsigned char>& bytes,
                                          std::size_t limit) {
    // Sharing for writing lets the file be opened while another program still has it open to
    // write.
    FileHandle in(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (in.Get() == INVALID_HANDLE_VALUE)
        return SystemMessage(GetLastError());
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(in.Get(), &size))
        return SystemMessage(GetLastError());
    // Tested before the resize, so an oversized file costs no memory. The limit must fit 32 bits,
    // since ReadFile takes its count as a DWORD.
    if (static_cast<unsigned long long>(size.QuadPart) > limit)
        return L"the file is " + std::to_wstring(size.QuadPart) + L" bytes, too large to hold gateways";
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() && !ReadFile(in.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        return SystemMessage(GetLastError());
    // Fewer bytes may arrive than the size promised, for instance if the file shrank in between.
    bytes.resize(read);
    return std::nullopt;
}

std::optional<std::wstring> WriteWholeFile(const std::wstring& path, const std::vector<unsigned char>& bytes) {
    FileHandle out(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (out.Get() == INVALID_HANDLE_VALUE)
        return SystemMessage(GetLastError());
    DWORD written = 0;
    if (!WriteFile(out.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size())
        return SystemMessage(GetLastError());
    return std::nullopt;
}
