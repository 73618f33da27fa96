#pragma once
// The application object and the process entry point that runs it.

#include "cmd_target.h"

#include <string>

class CWnd;

class CWinApp : public CCmdTarget {
public:
    // The one instance registers itself; a name left null is the executable's.
    explicit CWinApp(const wchar_t* appName = nullptr);
    ~CWinApp() override;

    // Runs the program; FALSE ends the process without a message loop.
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // An exception that escaped InitInstance or the message loop, as the entry
    // point's last catch holds it; gives the exit status. The default shows it
    // in the error box; a program run without windows says it elsewhere.
    virtual int ProcessFatalException() noexcept;

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    std::wstring m_strAppName;
};

// The application object, or null when the process has none (tests).
CWinApp* GetApp();
