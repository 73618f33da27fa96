#pragma once
// Wine's (or Windows') own regedit, as an install script runs it.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

// Imports the file with regedit /S, in a process of its own: it sees the
// registry itself, never a test's in-process sandbox.
inline void ImportWithRegedit(const std::wstring& file) {
    std::wstring command = L"regedit.exe /S \"" + file + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}
