// The start-up: one modal run of the main dialog, however it ends, then FALSE.

#include "gateway_app.h"
#include "gateways.h"
#include "list_table.h"
#include "registry_sandbox.h"
#include "resource.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct EndCase {
    const char* name;
    int command;  // sent to the main dialog as soon as it is shown
    bool saves;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class GatewayAppTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(GatewayAppTest, RunsTheMainDialogOnceAndReturnsFalse) {
    const EndCase c = GetParam();
    RegistrySandbox registry;
    {
        CGatewayApp app;
        ui_test::ExpectBox mainDialog(c.command);
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(mainDialog.count(), 1);
        EXPECT_EQ(mainDialog.caption(), "Quenlow");
        EXPECT_EQ(app.m_pMainWnd, nullptr);
    }
    // The quit message that the end of the main window leaves is not for the next test.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }

    EXPECT_FALSE(registry.KeyExists("Software\\Local AppWizard-Generated Applications"));
    for (int game = 0; game < ListTable::Games().Count(); ++game) {
        const auto stored = registry.GetValue(GameList(game));
        // Saving writes Warcraft III's lists even unedited, and creates no other.
        EXPECT_EQ(stored.has_value(), c.saves && ListTable::Games().Row(game).writtenByDefault) << "game " << game;
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, GatewayAppTest,
                         ::testing::Values(EndCase{"FileExit", ID_FILE_EXIT, false},
                                           EndCase{"Cancel", IDCANCEL, false},
                                           EndCase{"Ok", IDOK, false},
                                           EndCase{"SaveAndExit", IDC_SAVE_AND_EXIT, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

struct FoundWindow {
    DWORD process;
    HWND window;
};

BOOL CALLBACK FindMainWindow(HWND window, LPARAM lParam) {
    auto* found = reinterpret_cast<FoundWindow*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char caption[32] = {};
    GetWindowTextA(window, caption, sizeof caption);
    if (process != found->process || !IsWindowVisible(window) || std::string(caption) != "Quenlow")
        return TRUE;
    found->window = window;
    return FALSE;
}

}  // namespace

// The whole executable: its one application object runs the dialog, and the
// process ends with the window.
TEST(QuenlowExeTest, ClosingTheMainWindowEndsTheProcess) {
    std::string path = QUENLOW_EXE;
    if (path.starts_with('/')) {
        // A build path of the host; Wine shows the host's root as drive Z.
        path = "Z:" + path;
        std::replace(path.begin(), path.end(), '/', '\\');
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process))
        << path;

    FoundWindow found{process.dwProcessId, nullptr};
    for (int i = 0; i < 200 && !found.window; ++i) {
        EnumWindows(&FindMainWindow, reinterpret_cast<LPARAM>(&found));
        if (!found.window)
            Sleep(50);
    }
    EXPECT_NE(found.window, nullptr);
    if (found.window)
        PostMessageA(found.window, WM_CLOSE, 0, 0);

    const DWORD waited = WaitForSingleObject(process.hProcess, 10000);
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}
