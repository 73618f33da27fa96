#include "command_line_win.h"

#include "ansi_text.h"
#include "backup.h"
#include "command_line.h"
#include "file_io.h"
#include "messages.h"

#include <windows.h>

#include <exception>
#include <new>
#include <string>

namespace {

// A standard handle this process was given, or null.
HANDLE GivenHandle(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    if (!handle || handle == INVALID_HANDLE_VALUE || GetFileType(handle) == FILE_TYPE_UNKNOWN)
        return nullptr;
    return handle;
}

// Writes all of it; false when the system refuses any part.
bool WriteAll(HANDLE handle, std::string_view utf8) {
    DWORD mode;
    if (GetConsoleMode(handle, &mode)) {
        // A console shows UTF-16; its own code page need not be UTF-8. A
        // byte-order mark would show as a blank there.
        if (utf8.starts_with("\xEF\xBB\xBF"))
            utf8.remove_prefix(3);
        if (utf8.empty())
            return true;
        const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
        DWORD written = 0;
        return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) &&
               written == wide.size();
    }
    while (!utf8.empty()) {
        DWORD written = 0;
        if (!WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) || written == 0)
            return false;
        utf8.remove_prefix(written);
    }
    return true;
}

// Standard output and error as the process was given them. Started from a
// console without redirection, a GUI program has no handles of its own
// there, so it writes to the console of its parent; started with neither,
// nobody reads what it says, and that is no failure.
class StandardStreams : public OutputSink {
public:
    StandardStreams() : m_out(GivenHandle(STD_OUTPUT_HANDLE)), m_err(GivenHandle(STD_ERROR_HANDLE)) {
        if ((!m_out || !m_err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
            m_console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
            if (m_console == INVALID_HANDLE_VALUE)
                m_console = nullptr;
            if (!m_out)
                m_out = m_console;
            if (!m_err)
                m_err = m_console;
        }
    }
    ~StandardStreams() override {
        if (m_console)
            CloseHandle(m_console);
    }
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;

    bool Out(std::string_view utf8) override { return !m_out || WriteAll(m_out, utf8); }
    bool Err(std::string_view utf8) override { return !m_err || WriteAll(m_err, utf8); }

private:
    HANDLE m_out;
    HANDLE m_err;
    HANDLE m_console = nullptr;
};

CommandSystem TheSystem() {
    return CommandSystem{
        SystemCodePage(),
        [](const std::wstring& path, std::vector<unsigned char>& bytes) { return ReadWholeFile(path, bytes); },
        WriteWholeFile,
        [](const StoredValues&) { return KeepBackupBeforeSave(BackupFolder()); },
    };
}

}  // namespace

bool HasArguments(std::wstring_view commandLine) {
    return SplitCommandLine(commandLine).size() > 1;
}

int RunCommandLine(std::wstring_view commandLine) noexcept {
    try {
        std::vector<std::wstring> args = SplitCommandLine(commandLine);
        args.erase(args.begin());
        StandardStreams output;
        return RunCommand(args, TheSystem(), output);
    } catch (...) {
        return ReportEscapedException();
    }
}

int ReportEscapedException() noexcept {
    const char* what = "an unexpected error occurred";
    try {
        throw;
    } catch (const std::bad_alloc&) {
        what = "out of memory";
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        // Nothing more to say about it.
    }
    // Fixed bytes and handles alone: this must work with no memory left.
    HANDLE err = GivenHandle(STD_ERROR_HANDLE);
    if (!err && AttachConsole(ATTACH_PARENT_PROCESS))
        err = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                          nullptr);
    if (err && err != INVALID_HANDLE_VALUE) {
        DWORD written;
        const std::string_view parts[] = {"Quenlow: ", what, "\r\n"};
        for (std::string_view part : parts)
            WriteFile(err, part.data(), static_cast<DWORD>(part.size()), &written, nullptr);
    }
    return kExitRefused;
}
