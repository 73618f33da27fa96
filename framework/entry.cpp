// The process entry point: runs the one application object.

#include "app.h"
#include "wnd.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    CWinApp* app = GetApp();
    if (!app) return 1;
    app->m_hInstance = hInstance;
    try {
        if (app->InitInstance()) {
            MSG msg;
            while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
    } catch (...) {
        // Outside any window procedure, e.g. while the start-up builds its dialog.
        return app->ProcessFatalException();
    }
    return app->ExitInstance();
}
