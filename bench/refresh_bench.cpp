// Refilling the visible list of gateways against the bare cost of filling the
// same list box with as many strings, redrawing off. Run under Wine with a display.

#include "gateway_dlg.h"
#include "resource.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The fastest of a few runs, each up to the repainted window, in milliseconds.
double BestOf(int runs, HWND window, const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        Pump();
        const auto start = std::chrono::steady_clock::now();
        work();
        UpdateWindow(window);
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
    }
    return best;
}

}  // namespace

int main() {
    InitCommonControls();
    CGatewayDlg dlg;
    if (!dlg.Create()) {
        std::fprintf(stderr, "refresh_bench: the dialog could not be created\n");
        return 1;
    }
    ShowWindow(dlg.m_hWnd, SW_SHOW);
    Pump();
    const HWND list = dlg.GetDlgItem(IDC_GATEWAY_LIST);

    std::printf("%10s %14s %14s %8s\n", "gateways", "refresh ms", "bare fill ms", "ratio");
    for (int count : {1000, 10000, 100000}) {
        std::vector<CGateway> gateways;
        gateways.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            gateways.push_back({"Gateway " + n, std::to_string(i % 24 - 12), "server" + n + ".example.net"});
        }
        dlg.GetCurrentGateways().m_gateways = gateways;
        const int runs = count >= 100000 ? 3 : 5;

        // A selection in the middle, as after an update there.
        dlg.RefreshGatewayList();
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(count / 2), 0);
        const double refresh = BestOf(runs, dlg.m_hWnd, [&] { dlg.RefreshGatewayList(); });

        const double bare = BestOf(runs, dlg.m_hWnd, [&] {
            SendMessageA(list, WM_SETREDRAW, FALSE, 0);
            SendMessageA(list, LB_RESETCONTENT, 0, 0);
            for (const CGateway& gateway : gateways)
                SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(gateway.m_strName.c_str()));
            SendMessageA(list, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(list, nullptr, TRUE);
        });
        std::printf("%10d %14.2f %14.2f %8.2f\n", count, refresh, bare, refresh / bare);
        std::fflush(stdout);
    }

    // What the refill would cost with redrawing left on, for comparison.
    {
        const int count = 1000;
        const double naive = BestOf(1, dlg.m_hWnd, [&] {
            SendMessageA(list, LB_RESETCONTENT, 0, 0);
            for (int i = 0; i < count; ++i)
                SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Gateway"));
        });
        std::printf("%10d gateways with redrawing on: %.2f ms\n", count, naive);
    }

    dlg.DestroyWindow();
    return 0;
}
