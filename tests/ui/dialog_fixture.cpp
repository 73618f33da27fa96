/*
 * Implements the shared steps of the dialog's UI tests: building registry values, opening the
 * dialog on them, typing and clicking, and reading back what it shows or draws. A test stores its
 * lists first and then calls Open, which sets the dialog object and the window handle that the
 * other window helpers work through. Input goes in as window messages and control texts, and most
 * results are read back from the controls themselves. TearDown ends the window before the object
 * that serves it.
 */
#include "dialog_fixture.h"

#include "ansi_text.h"

#include <commctrl.h>

#include <ostream>

// The stored order differs from the member order of CGateway, which is name, timezone, address.
// One gateway {"Same", "1", "same.example"} with headers "1001" and "01" gives "1001", "01",
// "same.example", "1", "Same". Without gateways the value is just the two headers.
std::vector<BYTE> GatewayValue(const std::vector<CGateway>& gateways, const std::string& header1,
                               const std::string& header2) {
    std::vector<std::string> strings{header1, header2};
    for (const CGateway& gateway : gateways) {
        strings.push_back(gateway.m_strAddress);
        strings.push_back(gateway.m_strTimezone);
        strings.push_back(gateway.m_strName);
    }
    return MultiString(strings);
}

ListPicture::ListPicture(HWND list) : m_list(list) {
    GetClientRect(list, &client);
    m_screen = GetDC(list);
    m_dc = CreateCompatibleDC(m_screen);
    m_bitmap = CreateCompatibleBitmap(m_screen, client.right, client.bottom);
    // The bitmap selected before is kept because the destructor must put it back.
    m_old = SelectObject(m_dc, m_bitmap);
    // A new bitmap's pixels are undefined, and Inked compares against this very colour, so parts
    // the list leaves unpainted must already hold it.
    FillRect(m_dc, &client, GetSysColorBrush(COLOR_WINDOW));
    SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(m_dc), PRF_CLIENT);
}

ListPicture::~ListPicture() {
    // A bitmap can't be deleted while it is selected into a device context, so the old one goes
    // back in first.
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
    ReleaseDC(m_list, m_screen);
}

bool ListPicture::Inked(int x, int y) const {
    // Outside the bitmap GetPixel gives CLR_INVALID, which would count as ink, so callers keep x
    // and y within `client`.
    return GetPixel(m_dc, x, y) != GetSysColor(COLOR_WINDOW);
}

std::vector<CGateway> NumberedGateways(int game, int count) {
    std::vector<CGateway> gateways;
    for (int i = 0; i < count; ++i) {
        const std::string tag = "g" + std::to_string(game) + "-";
        const std::string n = std::to_string(i);
        gateways.push_back({tag + "name-" + n, tag + "tz-" + n, tag + "addr-" + n});
    }
    return gateways;
}

std::vector<std::string> NamesOf(const std::vector<CGateway>& gateways) {
    std::vector<std::string> names;
    for (const CGateway& gateway : gateways)
        names.push_back(gateway.m_strName);
    return names;
}

Fields FieldsOf(const CGateway& gateway) {
    return {gateway.m_strName, gateway.m_strAddress, gateway.m_strTimezone};
}

void PrintTo(const Fields& fields, std::ostream* os) {
    *os << "{name \"" << fields.name << "\", address \"" << fields.address << "\", timezone \""
        << fields.timezone << "\"}";
}

void DialogTest::TearDown() {
    // A window left open goes before the object and the sandbox do.
    if (dlg && IsWindow(dlg->m_hWnd))
        dlg->DestroyWindow();
    // Messages still queued are handled while the dialog object exists.
    ui_test::PumpMessages();
    dlg.reset();
}

void DialogTest::Store(int game, const std::vector<CGateway>& gateways) {
    registry.PutValue(GameList(game), REG_MULTI_SZ, GatewayValue(gateways));
}

std::optional<RawValue> DialogTest::Stored(int game) const {
    return registry.GetValue(GameList(game));
}

void DialogTest::Open() {
    // A window that an earlier Open left (ended, so only hidden) goes before its object does.
    if (dlg && dlg->m_hWnd)
        dlg->DestroyWindow();
    InitCommonControls();
    dlg = std::make_unique<CGatewayDlg>();
    // Both paths are set before Create, so start-up already runs with the test's own folders.
    dlg->SetBackupFolder(backups.Path());
    dlg->SetPlaceFile(PlaceFile());
    // A failure here returns from Open only, not from the test, and leaves `hwnd` as it was.
    ASSERT_TRUE(dlg->Create());
    hwnd = dlg->m_hWnd;
    ui_test::PumpMessages(hwnd);
}

namespace {

RECT ClientRectOf(HWND parent, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    // A RECT is passed as two points, so both corners move from screen to client coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

RECT DialogTest::Client(int id) const {
    return ClientRectOf(hwnd, Item(id));
}

void DialogTest::ExpectNothingOverlaps() const {
    RECT client{};
    GetClientRect(hwnd, &client);
    std::vector<std::pair<HWND, RECT>> frames, controls;
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        const RECT rect = ClientRectOf(hwnd, child);
        RECT inside{};
        // The intersection equals the control's own rectangle only when all of it lies inside. An
        // empty rectangle fails too, since IntersectRect reports no overlap for it.
        EXPECT_TRUE(IntersectRect(&inside, &rect, &client) && EqualRect(&inside, &rect))
            << "control " << GetDlgCtrlID(child) << " reaches out of the window";
        // The two frames are kept apart because controls may lie within them, which would
        // otherwise count as an overlap.
        const bool frame = GetDlgCtrlID(child) == IDC_CURRENT_SERVERS || GetDlgCtrlID(child) == IDC_ADD_SERVER;
        (frame ? frames : controls).emplace_back(child, rect);
    }
    // The checks below index frames[0] and frames[1], so this has to stop the function.
    ASSERT_EQ(frames.size(), 2u);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            RECT both{};
            // Rectangles that only share an edge don't intersect: one ending at x = 100 and one
            // starting there pass.
            EXPECT_FALSE(IntersectRect(&both, &controls[i].second, &controls[j].second))
                << "controls " << GetDlgCtrlID(controls[i].first) << " and " << GetDlgCtrlID(controls[j].first);
        }
        for (const auto& [frame, rect] : frames) {
            RECT both{};
            if (IntersectRect(&both, &controls[i].second, &rect)) {
                EXPECT_TRUE(EqualRect(&both, &controls[i].second))
                    << "control " << GetDlgCtrlID(controls[i].first) << " half in frame " << GetDlgCtrlID(frame);
            }
        }
    }
    RECT both{};
    EXPECT_FALSE(IntersectRect(&both, &frames[0].second, &frames[1].second)) << "the two frames";
}

std::string DialogTest::Notice() const {
    char text[512] = {};
    GetDlgItemTextA(hwnd, IDC_NOTICE, text, sizeof text);
    return text;
}

std::string DialogTest::ListCheckNotice() const {
    const std::wstring text = dlg->GetModel().FindingsNotice(Game());
    char ansi[512] = {};
    // The length -1 converts the terminating null as well, so `ansi` can be returned as a string.
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, ansi, sizeof ansi, nullptr, nullptr);
    return ansi;
}

int DialogTest::Count() const {
    return static_cast<int>(SendDlgItemMessageA(hwnd, IDC_GATEWAY_LIST, LB_GETCOUNT, 0, 0));
}

std::vector<std::string> DialogTest::Names() const {
    return ui_test::ItemTexts(hwnd, IDC_GATEWAY_LIST);
}

int DialogTest::Selected() const {
    return static_cast<int>(SendDlgItemMessageA(hwnd, IDC_GATEWAY_LIST, LB_GETCURSEL, 0, 0));
}

int DialogTest::Game() const {
    return static_cast<int>(SendDlgItemMessageA(hwnd, IDC_GAME, CB_GETCURSEL, 0, 0));
}

HWND DialogTest::Focus() const {
    return GetFocus();
}

namespace {

// A field's text in the ANSI code page, or a marker that no gateway text can be.
std::string AnsiText(const CGatewayDlg& dlg, int id) {
    return ToAnsiLossless(dlg.GetDlgItemText(id)).value_or("<not in the code page>");
}

}  // namespace

Fields DialogTest::ShownFields() const {
    return {AnsiText(*dlg, IDC_NAME), AnsiText(*dlg, IDC_ADDRESS), AnsiText(*dlg, IDC_TIMEZONE)};
}

void DialogTest::Type(const Fields& fields) const {
    // Only the texts are set; nothing reaches the list until a button such as Add or Update is
    // clicked.
    dlg->SetDlgItemText(IDC_NAME, ToWide(fields.name));
    dlg->SetDlgItemText(IDC_ADDRESS, ToWide(fields.address));
    dlg->SetDlgItemText(IDC_TIMEZONE, ToWide(fields.timezone));
}

void DialogTest::AddGateway(const Fields& fields) const {
    Type(fields);
    Click(IDC_ADD);
}

bool DialogTest::ExitAsksToDiscard() const {
    return AsksToDiscard([this] { ui_test::ChooseMenuItem(hwnd, ID_FILE_EXIT); }, IDNO);
}

bool DialogTest::AsksToDiscard(const std::function<void()>& close, int answer) const {
    // The expectation must be in place before `close` runs, because a message box holds up its
    // caller until it is answered.
    ui_test::ExpectBox box(answer);
    close();
    // No box is a valid outcome, not a failure: the caller learns that nothing was asked, and the
    // window may be gone by then.
    if (box.count() == 0)
        return false;
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(box.caption(), "Closing...");
    EXPECT_EQ(box.text(), "Discard Changes?");
    EXPECT_EQ(box.owner(), hwnd);
    EXPECT_EQ(box.buttons(), (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(box.icon(), nullptr);
    EXPECT_TRUE(box.pressed());
    EXPECT_TRUE(IsOpen()) << "No keeps the window";
    return true;
}
