#include "gateway_dlg.h"

#include "about_dlg.h"
#include "ansi_text.h"
#include "clipboard.h"
#include "gateway_text.h"
#include "gateway_value.h"
#include "resource.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The dialog templates, strings and icon are linked into the executable itself.
HINSTANCE ResourceInstance() {
    return GetModuleHandleA(nullptr);
}

const wchar_t kCaption[] = L"Quenlow";

std::string Quoted(int nGame) {
    return std::string("\"") + GetGameInfo(nGame).displayName + "\"";
}

// 10,000 rather than 10000: these numbers are read by players.
std::string Bytes(std::size_t count) {
    std::string digits = std::to_string(count);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

std::string SystemErrorText(LONG error) {
    char* text = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length ? std::string(text, length) : "error " + std::to_string(error);
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.' ||
                                message.back() == ' '))
        message.pop_back();
    return message;
}

std::string TooLargeText(int nGame, std::size_t size) {
    return "The gateways of " + Quoted(nGame) + " would need " + Bytes(size) +
           " bytes, but the game can read at most " + Bytes(kGatewayValueLimit) + " bytes.";
}

std::string QuestionText(SavePlan plan, int nGame, const StoredValue& now) {
    switch (plan) {
    case SavePlan::AskChanged:
        return "Another program has changed the gateways of " + Quoted(nGame) +
               " since Quenlow opened them.\n\nReplace them with the list shown here?";
    case SavePlan::AskUnreadable:
        return "The stored gateways of " + Quoted(nGame) + " could not be read" +
               (now.Exists() ? " (they take " + Bytes(now.bytes.size()) + " bytes; at most " +
                                   Bytes(kGatewayValueLimit) + " can be read)"
                             : std::string()) +
               ", so this window never showed them.\n\nReplace them with the list shown here?";
    default:
        return "The stored gateways of " + Quoted(nGame) +
               " hold characters that this system's code page cannot show; saving your changes turns "
               "them into \"?\".\n\nSave them anyway?";
    }
}

std::string KeptText(SavePlan plan) {
    switch (plan) {
    case SavePlan::AskChanged:
        return "you chose to keep the list that another program saved.";
    case SavePlan::AskUnreadable:
        return "you chose to keep the stored list that could not be read.";
    default:
        return "you chose to keep the stored characters.";
    }
}

// Another program kept the clipboard open through every try.
std::wstring ClipboardBusyText(const wchar_t* outcome) {
    return std::wstring(L"The clipboard is in use by another program, so ") + outcome +
           L".\n\nPlease try again in a moment.";
}

std::string PasteProblemText(const GatewayTextParse& parse) {
    const std::string line = "Line " + std::to_string(parse.line);
    switch (parse.problem) {
    case GatewayTextParse::Problem::FieldCount:
        return line + " has " + std::to_string(parse.fields) + (parse.fields == 1 ? " field" : " fields") +
               ". Each line needs three, separated by tabs: name, address and timezone.";
    case GatewayTextParse::Problem::EmptyField:
        return line + " has an empty field. Each gateway needs a name, an address and a timezone.";
    default:
        return line + " holds characters that this system's code page cannot store.";
    }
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
        OnCommandNotify<&CGatewayDlg::OnSelchangeGatewayList>(LBN_SELCHANGE, IDC_GATEWAY_LIST),
        OnCommand<&CGatewayDlg::OnAbout>(ID_HELP_ABOUT),
        OnCommand<&CGatewayDlg::OnClearFields>(IDC_CLEAR_FIELDS),
        OnCommand<&CGatewayDlg::OnAdd>(IDC_ADD),
        OnCommand<&CGatewayDlg::OnUpdate>(IDC_UPDATE),
        OnCommand<&CGatewayDlg::OnRemove>(IDC_REMOVE),
        OnMessage<&CGatewayDlg::OnClose>(WM_CLOSE),
        OnCommand<&CGatewayDlg::OnClose>(ID_FILE_EXIT),
        OnCommand<&CGatewayDlg::OnSaveAndExit>(IDC_SAVE_AND_EXIT),
        OnCommandNotify<&CGatewayDlg::OnSelchangeGame>(CBN_SELCHANGE, IDC_GAME),
        OnCommandNotify<&CGatewayDlg::OnDropdownGame>(CBN_DROPDOWN, IDC_GAME),
        OnCommand<&CGatewayDlg::OnCopyGateway>(ID_GATEWAY_COPY),
        OnCommand<&CGatewayDlg::OnCopyAllGateways>(ID_GATEWAY_COPY_ALL),
        OnCommand<&CGatewayDlg::OnPasteGateways>(ID_GATEWAY_PASTE),
        OnCommand<&CGatewayDlg::OnMoveGatewayUp>(ID_GATEWAY_MOVE_UP),
        OnCommand<&CGatewayDlg::OnMoveGatewayDown>(ID_GATEWAY_MOVE_DOWN),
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

    for (int game = 0; game < kGameCount; ++game)
        SendDlgItemMessage(IDC_GAME, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(ToWide(GetGameInfo(game).displayName).c_str()));
    SendDlgItemMessage(IDC_GAME, CB_SETCURSEL, 0);

    m_list.Subclass(GetDlgItem(IDC_GATEWAY_LIST));

    m_nGame = 0;
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        Game& game = m_games[nGame];
        game.loaded = LoadGateways(nGame, game.gateways, game.seen);
    }

    RefreshGatewayList();
    ShowSelectedGateway();
    return TRUE;
}

CGameGateways& CGatewayDlg::GetGateways(int nGame) {
    return GameAt(nGame).gateways;
}

bool CGatewayDlg::IsModified() const {
    for (const Game& game : m_games)
        if (game.edited)
            return true;
    return false;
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
        ClearFields();
        return;
    }
    const CGateway gateway = GetCurrentGateways().GetGateway(index);
    SetDlgItemText(IDC_NAME, ToWide(gateway.m_strName));
    SetDlgItemText(IDC_TIMEZONE, ToWide(gateway.m_strTimezone));
    SetDlgItemText(IDC_ADDRESS, ToWide(gateway.m_strAddress));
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
    // Checked in the order the fields appear on screen. The edits hold the
    // typed text itself: its ANSI form would show a character the code page
    // lacks as "?", which would pass unnoticed.
    struct Field {
        int id;
        const wchar_t* label;
        std::string text;
    } fields[] = {{IDC_NAME, L"Name", {}}, {IDC_ADDRESS, L"Address", {}}, {IDC_TIMEZONE, L"Timezone", {}}};
    for (Field& field : fields) {
        const std::optional<std::string> text = ToAnsiLossless(GetDlgItemText(field.id));
        if (text && !IsEmptyText(*text)) {
            field.text = *text;
            continue;
        }
        GotoDlgCtrl(field.id);
        if (text) {
            MessageBeep(MB_ICONWARNING);
        } else {
            // The warning box sounds the warning beep itself.
            MessageBox(std::wstring(L"The ") + field.label +
                           L" field holds characters that this system's code page cannot store; the game "
                           L"would show them as \"?\".\n\nPlease use other characters.",
                       kCaption, MB_OK | MB_ICONWARNING);
        }
        return -1;
    }

    gateway.m_strName = std::move(fields[0].text);
    gateway.m_strAddress = std::move(fields[1].text);
    gateway.m_strTimezone = std::move(fields[2].text);
    return 0;
}

void CGatewayDlg::MarkCurrentGameEdited() {
    GameAt(m_nGame).edited = true;
}

bool CGatewayDlg::FitsValueLimit(std::size_t size) {
    if (size <= kGatewayValueLimit)
        return true;
    // The warning box sounds the warning beep itself.
    MessageBox(ToWide(TooLargeText(m_nGame, size) + "\n\nRemove or shorten some gateways first."), kCaption,
               MB_OK | MB_ICONWARNING);
    return false;
}

bool CGatewayDlg::HasUnaddedFields() const {
    const std::wstring name = GetDlgItemText(IDC_NAME);
    const std::wstring address = GetDlgItemText(IDC_ADDRESS);
    const std::wstring timezone = GetDlgItemText(IDC_TIMEZONE);
    if (name.empty() && address.empty() && timezone.empty())
        return false;
    const int index = GetSelectedIndex();
    if (index < 0)
        return true;
    const CGateway& selected = GameAt(m_nGame).gateways.m_gateways[static_cast<std::size_t>(index)];
    return name != ToWide(selected.m_strName) || address != ToWide(selected.m_strAddress) ||
           timezone != ToWide(selected.m_strTimezone);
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

// Showing a list with nothing selected.
void CGatewayDlg::ClearFields() {
    SetDlgItemText(IDC_NAME, L"");
    SetDlgItemText(IDC_TIMEZONE, L"");
    SetDlgItemText(IDC_ADDRESS, L"");
}

// "Clear Fields": ready for the next gateway to be typed.
void CGatewayDlg::OnClearFields() {
    ClearFields();
    GotoDlgCtrl(IDC_NAME);
}

// "Add": the fields become a new last gateway of the current game.
void CGatewayDlg::OnAdd() {
    CGateway gateway;
    if (ReadGatewayFields(gateway) != 0)
        return;
    if (!FitsValueLimit(EncodedGatewaySize(GetCurrentGateways()) + EncodedGatewaySize(gateway)))
        return;
    MarkCurrentGameEdited();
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
    CGameGateways& gateways = GetCurrentGateways();
    if (!FitsValueLimit(EncodedGatewaySize(gateways) - EncodedGatewaySize(gateways.GetGateway(index)) +
                        EncodedGatewaySize(gateway)))
        return;
    MarkCurrentGameEdited();
    gateways.RemoveGateway(index);
    gateways.InsertGateway(index, std::move(gateway));
    RefreshGatewayList();
}

// "Remove": the selected gateway goes; the fields keep its texts.
void CGatewayDlg::OnRemove() {
    const int index = GetSelectedIndex();
    if (index < 0)
        return;
    MarkCurrentGameEdited();
    GetCurrentGateways().RemoveGateway(index);
    RefreshGatewayList();
}

bool CGatewayDlg::ConfirmDiscard(bool ask) {
    // No is the default: Enter twice must not throw edits away.
    return !ask || MessageBox(L"Discard Changes?", L"Closing...", MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

// The close box, Alt+F4, the system menu's Close, and File > Exit.
void CGatewayDlg::OnClose() {
    if (ConfirmDiscard(IsModified()))
        DestroyWindow();
}

// Enter, when the focus is not on a push button. A gateway typed but not yet
// added is easily lost this way, so that asks too.
void CGatewayDlg::OnOK() {
    if (ConfirmDiscard(IsModified() || HasUnaddedFields()))
        CDialog::OnOK();
}

// Escape.
void CGatewayDlg::OnCancel() {
    if (ConfirmDiscard(IsModified() || HasUnaddedFields()))
        CDialog::OnCancel();
}

// "Save and Exit". Every game is checked against what is stored now before
// anything is written; the window only goes when nothing was lost.
void CGatewayDlg::OnSaveAndExit() {
    struct Step {
        std::vector<unsigned char> value;
        StoredValue now;
        SavePlan plan = SavePlan::Keep;
        std::string refusal;  // why it is not saved, when that stops the save
    };
    std::array<Step, kGameCount> steps;
    bool stopped = false;
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        const Game& game = m_games[nGame];
        Step& step = steps[nGame];
        step.value = EncodeGatewayValue(game.gateways);
        step.now = ReadStoredValue(nGame);
        step.plan = PlanSave(game.loaded, game.seen, step.now, game.edited, step.value.size());
        if (step.plan == SavePlan::TooLarge) {
            step.refusal = "its gateways would need " + Bytes(step.value.size()) +
                           " bytes, but the game can read at most " + Bytes(kGatewayValueLimit) + ".";
            stopped = true;
        }
    }
    // Nothing to ask while another game can't be saved anyway.
    for (int nGame = 0; nGame < kGameCount && !stopped; ++nGame) {
        Step& step = steps[nGame];
        if (step.plan != SavePlan::AskChanged && step.plan != SavePlan::AskUnreadable &&
            step.plan != SavePlan::AskLossy)
            continue;
        if (MessageBox(ToWide(QuestionText(step.plan, nGame, step.now)), kCaption,
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
            step.refusal = KeptText(step.plan);
            stopped = true;
        }
    }

    SaveOutcome outcome;
    if (!stopped) {
        std::array<const std::vector<unsigned char>*, kGameCount> values{};
        for (int nGame = 0; nGame < kGameCount; ++nGame)
            if (steps[nGame].plan != SavePlan::Keep)
                values[nGame] = &steps[nGame].value;
        outcome = SaveGames(values);
        for (int nGame = 0; nGame < kGameCount; ++nGame) {
            if (!outcome.written[nGame])
                continue;
            Game& game = m_games[nGame];
            game.edited = false;
            game.loaded = LoadResult::Loaded;
            game.seen = StoredValue{ERROR_SUCCESS, REG_MULTI_SZ, std::move(steps[nGame].value), false};
        }
        if (outcome.failedGame < 0) {
            DestroyWindow();
            return;
        }
        Step& failed = steps[outcome.failedGame];
        failed.refusal = outcome.keyFailed
                             ? "its registry key could not be opened or created (" + SystemErrorText(outcome.error) + ")."
                             : "its gateways could not be written (" + SystemErrorText(outcome.error) + ").";
    }

    // One message for every game that was meant to be written.
    std::string saved, notSaved;
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        const Step& step = steps[nGame];
        if (outcome.written[nGame])
            saved += Quoted(nGame) + " was saved.\n";
        else if (!step.refusal.empty())
            notSaved += Quoted(nGame) + " was not saved: " + step.refusal + "\n";
        else if (step.plan != SavePlan::Keep)
            notSaved += Quoted(nGame) + " was not saved, so that neither list is saved by halves.\n";
    }
    MessageBox(ToWide((saved.empty() ? "Nothing was saved.\n\n" + notSaved : saved + notSaved) +
                      "\nYour unsaved changes are still open in this window."),
               kCaption, MB_OK | MB_ICONERROR);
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

void CGatewayDlg::CopyGateways(const std::vector<CGateway>& gateways) {
    switch (PutClipboardText(m_hWnd, GatewaysToText(gateways))) {
    case ClipboardResult::Done:
        break;
    case ClipboardResult::Busy:
        MessageBox(ClipboardBusyText(L"nothing was copied"), kCaption, MB_OK | MB_ICONWARNING);
        break;
    case ClipboardResult::Failed:
        MessageBeep(MB_ICONWARNING);
        break;
    }
}

// Ctrl+C with a gateway selected, and the list's "Copy".
void CGatewayDlg::OnCopyGateway() {
    const int index = GetSelectedIndex();
    if (index >= 0)
        CopyGateways({GetCurrentGateways().GetGateway(index)});
}

// Ctrl+C with none selected, and the list's "Copy All".
void CGatewayDlg::OnCopyAllGateways() {
    if (GetCurrentGateways().GetGatewayCount() > 0)
        CopyGateways(GetCurrentGateways().m_gateways);
}

// Ctrl+V in the list, and its "Paste": every line is a gateway, or none is added.
void CGatewayDlg::OnPasteGateways() {
    std::optional<std::wstring> text;
    const ClipboardResult result = GetClipboardText(m_hWnd, text);
    if (result == ClipboardResult::Busy) {
        MessageBox(ClipboardBusyText(L"nothing was pasted"), kCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    if (!text) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    GatewayTextParse parse = ParseGatewayText(*text, ToAnsiLossless);
    if (parse.problem != GatewayTextParse::Problem::None) {
        // The warning box sounds the warning beep itself.
        MessageBox(ToWide("Nothing was pasted.\n\n" + PasteProblemText(parse)), kCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    if (parse.gateways.empty()) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    CGameGateways& gateways = GetCurrentGateways();
    std::size_t size = EncodedGatewaySize(gateways);
    for (const CGateway& gateway : parse.gateways)
        size += EncodedGatewaySize(gateway);
    if (size > kGatewayValueLimit) {
        MessageBox(ToWide("Nothing was pasted.\n\n" + TooLargeText(m_nGame, size)), kCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    // Room first: moving records into it cannot fail, so the list takes all or none.
    gateways.m_gateways.reserve(gateways.m_gateways.size() + parse.gateways.size());
    MarkCurrentGameEdited();
    for (CGateway& gateway : parse.gateways)
        gateways.AppendGateway(std::move(gateway));
    RefreshGatewayList();
}

void CGatewayDlg::MoveSelectedGateway(int offset) {
    const int index = GetSelectedIndex();
    const int target = index + offset;
    if (index < 0 || target < 0 || target >= GetCurrentGateways().GetGatewayCount())
        return;
    MarkCurrentGameEdited();
    GetCurrentGateways().SwapGateways(index, target);
    SendDlgItemMessage(IDC_GATEWAY_LIST, LB_SETCURSEL, static_cast<WPARAM>(target));
    RefreshGatewayList();
}

// Alt+Up in the list, and its "Move Up".
void CGatewayDlg::OnMoveGatewayUp() {
    MoveSelectedGateway(-1);
}

// Alt+Down in the list, and its "Move Down".
void CGatewayDlg::OnMoveGatewayDown() {
    MoveSelectedGateway(1);
}
