// The limit per case, seen from outside: this executable runs itself as a child
// whose second case never returns, and reads what the child printed.

#include "case_watchdog.h"

#include <cstdio>
#include <future>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

struct ChildRun {
    int status;
    std::string output;
};

#ifdef _WIN32
ChildRun RunChild(const std::wstring& arguments) {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    wchar_t folder[MAX_PATH], file[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"qwd", 0, file);
    // A file, not a pipe: Wine's desktop process, should the child start it, would hold a pipe open.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE out = CreateFileW(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = out;
    std::wstring command = L"\"" + std::wstring(exe) + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    SetEnvironmentVariableW(L"QUENLOW_CASE_TIMEOUT", L"1");
    const BOOL started =
        CreateProcessW(exe, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableW(L"QUENLOW_CASE_TIMEOUT", nullptr);
    CloseHandle(out);
    if (!started)
        throw std::runtime_error("CreateProcessW failed: " + std::to_string(GetLastError()));
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ChildRun run{static_cast<int>(status), {}};
    if (FILE* f = _wfopen(file, L"rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            run.output.append(buffer, n);
        std::fclose(f);
    }
    DeleteFileW(file);
    return run;
}
#else
ChildRun RunChild(const std::wstring& arguments) {
    char exe[4096];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0)
        throw std::runtime_error("readlink /proc/self/exe failed");
    exe[length] = '\0';
    const std::string command =
        "QUENLOW_CASE_TIMEOUT=1 '" + std::string(exe) + "' " + std::string(arguments.begin(), arguments.end()) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("popen failed");
    ChildRun run{0, {}};
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
#endif

// The child's cases: disabled, so that only the child, which asks for them, runs them.
TEST(WatchdogChild, DISABLED_Ends) {}

TEST(WatchdogChild, DISABLED_NeverReturns) {
#ifdef _WIN32
    // A window test's usual hang: a modal box that nobody answers.
    MessageBoxW(nullptr, L"Nobody answers this box.", L"Watchdog test", MB_OK);
#endif
    std::promise<void>().get_future().wait();
}

TEST(WatchdogChild, DISABLED_ComesAfter) {}

TEST(CaseWatchdogTest, NamesAndFailsTheCaseThatNeverReturnsAndEndsTheProcess) {
    const ChildRun child = RunChild(L"--gtest_filter=WatchdogChild.* --gtest_also_run_disabled_tests");
    EXPECT_EQ(child.status, CaseWatchdog::kHungExitCode) << child.output;
    EXPECT_NE(child.output.find("[       OK ] WatchdogChild.DISABLED_Ends ("), std::string::npos) << child.output;
    EXPECT_NE(child.output.find("[ TIMEOUT  ] WatchdogChild.DISABLED_NeverReturns did not end within 1.0 s"),
              std::string::npos)
        << child.output;
    // In the form the runners count failures by.
    EXPECT_NE(child.output.find("[  FAILED  ] WatchdogChild.DISABLED_NeverReturns (1000 ms)"), std::string::npos)
        << child.output;
    EXPECT_EQ(child.output.find("DISABLED_ComesAfter"), std::string::npos) << child.output;
}

}  // namespace
