#include "gateway_dlg.h"

#include "about_dlg.h"
#include "resource.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The dialog templates, strings and icon are linked into the executable itself.
HINSTANCE ResourceInstance() {
    return GetModuleHandleA(nullptr);
}

// Puts a member back when a handler leaves, by return or by exception.
class RestoreOnExit {
public:
    explicit RestoreOnExit(int& value) : m_value(value), m_saved(value) {}
    ~RestoreOnExit() { m_value = m_saved; }
    RestoreOnExit(const RestoreOnExit&) = delete;
    RestoreOnExit& operator=(const RestoreOnExit&) = delete;

private:
    int& m_value;
    int m_saved;
};

// Skipping a value that could not be read loses nothing unless there were edits for it.
bool EditsLost(SaveResult result, bool changed) {
    return result == SaveResult::Failed || (result == SaveResult::Skipped && changed);
}

std::string UnsavedGamesMessage(const std::vector<std::string>& games) {
    std::string names;
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (i > 0)
            names += " and ";
        names += "\"" + games[i] + "\"";
    }
    return "The gateways of " + names + " could not be saved.\n\n"
           "Nothing has been closed: your changes are still open in this window.";
}

}  // namespace

CGatewayDlg::CGatewayDlg()
    : CDialog(IDD_GATEWAY_DIALOG, nullptr),
      m_hIcon(LoadIconA(ResourceInstance(), MAKEINTRESOURCEA(IDI_APP_ICON))) {}

CGatewayDlg::~CGatewayDlg() = default;

const MessageMap* CGatewayDlg::GetMessageMap() const {
    static const MessageMapEntry entries[] = {
        OnMessage<&CGatewayDlg::OnSysCommand>(WM_SYSCOMMAND),
        OnMessage<&CGatewayDlg::OnPaint>(WM_PAINT),
        OnMessage<&CGatewayDlg::OnQueryDragIcon>(WM_QUERYDRAGICON),
        OnNotify<&CGatewayDlg::OnSelchangeGatewayList>(LBN_SELCHANGE, IDC_GATEWAY_LIST),
        OnCommand<&CGatewayDlg::OnAbout>(ID_HELP_ABOUT),
        OnCommand<&CGatewayDlg::OnClearFields>(IDC_CLEAR_FIELDS),
        OnCommand<&CGatewayDlg::OnAdd>(IDC_ADD),
        OnCommand<&CGatewayDlg::OnUpdate>(IDC_UPDATE),
        OnCommand<&CGatewayDlg::OnRemove>(IDC_REMOVE),
        OnMessage<&CGatewayDlg::OnClose>(WM_CLOSE),
        OnCommand<&CGatewayDlg::OnClose>(ID_FILE_EXIT),
        OnCommand<&CGatewayDlg::OnSaveAndExit>(IDC_SAVE_AND_EXIT),
        OnNotify<&CGatewayDlg::OnSelchangeGame>(CBN_SELCHANGE, IDC_GAME),
        OnNotify<&CGatewayDlg::OnDropdownGame>(CBN_DROPDOWN, IDC_GAME),
    };
    static const MessageMap map{CDialog::GetMessageMap(), entries};
    return &map;
}

BOOL CGatewayDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    if (HMENU systemMenu = GetSystemMenu(FALSE)) {
        char about[256] = {};
        if (LoadStringA(ResourceInstance(), IDS_ABOUT, about, sizeof about) > 0) {
            AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
            AppendMenuA(systemMenu, MF_STRING, IDM_ABOUT, about);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    m_strKeyGame1 = GetGameInfo(1).keyPath;
    m_strKeyGame0 = GetGameInfo(0).keyPath;
    m_strValueName = kGatewayValueName;

    for (int game = 0; game < kGameCount; ++game)
        SendDlgItemMessage(IDC_GAME, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(GetGameInfo(game).displayName));
    SendDlgItemMessage(IDC_GAME, CB_SETCURSEL, 0);

    m_bModified = false;

    m_nGame = 0;
    m_loadedGame0 = LoadGateways(0, m_gatewaysGame0);
    m_nGame = 1;
    m_loadedGame1 = LoadGateways(1, m_gatewaysGame1);
    m_nGame = 0;

    RefreshGatewayList();
    ShowSelectedGateway();
    return TRUE;
}

CGameGateways& CGatewayDlg::GetCurrentGateways() {
    return m_nGame == 1 ? m_gatewaysGame1 : m_gatewaysGame0;
}

int CGatewayDlg::GetSelectedIndex() const {
    return static_cast<int>(SendDlgItemMessage(IDC_GATEWAY_LIST, LB_GETCURSEL));
}

void CGatewayDlg::RefreshGatewayList() {
    const HWND list = GetDlgItem(IDC_GATEWAY_LIST);
    const CGameGateways& gateways = GetCurrentGateways();
    const int selected = GetSelectedIndex();
    const int count = gateways.GetGatewayCount();

    // A visible list box repaints (and Wine's theme redraws its scroll bar) on
    // every added string unless redrawing is off; reserving spares regrowth.
    ::SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    std::size_t bytes = 0;
    for (const CGateway& gateway : gateways.m_gateways)
        bytes += gateway.m_strName.size() + 1;
    ::SendMessageA(list, LB_INITSTORAGE, static_cast<WPARAM>(count), static_cast<LPARAM>(bytes));
    // The names are read in place: copying every record would cost more than the list box.
    for (const CGateway& gateway : gateways.m_gateways)
        ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(gateway.m_strName.c_str()));
    if (selected >= 0 && selected < count)
        ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    ::SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void CGatewayDlg::ShowSelectedGateway() {
    const int index = GetSelectedIndex();
    if (index < 0) {
        OnClearFields();
        return;
    }
    const CGateway gateway = GetCurrentGateways().GetGateway(index);
    SetDlgItemText(IDC_NAME, gateway.m_strName);
    SetDlgItemText(IDC_TIMEZONE, gateway.m_strTimezone);
    SetDlgItemText(IDC_ADDRESS, gateway.m_strAddress);
}

void CGatewayDlg::FitDropDownHeight(HWND comboBox, int cap) {
    int rows = static_cast<int>(::SendMessageA(comboBox, CB_GETCOUNT, 0, 0));
    if (rows <= 2)
        rows = 2;
    if (rows >= cap)
        rows = cap;
    const int entryHeight = static_cast<int>(::SendMessageA(comboBox, CB_GETITEMHEIGHT, 0, 0));
    RECT rect{};
    GetWindowRect(comboBox, &rect);
    ::SetWindowPos(comboBox, nullptr, 0, 0, rect.right - rect.left, entryHeight * (rows + 2),
                   SWP_NOMOVE | SWP_NOZORDER);
}

int CGatewayDlg::ReadGatewayFields(CGateway& gateway) {
    const std::string name = GetDlgItemText(IDC_NAME);
    const std::string timezone = GetDlgItemText(IDC_TIMEZONE);
    const std::string address = GetDlgItemText(IDC_ADDRESS);

    // Checked in the order the fields appear on screen.
    const struct {
        const std::string& text;
        int id;
    } fields[] = {{name, IDC_NAME}, {address, IDC_ADDRESS}, {timezone, IDC_TIMEZONE}};
    for (const auto& field : fields) {
        if (IsEmptyText(field.text)) {
            MessageBeep(MB_ICONWARNING);
            GotoDlgCtrl(field.id);
            return -1;
        }
    }

    gateway.m_strAddress = address;
    gateway.m_strName = name;
    gateway.m_strTimezone = timezone;
    return 0;
}

void CGatewayDlg::MarkCurrentGameChanged() {
    m_bModified = true;
    (m_nGame == 1 ? m_bChangedGame1 : m_bChangedGame0) = true;
}

// The system menu, or its keyboard and mouse shortcuts, chose a command.
void CGatewayDlg::OnSysCommand(UINT nID, LPARAM /*lParam*/) {
    if ((nID & 0xFFF0) == IDM_ABOUT)
        OnAbout();
    else
        Default();
}

// Only a minimised window is left to draw its own icon.
void CGatewayDlg::OnPaint() {
    if (!IsIconic()) {
        Default();
        return;
    }
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(m_hWnd, &paint);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    const int iconWidth = GetSystemMetrics(SM_CXICON);
    const int iconHeight = GetSystemMetrics(SM_CYICON);
    RECT client{};
    GetClientRect(&client);
    const int x = (client.right - client.left - iconWidth + 1) / 2;
    const int y = (client.bottom - client.top - iconHeight + 1) / 2;
    DrawIcon(dc, x, y, m_hIcon);
    EndPaint(m_hWnd, &paint);
}

// The user drags the minimised window.
HCURSOR CGatewayDlg::OnQueryDragIcon() {
    return static_cast<HCURSOR>(m_hIcon);
}

// The user picked a gateway in the list.
void CGatewayDlg::OnSelchangeGatewayList() {
    ShowSelectedGateway();
}

// Help > About..., and the system menu's About item.
void CGatewayDlg::OnAbout() {
    CAboutDlg about;
    about.DoModal();
}

// "Clear Fields", and showing a list with nothing selected.
void CGatewayDlg::OnClearFields() {
    SetDlgItemText(IDC_NAME, "");
    SetDlgItemText(IDC_TIMEZONE, "");
    SetDlgItemText(IDC_ADDRESS, "");
}

// "Add": the fields become a new last gateway of the current game.
void CGatewayDlg::OnAdd() {
    CGateway gateway;
    if (ReadGatewayFields(gateway) != 0)
        return;
    MarkCurrentGameChanged();
    GetCurrentGateways().AppendGateway(gateway);
    RefreshGatewayList();
}

// "Update": the fields replace the selected gateway where it stands.
void CGatewayDlg::OnUpdate() {
    CGateway gateway;
    if (ReadGatewayFields(gateway) != 0)
        return;
    const int index = GetSelectedIndex();
    if (index < 0)
        return;
    MarkCurrentGameChanged();
    CGameGateways& gateways = GetCurrentGateways();
    gateways.RemoveGateway(index);
    gateways.InsertGateway(index, std::move(gateway));
    RefreshGatewayList();
}

// "Remove": the selected gateway goes; the fields keep its texts.
void CGatewayDlg::OnRemove() {
    const int index = GetSelectedIndex();
    if (index < 0)
        return;
    MarkCurrentGameChanged();
    GetCurrentGateways().RemoveGateway(index);
    RefreshGatewayList();
}

bool CGatewayDlg::ConfirmDiscard() {
    return !m_bModified || MessageBox("Discard Changes?", "Closing...", MB_YESNO) == IDYES;
}

// The close box, Alt+F4, the system menu's Close, and File > Exit.
void CGatewayDlg::OnClose() {
    if (ConfirmDiscard())
        DestroyWindow();
}

// Enter, when the focus is not on a push button.
void CGatewayDlg::OnOK() {
    if (ConfirmDiscard())
        CDialog::OnOK();
}

// Escape.
void CGatewayDlg::OnCancel() {
    if (ConfirmDiscard())
        CDialog::OnCancel();
}

// "Save and Exit": both games are written; the window only goes when nothing was lost.
void CGatewayDlg::OnSaveAndExit() {
    // If the window stays open, the game in the selector stays the current one.
    const RestoreOnExit keepGame(m_nGame);
    m_nGame = 0;
    const SaveResult saved0 = SaveGateways(0, m_gatewaysGame0, m_loadedGame0);
    m_nGame = 1;
    const SaveResult saved1 = SaveGateways(1, m_gatewaysGame1, m_loadedGame1);

    std::vector<std::string> unsaved;
    if (EditsLost(saved0, m_bChangedGame0))
        unsaved.emplace_back(GetGameInfo(0).displayName);
    if (EditsLost(saved1, m_bChangedGame1))
        unsaved.emplace_back(GetGameInfo(1).displayName);
    if (unsaved.empty()) {
        DestroyWindow();
        return;
    }
    MessageBox(UnsavedGamesMessage(unsaved), "Quenlow", MB_ICONERROR | MB_OK);
}

// The selector's list is about to drop down.
void CGatewayDlg::OnDropdownGame() {
    FitDropDownHeight(GetDlgItem(IDC_GAME), 2);
}

// The user chose the other game; the selected index carries over when it exists there.
void CGatewayDlg::OnSelchangeGame() {
    m_nGame = static_cast<int>(SendDlgItemMessage(IDC_GAME, CB_GETCURSEL));
    RefreshGatewayList();
    ShowSelectedGateway();
}
