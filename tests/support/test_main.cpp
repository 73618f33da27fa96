// The test executables' main: GoogleTest's, with a limit per case.

#include "case_watchdog.h"

#include <memory>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Far above any case's own time, under qemu too; a hang still ends in minutes, not at
    // the limit of the whole run.
    std::unique_ptr<CaseWatchdog> watchdog;
    if (const auto limit = CaseLimitFromEnvironment(std::chrono::seconds(120))) {
        watchdog = std::make_unique<CaseWatchdog>(*limit);
        testing::UnitTest::GetInstance()->listeners().Append(watchdog.get());
    }
    const int status = RUN_ALL_TESTS();
    // Ours to end while main runs, not GoogleTest's at exit.
    if (watchdog)
        testing::UnitTest::GetInstance()->listeners().Release(watchdog.get());
    return status;
}
