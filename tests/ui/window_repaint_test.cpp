// A resize leaves nothing behind: after each way the player sizes the window,
// what it shows is what it paints afresh, pixel for pixel.

#include "dialog_fixture.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The client area's pixels as the window shows them now.
std::vector<DWORD> Shown(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const HDC screen = GetDC(window);
    const HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const DWORD* first = static_cast<const DWORD*>(bits);
    std::vector<DWORD> pixels(first, first + static_cast<std::size_t>(client.right) * client.bottom);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(window, screen);
    return pixels;
}

class RepaintTest : public DialogTest {
protected:
    // What the resize left to paint, painted: nothing more.
    void PaintWhatIsDue() const {
        ui_test::PumpMessages(hwnd);
        RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }

    // Where the window shows something else than it paints afresh; empty when nothing.
    std::string Stale() const {
        RECT client{};
        GetClientRect(hwnd, &client);
        const std::vector<DWORD> shown = Shown(hwnd);
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        const std::vector<DWORD> fresh = Shown(hwnd);
        if (shown.size() != fresh.size())
            return "the size changed";
        RECT stale{client.right, client.bottom, -1, -1};
        std::size_t count = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] == fresh[i])
                continue;
            ++count;
            const LONG x = static_cast<LONG>(i % client.right), y = static_cast<LONG>(i / client.right);
            stale = {std::min(stale.left, x), std::min(stale.top, y), std::max(stale.right, x + 1),
                     std::max(stale.bottom, y + 1)};
        }
        if (count == 0)
            return "";
        std::ostringstream text;
        text << count << " stale pixels within (" << stale.left << "," << stale.top << ")-(" << stale.right << ","
             << stale.bottom << ") of " << client.right << "x" << client.bottom;
        return text.str();
    }
};

struct Resize {
    const char* name;
    std::function<void(HWND)> act;  // after the window was painted at its smallest
};

void SizeBy(HWND window, int dx, int dy) {
    RECT rect{};
    GetWindowRect(window, &rect);
    SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left + dx, rect.bottom - rect.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TEST_F(RepaintTest, EveryResizeLeavesNothingUnpainted) {
    // Step by step, as a drag of the size grip sizes the window, each step painted before the next.
    auto drag = [](int dx, int dy) {
        return [dx, dy](HWND window) {
            for (int step = 0; step < 6; ++step) {
                SizeBy(window, dx, dy);
                ui_test::PumpMessages(window);
                RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            }
        };
    };
    const Resize resizes[] = {
        {"maximised from the system menu", [](HWND w) { SendMessageW(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }},
        {"maximised, then restored",
         [](HWND w) {
             SendMessageW(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
             ui_test::PumpMessages(w);
             RedrawWindow(w, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
             SendMessageW(w, WM_SYSCOMMAND, SC_RESTORE, 0);
         }},
        {"the grip dragged out", drag(17, 13)},
        {"the grip dragged across", drag(25, 0)},
        {"the grip dragged out and back", [drag](HWND w) {
             drag(21, 17)(w);
             drag(-9, -7)(w);
         }},
    };
    for (const Resize& resize : resizes) {
        SCOPED_TRACE(resize.name);
        Store(0, NumberedGateways(0, 30));
        Open();
        SelectGateway(3);
        AddGateway({"Kalimdor", "kalimdor.example", "-8"});  // and the notice says so
        dlg->GotoDlgCtrl(IDC_SAVE_AND_EXIT);  // no caret to blink
        PaintWhatIsDue();
        ASSERT_EQ(Stale(), "") << "before the resize";
        resize.act(hwnd);
        PaintWhatIsDue();
        EXPECT_EQ(Stale(), "");
    }
}

}  // namespace
