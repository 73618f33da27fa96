#pragma once
// The application: runs the main dialog once, then the process ends.

#include "app.h"

#include <string>
#include <string_view>

class CGatewayApp : public CWinApp {
public:
    // A command line with arguments runs them instead of the window.
    explicit CGatewayApp(std::wstring_view commandLine = {});
    ~CGatewayApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;  // the command line's exit status
    int ProcessFatalException() noexcept override;

private:
    std::wstring m_strCommandLine;
    bool m_bCommandLine;  // run by a script: no window and no box
    int m_nExitCode = 0;
};
