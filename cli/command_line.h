#pragma once
// Quenlow run by a script: Quenlow.exe /add, /remove, /import, /export, /list, /?.
// Parsing and every command are plain C++ over the gateway model; what they
// need of the system comes in a CommandSystem, and what they say goes to an
// OutputSink, so that all of it runs natively in the tests.

#include "code_page.h"
#include "gateway_doc.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Exit statuses.
inline constexpr int kExitDone = 0;     // done, or nothing to do
inline constexpr int kExitRefused = 1;  // refused or failed, and the reason said
inline constexpr int kExitUsage = 2;    // a usage error, or a file that can't be read

// Splits a command line as the C runtime does for argv; the first element is
// the program, which ends at the first blank unless it is quoted.
std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine);

// Standard output and standard error. Everything is written in UTF-8, lines ended by CRLF.
class OutputSink {
public:
    virtual ~OutputSink() = default;
    // False when not all of it could be written.
    virtual bool Out(std::string_view utf8) = 0;
    virtual bool Err(std::string_view utf8) = 0;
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
};

// Runs the command given by `args` (the program's name not included) and
// gives the exit status; no failure escapes, each ends with a line on `output`'s Err.
int RunCommand(const std::vector<std::wstring>& args, const CommandSystem& system, OutputSink& output) noexcept;

// UTF-16 as UTF-8, without a byte-order mark.
std::string ToUtf8(std::wstring_view text);
// The same with every line ended by CRLF, as the listed gateways end theirs:
// everything Quenlow prints ends its lines alike.
std::string Printed(std::wstring_view text);
