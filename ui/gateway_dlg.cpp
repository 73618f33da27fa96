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
        OnCommand<&CGatewayDlg::OnUseByDefault>(ID_GATEWAY_USE_BY_DEFAULT),
        OnCommand<&CGatewayDlg::OnImport>(ID_FILE_IMPORT),
        OnCommand<&CGatewayDlg::OnExport>(ID_FILE_EXPORT),
        OnCommand<&CGatewayDlg::OnRestoreBackup>(ID_FILE_RESTORE_BACKUP),
        OnCommand<&CGatewayDlg::OnUndo>(ID_EDIT_UNDO),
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
    SetIcon(m_hIcon, FALSE);

    for (int game = 0; game < kGameCount; ++game)
        SendDlgItemMessage(IDC_GAME, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(ToWide(GetGameInfo(game).displayName).c_str()));

    m_list.Subclass(GetDlgItem(IDC_GATEWAY_LIST));
    DragAcceptFiles(m_hWnd, TRUE);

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
        ShowNotice(Text(Msg::NoListsNotice));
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
               (followed && shown == Text(Msg::NoListsNotice) && !m_model.NothingStored())) {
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
    // Straight to the list box, past the list's keys and menu: a refill sends thousands.
    for (const CGateway& gateway : gateways.m_gateways)
        m_list.SendToOwnProc(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(gateway.m_strName).c_str()));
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

GatewayFields CGatewayDlg::GetFields() const {
    return {GetDlgItemText(IDC_NAME), GetDlgItemText(IDC_ADDRESS), GetDlgItemText(IDC_TIMEZONE)};
}

bool CGatewayDlg::Done(const EditResult& result) {
    static const int kFieldIds[] = {IDC_NAME, IDC_ADDRESS, IDC_TIMEZONE};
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
    if (!Done(m_model.Add(m_nGame, GetFields())))
        return;
    m_bFieldsTyped = false;
    RefreshGatewayList();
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

// "Save and Exit". The window only goes when every edited game was saved.
void CGatewayDlg::OnSaveAndExit() {
    if (!AddTypedGatewayFirst())
        return;
    SaveQuestionBoxes questions(*this, m_model);
    SaveOptions options;
    // Every save keeps what it replaces, as the values stand right before the write.
    options.backup = [this](const StoredValues&) { return KeepBackupBeforeSave(m_strBackupFolder); };
    const SaveReport report = m_model.Save(questions, options);
    if (report.Complete()) {
        DestroyWindow();
        return;
    }
    if (const std::wstring text = m_model.DescribeSave(report); !text.empty())
        MessageBox(text, Text(Msg::Caption), MB_OK | MB_ICONERROR);
}

// Edit > Undo, and Ctrl+Z in the list: the current game's last change.
void CGatewayDlg::OnUndo() {
    std::wstring notice;
    if (m_model.Undo(m_nGame, &notice))
        ShowStep(notice);
}

// Edit > Redo, and Ctrl+Y in the list.
void CGatewayDlg::OnRedo() {
    std::wstring notice;
    if (m_model.Redo(m_nGame, &notice))
        ShowStep(notice);
}

// After an undo or a redo; `notice` says when it brought the list stored now.
void CGatewayDlg::ShowStep(const std::wstring& notice) {
    ShowLists();
    if (notice.empty())
        return;
    // The change made elsewhere is shown now, so no longer in question.
    m_strFollowNotice.clear();
    ShowNotice(notice);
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
    EnableMenuItem(popup, ID_EDIT_UNDO, MF_BYCOMMAND | (m_model.CanUndo(m_nGame) ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(popup, ID_EDIT_REDO, MF_BYCOMMAND | (m_model.CanRedo(m_nGame) ? MF_ENABLED : MF_GRAYED));
    return 0;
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
    RefreshGatewayList();
    ShowSelectedGateway();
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
