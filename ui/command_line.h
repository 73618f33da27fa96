#pragma once
// Quenlow run by a script: Quenlow.exe /add, /remove, /import, /export, /list, /?.
// No window and no box: what it says goes to standard output and standard error.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Exit statuses.
inline constexpr int kExitDone = 0;     // done, or nothing to do
inline constexpr int kExitRefused = 1;  // nothing written, and the reason said
inline constexpr int kExitUsage = 2;    // a usage error, or a file that can't be read

// Splits a command line as the C runtime does for argv; the first element is
// the program, which ends at the first blank unless it is quoted.
std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine);

struct CommandOutput {
    std::string out;  // in the ANSI code page, as gateways are stored
    std::string err;
};

// Runs the command given by `args` (the program's name not included).
int RunCommand(const std::vector<std::wstring>& args, CommandOutput& output);

// With arguments: runs them, writes what they say to the process's standard
// handles (or the console of the process that started it) and gives the exit
// status. Without: nothing, and the window starts.
std::optional<int> RunCommandLine(std::wstring_view commandLine);
