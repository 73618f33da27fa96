#pragma once
// Quenlow run by a script: Quenlow.exe /add, /remove, /import, /export, /list, /?.
// Parsing and every command are plain C++ over the gateway model; what they
// need of the system comes in a CommandSystem, and what they say goes to an
// OutputSink, so that all of it runs natively in the tests.

#include "code_page.h"
#include "gateway_doc.h"
#include "list_table.h"
#include "save_lock.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Exit statuses.
inline constexpr int kExitDone = 0;     // done, or nothing to do
inline constexpr int kExitRefused = 1;  // refused or failed, and the reason said
inline constexpr int kExitUsage = 2;    // a usage error, or a file that can't be read
inline constexpr int kExitUnsaid = 3;   // done, but what it did could not be written to standard output

// Splits a command line as the C runtime does for argv; the first element is
// the program, which ends at the first blank unless it is quoted.
std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine);

inline constexpr unsigned kUtf8CodePage = 65001;

// How a stream takes text: a console as it is, anything else as bytes.
struct StreamForm {
    bool console = false;
    unsigned codePage = 0;  // of the bytes, when it is no console
    bool operator==(const StreamForm&) const = default;
};

// cmd's for /f reads a program's output in the console's output code page;
// with no console (0, as under Wine) the ANSI code page is what Wine's own
// tools write; /utf8 asks for UTF-8, for other tools.
StreamForm ChooseStreamForm(bool console, unsigned consoleOutputCodePage, unsigned ansiCodePage, bool utf8);

// Standard output and standard error. The commands hand them UTF-16 text,
// lines ended by CRLF; each stream writes it in its own form.
class OutputSink {
public:
    virtual ~OutputSink() = default;
    // /utf8 was given: a stream that is no console takes UTF-8 from now on.
    virtual void UseUtf8() = 0;
    // The code page of standard output when it lacks a character of `text`;
    // nothing when the text goes out as it is.
    virtual std::optional<unsigned> CodePageLacking(std::wstring_view text) const = 0;
    // False when not all of it could be written.
    virtual bool Out(std::wstring_view text) = 0;
    virtual bool Err(std::wstring_view text) = 0;
};

// What the commands need of the machine.
struct CommandSystem {
    CodePage codePage;
    // The file's bytes, or why it can't be read.
    std::function<std::optional<std::wstring>(const std::wstring& path, std::vector<unsigned char>& bytes)> readFile;
    // Replaces the file with these bytes, or says why it can't.
    std::function<std::optional<std::wstring>(const std::wstring& path, const std::vector<unsigned char>& bytes)>
        writeFile;
    // Called right before a save writes; a reason returned stops it.
    BeforeWrite keepBackup;
    // The save's turn, taken before the load; null: Quenlow's own.
    SaveLock* lock = nullptr;
    // The lists the commands work on; null: the games' own.
    const ListTable* lists = nullptr;
};

// Runs the command given by `args` (the program's name not included) and
// gives the exit status; no failure escapes, each ends with a line on `output`'s Err.
int RunCommand(const std::vector<std::wstring>& args, const CommandSystem& system, OutputSink& output) noexcept;

// UTF-16 as UTF-8, without a byte-order mark.
std::string ToUtf8(std::wstring_view text);
// The text with every line ended by CRLF, as the listed gateways end theirs:
// everything Quenlow prints ends its lines alike.
std::wstring Printed(std::wstring_view text);
