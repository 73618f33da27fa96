// The window as a whole: columns in the list, growing and its remembered size,
// File > Save with the status bar, the Edit menu on a field, the selection and
// the fields through Undo and Import, and the notice line's room.

#include "dialog_fixture.h"

#include "dialog_layout.h"
#include "file_io.h"
#include "window_place.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

RECT ClientRectOf(HWND parent, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

SIZE SizeOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

std::string StatusPart(HWND dialog, int part) {
    char text[256] = {};
    SendMessageA(GetDlgItem(dialog, IDC_STATUS), SB_GETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
    return text;
}

// The height the notice's text needs in the control's width and font.
int NeededHeight(HWND notice) {
    wchar_t text[2048] = {};
    GetWindowTextW(notice, text, 2048);
    RECT rect{};
    GetClientRect(notice, &rect);
    const HDC dc = GetDC(notice);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(notice, WM_GETFONT, 0, 0)));
    DrawTextW(dc, text, -1, &rect, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(notice, dc);
    return rect.bottom - rect.top;
}

CGateway Named(const std::string& name) {
    return {name, "1", name + ".example"};
}

class WindowTest : public DialogTest {
protected:
    void ExpectNoticeReadWhole() const {
        const HWND notice = Item(IDC_NOTICE);
        RECT rect{};
        GetClientRect(notice, &rect);
        EXPECT_GE(rect.bottom, NeededHeight(notice)) << "the notice is cut: " << Notice();
        ExpectNothingOverlaps();
    }
};

TEST_F(WindowTest, TheListShowsNameAddressAndTimezoneInColumns) {
    const std::string longName(70, 'W');
    Store(0, {{"Kalimdor", "-8", "kalimdor.example"}, {longName, "9", "long.example"}});
    Open();
    const HWND list = Item(IDC_GATEWAY_LIST);
    const LONG style = GetWindowLongW(list, GWL_STYLE);
    EXPECT_TRUE((style & LBS_OWNERDRAWFIXED) && (style & LBS_HASSTRINGS));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Kalimdor", longName})) << "each item's text stays the name";

    const HWND header = Item(IDC_GATEWAY_HEADER);
    ASSERT_TRUE(header);
    ASSERT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 3);
    std::vector<std::string> titles;
    std::vector<RECT> columns;
    for (int column = 0; column < 3; ++column) {
        char title[64] = {};
        HDITEMA item{};
        item.mask = HDI_TEXT;
        item.pszText = title;
        item.cchTextMax = sizeof title;
        SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        titles.push_back(title);
        RECT rect{};
        SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&rect));
        columns.push_back(rect);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Name", "Address", "Timezone"}));
    RECT listClient{};
    GetClientRect(list, &listClient);
    EXPECT_GE(columns[0].right - columns[0].left, listClient.right / 2) << "the name keeps at least half";
    const RECT headerRect = Client(IDC_GATEWAY_HEADER), listRect = Client(IDC_GATEWAY_LIST);
    EXPECT_EQ(headerRect.bottom, listRect.top) << "the titles sit right above the rows";

    // The rows as drawn: each column inked, and nothing drawn across a column's edge.
    const ListPicture picture(list);
    const int rowHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    // Header coordinates are the list's window coordinates; its rows start inside the border.
    const int border = listRect.left - headerRect.left + (ClientRectOf(list, list).left);
    // The rows' first and last lines are left out: the focus rectangle may run there.
    auto inked = [&](int row, int left, int right) {
        for (int y = row * rowHeight + 1; y < (row + 1) * rowHeight - 1; ++y)
            for (int x = std::max(0, left); x < std::min<int>(right, listClient.right); ++x)
                if (picture.Inked(x, y))
                    return true;
        return false;
    };
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        for (int column = 0; column < 3; ++column)
            EXPECT_TRUE(inked(row, columns[column].left - border, columns[column].right - border)) << column;
        for (int column = 1; column < 3; ++column)
            EXPECT_FALSE(inked(row, columns[column].left - border - 1, columns[column].left - border + 1))
                << "text crosses into column " << column;
    }
}

// When the rows outgrow the list, its scroll bar takes width from the rows:
// the columns give it up, and the timezone's keeps its own.
TEST_F(WindowTest, TheColumnsMakeRoomForTheScrollBar) {
    Store(0, {Named("Alpha")});
    Open();
    const HWND list = Item(IDC_GATEWAY_LIST);
    auto widths = [&] {
        RECT client{}, timezone{};
        GetClientRect(list, &client);
        SendMessageW(Item(IDC_GATEWAY_HEADER), HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&timezone));
        return std::pair<int, int>(client.right, client.right - timezone.left);
    };
    const auto [rowsBefore, timezoneBefore] = widths();
    for (int i = 0; i < 40; ++i)
        AddGateway({"G" + std::to_string(i), "g.example", "1"});
    const auto [rowsAfter, timezoneAfter] = widths();
    ASSERT_LT(rowsAfter, rowsBefore) << "no scroll bar came";
    EXPECT_EQ(timezoneAfter, timezoneBefore);
}

// With 700 gateways a repaint draws the rows in view, not the whole list.
TEST_F(WindowTest, OnlyTheRowsInViewAreDrawn) {
    std::vector<CGateway> many;
    for (int i = 0; i < 700; ++i)
        many.push_back({std::to_string(i), "1", "h" + std::to_string(i)});
    Store(0, many);
    Open();
    ASSERT_EQ(Count(), 700);
    const HWND list = Item(IDC_GATEWAY_LIST);
    // Counted on the way to the window's own procedure.
    static int drawn;
    static WNDPROC dialogProc;
    drawn = 0;
    dialogProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_DRAWITEM)
                ++drawn;
            return CallWindowProcW(dialogProc, window, message, wParam, lParam);
        })));
    // A paint as the list box paints its window, into a bitmap.
    const HDC screen = GetDC(list);
    const HDC dc = CreateCompatibleDC(screen);
    RECT client{};
    GetClientRect(list, &client);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(list, screen);
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(dialogProc));
    const int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    const int rows = (client.bottom + height - 1) / height;
    EXPECT_GE(drawn, rows);
    EXPECT_LE(drawn, rows + 1) << "the rows in view, and the focus once more";
}

TEST_F(WindowTest, GrowsToTwiceItsSizeAndOpensAgainAtThatSize) {
    Store(0, NumberedGateways(0, 3));
    Open();
    ExpectNothingOverlaps();
    const SIZE smallest = SizeOf(hwnd);
    const RECT list = Client(IDC_GATEWAY_LIST), box = Client(IDC_ADD_SERVER);
    RECT client{};
    GetClientRect(hwnd, &client);

    // Not smaller than the template.
    SetWindowPos(hwnd, nullptr, 0, 0, smallest.cx / 2, smallest.cy / 2, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(SizeOf(hwnd).cx, smallest.cx);
    EXPECT_EQ(SizeOf(hwnd).cy, smallest.cy);

    SetWindowPos(hwnd, nullptr, 20, 30, smallest.cx * 2, smallest.cy * 2, SWP_NOZORDER);
    ui_test::PumpMessages(hwnd);
    // As far as the screen lets it.
    const SIZE grown = SizeOf(hwnd);
    EXPECT_EQ(grown.cx, std::min<LONG>(smallest.cx * 2, GetSystemMetrics(SM_CXMAXTRACK)));
    EXPECT_EQ(grown.cy, std::min<LONG>(smallest.cy * 2, GetSystemMetrics(SM_CYMAXTRACK)));
    RECT grownClient{};
    GetClientRect(hwnd, &grownClient);
    const int dx = grownClient.right - client.right, dy = grownClient.bottom - client.bottom;
    ASSERT_GT(dx, 0);
    ASSERT_GT(dy, 0);
    const RECT grownList = Client(IDC_GATEWAY_LIST), grownBox = Client(IDC_ADD_SERVER);
    EXPECT_EQ(grownList.right - grownList.left, list.right - list.left + dx) << "the list takes the width";
    EXPECT_EQ(grownList.bottom - grownList.top, list.bottom - list.top + dy) << "and the height";
    EXPECT_EQ(grownBox.right - grownBox.left, box.right - box.left) << "the box keeps its size";
    EXPECT_EQ(grownBox.bottom - grownBox.top, box.bottom - box.top);
    EXPECT_EQ(grownClient.right - grownBox.right, client.right - box.right) << "beside the list";
    const RECT save = Client(IDC_SAVE_AND_EXIT), status = Client(IDC_STATUS);
    EXPECT_EQ(status.bottom, grownClient.bottom) << "the status bar at the bottom";
    EXPECT_LE(status.top - save.bottom, GetSystemMetrics(SM_CYCAPTION)) << "the buttons stay at the bottom";
    ExpectNothingOverlaps();

    dlg->DestroyWindow();
    ui_test::PumpMessages();
    Open();
    EXPECT_EQ(SizeOf(hwnd).cx, grown.cx);
    EXPECT_EQ(SizeOf(hwnd).cy, grown.cy);
    RECT place{};
    GetWindowRect(hwnd, &place);
    EXPECT_EQ(place.left, 20);
    EXPECT_EQ(place.top, 30);
    ExpectNothingOverlaps();
}

// Maximised, the list takes the room; the buttons keep the size they have at the smallest.
TEST_F(WindowTest, MaximisedTheListTakesTheRoomAndTheButtonsKeepTheirSize) {
    Store(0, NumberedGateways(0, 3));
    Open();
    const int buttons[] = {IDC_REMOVE, IDC_SAVE_AND_EXIT, IDC_CLEAR_FIELDS, IDC_ADD, IDC_UPDATE};
    std::vector<SIZE> before;
    for (const int id : buttons)
        before.push_back(SizeOf(Item(id)));
    const RECT list = Client(IDC_GATEWAY_LIST);
    RECT client{};
    GetClientRect(hwnd, &client);

    ShowWindow(hwnd, SW_MAXIMIZE);
    ui_test::PumpMessages(hwnd);
    ASSERT_TRUE(IsZoomed(hwnd));
    RECT zoomed{};
    GetClientRect(hwnd, &zoomed);
    ASSERT_GT(zoomed.right, client.right + 100) << "the screen leaves no room to grow";
    const RECT grownList = Client(IDC_GATEWAY_LIST);
    EXPECT_EQ(grownList.right - grownList.left, list.right - list.left + zoomed.right - client.right);
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        SCOPED_TRACE(buttons[i]);
        EXPECT_EQ(SizeOf(Item(buttons[i])).cx, before[i].cx);
        EXPECT_EQ(SizeOf(Item(buttons[i])).cy, before[i].cy);
    }
    EXPECT_EQ(Client(IDC_REMOVE).left, grownList.left) << "Remove stays under the list";
    ExpectNothingOverlaps();
}

// Inside the work area at every DPI. Where the template doesn't fit (also run
// at 192 DPI on a 1280x800 screen, which QUENLOW_TEST_SCREEN names), the
// window is as large as the work area, and its smallest size fits it too.
TEST_F(WindowTest, OpensInsideTheWorkAreaAndGoesNoSmallerThanFitsIt) {
    Store(0, NumberedGateways(0, 3));
    Open();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT work = monitor.rcWork;
    RECT window{}, client{};
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    const SIZE asked = TemplateClientSize(hwnd, IDD_GATEWAY_DIALOG);
    const bool fits = asked.cx + (window.right - window.left - client.right) <= work.right - work.left;
    if (const char* screen = std::getenv("QUENLOW_TEST_SCREEN")) {
        EXPECT_EQ(std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" + std::to_string(GetSystemMetrics(SM_CYSCREEN)),
                  screen);
        EXPECT_FALSE(fits) << "the template fits this screen: nothing to try";
    }
    RECT inside{};
    EXPECT_TRUE(IntersectRect(&inside, &window, &work) && EqualRect(&inside, &window))
        << window.left << "," << window.top << " " << window.right << "," << window.bottom;
    if (!fits) {
        EXPECT_EQ(window.right - window.left, work.right - work.left) << "as wide as there is room for";
    }
    ExpectNothingOverlaps();

    SetWindowPos(hwnd, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
    ui_test::PumpMessages(hwnd);
    const SIZE smallest = SizeOf(hwnd);
    EXPECT_LE(smallest.cx, work.right - work.left);
    EXPECT_LE(smallest.cy, work.bottom - work.top);
    if (fits) {
        EXPECT_EQ(smallest.cx, window.right - window.left) << "the template's size where it fits";
    }
    ExpectNothingOverlaps();

    // A remembered place smaller than that, near the right edge (from another
    // DPI, or a larger screen), grows inside the work area.
    const RECT small{work.right - 300, work.top + 10, work.right - 10, work.top + 300};
    dlg->DestroyWindow();
    ui_test::PumpMessages();
    ASSERT_TRUE(WriteWindowPlace(PlaceFile(), {small, false}));
    Open();
    GetWindowRect(hwnd, &window);
    EXPECT_EQ(window.right - window.left, smallest.cx);
    EXPECT_TRUE(IntersectRect(&inside, &window, &work) && EqualRect(&inside, &window))
        << window.left << "," << window.top << " " << window.right << "," << window.bottom;
    EXPECT_EQ(window.top, std::min(small.top, work.bottom - (window.bottom - window.top)))
        << "moved no further than it must";
}

// A place no screen shows (a monitor since unplugged) is not taken.
TEST_F(WindowTest, ARememberedPlaceOffEveryScreenIsNotTaken) {
    ASSERT_TRUE(WriteWindowPlace(PlaceFile(), {{30000, 30000, 31000, 31000}, false}));
    Open();
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    EXPECT_TRUE(IsPlaceVisible(rect));
    EXPECT_LT(rect.left, 30000);
}

// The status bar shows no pane with nothing to say; the save's notice names the list it wrote.
TEST_F(WindowTest, FileSaveKeepsTheWindowOpenAndClearsTheUnsavedMark) {
    Store(0, NumberedGateways(0, 2));
    Store(1, NumberedGateways(1, 1));
    Open();
    const auto parts = [this] { return static_cast<int>(SendMessageA(Item(IDC_STATUS), SB_GETPARTS, 0, 0)); };
    EXPECT_EQ(StatusPart(hwnd, 0), "2 gateways");
    EXPECT_NE(StatusPart(hwnd, 1).find(" of 10,000 bytes"), std::string::npos) << StatusPart(hwnd, 1);
    EXPECT_EQ(parts(), 2);
    AddGateway({"Kalimdor", "kalimdor.example", "-8"});
    EXPECT_EQ(StatusPart(hwnd, 0), "3 gateways");
    EXPECT_EQ(StatusPart(hwnd, 2), "Unsaved edits");
    EXPECT_EQ(parts(), 3);

    ui_test::ExpectBox none(IDOK);
    ui_test::ChooseMenuItem(hwnd, ID_FILE_SAVE);
    ui_test::PumpMessages(hwnd);
    EXPECT_EQ(none.count(), 0);
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(parts(), 2);
    EXPECT_EQ(Notice(), "Saved the list of \"Warcraft III Expansion Beta\".");
    EXPECT_FALSE(dlg->IsModified());
    std::vector<CGateway> saved = NumberedGateways(0, 2);
    saved.push_back({"Kalimdor", "-8", "kalimdor.example"});
    const std::optional<RawValue> stored = Stored(0);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->bytes, GatewayValue(saved));

    // Ctrl+S, wherever the focus is, as the window's loop turns it into the command.
    AddGateway({"Northrend", "northrend.example", "-1"});
    ASSERT_EQ(StatusPart(hwnd, 2), "Unsaved edits");
    dlg->GotoDlgCtrl(IDC_NAME);
    ui_test::HoldModifiers(ui_test::kControl);
    MSG key{};
    key.hwnd = Focus();
    key.message = WM_KEYDOWN;
    key.wParam = 'S';
    key.lParam = ui_test::KeyData('S', false, false);
    EXPECT_TRUE(dlg->TranslateAccelerator(key));
    ui_test::HoldModifiers(0);
    ui_test::PumpMessages(hwnd);
    EXPECT_EQ(parts(), 2);
    EXPECT_TRUE(IsOpen());
    EXPECT_FALSE(ExitAsksToDiscard()) << "nothing left unsaved";
}

// Help > Quenlow Help and F1 open README.txt beside the program; the test's has
// none, so a box says where it should be.
TEST_F(WindowTest, HelpSaysWhereTheReadmeShouldBeWhenNoneIsBesideTheProgram) {
    Open();
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    folder.erase(folder.find_last_of('\\') + 1);
    ASSERT_EQ(GetFileAttributesA((folder + "README.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    {
        ui_test::ExpectBox box(IDOK);
        ui_test::ChooseMenuItem(hwnd, ID_HELP_CONTENTS);
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.owner(), hwnd);
        EXPECT_NE(box.text().find("README.txt"), std::string::npos) << box.text();
        EXPECT_NE(box.text().find("\n" + folder + "\n"), std::string::npos) << box.text();
    }
    // F1 in a field, as the system turns it into WM_HELP for the focused control.
    ui_test::ExpectBox box(IDOK);
    HELPINFO info{sizeof info, HELPINFO_WINDOW, IDC_NAME, Item(IDC_NAME), 0, {}};
    SendMessageW(Item(IDC_NAME), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    ui_test::PumpMessages(hwnd);
    EXPECT_EQ(box.count(), 1) << "F1";
    EXPECT_TRUE(IsOpen());
}

class EditMenuInAField : public WindowTest {
protected:
    std::string Address() const { return ShownFields().address; }
    // The Edit menu's item of that text, chosen as the menu sends it.
    void Choose(const std::string& text) const {
        for (const auto& item : ui_test::MenuItems(GetSubMenu(GetMenu(hwnd), 1))) {
            if (item.text.rfind(text + "\t", 0) == 0 || item.text == text) {
                SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(item.id, 0), 0);
                ui_test::PumpMessages(hwnd);
                return;
            }
        }
        ADD_FAILURE() << "no Edit item " << text;
    }
    bool Enabled(int id) const {
        const HMENU edit = GetSubMenu(GetMenu(hwnd), 1);
        SendMessageW(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), MAKELPARAM(1, FALSE));
        return !(GetMenuState(edit, static_cast<UINT>(id), MF_BYCOMMAND) & MF_GRAYED);
    }
};

// Paste and Undo act on the field's text, not on the gateways, even with a list change to undo.
TEST_F(EditMenuInAField, PasteAndUndoActOnTheFieldsText) {
    Store(0, {Named("Azeroth"), Named("Kalimdor")});
    Open();
    SelectGateway(1);
    ui_test::ChooseMenuItem(hwnd, ID_GATEWAY_MOVE_UP);
    ASSERT_EQ(Names(), (std::vector<std::string>{"Kalimdor", "Azeroth"}));
    ui_test::Activate(hwnd);
    dlg->GotoDlgCtrl(IDC_ADDRESS);
    ASSERT_EQ(Focus(), Item(IDC_ADDRESS));
    SendDlgItemMessageW(hwnd, IDC_ADDRESS, EM_SETSEL, 0, -1);
    EXPECT_TRUE(Enabled(ID_EDIT_CUT));
    EXPECT_FALSE(Enabled(ID_EDIT_REDO)) << "a field has no redo";

    ui_test::SetClipboard(L"asia.example");
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
    ui_test::ExpectBox none(IDOK);
    Choose("&Paste");
    EXPECT_EQ(none.count(), 0) << "nothing is pasted into the list";
    EXPECT_EQ(Address(), "asia.example");
    EXPECT_EQ(Count(), 2);
    EXPECT_TRUE(Enabled(ID_EDIT_UNDO));

    Choose("&Undo");
    EXPECT_EQ(Address(), "Kalimdor.example") << "the paste undone";
    EXPECT_EQ(Names(), (std::vector<std::string>{"Kalimdor", "Azeroth"})) << "the move stays";

    // Copy takes the field's selected text.
    SendDlgItemMessageW(hwnd, IDC_ADDRESS, EM_SETSEL, 0, 8);
    Choose("&Copy");
    EXPECT_EQ(ui_test::ClipboardUnicode(), std::optional<std::wstring>(L"Kalimdor"));
    SendDlgItemMessageW(hwnd, IDC_ADDRESS, EM_SETSEL, 0, 0);
    EXPECT_FALSE(Enabled(ID_EDIT_COPY));
    EXPECT_FALSE(Enabled(ID_EDIT_DELETE));
    Choose("Select A&ll");
    Choose("&Delete");
    EXPECT_EQ(Address(), "");
    EXPECT_EQ(Count(), 2) << "Delete in a field removes no gateway";

    // On the list they act on the gateways again.
    dlg->GotoDlgCtrl(IDC_GATEWAY_LIST);
    EXPECT_FALSE(Enabled(ID_EDIT_CUT));
    Choose("&Undo");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Azeroth", "Kalimdor"}));
}

// Kalimdor (row 4) up to row 3, then Undo: Kalimdor is selected again, in row 4.
TEST_F(WindowTest, UndoOfAMoveKeepsTheMovedGatewaySelected) {
    Store(0, {Named("Azeroth"), Named("Lordaeron"), Named("Northrend"), Named("Kalimdor")});
    Open();
    SelectGateway(3);
    dlg->GotoDlgCtrl(IDC_GATEWAY_LIST);
    ui_test::PressKey(hwnd, VK_UP, ui_test::kAlt);
    ASSERT_EQ(Selected(), 2);
    ui_test::PressKey(hwnd, 'Z', ui_test::kControl);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Azeroth", "Lordaeron", "Northrend", "Kalimdor"}));
    EXPECT_EQ(Selected(), 3);
    EXPECT_EQ(ShownFields().name, "Kalimdor");
    ui_test::PressKey(hwnd, 'Y', ui_test::kControl);
    EXPECT_EQ(Selected(), 2);
    ui_test::PressKey(hwnd, VK_UP, ui_test::kAlt);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Azeroth", "Kalimdor", "Lordaeron", "Northrend"}))
        << "the next move moves the same gateway";
}

// Only the player changes the fields: Undo, Redo, Import and Revert leave typed text alone.
TEST_F(WindowTest, TypedTextSurvivesUndoImportAndRevert) {
    Store(0, {Named("Azeroth"), Named("Kalimdor")});
    Open();
    SelectGateway(0);
    ui_test::ChooseMenuItem(hwnd, ID_GATEWAY_MOVE_DOWN);
    const Fields typed{"Kalimdor (Asia)Z", "asia.example", "9"};
    Type(typed);
    dlg->GotoDlgCtrl(IDC_GATEWAY_LIST);
    ui_test::ChooseMenuItem(hwnd, ID_EDIT_UNDO);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Azeroth", "Kalimdor"}));
    EXPECT_EQ(ShownFields(), typed) << "after Undo";
    ui_test::ChooseMenuItem(hwnd, ID_EDIT_REDO);
    EXPECT_EQ(ShownFields(), typed) << "after Redo";

    TempFolder files;
    const std::wstring path = files.Path() + L"\\servers.txt";
    const std::string text = "Northrend\tnorthrend.example\t1\r\n";
    ASSERT_EQ(WriteWholeFile(path, {text.begin(), text.end()}), std::nullopt);
    {
        ui_test::ExpectBox imported(IDOK);
        ASSERT_TRUE(dlg->ImportFrom(path));
        EXPECT_EQ(imported.count(), 1);
    }
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(ShownFields(), typed) << "after Import";
    {
        ui_test::ExpectBox revert(IDYES);
        ui_test::ChooseMenuItem(hwnd, ID_EDIT_REVERT);
        EXPECT_EQ(revert.count(), 1);
    }
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(ShownFields(), typed) << "after Revert to Stored";
    EXPECT_TRUE(ExitAsksToDiscard()) << "the typed gateway is still to be added";
}

// The longest combination of findings, each on a line of its own, is read
// whole; also run at 192 DPI (at-dpi), which says so in QUENLOW_TEST_DPI.
TEST_F(WindowTest, TheLongestNoticeIsReadWhole) {
    if (const char* dpi = std::getenv("QUENLOW_TEST_DPI")) {
        const HDC screen = GetDC(nullptr);
        EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), std::atoi(dpi));
        ReleaseDC(nullptr, screen);
    }
    Store(0, {Named("My Realm")});
    Open();
    AddGateway({"My Realm", "bad host name!", "+25"});
    ASSERT_EQ(Count(), 2);
    const std::string notice = Notice();
    EXPECT_EQ(notice.rfind("Added \"My Realm\"", 0), 0u) << notice;
    EXPECT_GE(std::count(notice.begin(), notice.end(), '\n'), 3) << notice;
    EXPECT_NE(notice.find("Timezone \"+25\""), std::string::npos) << notice;
    ExpectNoticeReadWhole();
    // Also as the smallest window the notice lets the player make.
    SetWindowPos(hwnd, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
    ExpectNoticeReadWhole();

    Type({"Address", "10.0.0.999", "7.5"});
    Click(IDC_ADD);
    EXPECT_NE(Notice().find("Timezone \"7.5\""), std::string::npos) << Notice();
    ExpectNoticeReadWhole();
}

TEST_F(WindowTest, ANoticeGoesWhenTheSelectionChangesOrThePlayerTypes) {
    Store(0, NumberedGateways(0, 2));
    Open();
    Click(IDC_UPDATE);  // the fields are empty: that is said first
    Type({"n", "n.example", "1"});
    Click(IDC_UPDATE);
    ASSERT_EQ(Notice().rfind("Select the gateway to update", 0), 0u) << Notice();
    // The list check of the list shown stays: its timezones are no numbers.
    ASSERT_NE(ListCheckNotice(), "");
    SelectGateway(1);
    EXPECT_EQ(Notice(), ListCheckNotice());

    dlg->SetDlgItemText(IDC_NAME, L"");
    Click(IDC_ADD);
    ASSERT_NE(Notice(), ListCheckNotice());
    dlg->SetDlgItemText(IDC_NAME, L"x");
    EXPECT_EQ(Notice(), ListCheckNotice()) << "typing";
}

// With 214 gateways Add's gateway goes out of view: the list scrolls to it, the selection stays.
TEST_F(WindowTest, AddScrollsTheNewGatewayIntoViewAndSaysSo) {
    Store(0, NumberedGateways(0, 214));
    Open();
    SelectGateway(0);
    AddGateway({"Kalimdor (Asia)", "asia.example", "9"});
    ASSERT_EQ(Count(), 215);
    EXPECT_EQ(Selected(), 0);
    const HWND list = Item(IDC_GATEWAY_LIST);
    RECT item{}, client{};
    SendMessageW(list, LB_GETITEMRECT, 214, reinterpret_cast<LPARAM>(&item));
    GetClientRect(list, &client);
    EXPECT_GE(item.top, 0);
    EXPECT_LE(item.bottom, client.bottom) << "the new gateway is in view";
    EXPECT_EQ(Notice(), "Added \"Kalimdor (Asia)\" at the end of the list.");
}

TEST_F(WindowTest, UnderWineTheEmptyListNoticeSpeaksOfThePrefix) {
    Open();
    EXPECT_NE(Notice().find("WINEPREFIX"), std::string::npos) << Notice();
}

}  // namespace
