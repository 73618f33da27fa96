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

    const MessageMap* GetMessageMap() const override;

    BOOL InitInstance() override;
    int ExitInstance() override;  // the command line's exit status

private:
    std::wstring m_strCommandLine;
    int m_nExitCode = 0;
};
