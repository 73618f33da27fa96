#pragma once
// The command line on Windows: the process's standard handles, or the
// console of the process that started it, and the system's files and backups.

#include <string>
#include <string_view>

// Whether the command line holds arguments after the program's name: then
// the program runs them, and opens no window.
bool HasArguments(std::wstring_view commandLine);

// Runs the arguments, writes what they say and gives the exit status.
int RunCommandLine(std::wstring_view commandLine) noexcept;

// For the exception being handled, which escaped everything else: a line on
// standard error, no box; gives the exit status.
int ReportEscapedException() noexcept;

// The text as bytes in the code page, "?" where it lacks a character.
std::string InCodePage(std::wstring_view text, unsigned codePage);
// Whether the code page holds every character of the text.
bool CodePageHolds(std::wstring_view text, unsigned codePage);
