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

bool IsConsole(HANDLE handle) {
    DWORD mode;
    return GetConsoleMode(handle, &mode);
}

// Writes all of it in the stream's form; false when the system refuses any part.
bool WriteAll(HANDLE handle, const StreamForm& form, std::wstring_view text) {
    if (text.empty())
        return true;
    if (form.console) {
        DWORD written = 0;
        return WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
               written == text.size();
    }
    const std::string bytes = InCodePage(text, form.codePage);
    for (std::string_view rest = bytes; !rest.empty();) {
        DWORD written = 0;
        if (!WriteFile(handle, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) || written == 0)
            return false;
        rest.remove_prefix(written);
    }
    return true;
}

// The output code page of the console a script reads through. A window
// program has none of its own: the console of the cmd that started it, if any.
unsigned ConsoleOutputCodePage() {
    if (const unsigned codePage = GetConsoleOutputCP())
        return codePage;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return 0;
    const unsigned codePage = GetConsoleOutputCP();
    FreeConsole();
    return codePage;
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
        m_consoleCodePage = ConsoleOutputCodePage();
        // A code page the system can't convert to: as if there were none.
        if (m_consoleCodePage && !IsValidCodePage(m_consoleCodePage))
            m_consoleCodePage = 0;
    }
    ~StandardStreams() override {
        if (m_console)
            CloseHandle(m_console);
    }
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;

    void UseUtf8() override { m_utf8 = true; }
    std::optional<unsigned> CodePageLacking(std::wstring_view text) const override {
        const StreamForm form = Form(m_out);
        if (!m_out || form.console || CodePageHolds(text, form.codePage))
            return std::nullopt;
        return form.codePage;
    }
    bool Out(std::wstring_view text) override { return !m_out || WriteAll(m_out, Form(m_out), text); }
    bool Err(std::wstring_view text) override { return !m_err || WriteAll(m_err, Form(m_err), text); }

private:
    StreamForm Form(HANDLE handle) const {
        return ChooseStreamForm(handle && IsConsole(handle), m_consoleCodePage, GetACP(), m_utf8);
    }

    HANDLE m_out;
    HANDLE m_err;
    HANDLE m_console = nullptr;
    unsigned m_consoleCodePage = 0;
    bool m_utf8 = false;
};

CommandSystem TheSystem() {
    return CommandSystem{
        SystemCodePage(),
        [](const std::wstring& path, std::vector<unsigned char>& bytes) -> std::optional<std::wstring> {
            if (const std::optional<Message> problem = ReadWholeFile(path, bytes))
                return Text(*problem);
            return std::nullopt;
        },
        [](const std::wstring& path, const std::vector<unsigned char>& bytes) -> std::optional<std::wstring> {
            if (const std::optional<Message> problem = WriteWholeFile(path, bytes))
                return Text(*problem);
            return std::nullopt;
        },
        [](const StoredValues&, const std::vector<BackupList>& lists) {
            return KeepBackupBeforeSave(BackupFolder(), lists);
        },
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

std::string InCodePage(std::wstring_view text, unsigned codePage) {
    if (codePage == kUtf8CodePage)
        return ToUtf8(text);
    if (text.empty())
        return std::string();
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(codePage, 0, text.data(), length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

bool CodePageHolds(std::wstring_view text, unsigned codePage) {
    if (codePage == kUtf8CodePage || text.empty())
        return true;
    // Converting back and comparing works for the double-byte code pages too,
    // and catches a best fit ("L" for "\x0141") as well as a "?".
    const std::string bytes = InCodePage(text, codePage);
    const int size = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (size <= 0)
        return false;
    std::wstring back(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), back.data(), size);
    return back == text;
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
