#include "gateway_dlg.h"

#include "about_dlg.h"
#include "ansi_text.h"
#include "backup.h"
#include "clipboard.h"
#include "file_dialog.h"
#include "file_io.h"
#include "gateway_files.h"
#include "gateway_text.h"
#include "messages.h"
#include "resource.h"
#include "window_place.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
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

// The window's side of the save: message boxes, No the default.
class SaveQuestionBoxes : public SaveQuestions {
public:
    SaveQuestionBoxes(const CWnd& owner, const GatewayModel& model) : m_owner(owner), m_model(model) {}

    bool Replace(SavePlan plan, int nGame, const StoredValue& now) override {
        return m_owner.MessageBox(m_model.Question(plan, nGame, now), Text(Msg::Caption),
                                  MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
    }

private:
    const CWnd& m_owner;
    const GatewayModel& m_model;
};

// The save's turn as the window waits for it: briefly, then a box offers to
// wait again. The box is modal, so the window keeps painting and nothing else
// starts meanwhile; Cancel saves nothing.
class AskingSaveLock : public SaveLock {
public:
    explicit AskingSaveLock(const CWnd& owner) : m_owner(owner), m_lock(QuenlowSaveLockWaiting(kWaitMilliseconds)) {}

    bool Lock() override {
        while (!m_lock->Lock())
            if (m_owner.MessageBox(Text(Msg::SaveBusy), Text(Msg::Caption), MB_RETRYCANCEL | MB_ICONWARNING) !=
                IDRETRY)
                return false;
        return true;
    }
    void Unlock() override { m_lock->Unlock(); }

private:
    // Short enough to pass unnoticed.
    static constexpr unsigned kWaitMilliseconds = 250;
    const CWnd& m_owner;
    std::unique_ptr<SaveLock> m_lock;
};

// Under Wine, whose ntdll says so, the program may be running in the wrong prefix.
bool UnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

bool HasClipboardText() {
    return IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT);
}

int TextWidth(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The main window's controls and how each follows the window: the list and
// its frame take the growth, the "Add Server" box keeps its size beside them,
// the buttons stay at the bottom and the notice takes the height between.
constexpr LayoutEntry kLayout[] = {
    {IDC_CURRENT_SERVERS, kSizeX | kSizeY},
    {IDC_GATEWAY_LIST, kSizeX | kSizeY},
    {IDC_REMOVE, kMoveY | kSizeX},
    {IDC_ADD_SERVER, kMoveX},
    {IDC_NAME_LABEL, kMoveX},
    {IDC_NAME, kMoveX},
    {IDC_ADDRESS_LABEL, kMoveX},
    {IDC_ADDRESS, kMoveX},
    {IDC_TIMEZONE_LABEL, kMoveX},
    {IDC_TIMEZONE, kMoveX},
    {IDC_CLEAR_FIELDS, kMoveX},
    {IDC_ADD, kMoveX},
    {IDC_UPDATE, kMoveX},
    {IDC_NOTICE, kMoveX | kSizeY},
    {IDC_SAVE_AND_EXIT, kMoveX | kMoveY},
};

constexpr int kFieldIds[] = {IDC_NAME, IDC_ADDRESS, IDC_TIMEZONE};

// A file that was not taken: what did not happen, the file, and why.
void ShowFileProblem(const CWnd& owner, Msg outcome, const std::wstring& path, const std::wstring& problem) {
    owner.MessageBox(Text(outcome) + L"\n\n" + path + L"\n" + problem, Text(Msg::Caption), MB_OK | MB_ICONWARNING);
}

// The file's gateway lists, or nothing after the player was told why not.
std::optional<ImportFile> ReadGatewayFile(const CWnd& owner, const std::wstring& path, Msg outcome) {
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

}  // namespace

CGatewayDlg::CGatewayDlg()
    : CDialog(IDD_GATEWAY_DIALOG, nullptr),
      m_saveLock(std::make_unique<AskingSaveLock>(*this)),
      m_model(SystemCodePage(), *m_saveLock),
      m_hIcon(LoadIconA(ResourceInstance(), MAKEINTRESOURCEA(IDI_APP_ICON))),
      // The caption's own size from the icon's own image, not the big one shrunk.
      m_hSmallIcon(static_cast<HICON>(LoadImageA(ResourceInstance(), MAKEINTRESOURCEA(IDI_APP_ICON), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                 LR_SHARED))),
      m_strBackupFolder(BackupFolder()),
      m_strPlaceFile(WindowPlaceFile()) {}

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
        OnCommand<&CGatewayDlg::OnUseByDefault>(ID_GATEWAY_USE_BY_DEFAULT),
        OnCommand<&CGatewayDlg::OnImport>(ID_FILE_IMPORT),
        OnCommand<&CGatewayDlg::OnExport>(ID_FILE_EXPORT),
        OnCommand<&CGatewayDlg::OnRestoreBackup>(ID_FILE_RESTORE_BACKUP),
        OnCommand<&CGatewayDlg::OnSave>(ID_FILE_SAVE),
        OnCommand<&CGatewayDlg::OnUndo>(ID_EDIT_UNDO),
        OnCommand<&CGatewayDlg::OnEditCut>(ID_EDIT_CUT),
        OnCommand<&CGatewayDlg::OnEditCopy>(ID_EDIT_COPY),
        OnCommand<&CGatewayDlg::OnEditPaste>(ID_EDIT_PASTE),
        OnCommand<&CGatewayDlg::OnEditDelete>(ID_EDIT_DELETE),
        OnCommand<&CGatewayDlg::OnEditSelectAll>(ID_EDIT_SELECT_ALL),
        OnMessage<&CGatewayDlg::OnSize>(WM_SIZE),
        OnMessage<&CGatewayDlg::OnGetMinMaxInfo>(WM_GETMINMAXINFO),
        OnMessage<&CGatewayDlg::OnDrawItem>(WM_DRAWITEM),
        OnMessage<&CGatewayDlg::OnNotify>(WM_NOTIFY),
        OnMessage<&CGatewayDlg::OnDestroy>(WM_DESTROY),
        OnCommand<&CGatewayDlg::OnRedo>(ID_EDIT_REDO),
        OnCommand<&CGatewayDlg::OnRevertToStored>(ID_EDIT_REVERT),
        OnMessage<&CGatewayDlg::OnInitMenuPopup>(WM_INITMENUPOPUP),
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
    SetIcon(m_hSmallIcon ? m_hSmallIcon : m_hIcon, FALSE);

    for (int game = 0; game < kGameCount; ++game)
        SendDlgItemMessage(IDC_GAME, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(ToWide(GetGameInfo(game).displayName).c_str()));

    m_list.Subclass(GetDlgItem(IDC_GATEWAY_LIST));
    DragAcceptFiles(m_hWnd, TRUE);
    CreateLayout();
    RestorePlace();
    SetAccelerators(LoadAcceleratorsW(ResourceInstance(), MAKEINTRESOURCEW(IDR_MAIN_ACCELERATORS)));

    m_nGame = 0;
    WatchStoredValues();
    m_model.Load();
    ChooseStartGame();

    // Nothing is selected yet, and the fields are empty as the template made them.
    RefreshGatewayList();
    return TRUE;
}

void CGatewayDlg::ChooseStartGame() {
    m_nGame = m_model.StartGame();
    SendDlgItemMessage(IDC_GAME, CB_SETCURSEL, static_cast<WPARAM>(m_nGame));
    if (m_model.NothingStored())
        ShowNotice(GatewayModel::NoListsNotice(UnderWine()));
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
    const FollowResult result = m_model.FollowStoredValues(m_nGame, GetSelectedIndex());
    if (result.changes[m_nGame] == StoredChange::Followed) {
        // The fields stay as they are; what they hold may no longer be in the list.
        RefreshGatewayList();
        SendDlgItemMessage(IDC_GATEWAY_LIST, LB_SETCURSEL, static_cast<WPARAM>(result.selected));
        if (result.selectionGone)
            m_bFieldsTyped = true;
    }

    const bool followed = std::find(result.changes.begin(), result.changes.end(), StoredChange::Followed) !=
                          result.changes.end();
    const std::wstring shown = GetDlgItemText(IDC_NOTICE);
    if (!result.notice.empty()) {
        ShowNotice(result.notice);
        m_strFollowNotice = result.notice;
    } else if ((!m_strFollowNotice.empty() && shown == m_strFollowNotice) ||
               (followed && shown == GatewayModel::NoListsNotice(UnderWine()) && !m_model.NothingStored())) {
        // What the line said no longer holds.
        ShowNotice(L"");
    }
}

void CGatewayDlg::ShowNotice(const std::wstring& text) {
    const HWND notice = GetDlgItem(IDC_NOTICE);
    if (text == GetDlgItemText(IDC_NOTICE))
        return;
    ::SetWindowTextW(notice, text.c_str());
    if (text.empty()) {
        m_nNoticeExtra = 0;
        return;
    }
    // The room it needs, wrapped as the control wraps it; the window grows when it has less.
    RECT room{};
    ::GetClientRect(notice, &room);
    RECT needed = room;
    const HDC dc = ::GetDC(notice);
    if (!dc)
        return;
    const HGDIOBJ font = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(notice, WM_GETFONT, 0, 0)));
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
                DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    ::SelectObject(dc, font);
    ::ReleaseDC(notice, dc);
    const int smallest = m_nNoticeRoom;
    m_nNoticeExtra = std::max(0, static_cast<int>(needed.bottom - needed.top) - smallest);
    const int missing = static_cast<int>(needed.bottom - needed.top) - static_cast<int>(room.bottom - room.top);
    if (missing <= 0 || IsIconic() || ::IsZoomed(m_hWnd))
        return;
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    SetWindowPos(nullptr, 0, 0, window.right - window.left, window.bottom - window.top + missing,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CGatewayDlg::GetSelectedIndex() const {
    return static_cast<int>(SendDlgItemMessage(IDC_GATEWAY_LIST, LB_GETCURSEL));
}

void CGatewayDlg::RefreshGatewayList() {
    RefreshGatewayList(GetSelectedIndex());
}

void CGatewayDlg::RefreshGatewayList(int selected) {
    RefreshGatewayList(selected, -1);
}

void CGatewayDlg::RefreshGatewayList(int selected, int top) {
    const HWND list = GetDlgItem(IDC_GATEWAY_LIST);
    const CGameGateways& gateways = GetCurrentGateways();
    const int count = gateways.GetGatewayCount();

    // A visible list box repaints (and Wine's theme redraws its scroll bar) on
    // every added string unless redrawing is off; reserving spares regrowth.
    ::SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    std::size_t bytes = 0;
    for (const CGateway& gateway : gateways.m_gateways)
        bytes += gateway.m_strName.size() + 1;
    ::SendMessageA(list, LB_INITSTORAGE, static_cast<WPARAM>(count), static_cast<LPARAM>(bytes));
    // Straight to the list box, past the list's keys and menu: a refill sends thousands.
    for (const CGateway& gateway : gateways.m_gateways)
        m_list.SendToOwnProc(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(gateway.m_strName).c_str()));
    if (selected >= 0 && selected < count)
        ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    // Scrolled while redrawing is off, so that the scroll bar is drawn once.
    if (top >= 0)
        ::SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(std::min(top, std::max(count - 1, 0))), 0);
    ::SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    // The scroll bar comes and goes with the rows: the columns share what it leaves.
    RECT client{};
    ::GetClientRect(list, &client);
    if (client.right != m_columns[2])
        LayoutColumns();
    UpdateStatusBar();
}

void CGatewayDlg::ShowSelectedGateway() {
    const int index = GetSelectedIndex();
    if (index < 0) {
        ClearFields();
        return;
    }
    const CGateway gateway = GetCurrentGateways().GetGateway(index);
    m_bFilling = true;
    SetDlgItemText(IDC_NAME, ToWide(gateway.m_strName));
    SetDlgItemText(IDC_TIMEZONE, ToWide(gateway.m_strTimezone));
    SetDlgItemText(IDC_ADDRESS, ToWide(gateway.m_strAddress));
    m_bFilling = false;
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

GatewayFields CGatewayDlg::GetFields() const {
    return {GetDlgItemText(IDC_NAME), GetDlgItemText(IDC_ADDRESS), GetDlgItemText(IDC_TIMEZONE)};
}

bool CGatewayDlg::Done(const EditResult& result) {
    switch (result.problem) {
    case EditResult::Problem::None:
        ShowEditNotice(result.findings);
        return true;
    case EditResult::Problem::EmptyField:
        // Said on the line too: a desktop may make no sound.
        GotoDlgCtrl(kFieldIds[static_cast<int>(result.field)]);
        MessageBeep(MB_ICONWARNING);
        ShowEditNotice(result.message);
        break;
    case EditResult::Problem::ControlField:
    case EditResult::Problem::CodePageField:
        GotoDlgCtrl(kFieldIds[static_cast<int>(result.field)]);
        // The warning box sounds the warning beep itself.
        MessageBox(result.message, Text(Msg::Caption), MB_OK | MB_ICONWARNING);
        break;
    case EditResult::Problem::NothingToPaste:
        MessageBeep(MB_ICONWARNING);
        break;
    case EditResult::Problem::NoGateway:
        ShowEditNotice(result.message);
        break;
    default:
        MessageBox(result.message, Text(Msg::Caption), MB_OK | MB_ICONWARNING);
        break;
    }
    return false;
}

void CGatewayDlg::ShowEditNotice(const std::wstring& text) {
    if (!text.empty()) {
        ShowNotice(text);
    } else if (!m_strEditNotice.empty() && GetDlgItemText(IDC_NOTICE) == m_strEditNotice) {
        ShowNotice(L"");
    }
    m_strEditNotice = text;
}

bool CGatewayDlg::HasTypedGateway() const {
    if (!m_bFieldsTyped)
        return false;
    const GatewayFields fields = GetFields();
    if (fields.name.empty() && fields.address.empty() && fields.timezone.empty())
        return false;
    return !m_model.HoldsGateway(fields);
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

// The user picked a gateway in the list: what the notice said was about another.
void CGatewayDlg::OnSelchangeGatewayList() {
    ShowNotice(L"");
    ShowSelectedGateway();
}

// Help > About..., and the system menu's About item.
void CGatewayDlg::OnAbout() {
    CAboutDlg about;
    about.DoModal();
}

// Showing a list with nothing selected.
void CGatewayDlg::ClearFields() {
    m_bFilling = true;
    SetDlgItemText(IDC_NAME, L"");
    SetDlgItemText(IDC_TIMEZONE, L"");
    SetDlgItemText(IDC_ADDRESS, L"");
    m_bFilling = false;
    m_bFieldsTyped = false;
}

// "Clear Fields": ready for the next gateway to be typed.
void CGatewayDlg::OnClearFields() {
    ClearFields();
    GotoDlgCtrl(IDC_NAME);
}

// A field's text changed: typed, unless the program is filling the fields.
void CGatewayDlg::OnChangeField() {
    if (m_bFilling)
        return;
    m_bFieldsTyped = true;
    if (!GetDlgItemText(IDC_NOTICE).empty())
        ShowNotice(L"");
}

// "Add": the fields become a new last gateway of the current game.
void CGatewayDlg::OnAdd() {
    const EditResult result = m_model.Add(m_nGame, GetFields());
    if (!Done(result))
        return;
    m_bFieldsTyped = false;
    RefreshGatewayList(GetSelectedIndex(), LastInView());
    const std::wstring added = Text(Msg::Added, {L"\"" + GetDlgItemText(IDC_NAME) + L"\""});
    ShowEditNotice(result.findings.empty() ? added : added + L"\n" + result.findings);
}

int CGatewayDlg::LastInView() const {
    const HWND list = GetDlgItem(IDC_GATEWAY_LIST);
    const int count = GetCurrentGateways().GetGatewayCount();
    const int height = static_cast<int>(::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    RECT client{};
    ::GetClientRect(list, &client);
    const int rows = height > 0 ? std::max(1, static_cast<int>(client.bottom) / height) : 1;
    const int top = static_cast<int>(::SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    return count - 1 < top + rows ? top : count - rows;
}

// "Update": the fields replace the selected gateway where it stands.
void CGatewayDlg::OnUpdate() {
    if (!Done(m_model.Update(m_nGame, GetSelectedIndex(), GetFields())))
        return;
    m_bFieldsTyped = false;
    RefreshGatewayList();
}

// "Remove": the selected gateway goes; the fields keep its texts.
void CGatewayDlg::OnRemove() {
    if (Done(m_model.Remove(m_nGame, GetSelectedIndex())))
        RefreshGatewayList();
}

bool CGatewayDlg::ConfirmDiscard(bool ask) {
    // No is the default: Enter twice must not throw edits away.
    return !ask ||
           MessageBox(Text(Msg::DiscardChanges), Text(Msg::ClosingCaption), MB_YESNO | MB_DEFBUTTON2) == IDYES;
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
    const int answer = MessageBox(Text(Msg::TypedGatewayNotAdded, {GetDlgItemText(IDC_NAME), Quoted(m_nGame)}),
                                  Text(Msg::Caption), MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDNO)
        return true;
    if (answer != IDYES)
        return false;
    const int count = GetCurrentGateways().GetGatewayCount();
    OnAdd();
    return GetCurrentGateways().GetGatewayCount() > count;
}

bool CGatewayDlg::Save() {
    if (!AddTypedGatewayFirst())
        return false;
    SaveQuestionBoxes questions(*this, m_model);
    SaveOptions options;
    // Every save keeps what it replaces, as the values stand right before the write.
    options.backup = [this](const StoredValues&) { return KeepBackupBeforeSave(m_strBackupFolder); };
    const SaveReport report = m_model.Save(questions, options);
    UpdateStatusBar();
    if (report.Complete())
        return true;
    if (const std::wstring text = m_model.DescribeSave(report); !text.empty())
        MessageBox(text, Text(Msg::Caption), MB_OK | MB_ICONERROR);
    return false;
}

// "Save and Exit". The window only goes when every edited game was saved.
void CGatewayDlg::OnSaveAndExit() {
    if (Save())
        DestroyWindow();
}

// File > Save and Ctrl+S: the window stays open.
void CGatewayDlg::OnSave() {
    if (!Save())
        return;
    // Nothing is edited now, so no change elsewhere is in question.
    if (!m_strFollowNotice.empty() && GetDlgItemText(IDC_NOTICE) == m_strFollowNotice)
        ShowNotice(L"");
    ShowEditNotice(Text(Msg::Saved));
}

// Edit > Undo, and Ctrl+Z in the list: in a field its typing, elsewhere the
// current game's last change, the selected gateway staying selected.
void CGatewayDlg::OnUndo() {
    if (const HWND field = FocusedField()) {
        ::SendMessageW(field, WM_UNDO, 0, 0);
        return;
    }
    int selected = GetSelectedIndex();
    std::wstring notice;
    if (m_model.Undo(m_nGame, &selected, &notice))
        ShowStep(selected, notice);
}

// Edit > Redo, and Ctrl+Y in the list.
void CGatewayDlg::OnRedo() {
    if (FocusedField())
        return;
    int selected = GetSelectedIndex();
    std::wstring notice;
    if (m_model.Redo(m_nGame, &selected, &notice))
        ShowStep(selected, notice);
}

// After an undo or a redo; `notice` says when it brought the list stored now.
void CGatewayDlg::ShowStep(int selected, const std::wstring& notice) {
    RefreshGatewayList(selected);
    if (notice.empty())
        return;
    // The change made elsewhere is shown now, so no longer in question.
    m_strFollowNotice.clear();
    ShowNotice(notice);
}

HWND CGatewayDlg::FocusedField() const {
    const HWND focus = ::GetFocus();
    for (const int id : kFieldIds)
        if (focus && focus == GetDlgItem(id))
            return focus;
    return nullptr;
}

// Edit > Cut: a field's selected text.
void CGatewayDlg::OnEditCut() {
    if (const HWND field = FocusedField())
        ::SendMessageW(field, WM_CUT, 0, 0);
}

// Edit > Copy: a field's selected text, or else the selected gateway, or all when none is.
void CGatewayDlg::OnEditCopy() {
    if (const HWND field = FocusedField()) {
        ::SendMessageW(field, WM_COPY, 0, 0);
        return;
    }
    if (GetSelectedIndex() >= 0)
        OnCopyGateway();
    else
        OnCopyAllGateways();
}

// Edit > Paste: into a field, or else gateways into the list.
void CGatewayDlg::OnEditPaste() {
    if (const HWND field = FocusedField()) {
        ::SendMessageW(field, WM_PASTE, 0, 0);
        return;
    }
    OnPasteGateways();
}

// Edit > Delete: a field's selected text, or else the selected gateway, as Del does in each.
void CGatewayDlg::OnEditDelete() {
    if (const HWND field = FocusedField()) {
        ::SendMessageW(field, WM_CLEAR, 0, 0);
        return;
    }
    if (GetSelectedIndex() >= 0)
        OnRemove();
}

// Edit > Select All: a field's whole text.
void CGatewayDlg::OnEditSelectAll() {
    if (const HWND field = FocusedField())
        ::SendMessageW(field, EM_SETSEL, 0, -1);
}

void CGatewayDlg::EnableEditCommands(HMENU popup) const {
    bool undo, redo, cut, copy, paste, remove, selectAll;
    if (const HWND field = FocusedField()) {
        DWORD start = 0, end = 0;
        ::SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const bool selection = start != end;
        undo = ::SendMessageW(field, EM_CANUNDO, 0, 0) != 0;
        redo = false;
        cut = copy = remove = selection;
        paste = HasClipboardText();
        selectAll = ::GetWindowTextLengthW(field) > 0;
    } else {
        const int selected = GetSelectedIndex();
        undo = m_model.CanUndo(m_nGame);
        redo = m_model.CanRedo(m_nGame);
        cut = selectAll = false;
        copy = selected >= 0 || GetCurrentGateways().GetGatewayCount() > 0;
        paste = HasClipboardText();
        remove = selected >= 0;
    }
    const std::pair<int, bool> items[] = {
        {ID_EDIT_UNDO, undo}, {ID_EDIT_REDO, redo},     {ID_EDIT_CUT, cut},
        {ID_EDIT_COPY, copy}, {ID_EDIT_PASTE, paste},   {ID_EDIT_DELETE, remove},
        {ID_EDIT_SELECT_ALL, selectAll},
    };
    for (const auto& [id, enabled] : items)
        EnableMenuItem(popup, static_cast<UINT>(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

// Edit > Revert to Stored: both lists as stored now, after asking when edits would go.
void CGatewayDlg::OnRevertToStored() {
    if (IsModified() &&
        MessageBox(Text(Msg::RevertToStored), Text(Msg::Caption), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return;
    m_model.Load();
    // Nothing is edited now, so nothing is in question.
    if (!m_strFollowNotice.empty() && GetDlgItemText(IDC_NOTICE) == m_strFollowNotice)
        ShowNotice(L"");
    ShowLists();
}

// A menu is about to open: the Edit menu's items are greyed where they can't act.
LRESULT CGatewayDlg::OnInitMenuPopup(WPARAM wParam, LPARAM /*lParam*/) {
    const HMENU popup = reinterpret_cast<HMENU>(wParam);
    const HMENU bar = GetMenu(m_hWnd);
    if (!bar || popup != GetSubMenu(bar, 1))
        return 0;
    m_list.EnableCommands(popup);
    EnableEditCommands(popup);
    return 0;
}

// The selector's list is about to drop down.
void CGatewayDlg::OnDropdownGame() {
    FitDropDownHeight(GetDlgItem(IDC_GAME), 2);
}

// The user chose the other game; the selected index carries over when it exists there.
void CGatewayDlg::OnSelchangeGame() {
    m_nGame = static_cast<int>(SendDlgItemMessage(IDC_GAME, CB_GETCURSEL));
    ShowNotice(L"");
    RefreshGatewayList();
    ShowSelectedGateway();
}

void CGatewayDlg::CopyGateways(const std::vector<CGateway>& gateways) {
    if (const std::optional<std::wstring> problem = m_model.CopyProblem(gateways)) {
        MessageBox(*problem, Text(Msg::Caption), MB_OK | MB_ICONWARNING);
        return;
    }
    switch (PutClipboardText(m_hWnd, GatewaysToText(gateways))) {
    case ClipboardResult::Done:
        break;
    case ClipboardResult::Busy:
        MessageBox(Text(Msg::ClipboardBusy, {Text(Msg::NothingCopiedBusy)}), Text(Msg::Caption),
                   MB_OK | MB_ICONWARNING);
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
    if (GetClipboardText(m_hWnd, text) == ClipboardResult::Busy) {
        MessageBox(Text(Msg::ClipboardBusy, {Text(Msg::NothingPastedBusy)}), Text(Msg::Caption),
                   MB_OK | MB_ICONWARNING);
        return;
    }
    if (!text) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    if (Done(m_model.Paste(m_nGame, *text)))
        RefreshGatewayList();
}

void CGatewayDlg::MoveSelectedGateway(int offset) {
    const int index = GetSelectedIndex();
    if (!m_model.Move(m_nGame, index, offset))
        return;
    SendDlgItemMessage(IDC_GATEWAY_LIST, LB_SETCURSEL, static_cast<WPARAM>(index + offset));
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

// "Use by Default": the selected gateway becomes the one the game starts on.
void CGatewayDlg::OnUseByDefault() {
    if (Done(m_model.SetDefaultGateway(m_nGame, GetSelectedIndex())))
        RefreshGatewayList();
}

void CGatewayDlg::ShowLists() {
    // The fields stay: only the player changes them.
    RefreshGatewayList();
}

bool CGatewayDlg::ExportTo(const std::wstring& path) {
    const ExportResult result = m_model.Export(ExportFormatFor(path), m_nGame);
    if (!result.refusal.empty()) {
        ShowFileProblem(*this, Msg::NothingExported, path, result.refusal);
        return false;
    }
    if (const std::optional<std::wstring> problem = WriteWholeFile(path, result.bytes)) {
        ShowFileProblem(*this, Msg::NothingExported, path, *problem);
        return false;
    }
    if (!result.notice.empty())
        MessageBox(Text(Msg::ExportedTo, {path}) + L"\n" + result.notice, Text(Msg::Caption),
                   MB_OK | MB_ICONINFORMATION);
    return true;
}

bool CGatewayDlg::ImportFrom(const std::wstring& path) {
    const std::optional<ImportFile> file = ReadGatewayFile(*this, path, Msg::NothingImported);
    if (!file)
        return false;
    // A text file's gateways go into the game shown.
    const GameSet games{file->isReg || m_nGame == 0, file->isReg || m_nGame == 1};
    const MergeResult result = m_model.Import(*file, games);
    if (!result.Merged()) {
        ShowFileProblem(*this, Msg::NothingImported, path, ToWide(result.refusal));
        return false;
    }
    ShowLists();
    ShowEditNotice(m_model.DescribeFindings(result.findings));
    MessageBox(ToWide(DescribeMerge(result)) + L"\n" + Text(Msg::NothingWrittenUntilSave), Text(Msg::Caption),
               MB_OK | MB_ICONINFORMATION);
    return true;
}

bool CGatewayDlg::RestoreFrom(const std::wstring& path) {
    const std::optional<ImportFile> file = ReadGatewayFile(*this, path, Msg::NothingRestored);
    if (!file)
        return false;
    std::wstring summary;
    if (const std::optional<std::wstring> problem = m_model.Restore(*file, summary)) {
        ShowFileProblem(*this, Msg::NothingRestored, path, *problem);
        return false;
    }
    ShowLists();
    MessageBox(Text(Msg::BackupShown) + L"\n\n" + summary + L"\n" + Text(Msg::NothingWrittenUntilSave),
               Text(Msg::Caption), MB_OK | MB_ICONINFORMATION);
    return true;
}

// File > Import...
void CGatewayDlg::OnImport() {
    FileDialogOptions options;
    options.title = Text(Msg::ImportTitle);
    options.filter = Text(Msg::ImportFilter);
    if (const std::optional<std::wstring> path = AskOpenFileName(m_hWnd, options))
        ImportFrom(*path);
}

// File > Export...
void CGatewayDlg::OnExport() {
    FileDialogOptions options;
    options.title = Text(Msg::ExportTitle);
    options.filter = Text(Msg::ExportFilter);
    options.defaultExtension = L"reg";
    options.fileName = Text(Msg::ExportFileName);
    if (const std::optional<std::wstring> path = AskSaveFileName(m_hWnd, options))
        ExportTo(*path);
}

// File > Restore Backup...: the dialog opens where the saves keep their backups.
void CGatewayDlg::OnRestoreBackup() {
    FileDialogOptions options;
    options.title = Text(Msg::RestoreTitle);
    options.filter = Text(Msg::RestoreFilter);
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
        MessageBox(Text(Msg::DropOneFile), Text(Msg::Caption), MB_OK | MB_ICONWARNING);
        return 0;
    }
    ImportFrom(path);
    return 0;
}

void CGatewayDlg::CreateLayout() {
    const HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    const HWND list = GetDlgItem(IDC_GATEWAY_LIST);
    RECT listRect{};
    ::GetWindowRect(list, &listRect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&listRect), 2);

    // The column titles take the top of the list's place.
    const HWND header = CreateWindowExW(0, WC_HEADERW, nullptr, WS_CHILD | WS_VISIBLE | HDS_HORZ, listRect.left,
                                        listRect.top, listRect.right - listRect.left, 0, m_hWnd,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_GATEWAY_HEADER)),
                                        ResourceInstance(), nullptr);
    int headerHeight = 0;
    if (header) {
        ::SendMessageW(header, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        RECT bounds = listRect;
        WINDOWPOS place{};
        HDLAYOUT layout{&bounds, &place};
        ::SendMessageW(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
        headerHeight = place.cy;
        ::SetWindowPos(header, list, listRect.left, listRect.top, listRect.right - listRect.left, headerHeight,
                       SWP_NOACTIVATE);
        const Msg titles[] = {Msg::FieldName, Msg::FieldAddress, Msg::FieldTimezone};
        for (int column = 0; column < 3; ++column) {
            std::wstring title = Text(titles[column]);
            HDITEMW item{};
            item.mask = HDI_TEXT | HDI_FORMAT | HDI_WIDTH;
            item.fmt = HDF_LEFT | HDF_STRING;
            item.pszText = title.data();
            ::SendMessageW(header, HDM_INSERTITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        }
        ::SetWindowPos(list, nullptr, listRect.left, listRect.top + headerHeight, listRect.right - listRect.left,
                       listRect.bottom - listRect.top - headerHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Rows as tall as the list box would make them for its font; the
    // timezone's column as wide as its title.
    if (const HDC dc = ::GetDC(list)) {
        const HGDIOBJ old = ::SelectObject(dc, font);
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        m_nTimezoneWidth = std::max(TextWidth(dc, Text(Msg::FieldTimezone)), TextWidth(dc, L"-12")) +
                           2 * TextWidth(dc, L"0");
        ::SelectObject(dc, old);
        ::ReleaseDC(list, dc);
        ::SendMessageW(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(metrics.tmHeight + 2, 0));
        m_nTextHeight = metrics.tmHeight;
        m_nWidestCharacter = metrics.tmMaxCharWidth;
    }

    const HWND status = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0,
                                        0, 0, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_STATUS)),
                                        ResourceInstance(), nullptr);
    if (status) {
        ::SendMessageW(status, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        ::SendMessageW(status, WM_SIZE, 0, 0);
        // The template leaves room for it below the buttons; at some DPI it may need more.
        RECT bar{}, client{}, lowest{};
        ::GetWindowRect(status, &bar);
        GetClientRect(&client);
        ::GetWindowRect(GetDlgItem(IDC_CURRENT_SERVERS), &lowest);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&lowest), 2);
        const int gap = ::MulDiv(4, static_cast<int>(LOWORD(GetDialogBaseUnits())), 4);
        const int missing = static_cast<int>(lowest.bottom + gap + (bar.bottom - bar.top) - client.bottom);
        if (missing > 0) {
            RECT window{};
            ::GetWindowRect(m_hWnd, &window);
            SetWindowPos(nullptr, 0, 0, window.right - window.left, window.bottom - window.top + missing,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    m_minTrack = {window.right - window.left, window.bottom - window.top};
    RECT notice{};
    ::GetClientRect(GetDlgItem(IDC_NOTICE), &notice);
    m_nNoticeRoom = notice.bottom;
    m_layout.Init(m_hWnd, kLayout);
    m_layout.Add(header, kSizeX);
    LayoutColumns();
}

// The window changed size: the controls follow it, and the status bar sits at the bottom.
void CGatewayDlg::OnSize(UINT type, LPARAM /*size*/) {
    Default();
    if (type == SIZE_MINIMIZED || !m_layout.Apply())
        return;
    if (const HWND status = GetDlgItem(IDC_STATUS))
        ::SendMessageW(status, WM_SIZE, 0, 0);
    LayoutColumns();
}

// Never smaller than the template, nor than the notice shown needs.
LRESULT CGatewayDlg::OnGetMinMaxInfo(WPARAM /*wParam*/, LPARAM lParam) {
    Default();
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    if (m_minTrack.cx > 0) {
        info->ptMinTrackSize.x = m_minTrack.cx;
        info->ptMinTrackSize.y = m_minTrack.cy + m_nNoticeExtra;
    }
    return 0;
}

void CGatewayDlg::LayoutColumns() {
    const HWND list = GetDlgItem(IDC_GATEWAY_LIST);
    const HWND header = GetDlgItem(IDC_GATEWAY_HEADER);
    RECT client{};
    ::GetClientRect(list, &client);
    // The header spans the list's border and scroll bar too; the columns only its rows.
    const int width = static_cast<int>(client.right);
    const int timezone = m_nTimezoneWidth;
    // The name keeps at least half; the address takes most of what is left.
    const int name = std::max(width / 2, (width - timezone) * 3 / 5);
    const int address = std::max(0, width - name - timezone);
    m_columns[0] = name;
    m_columns[1] = name + address;
    m_columns[2] = width;
    if (header) {
        RECT headerRect{};
        ::GetWindowRect(header, &headerRect);
        const int widths[] = {name + 1, address, static_cast<int>(headerRect.right - headerRect.left) - name - 1 - address};
        for (int column = 0; column < 3; ++column) {
            HDITEMW item{};
            item.mask = HDI_WIDTH;
            item.cxy = widths[column];
            ::SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        }
    }
    ::InvalidateRect(list, nullptr, TRUE);
}

bool CGatewayDlg::IsRowMarked(int index) const {
    const std::optional<std::size_t> marked = m_model.DefaultGateway(m_nGame);
    return marked && *marked == static_cast<std::size_t>(index);
}

// The list box asks for a row: only the rows in view are ever drawn.
LRESULT CGatewayDlg::OnDrawItem(WPARAM /*wParam*/, LPARAM lParam) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item->CtlID != IDC_GATEWAY_LIST)
        return Default();
    const HDC dc = item->hDC;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const int index = static_cast<int>(item->itemID);
    const CGameGateways& gateways = GetCurrentGateways();
    if (index >= 0 && index < gateways.GetGatewayCount()) {
        ::FillRect(dc, &item->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        const COLORREF text = ::SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const int mode = ::SetBkMode(dc, TRANSPARENT);
        const CGateway& gateway = gateways.m_gateways[static_cast<std::size_t>(index)];
        const std::string* texts[] = {&gateway.m_strName, &gateway.m_strAddress, &gateway.m_strTimezone};
        HFONT bold = nullptr;
        HGDIOBJ oldFont = nullptr;
        if (IsRowMarked(index)) {
            LOGFONTW font{};
            ::GetObjectW(::GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
            font.lfWeight = FW_BOLD;
            bold = ::CreateFontIndirectW(&font);
            if (bold)
                oldFont = ::SelectObject(dc, bold);
        }
        const int pad = ::MulDiv(4, static_cast<int>(LOWORD(GetDialogBaseUnits())), 8);
        int left = item->rcItem.left;
        for (int column = 0; column < 3; ++column) {
            RECT cell{left + pad, item->rcItem.top, item->rcItem.left + m_columns[column] - pad, item->rcItem.bottom};
            left = item->rcItem.left + m_columns[column];
            const std::wstring shown = m_model.ToWide(*texts[column]);
            const int length = static_cast<int>(shown.size());
            // Most texts fit: drawn at once, measured only when they might not;
            // the others are cut with an ellipsis.
            SIZE size{0, m_nTextHeight};
            if ((!bold && m_nWidestCharacter > 0 && length <= (cell.right - cell.left) / m_nWidestCharacter) ||
                (::GetTextExtentPoint32W(dc, shown.c_str(), length, &size) && size.cx <= cell.right - cell.left))
                ::ExtTextOutW(dc, cell.left, cell.top + (cell.bottom - cell.top - size.cy) / 2, ETO_CLIPPED, &cell,
                              shown.c_str(), static_cast<UINT>(length), nullptr);
            else
                ::DrawTextW(dc, shown.c_str(), length, &cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        if (bold) {
            ::SelectObject(dc, oldFont);
            ::DeleteObject(bold);
        }
        ::SetBkMode(dc, mode);
        ::SetTextColor(dc, text);
    }
    if (item->itemState & ODS_FOCUS)
        ::DrawFocusRect(dc, &item->rcItem);
    return TRUE;
}

// The header's dividers stay where the window puts them.
LRESULT CGatewayDlg::OnNotify(WPARAM wParam, LPARAM lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (static_cast<int>(wParam) == IDC_GATEWAY_HEADER &&
        (header->code == HDN_BEGINTRACKW || header->code == HDN_BEGINTRACKA || header->code == HDN_DIVIDERDBLCLICKW ||
         header->code == HDN_DIVIDERDBLCLICKA))
        return TRUE;
    return Default();
}

void CGatewayDlg::UpdateStatusBar() {
    const HWND status = GetDlgItem(IDC_STATUS);
    if (!status)
        return;
    std::vector<std::wstring> parts = m_model.StatusParts(m_nGame);
    // Laid out again only when a text outgrows its part: every change of the list comes here.
    bool fits = m_statusParts.size() == parts.size();
    for (std::size_t i = 0; fits && i + 1 < parts.size(); ++i)
        fits = parts[i].size() <= m_statusRoom[i];
    if (!fits) {
        std::vector<int> edges;
        m_statusRoom.assign(parts.size(), 0);
        if (const HDC dc = ::GetDC(status)) {
            const HGDIOBJ old =
                ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(status, WM_GETFONT, 0, 0)));
            // As wide as the widest text is likely to be, so that the parts don't jump as counts change.
            const std::wstring widest[] = {GatewayCount(8888), Text(Msg::StatusBytes, {Bytes(88888), Bytes(88888)})};
            int right = 0;
            for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
                const std::wstring& room = i < std::size(widest) && widest[i].size() > parts[i].size() ? widest[i]
                                                                                                      : parts[i];
                m_statusRoom[i] = room.size();
                right += TextWidth(dc, room) + 4 * TextWidth(dc, L"0");
                edges.push_back(right);
            }
            ::SelectObject(dc, old);
            ::ReleaseDC(status, dc);
        }
        edges.push_back(-1);
        ::SendMessageW(status, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
        m_statusParts.assign(parts.size(), L"\n");  // every text set again
    }
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i] != m_statusParts[i])
            ::SendMessageW(status, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(parts[i].c_str()));
    m_statusParts = std::move(parts);
}

void CGatewayDlg::RestorePlace() {
    if (!m_strPlaceFile)
        return;
    const std::optional<WindowPlace> place = ReadWindowPlace(*m_strPlaceFile);
    if (!place)
        return;
    m_savedPlace = place;
    RECT rect = place->rect;
    rect.right = std::max(rect.right, rect.left + m_minTrack.cx);
    rect.bottom = std::max(rect.bottom, rect.top + m_minTrack.cy);
    if (!IsPlaceVisible(rect))
        return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ::GetWindowPlacement(m_hWnd, &placement);
    // Most runs start where the last one ended: nothing to move then.
    if (!place->maximized && EqualRect(&placement.rcNormalPosition, &rect))
        return;
    placement.rcNormalPosition = rect;
    // Still hidden, it stays so until it is ready: shown now, the controls'
    // setting up and the list's filling would all be drawn.
    placement.showCmd = place->maximized ? SW_SHOWMAXIMIZED : ::IsWindowVisible(m_hWnd) ? SW_SHOWNORMAL : SW_HIDE;
    placement.flags = 0;
    ::SetWindowPlacement(m_hWnd, &placement);
    // The system fits a placement into the screen; a size the player gave it stays.
    if (place->maximized || !::GetWindowPlacement(m_hWnd, &placement))
        return;
    const RECT& placed = placement.rcNormalPosition;
    if (placed.right - placed.left != rect.right - rect.left || placed.bottom - placed.top != rect.bottom - rect.top)
        SetWindowPos(nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGatewayDlg::SavePlace() const {
    if (!m_strPlaceFile)
        return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!::GetWindowPlacement(m_hWnd, &placement))
        return;
    const WindowPlace place{placement.rcNormalPosition, placement.showCmd == SW_SHOWMAXIMIZED};
    // Unchanged, it is not written again: most runs end where they began.
    if (m_savedPlace && EqualRect(&m_savedPlace->rect, &place.rect) && m_savedPlace->maximized == place.maximized)
        return;
    // A failure costs only the size next time: nothing to tell the player.
    WriteWindowPlace(*m_strPlaceFile, place);
}

// The window is going: its size and place are kept for the next run.
void CGatewayDlg::OnDestroy() {
    SavePlace();
    Default();
}
