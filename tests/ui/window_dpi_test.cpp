// A change of DPI, as when the window moves to a monitor of another one: the
// window takes the place Windows suggests, and its fonts, controls, rows,
// columns, status bar and smallest size are measured anew; back at the first
// DPI, everything is where it was. Wine moves no window between DPIs, so the
// message is sent as Windows sends it.

#include "dialog_fixture.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

struct Shape {
    std::map<int, RECT> controls;  // by number, in client coordinates
    int rowHeight;
    LONG fontHeight;  // the list's
    POINT smallest;   // the window's smallest size
    std::vector<int> columns;
    int timezoneOverRows;  // the last column less what the header spans beside the rows (border, scroll bar)
    std::vector<int> statusEdges;
    RECT window;
    RECT client;
};

bool operator==(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

int Width(const RECT& rect) {
    return rect.right - rect.left;
}
int Height(const RECT& rect) {
    return rect.bottom - rect.top;
}

class DpiTest : public DialogTest {
protected:
    Shape Measure() const {
        Shape shape{};
        for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT rect{};
            GetWindowRect(child, &rect);
            MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&rect), 2);
            shape.controls[GetDlgCtrlID(child)] = rect;
        }
        const HWND list = Item(IDC_GATEWAY_LIST);
        shape.rowHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)), sizeof font, &font);
        shape.fontHeight = font.lfHeight;
        MINMAXINFO info{};
        SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        shape.smallest = info.ptMinTrackSize;
        const HWND header = Item(IDC_GATEWAY_HEADER);
        for (int column = 0; column < 3; ++column) {
            RECT rect{};
            SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&rect));
            shape.columns.push_back(Width(rect));
        }
        RECT rows{};
        GetClientRect(list, &rows);
        shape.timezoneOverRows = shape.columns[2] - (Width(shape.controls[IDC_GATEWAY_HEADER]) - rows.right);
        int edges[8] = {};
        const int parts = static_cast<int>(SendMessageW(Item(IDC_STATUS), SB_GETPARTS, 8, reinterpret_cast<LPARAM>(edges)));
        shape.statusEdges.assign(edges, edges + parts);
        GetWindowRect(hwnd, &shape.window);
        GetClientRect(hwnd, &shape.client);
        return shape;
    }

    // As Windows sends it: the new DPI, and the window's place scaled to it.
    void ChangeDpi(UINT dpi, UINT from, RECT* suggested) const {
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        *suggested = {rect.left, rect.top, rect.left + MulDiv(Width(rect), static_cast<int>(dpi), static_cast<int>(from)),
                      rect.top + MulDiv(Height(rect), static_cast<int>(dpi), static_cast<int>(from))};
        SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(suggested));
        ui_test::PumpMessages(hwnd);
    }
};

// Within a few pixels of the length scaled: what is measured in a font (text
// widths, heights) grows a little more or less than the DPI, as the font's
// hinting has it, so a length measured from texts is given 4% more.
void ExpectScaled(int scaled, int before, UINT dpi, UINT from, int slack, const char* what) {
    const int expected = MulDiv(before, static_cast<int>(dpi), static_cast<int>(from));
    EXPECT_LE(std::abs(scaled - expected), slack) << what << ": " << scaled << " for " << before << " at " << from;
}
void ExpectScaledText(int scaled, int before, UINT dpi, UINT from, const char* what) {
    ExpectScaled(scaled, before, dpi, from, 2 + MulDiv(before, static_cast<int>(dpi), static_cast<int>(from)) / 25,
                 what);
}

TEST_F(DpiTest, EverythingMeasuredInPixelsFollowsTheDpiAndComesBack) {
    Store(0, NumberedGateways(0, 40));
    Open();
    AddGateway({"My Realm", "bad host name!", "+25"});  // a notice of several lines
    // Where the window has room to grow by half on this screen.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const HDC screen = GetDC(nullptr);
    const UINT first = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    const Shape before = Measure();
    RECT client{};
    GetClientRect(hwnd, &client);
    const SIZE frame{Width(before.window) - client.right, Height(before.window) - client.bottom};

    for (const UINT dpi : {first * 3 / 2, first * 5 / 4}) {
        SCOPED_TRACE(dpi);
        RECT suggested{};
        ChangeDpi(dpi, first, &suggested);
        const Shape after = Measure();
        // As far as the system lets a window grow, and no smaller than the new smallest size.
        EXPECT_EQ(after.window.left, suggested.left);
        EXPECT_EQ(after.window.top, suggested.top);
        EXPECT_EQ(Width(after.window),
                  std::max<int>(std::min<int>(Width(suggested), GetSystemMetrics(SM_CXMAXTRACK)), after.smallest.x));
        EXPECT_EQ(Height(after.window),
                  std::max<int>(std::min<int>(Height(suggested), GetSystemMetrics(SM_CYMAXTRACK)), after.smallest.y));
        ExpectScaled(after.fontHeight, before.fontHeight, dpi, first, 1, "the font");
        EXPECT_GE(after.rowHeight, MulDiv(before.rowHeight, static_cast<int>(dpi), static_cast<int>(first)) - 2);
        // Of the same size at any window size: some keep to the left edge, the others to the right.
        for (const int id : {IDC_ADD, IDC_NAME, IDC_ADD_SERVER, IDC_SAVE_AND_EXIT, IDC_GAME}) {
            SCOPED_TRACE(id);
            const RECT& was = before.controls.at(id);
            const RECT& is = after.controls.at(id);
            ExpectScaled(Width(is), Width(was), dpi, first, 2, "width");
            // A drop-down list is as tall as its font makes it.
            if (id == IDC_GAME)
                ExpectScaled(is.left, was.left, dpi, first, 2, "left");
            else
                ExpectScaled(Height(is), Height(was), dpi, first, 2, "height");
            if (id != IDC_GAME)
                ExpectScaled(after.client.right - is.right, before.client.right - was.right, dpi, first, 2, "right");
        }
        ExpectScaled(after.smallest.x - frame.cx, before.smallest.x - frame.cx, dpi, first, 3, "smallest width");
        ExpectScaled(after.smallest.y - frame.cy, before.smallest.y - frame.cy, dpi, first, 6, "smallest height");
        ExpectScaledText(after.timezoneOverRows, before.timezoneOverRows, dpi, first, "the timezone's column");
        EXPECT_EQ(after.columns[0] + after.columns[1] + after.columns[2], Width(after.controls.at(IDC_GATEWAY_HEADER)));
        ASSERT_EQ(after.statusEdges.size(), before.statusEdges.size());
        ExpectScaledText(after.statusEdges[0], before.statusEdges[0], dpi, first, "the status bar's first part");
        EXPECT_EQ(after.controls.at(IDC_STATUS).bottom, after.client.bottom) << "the status bar at the bottom";
        ExpectNothingOverlaps();
        // And as small as it goes at this DPI.
        SetWindowPos(hwnd, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
        RECT smallest{};
        GetWindowRect(hwnd, &smallest);
        EXPECT_EQ(Width(smallest), after.smallest.x);
        EXPECT_EQ(Height(smallest), after.smallest.y);
        ExpectNothingOverlaps();

        // Back on the first monitor, where it was.
        SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, Width(suggested), Height(suggested), SWP_NOZORDER);
        ChangeDpi(first, dpi, &suggested);
        SetWindowPos(hwnd, nullptr, before.window.left, before.window.top, Width(before.window),
                     Height(before.window), SWP_NOZORDER);
        ui_test::PumpMessages(hwnd);
        const Shape back = Measure();
        for (const auto& [id, rect] : before.controls)
            EXPECT_TRUE(back.controls.at(id) == rect) << "control " << id;
        EXPECT_EQ(back.rowHeight, before.rowHeight);
        EXPECT_EQ(back.fontHeight, before.fontHeight);
        EXPECT_EQ(back.smallest.x, before.smallest.x);
        EXPECT_EQ(back.smallest.y, before.smallest.y);
        EXPECT_EQ(back.columns, before.columns);
        EXPECT_EQ(back.statusEdges, before.statusEdges);
    }
}

// Moved to a monitor at twice the DPI and more, where the template no longer
// fits the screen: the smallest size is what fits, the list giving its width
// first, then the fields, whose buttons still show their texts; back at the
// first DPI, the template's smallest size again.
TEST_F(DpiTest, WhereTheTemplateNoLongerFitsTheSmallestSizeIsWhatFits) {
    Store(0, NumberedGateways(0, 3));
    Open();
    const HDC screen = GetDC(nullptr);
    const UINT first = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT work = monitor.rcWork;
    auto smallest = [&] {
        SetWindowPos(hwnd, nullptr, work.left, work.top, 10, 10, SWP_NOZORDER);
        ui_test::PumpMessages(hwnd);
        return Measure();
    };
    const Shape before = smallest();
    auto scaled = [&](int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(first)); };
    const int list = Width(before.controls.at(IDC_GATEWAY_LIST)), box = Width(before.controls.at(IDC_ADD_SERVER));
    bool fieldsGave = false;

    for (const UINT dpi : {first * 2, first * 9 / 4}) {
        SCOPED_TRACE(dpi);
        ASSERT_GT(scaled(before.smallest.x, dpi), Width(work)) << "the template would fit: nothing to try";
        RECT suggested{};
        ChangeDpi(dpi, first, &suggested);
        const Shape after = smallest();
        EXPECT_EQ(Width(after.window), after.smallest.x);
        EXPECT_EQ(Height(after.window), after.smallest.y);
        EXPECT_LE(Width(after.window), Width(work));
        EXPECT_LE(Height(after.window), Height(work));
        ExpectNothingOverlaps();
        // The list first, down to half its width; only then the fields.
        const int listNow = Width(after.controls.at(IDC_GATEWAY_LIST));
        const int boxNow = Width(after.controls.at(IDC_ADD_SERVER));
        EXPECT_LT(listNow, scaled(list, dpi) - 2) << "the list narrows";
        const bool gave = boxNow < scaled(box, dpi) - 2;
        if (gave) {
            EXPECT_LE(listNow, scaled(list, dpi) / 2 + 3) << "the fields narrow while the list can";
        } else {
            ExpectScaled(boxNow, box, dpi, first, 2, "the box keeps its width");
        }
        fieldsGave = fieldsGave || gave;
        // Each button still shows its text.
        for (const int id : {IDC_CLEAR_FIELDS, IDC_ADD, IDC_UPDATE, IDC_REMOVE, IDC_SAVE_AND_EXIT}) {
            const HWND button = Item(id);
            wchar_t title[64] = {};
            GetWindowTextW(button, title, 64);
            const HDC dc = GetDC(button);
            const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(button, WM_GETFONT, 0, 0)));
            RECT text{};
            DrawTextW(dc, title, -1, &text, DT_CALCRECT | DT_SINGLELINE);
            SelectObject(dc, old);
            ReleaseDC(button, dc);
            EXPECT_GT(Width(after.controls.at(id)), text.right) << "button " << id;
        }

        SetWindowPos(hwnd, nullptr, work.left, work.top, Width(suggested), Height(suggested), SWP_NOZORDER);
        ChangeDpi(first, dpi, &suggested);
        const Shape back = smallest();
        EXPECT_EQ(back.smallest.x, before.smallest.x);
        EXPECT_EQ(back.smallest.y, before.smallest.y);
        for (const auto& [id, rect] : before.controls)
            EXPECT_TRUE(back.controls.at(id) == rect) << "control " << id;
    }
    // Where the list's half is not enough, as at 216 DPI on a 1280 pixel wide screen.
    if (scaled(before.smallest.x, first * 9 / 4) - scaled(list, first * 9 / 4) / 2 > Width(work)) {
        EXPECT_TRUE(fieldsGave) << "the fields never narrowed";
    }
}

}  // namespace
