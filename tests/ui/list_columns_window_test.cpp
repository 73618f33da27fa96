// The list's columns as Explorer's details view has them, driven by the real
// pointer: a divider dragged moves the rows' column and is kept across a
// restart, a double-clicked one fits its column's widest text, a cut text
// shows whole in a tip where the pointer rests, and the header, which sorts
// nothing, neither lights up nor presses.

#include "dialog_fixture.h"

#include "window_place.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const std::string kLongAddress = "a-rather-long-address-for-one-server.example.net";

// The header's items as it lays them out, in its client coordinates.
std::vector<RECT> Items(HWND header) {
    std::vector<RECT> items;
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int column = 0; column < count; ++column) {
        RECT rect{};
        SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&rect));
        items.push_back(rect);
    }
    return items;
}

int Width(const RECT& rect) {
    return rect.right - rect.left;
}

// Pixels of a window as it paints its client area.
std::vector<COLORREF> Picture(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const HDC screen = GetDC(window);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(window, screen);
    return pixels;
}

int TextWidth(HWND window, const std::wstring& text, bool bold = false) {
    const HDC dc = GetDC(window);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    if (bold)
        font.lfWeight = FW_BOLD;
    const HFONT made = CreateFontIndirectW(&font);
    const HGDIOBJ old = SelectObject(dc, made);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteObject(made);
    ReleaseDC(window, dc);
    return size.cx;
}

// The real pointer: moved, and its left button, as the mouse sends them.
void PointerTo(POINT screen) {
    SetCursorPos(screen.x, screen.y);
}
void LeftButton(bool down) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &input, sizeof input);
}

class ColumnsTest : public DialogTest {
protected:
    void OpenShown(int wider = 0) {
        Open();
        // Room for the longest address once fitted, at any DPI.
        if (wider) {
            const HDC screen = GetDC(nullptr);
            const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
            ReleaseDC(nullptr, screen);
            RECT rect{};
            GetWindowRect(hwnd, &rect);
            SetWindowPos(hwnd, nullptr, 0, 0, rect.right - rect.left + MulDiv(wider, dpi, 96), rect.bottom - rect.top,
                         SWP_NOMOVE | SWP_NOZORDER);
        }
        ui_test::Activate(hwnd);
        // Away from the window, so that nothing starts under the pointer.
        PointerTo({0, 0});
        Settle();
    }
    HWND Header() const { return Item(IDC_GATEWAY_HEADER); }
    // A point of the header, on the screen.
    POINT OnHeader(int x, int y) const {
        POINT point{x, y};
        ClientToScreen(Header(), &point);
        return point;
    }
    // Where the rows start in the header: the list's border.
    int Inset() const {
        const HWND list = Item(IDC_GATEWAY_LIST);
        RECT window{};
        GetWindowRect(list, &window);
        POINT origin{};
        ClientToScreen(list, &origin);
        return origin.x - window.left;
    }
    // The input and timers queued so far, handled.
    void Settle() const {
        for (int i = 0; i < 5; ++i) {
            ui_test::PumpMessages(hwnd);
            Sleep(10);
        }
        ui_test::PumpMessages(hwnd);
    }
    // Handles messages until `done` holds, at most for `ms` milliseconds.
    bool WaitFor(const std::function<bool()>& done, DWORD ms) const {
        const DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > ms)
                return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            ui_test::PumpMessages(hwnd);
        }
        return true;
    }
    // The list's tip: the tooltip whose tool is over the list.
    HWND Tip() const {
        TipSearch search{Item(IDC_GATEWAY_LIST), nullptr};
        EnumThreadWindows(GetCurrentThreadId(), &FindTip, reinterpret_cast<LPARAM>(&search));
        return search.tip;
    }
    struct TipSearch {
        HWND list;
        HWND tip;
    };
    static BOOL CALLBACK FindTip(HWND window, LPARAM data) {
        auto* search = reinterpret_cast<TipSearch*>(data);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (std::wstring(name) != TOOLTIPS_CLASSW)
            return TRUE;
        wchar_t text[1024] = {};
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.lpszText = text;
        for (int i = 0; SendMessageW(window, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tool));
             ++i)
            if (tool.hwnd == search->list)
                search->tip = window;
        return search->tip ? FALSE : TRUE;
    }
    // What the tip shows, or nothing while it is hidden.
    std::optional<std::string> Shown(HWND tip) const {
        if (!IsWindowVisible(tip))
            return std::nullopt;
        char text[1024] = {};
        TTTOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        tool.lpszText = text;
        if (!SendMessageA(tip, TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&tool)))
            return std::nullopt;
        return std::string(text);
    }
    // The middle of a cell of the list, on the screen.
    POINT Cell(int row, int column) const {
        const std::vector<RECT> items = Items(Header());
        const HWND list = Item(IDC_GATEWAY_LIST);
        RECT rect{};
        SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
        POINT point{(items[column].left + items[column].right) / 2 - Inset(), (rect.top + rect.bottom) / 2};
        ClientToScreen(list, &point);
        return point;
    }
};

// The name's divider dragged 40 pixels right: the address gives way, the
// rows follow at once, and the next run opens with the same columns.
TEST_F(ColumnsTest, ADividerDraggedMovesTheRowsColumnsAndIsKeptAcrossARestart) {
    Store(0, {{"Kalimdor", "-8", kLongAddress}, {"Azeroth", "8", "azeroth.example"}});
    OpenShown();
    const std::vector<RECT> before = Items(Header());
    ASSERT_EQ(before.size(), 3u);
    const HWND list = Item(IDC_GATEWAY_LIST);
    const int rowHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    // Inked in row 0 between two x of the list's client.
    auto inked = [&](int from, int to) {
        const ListPicture picture(list);
        for (int y = 1; y < rowHeight - 1; ++y)
            for (int x = from; x < to; ++x)
                if (picture.Inked(x, y))
                    return true;
        return false;
    };
    const int oldEdge = before[0].right - Inset();
    ASSERT_TRUE(inked(oldEdge, oldEdge + 12)) << "the address starts at the name's edge";

    const int y = (before[0].top + before[0].bottom) / 2;
    PointerTo(OnHeader(before[0].right - 1, y));
    Settle();
    LeftButton(true);
    Settle();
    for (int step = 1; step <= 4; ++step) {
        PointerTo(OnHeader(before[0].right - 1 + 10 * step, y));
        Settle();
    }
    LeftButton(false);
    Settle();
    const std::vector<RECT> after = Items(Header());
    EXPECT_EQ(Width(after[0]), Width(before[0]) + 40);
    EXPECT_EQ(Width(after[1]), Width(before[1]) - 40) << "the address gives way";
    EXPECT_EQ(Width(after[2]), Width(before[2])) << "the timezone keeps its room";
    EXPECT_FALSE(inked(oldEdge, oldEdge + 12)) << "nothing where the address started";
    EXPECT_TRUE(inked(oldEdge + 40, oldEdge + 52)) << "the address starts at the new edge";

    dlg->DestroyWindow();
    ui_test::PumpMessages();
    const std::optional<WindowPlace> kept = ReadWindowPlace(PlaceFile());
    ASSERT_TRUE(kept);
    ASSERT_TRUE(kept->columns);
    OpenShown();
    const std::vector<RECT> again = Items(Header());
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(Width(again[column]), Width(after[column])) << column;
}

// The timezone's column takes what the others leave: its divider neither sizes nor drags.
TEST_F(ColumnsTest, TheLastDividerStays) {
    Store(0, {{"Kalimdor", "-8", "kalimdor.example"}});
    OpenShown();
    const std::vector<RECT> before = Items(Header());
    RECT header{};
    GetClientRect(Header(), &header);
    const int y = (before[2].top + before[2].bottom) / 2;
    const POINT last = OnHeader(std::min<int>(before[2].right, header.right) - 2, y);
    auto pointer = [&](POINT at) {
        PointerTo(at);
        Settle();
        SendMessageW(Header(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Header()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    EXPECT_NE(pointer(OnHeader(before[0].right - 1, y)), arrow) << "the name's divider sizes";
    EXPECT_EQ(pointer(last), arrow);
    LeftButton(true);
    Settle();
    PointerTo({last.x - 30, last.y});
    Settle();
    LeftButton(false);
    Settle();
    const std::vector<RECT> after = Items(Header());
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(Width(after[column]), Width(before[column])) << column;
}

// Double-clicked, the address's divider widens its column to the longest
// address, the name giving it room; the name's narrows to the longest name,
// the marked one drawn bold with its mark.
TEST_F(ColumnsTest, ADoubleClickedDividerFitsTheColumnsWidestText) {
    Store(0, {{"Kalimdor", "-8", kLongAddress}, {"Azeroth", "8", "azeroth.example"}});
    OpenShown(200);
    SelectGateway(1);
    ui_test::ChooseMenuItem(hwnd, ID_GATEWAY_USE_BY_DEFAULT);
    const HWND list = Item(IDC_GATEWAY_LIST);
    const int character = TextWidth(list, L"0");
    auto doubleClick = [&](int column) {
        const std::vector<RECT> items = Items(Header());
        const LPARAM at = MAKELPARAM(items[column].right - 1, (items[column].top + items[column].bottom) / 2);
        PostMessageW(Header(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(Header(), WM_LBUTTONUP, 0, at);
        PostMessageW(Header(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        PostMessageW(Header(), WM_LBUTTONUP, 0, at);
        Settle();
        return Items(Header());
    };
    // What the column needs, and a few characters' room at most beside it.
    auto expectFits = [&](int width, int text, const char* what) {
        EXPECT_GE(width, text + 2) << what;
        EXPECT_LE(width, text + 3 * character) << what;
    };

    const int address = TextWidth(list, std::wstring(kLongAddress.begin(), kLongAddress.end()));
    ASSERT_LT(Width(Items(Header())[1]), address) << "the address is cut to begin with";
    const int fitted = Width(doubleClick(1)[1]);
    expectFits(fitted, address, "the address");
    const int name = TextWidth(list, L"Azeroth (default)", true);
    const int nameBefore = Width(Items(Header())[0]);
    const std::vector<RECT> items = doubleClick(0);
    EXPECT_LT(Width(items[0]), nameBefore) << "narrowed to fit";
    expectFits(Width(items[0]) - Inset(), name, "the marked name");
    EXPECT_EQ(Width(items[1]), fitted) << "the address kept";
}

// The pointer resting on a cut address shows it whole in a tip; on a name that fits, no tip.
TEST_F(ColumnsTest, ACutTextShowsWholeInATipWhereThePointerRests) {
    Store(0, {{"Kalimdor", "-8", kLongAddress}});
    OpenShown(200);
    const HWND tip = Tip();
    ASSERT_TRUE(tip);
    const HWND list = Item(IDC_GATEWAY_LIST);
    ASSERT_LT(Width(Items(Header())[1]), TextWidth(list, std::wstring(kLongAddress.begin(), kLongAddress.end())))
        << "the address is cut";

    PointerTo(Cell(0, 1));
    EXPECT_TRUE(WaitFor([&] { return Shown(tip).has_value(); }, 3000)) << "no tip over the cut address";
    EXPECT_EQ(Shown(tip), std::optional<std::string>(kLongAddress));

    PointerTo(Cell(0, 0));
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(tip); }, 2000)) << "the tip stays over the name";
    EXPECT_FALSE(WaitFor([&] { return IsWindowVisible(tip) != FALSE; }, 1500)) << "a tip for a name that fits";

    // Widened to fit, the address is no longer cut.
    const std::vector<RECT> items = Items(Header());
    const LPARAM at = MAKELPARAM(items[1].right - 1, (items[1].top + items[1].bottom) / 2);
    PostMessageW(Header(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(Header(), WM_LBUTTONUP, 0, at);
    Settle();
    PointerTo(Cell(0, 1));
    EXPECT_FALSE(WaitFor([&] { return IsWindowVisible(tip) != FALSE; }, 1500)) << "a tip for an address that fits";
}

// The header sorts nothing: the pointer over a title and a press on it leave it as it was drawn.
TEST_F(ColumnsTest, TheHeaderNeitherLightsUpNorPresses) {
    Store(0, {{"Kalimdor", "-8", "kalimdor.example"}});
    OpenShown();
    const HWND header = Header();
    EXPECT_FALSE(GetWindowLongW(header, GWL_STYLE) & (HDS_BUTTONS | HDS_HOTTRACK));
    const std::vector<COLORREF> away = Picture(header);
    const RECT title = Items(header)[0];
    const POINT middle = OnHeader((title.left + title.right) / 2, (title.top + title.bottom) / 2);
    PointerTo(middle);
    Settle();
    EXPECT_TRUE(Picture(header) == away) << "lit up under the pointer";
    LeftButton(true);
    Settle();
    EXPECT_TRUE(Picture(header) == away) << "pressed";
    LeftButton(false);
    Settle();
    EXPECT_TRUE(Picture(header) == away);
}

}  // namespace
