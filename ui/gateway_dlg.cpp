#include "gateway_dlg.h"

#include "about_dlg.h"
#include "ansi_text.h"
#include "backup.h"
#include "clipboard.h"
#include "file_dialog.h"
#include "file_io.h"
#include "gateway_files.h"
#include "gateway_text.h"
#include "gateway_value.h"
#include "resource.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The dialog templates, strings and icon are linked into the executable itself.
HINSTANCE ResourceInstance() {
    return GetModuleHandleA(nullptr);
}

const wchar_t kCaption[] = L"Quenlow";
const wchar_t kNoListsNotice[] = L"No gateways are stored for either game. Under Wine, Quenlow must run in the "
                                 L"game's own prefix (WINEPREFIX) to see them.";

std::string Quoted(int nGame) {
    return std::string("\"") + GetGameInfo(nGame).displayName + "\"";
}

// The system's words for a registry error, to stand in parentheses.
std::wstring ErrorInParentheses(LONG error) {
    std::wstring text = SystemMessage(static_cast<DWORD>(error));
    if (!text.empty() && text.back() == L'.')
        text.pop_back();
    return L"(" + text + L")";
}

std::string TooLargeText(int nGame, std::size_t size) {
    return "The gateways of " + Quoted(nGame) + " would need " + ByteCount(size) +
           " bytes, but the game can read at most " + ByteCount(kGatewayValueLimit) + " bytes.";
}

std::string QuestionText(SavePlan plan, int nGame, const StoredValue& now) {
    switch (plan) {
    case SavePlan::AskChanged:
        return "Another program has changed the gateways of " + Quoted(nGame) +
               " since Quenlow opened them.\n\nYes replaces the list that the other program saved with the "
               "one shown here. No keeps it, and nothing is saved.";
    case SavePlan::AskUnreadable:
        return "The stored gateways of " + Quoted(nGame) + " could not be read" +
               (now.Exists() ? " (they take " + ByteCount(now.bytes.size()) + " bytes; at most " +
                                   ByteCount(kGatewayValueLimit) + " can be read)"
                             : std::string()) +
               ", so this window never showed them.\n\nYes replaces them with the list shown here. No keeps "
               "them, and nothing is saved.";
    default:
        return "The stored gateways of " + Quoted(nGame) +
               " hold characters that this system's code page cannot show; saving your changes turns "
               "them into \"?\".\n\nYes saves the list shown here, with \"?\" in their place. No keeps the "
               "stored list, and nothing is saved.";
    }
}

// Why an edited game was not saved, for the one message after the save; empty
// when the player's own No says it all.
std::wstring NotSavedText(const GameSaveReport& game) {
    switch (game.reason) {
    case NotSavedReason::TooLarge:
        return ToWide("its gateways would need " + ByteCount(game.valueSize) +
                      " bytes, but the game can read at most " + ByteCount(kGatewayValueLimit) + ".");
    case NotSavedReason::KeyFailed:
        return L"its registry key could not be opened or created " + ErrorInParentheses(game.error) + L".";
    case NotSavedReason::WriteFailed:
        return L"its gateways could not be written " + ErrorInParentheses(game.error) + L".";
    case NotSavedReason::Refused:
        return L"no backup of the stored gateways could be kept, and Quenlow writes nothing without one.";
    case NotSavedReason::KeptChanging:
        return L"another program kept changing the stored gateways while Quenlow saved.";
    default:
        return {};
    }
}

// The window's side of the save: message boxes.
class SaveQuestionBoxes : public SaveQuestions {
public:
    explicit SaveQuestionBoxes(const CWnd& owner) : m_owner(owner) {}

    bool Replace(SavePlan plan, int nGame, const StoredValue& now) override {
        return m_owner.MessageBox(ToWide(QuestionText(plan, nGame, now)), kCaption,
                                  MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
    }

private:
    const CWnd& m_owner;
};

// Another program kept the clipboard open through every try.
std::wstring ClipboardBusyText(const wchar_t* outcome) {
    return std::wstring(L"The clipboard is in use by another program, so ") + outcome +
           L".\n\nPlease try again in a moment.";
}

// A tab or a line break would split a gateway when its text is pasted back.
bool HasTextBreak(std::string_view text) {
    return text.find_first_of("\t\r\n") != std::string_view::npos;
}

bool HasTextBreak(const CGateway& gateway) {
    return HasTextBreak(gateway.m_strName) || HasTextBreak(gateway.m_strAddress) ||
           HasTextBreak(gateway.m_strTimezone);
}

// Wider than the list: it scrolls sideways rather than cut long names off.
void FitHorizontalExtent(HWND list, const std::vector<CGateway>& gateways) {
    const HDC dc = GetDC(list);
    if (!dc)
        return;
    const HGDIOBJ font = SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(list, WM_GETFONT, 0, 0)));
    // In a single-byte code page a name is as wide as its characters: one call
    // for all their widths costs less than measuring each of thousands of names.
    CPINFO codePage{};
    INT widths[256] = {};
    const bool byTable = GetCPInfo(CP_ACP, &codePage) && codePage.MaxCharSize == 1 && GetCharWidth32A(dc, 0, 255, widths);
    LONG widest = 0;
    for (const CGateway& gateway : gateways) {
        const std::string& name = gateway.m_strName;
        SIZE size{};
        if (byTable) {
            for (const char c : name)
                size.cx += widths[static_cast<unsigned char>(c)];
        } else {
            GetTextExtentPoint32A(dc, name.c_str(), static_cast<int>(name.size()), &size);
        }
        widest = std::max(widest, size.cx);
    }
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, font);
    ReleaseDC(list, dc);
    // The list box draws its items a little way in from the left edge.
    ::SendMessageA(list, LB_SETHORIZONTALEXTENT, widest ? static_cast<WPARAM>(widest + metrics.tmAveCharWidth) : 0, 0);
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

const wchar_t kExportFilter[] = L"Registration files (*.reg)\0*.reg\0Text files (*.txt)\0*.txt\0";
const wchar_t kImportFilter[] =
    L"Gateway lists (*.reg, *.txt)\0*.reg;*.txt\0Registration files (*.reg)\0*.reg\0Text files (*.txt)\0*.txt\0"
    L"All files (*.*)\0*.*\0";
const wchar_t kBackupFilter[] = L"Registration files (*.reg)\0*.reg\0";

bool HasTextExtension(const std::wstring& path) {
    constexpr std::wstring_view kText = L".txt";
    return path.size() > kText.size() &&
           CompareStringOrdinal(path.c_str() + path.size() - kText.size(), static_cast<int>(kText.size()),
                                kText.data(), static_cast<int>(kText.size()), TRUE) == CSTR_EQUAL;
}

// A file that was not taken: what did not happen, the file, and why.
void ShowFileProblem(const CWnd& owner, const wchar_t* outcome, const std::wstring& path,
                     const std::wstring& problem) {
    owner.MessageBox(std::wstring(outcome) + L"\n\n" + path + L"\n" + problem, kCaption, MB_OK | MB_ICONWARNING);
}

// The file's gateway lists, or nothing after the player was told why not.
std::optional<ImportFile> ReadGatewayFile(const CWnd& owner, const std::wstring& path, const wchar_t* outcome) {
    std::vector<unsigned char> bytes;
    if (const std::optional<std::wstring> problem = ReadWholeFile(path, bytes)) {
        ShowFileProblem(owner, outcome, path, *problem);
        return std::nullopt;
    }
    try {
        return ReadImportFile(bytes, SystemCodePage());
    } catch (const RegFileError& error) {
        ShowFileProblem(owner, outcome, path, ToWide(error.what()));
        return std::nullopt;
    }
}

std::wstring GatewayCount(int count) {
    return std::to_wstring(count) + (count == 1 ? L" gateway" : L" gateways");
}

}  // namespace

CGatewayDlg::CGatewayDlg()
    : CDialog(IDD_GATEWAY_DIALOG, nullptr),
      m_hIcon(LoadIconA(ResourceInstance(), MAKEINTRESOURCEA(IDI_APP_ICON))),
      m_strBackupFolder(BackupFolder()) {}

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
        OnCommandNotify<&CGatewayDlg::OnChangeField>(EN_CHANGE, IDC_NAME),
        OnCommandNotify<&CGatewayDlg::OnChangeField>(EN_CHANGE, IDC_ADDRESS),
        OnCommandNotify<&CGatewayDlg::OnChangeField>(EN_CHANGE, IDC_TIMEZONE),
        OnCommand<&CGatewayDlg::OnCopyGateway>(ID_GATEWAY_COPY),
        OnCommand<&CGatewayDlg::OnCopyAllGateways>(ID_GATEWAY_COPY_ALL),
        OnCommand<&CGatewayDlg::OnPasteGateways>(ID_GATEWAY_PASTE),
        OnCommand<&CGatewayDlg::OnMoveGatewayUp>(ID_GATEWAY_MOVE_UP),
        OnCommand<&CGatewayDlg::OnMoveGatewayDown>(ID_GATEWAY_MOVE_DOWN),
        OnCommand<&CGatewayDlg::OnImport>(ID_FILE_IMPORT),
        OnCommand<&CGatewayDlg::OnExport>(ID_FILE_EXPORT),
        OnCommand<&CGatewayDlg::OnRestoreBackup>(ID_FILE_RESTORE_BACKUP),
        OnMessage<&CGatewayDlg::OnDropFiles>(WM_DROPFILES),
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
    DragAcceptFiles(m_hWnd, TRUE);

    m_nGame = 0;
    WatchStoredValues();
    m_docs = LoadDocuments();
    ChooseStartGame();

    RefreshGatewayList();
    ShowSelectedGateway();
    return TRUE;
}

CGameGateways& CGatewayDlg::GetGateways(int nGame) {
    return DocumentAt(m_docs, nGame).gateways;
}

bool CGatewayDlg::IsModified() const {
    for (const GameDocument& document : m_docs)
        if (document.edited)
            return true;
    return false;
}

void CGatewayDlg::ChooseStartGame() {
    const bool stored[] = {DocumentAt(m_docs, 0).loaded != LoadResult::Missing,
                           DocumentAt(m_docs, 1).loaded != LoadResult::Missing};
    // Almost no install has the Expansion Beta: its empty list would hide the game's.
    if (!stored[0] && stored[1]) {
        m_nGame = 1;
        SendDlgItemMessage(IDC_GAME, CB_SETCURSEL, 1);
    }
    if (!stored[0] && !stored[1])
        ShowNotice(kNoListsNotice);
}

void CGatewayDlg::WatchStoredValues() {
    // Armed before loading: a change right after the load still signals.
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        GameKeyWatch& watch = m_keyWatches[nGame];
        if (watch.Start(nGame))
            WatchHandle(watch.Event(), [this, nGame] { OnStoredValueChanged(nGame); });
    }
}

void CGatewayDlg::OnStoredValueChanged(int nGame) {
    // Again before reading, so that a change made meanwhile signals once more.
    if (!m_keyWatches[nGame].Rearm())
        UnwatchHandle(m_keyWatches[nGame].Event());
    FollowStoredValues();
}

void CGatewayDlg::FollowStoredValues() {
    bool followed = false;
    std::string games;  // edited here and changed elsewhere; one changed back is no longer in question
    int count = 0;
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        const StoredChange change = FollowStoredValue(DocumentAt(m_docs, nGame), ReadStoredValue(nGame));
        if (change == StoredChange::Followed) {
            followed = true;
            // The selected index stays where it exists, the fields stay as they are.
            if (nGame == m_nGame)
                RefreshGatewayList();
        }
        if (change == StoredChange::ChangedElsewhere)
            games += (count++ ? " and " : "") + Quoted(nGame);
    }

    const std::wstring shown = GetDlgItemText(IDC_NOTICE);
    static const std::wstring kChangedStart = L"Another program changed the stored list";
    if (count > 0) {
        ShowNotice(kChangedStart + (count > 1 ? L"s of " : L" of ") + ToWide(games) +
                   L". \"Save and Exit\" asks before replacing " + (count > 1 ? L"them." : L"it."));
    } else if (shown.starts_with(kChangedStart) ||
               (followed && shown == kNoListsNotice && (DocumentAt(m_docs, 0).loaded != LoadResult::Missing ||
                                                        DocumentAt(m_docs, 1).loaded != LoadResult::Missing))) {
        // What the line said no longer holds.
        ShowNotice(L"");
    }
}

void CGatewayDlg::ShowNotice(const std::wstring& text) {
    ::SetDlgItemTextW(m_hWnd, IDC_NOTICE, text.c_str());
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
    FitHorizontalExtent(list, gateways.m_gateways);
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
    m_bFieldsTyped = false;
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
        if (text && !IsEmptyText(*text) && !HasTextBreak(*text)) {
            field.text = *text;
            continue;
        }
        GotoDlgCtrl(field.id);
        if (text && HasTextBreak(*text)) {
            MessageBox(std::wstring(L"The ") + field.label +
                           L" field holds a tab or a line break, which would split the gateway when it is "
                           L"copied and pasted.\n\nPlease remove it.",
                       kCaption, MB_OK | MB_ICONWARNING);
        } else if (text) {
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
    DocumentAt(m_docs, m_nGame).edited = true;
}

bool CGatewayDlg::FitsValueLimit(std::size_t size) {
    if (size <= kGatewayValueLimit)
        return true;
    // The warning box sounds the warning beep itself.
    MessageBox(ToWide(TooLargeText(m_nGame, size) + "\n\nRemove or shorten some gateways first."), kCaption,
               MB_OK | MB_ICONWARNING);
    return false;
}

bool CGatewayDlg::HasTypedGateway() const {
    if (!m_bFieldsTyped)
        return false;
    const std::wstring texts[] = {GetDlgItemText(IDC_NAME), GetDlgItemText(IDC_ADDRESS),
                                  GetDlgItemText(IDC_TIMEZONE)};
    if (texts[0].empty() && texts[1].empty() && texts[2].empty())
        return false;
    const std::optional<std::string> name = ToAnsiLossless(texts[0]);
    const std::optional<std::string> address = ToAnsiLossless(texts[1]);
    const std::optional<std::string> timezone = ToAnsiLossless(texts[2]);
    if (!name || !address || !timezone)
        return true;
    const CGateway typed{*name, *timezone, *address};
    for (const GameDocument& document : m_docs)
        for (const CGateway& gateway : document.gateways.m_gateways)
            if (SameGateway(gateway, typed))
                return false;
    return true;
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
    m_bFieldsTyped = false;
}

// "Clear Fields": ready for the next gateway to be typed.
void CGatewayDlg::OnClearFields() {
    ClearFields();
    GotoDlgCtrl(IDC_NAME);
}

// A field's text changed. Where the program fills the fields itself, it clears the mark afterwards.
void CGatewayDlg::OnChangeField() {
    m_bFieldsTyped = true;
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
    m_bFieldsTyped = false;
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
    m_bFieldsTyped = false;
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
    if (ConfirmDiscard(IsModified() || HasTypedGateway()))
        DestroyWindow();
}

// Enter, when the focus is not on a push button.
void CGatewayDlg::OnOK() {
    if (ConfirmDiscard(IsModified() || HasTypedGateway()))
        CDialog::OnOK();
}

// Escape.
void CGatewayDlg::OnCancel() {
    if (ConfirmDiscard(IsModified() || HasTypedGateway()))
        CDialog::OnCancel();
}

bool CGatewayDlg::AddTypedGatewayFirst() {
    if (!HasTypedGateway())
        return true;
    const std::wstring name = GetDlgItemText(IDC_NAME);
    const int answer = MessageBox(L"The fields hold a gateway that was not added: \"" + name + L"\".\n\n"
                                      L"Yes adds it to " + ToWide(Quoted(m_nGame)) + L" and saves. No saves "
                                      L"without it. Cancel goes back, and nothing is saved.",
                                  kCaption, MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDNO)
        return true;
    if (answer != IDYES)
        return false;
    const int count = GetCurrentGateways().GetGatewayCount();
    OnAdd();
    return GetCurrentGateways().GetGatewayCount() > count;
}

// "Save and Exit". The window only goes when every edited game was saved.
void CGatewayDlg::OnSaveAndExit() {
    if (!AddTypedGatewayFirst())
        return;
    SaveQuestionBoxes questions(*this);
    // Every save keeps what it replaces, as the values stand right before the write.
    SaveOptions options;
    options.backup = [this](const StoredValues&) -> BackupKept {
        if (!m_strBackupFolder)
            return {L"", L"The system names no application-data folder to keep the backup in."};
        return {L"", KeepBackup(*m_strBackupFolder)};
    };
    const SaveReport report = SaveDocuments(m_docs, questions, options, QuenlowSaveLock());
    if (report.Complete()) {
        DestroyWindow();
        return;
    }

    // One message, about the games that were meant to change.
    std::wstring saved, notSaved;
    bool failed = false;
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        const GameSaveReport& game = report.games[nGame];
        if (!game.edited)
            continue;
        if (game.status == SaveStatus::Written) {
            saved += ToWide(Quoted(nGame)) + L" was saved.\n";
            continue;
        }
        const std::wstring why = NotSavedText(game);
        if (!why.empty())
            notSaved += ToWide(Quoted(nGame)) + L" was not saved: " + why + L"\n";
        failed = failed || (game.reason != NotSavedReason::Declined && game.reason != NotSavedReason::OtherGame);
    }
    // After the player's own No the question has said it all.
    if (!failed)
        return;
    const std::wstring refusal = report.refusal.empty() ? std::wstring() : L"\n" + report.refusal + L"\n";
    MessageBox((saved.empty() ? L"Nothing was saved.\n\n" + notSaved : saved + notSaved) + refusal +
                   L"\nYour unsaved changes are still open in this window.",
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
    // Refused rather than escaped: the text stays what players pass around, read the same everywhere.
    const auto broken = std::find_if(gateways.begin(), gateways.end(),
                                     [](const CGateway& gateway) { return HasTextBreak(gateway); });
    if (broken != gateways.end()) {
        std::string name = broken->m_strName;
        std::replace_if(name.begin(), name.end(), [](char c) { return HasTextBreak({&c, 1}); }, ' ');
        MessageBox(ToWide("Nothing was copied.\n\nThe gateway \"" + name +
                       "\" holds a tab or a line break, which would split it when pasted. Remove it from "
                       "the gateway's fields and update it first."),
                   kCaption, MB_OK | MB_ICONWARNING);
        return;
    }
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

void CGatewayDlg::TakeLists(std::array<CGameGateways, kGameCount> lists) {
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        GameDocument& document = DocumentAt(m_docs, nGame);
        if (EncodeGatewayValue(lists[nGame]) == EncodeGatewayValue(document.gateways))
            continue;
        document.gateways = std::move(lists[nGame]);
        document.edited = true;
    }
    RefreshGatewayList();
    ShowSelectedGateway();
}

bool CGatewayDlg::ExportTo(const std::wstring& path) {
    std::vector<unsigned char> bytes;
    std::wstring leftOut;
    if (HasTextExtension(path)) {
        bytes = ExportTextFile(GetCurrentGateways(), SystemCodePage());
    } else {
        // As the save would write them: a list it would leave as stored (shown
        // only in part, say) is left out, so that importing the file loses nothing.
        std::array<const CGameGateways*, kGameCount> lists{};
        for (int nGame = 0; nGame < kGameCount; ++nGame) {
            const GameDocument& document = DocumentAt(m_docs, nGame);
            if (document.edited || PlanSave(document.loaded, document.seen, document.seen, false,
                                            EncodeGatewayValue(document.gateways)) != SavePlan::Keep)
                lists[nGame] = &document.gateways;
            else
                leftOut += L"\n" + ToWide(Quoted(nGame)) + L" was left out: Quenlow can't show its stored list "
                                                             L"as it is, so the file would not restore it.";
        }
        if (!lists[0] && !lists[1]) {
            ShowFileProblem(*this, L"Nothing was exported.", path, leftOut.substr(1));
            return false;
        }
        bytes = ExportRegFile(lists, SystemCodePage());
    }
    if (const std::optional<std::wstring> problem = WriteWholeFile(path, bytes)) {
        ShowFileProblem(*this, L"Nothing was exported.", path, *problem);
        return false;
    }
    if (!leftOut.empty())
        MessageBox(L"The gateways were exported to " + path + L"." + leftOut, kCaption, MB_OK | MB_ICONINFORMATION);
    return true;
}

bool CGatewayDlg::ImportFrom(const std::wstring& path) {
    const std::optional<ImportFile> file = ReadGatewayFile(*this, path, L"Nothing was imported.");
    if (!file)
        return false;
    std::array<CGameGateways, kGameCount> lists{GetGateways(0), GetGateways(1)};
    std::array<CGameGateways*, kGameCount> into{};
    std::array<bool, kGameCount> stored{};
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        // A text file's gateways go into the game shown.
        if (file->isReg || nGame == m_nGame)
            into[nGame] = &lists[nGame];
        stored[nGame] = DocumentAt(m_docs, nGame).loaded != LoadResult::Missing;
    }
    const MergeResult result = MergeImport(*file, into, stored);
    if (!result.Merged()) {
        ShowFileProblem(*this, L"Nothing was imported.", path, ToWide(result.refusal));
        return false;
    }
    TakeLists(std::move(lists));
    MessageBox(ToWide(DescribeMerge(result)) + L"\nNothing is written until \"Save and Exit\".", kCaption,
               MB_OK | MB_ICONINFORMATION);
    return true;
}

bool CGatewayDlg::RestoreFrom(const std::wstring& path) {
    const std::optional<ImportFile> file = ReadGatewayFile(*this, path, L"Nothing was restored.");
    if (!file)
        return false;
    if (!file->isReg) {
        ShowFileProblem(*this, L"Nothing was restored.", path, L"This is no backup: backups are .reg files.");
        return false;
    }
    std::array<CGameGateways, kGameCount> lists;
    std::wstring summary;
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        const ImportedList& game = file->games[nGame];
        if (!game.problem.empty()) {
            ShowFileProblem(*this, L"Nothing was restored.", path,
                            ToWide(Quoted(nGame) + ": " + game.problem));
            return false;
        }
        if (game.present) {
            lists[nGame] = game.list;
            summary += ToWide(Quoted(nGame)) + L": " + GatewayCount(game.list.GetGatewayCount()) + L".\n";
        } else {
            // As a save of a list that was never stored writes it.
            lists[nGame].m_strHeader1 = kDefaultHeader1;
            lists[nGame].m_strHeader2 = kDefaultHeader2;
            summary += ToWide(Quoted(nGame)) + L": the backup holds no list, so its list is now empty.\n";
        }
    }
    TakeLists(std::move(lists));
    MessageBox(L"The lists of the backup are shown now.\n\n" + summary +
                   L"\nNothing is written until \"Save and Exit\".",
               kCaption, MB_OK | MB_ICONINFORMATION);
    return true;
}

// File > Import...
void CGatewayDlg::OnImport() {
    FileDialogOptions options;
    options.title = L"Import Gateways";
    options.filter = kImportFilter;
    if (const std::optional<std::wstring> path = AskOpenFileName(m_hWnd, options))
        ImportFrom(*path);
}

// File > Export...
void CGatewayDlg::OnExport() {
    FileDialogOptions options;
    options.title = L"Export Gateways";
    options.filter = kExportFilter;
    options.defaultExtension = L"reg";
    options.fileName = L"Gateways.reg";
    if (const std::optional<std::wstring> path = AskSaveFileName(m_hWnd, options))
        ExportTo(*path);
}

// File > Restore Backup...: the dialog opens where the saves keep their backups.
void CGatewayDlg::OnRestoreBackup() {
    FileDialogOptions options;
    options.title = L"Restore Backup";
    options.filter = kBackupFilter;
    if (m_strBackupFolder)
        options.folder = *m_strBackupFolder;
    if (const std::optional<std::wstring> path = AskOpenFileName(m_hWnd, options))
        RestoreFrom(*path);
}

// A file dropped on the window is imported.
LRESULT CGatewayDlg::OnDropFiles(WPARAM wParam, LPARAM /*lParam*/) {
    const auto drop = reinterpret_cast<HDROP>(wParam);
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    std::wstring path;
    if (count == 1) {
        path.resize(DragQueryFileW(drop, 0, nullptr, 0) + 1);
        path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
    }
    DragFinish(drop);
    if (count != 1) {
        MessageBox(L"Nothing was imported.\n\nPlease drop one file at a time.", kCaption, MB_OK | MB_ICONWARNING);
        return 0;
    }
    ImportFrom(path);
    return 0;
}
