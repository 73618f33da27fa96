#include "gateway_dlg.h"

#include "about_dlg.h"
#include "ansi_text.h"
#include "backup.h"
#include "dpi.h"
#include "fields_owner.h"
#include "help.h"
#include "messages.h"
#include "save_questions.h"
#include "timezone_choices.h"
#include "window_place.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Under Wine, whose ntdll says so, the program may be running in the wrong prefix.
bool UnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace

CGatewayDlg::CGatewayDlg()
    : CDialog(IDD_GATEWAY_DIALOG, nullptr),
      m_saveLock(std::make_unique<AskingSaveLock>(*this)),
      m_model(SystemCodePage(), *m_saveLock),
      m_hIcon(LoadIconW(ResourceInstance(), MAKEINTRESOURCEW(IDI_APP_ICON))),
      // The caption's own size from the icon's own image, not the big one shrunk.
      m_hSmallIcon(static_cast<HICON>(LoadImageW(ResourceInstance(), MAKEINTRESOURCEW(IDI_APP_ICON), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                 LR_SHARED))),
      m_strBackupFolder(BackupFolder()),
      m_keyWatches(std::make_unique<GameKeyWatch[]>(static_cast<std::size_t>(m_model.Lists().Count()))),
      m_strPlaceFile(WindowPlaceFile()) {}

CGatewayDlg::~CGatewayDlg() = default;

template <std::size_t... N>
std::array<MessageMapEntry, sizeof...(N)> CGatewayDlg::TimezoneEntries(std::index_sequence<N...>) {
    return {OnCommand<&CGatewayDlg::OnChooseTimezone<N>>(static_cast<UINT>(ID_TIMEZONE_FIRST + N))...};
}

const MessageMap* CGatewayDlg::GetMessageMap() const {
    static const MessageMapEntry entries[] = {
        OnMessage<&CGatewayDlg::OnSysCommand>(WM_SYSCOMMAND),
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
        OnCommand<&CGatewayDlg::OnMoveGatewayTop>(ID_GATEWAY_MOVE_TOP),
        OnCommand<&CGatewayDlg::OnMoveGatewayBottom>(ID_GATEWAY_MOVE_BOTTOM),
        OnCommand<&CGatewayDlg::OnHelp>(ID_HELP_CONTENTS),
        OnMessage<&CGatewayDlg::OnHelpKey>(WM_HELP),
        OnCommand<&CGatewayDlg::OnTimezonePick>(IDC_TIMEZONE_PICK),
        OnMessage<&CGatewayDlg::OnDpiChanged>(WM_DPICHANGED),
        OnMessage<&CGatewayDlg::OnQueryEndSession>(WM_QUERYENDSESSION),
        OnMessage<&CGatewayDlg::OnAskEndSession>(CSessionEnd::WM_ASKENDSESSION),
        OnMessage<&CGatewayDlg::OnEndSession>(WM_ENDSESSION),
        OnCommand<&CGatewayDlg::OnCheckList>(ID_EDIT_CHECK_LIST),
        OnCommand<&CGatewayDlg::OnRepairList>(ID_EDIT_REPAIR_LIST),
    };
    static const std::array timezones = TimezoneEntries(std::make_index_sequence<kTimezoneChoiceCount>());
    static const MessageMap timezoneMap{CDialog::GetMessageMap(), timezones};
    static const MessageMap map{&timezoneMap, entries};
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

    for (const ListRow& row : m_model.Lists())
        SendDlgItemMessage(IDC_GAME, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.label.c_str()));

    m_list.Subclass(GetDlgItem(IDC_GATEWAY_LIST));
    m_list.SetCommandStates([this] { return GetCommandStates(); });
    m_timezoneField.Subclass(GetDlgItem(IDC_TIMEZONE));
    m_strFieldsCaption = GetDlgItemText(IDC_ADD_SERVER);
    AddTimezonePickTip();
    m_notice.Attach(m_hWnd, GetDlgItem(IDC_NOTICE));
    DragAcceptFiles(m_hWnd, TRUE);
    TakeOverDpiChanges(m_hWnd);
    BuildLayout();
    OpenInsideWorkArea();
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
        m_notice.Show(Notice::NoLists, GatewayModel::NoListsNotice(UnderWine()));
    else
        ClearNotice();
}

void CGatewayDlg::WatchStoredValues() {
    // Armed before loading: a change right after the load still signals.
    for (int nGame = 0; nGame < m_model.Lists().Count(); ++nGame) {
        GameKeyWatch& watch = m_keyWatches[static_cast<std::size_t>(nGame)];
        if (watch.Start(m_model.List(nGame).location.keyPath))
            WatchHandle(watch.Event(), [this, nGame] { OnStoredValueChanged(nGame); });
    }
}

void CGatewayDlg::OnStoredValueChanged(int nGame) {
    // Again before reading, so that a change made meanwhile signals once more.
    GameKeyWatch& watch = m_keyWatches[static_cast<std::size_t>(nGame)];
    if (!watch.Rearm())
        UnwatchHandle(watch.Event());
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
    if (!result.notice.empty()) {
        m_notice.Show(Notice::Elsewhere, result.notice);
        return;
    }
    // What the line said no longer holds.
    m_notice.ClearIf(Notice::Elsewhere);
    if (followed && !m_model.NothingStored())
        m_notice.ClearIf(Notice::NoLists);
    if (m_notice.IsEmpty())
        ClearNotice();
}

int CGatewayDlg::GetSelectedIndex() const {
    return static_cast<int>(SendDlgItemMessage(IDC_GATEWAY_LIST, LB_GETCURSEL));
}

void CGatewayDlg::ShowSelectedGateway() {
    const int index = GetSelectedIndex();
    if (index < 0) {
        ClearFields();
        return;
    }
    const CGateway gateway = GetCurrentGateways().GetGateway(index);
    m_bFilling = true;
    SetDlgItemText(IDC_NAME, m_model.ToWide(gateway.m_strName));
    SetDlgItemText(IDC_TIMEZONE, m_model.ToWide(gateway.m_strTimezone));
    SetDlgItemText(IDC_ADDRESS, m_model.ToWide(gateway.m_strAddress));
    m_bFilling = false;
    m_bFieldsTyped = false;
    m_filled = gateway;
    ShowFieldsOwner();
}

std::optional<CGateway> CGatewayDlg::SelectedGateway() const {
    const int index = GetSelectedIndex();
    if (index < 0 || index >= GetCurrentGateways().GetGatewayCount())
        return std::nullopt;
    return GetCurrentGateways().GetGateway(index);
}

bool CGatewayDlg::FieldsHoldAnother() const {
    CGateway typed;
    const bool admitted = m_model.ReadFields(GetFields(), typed).Done();
    return ::FieldsHoldAnother(m_filled, admitted ? std::optional<CGateway>(typed) : std::nullopt,
                               SelectedGateway());
}

void CGatewayDlg::ShowFieldsOwner() {
    const std::wstring caption =
        FieldsHoldAnother() ? Text(Msg::FieldsNotSelected, {m_strFieldsCaption}) : m_strFieldsCaption;
    if (caption == GetDlgItemText(IDC_ADD_SERVER))
        return;
    SetDlgItemText(IDC_ADD_SERVER, caption);
    // A frame's caption that shrinks leaves its old text behind unless the frame is drawn again.
    RECT frame{};
    ::GetWindowRect(GetDlgItem(IDC_ADD_SERVER), &frame);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&frame), 2);
    ::RedrawWindow(m_hWnd, &frame, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CGatewayDlg::AddTimezonePickTip() {
    const HWND button = GetDlgItem(IDC_TIMEZONE_PICK);
    const HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                     ResourceInstance(), nullptr);
    if (!tip || !button)
        return;
    std::wstring text = Text(Msg::TimezonePickTip);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = text.data();
    ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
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
    if (!text.empty())
        m_notice.Show(Notice::Command, text);
    else if (m_notice.Shown() == Notice::Command)
        ClearNotice();
}

void CGatewayDlg::ClearNotice() {
    m_notice.Show(Notice::ListCheck, m_model.FindingsNotice(m_nGame));
}

bool CGatewayDlg::HasTypedGateway() const {
    return m_model.HasTypedGateway(GetFields(), m_bFieldsTyped);
}

bool CGatewayDlg::HasUnsavedWork() const {
    return m_model.LosesWork(GetFields(), m_bFieldsTyped);
}

// The system menu, or its keyboard and mouse shortcuts, chose a command.
void CGatewayDlg::OnSysCommand(UINT nID, LPARAM /*lParam*/) {
    if ((nID & 0xFFF0) == IDM_ABOUT)
        OnAbout();
    else
        Default();
}

// The user picked a gateway in the list: what the notice said was about another.
void CGatewayDlg::OnSelchangeGatewayList() {
    ClearNotice();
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
    m_filled.reset();
    ShowFieldsOwner();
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
    ClearNotice();
    ShowFieldsOwner();
}

bool CGatewayDlg::AddFields() {
    const EditResult result = m_model.Add(m_nGame, GetFields());
    if (!Done(result))
        return false;
    m_bFieldsTyped = false;
    // The fields hold the new gateway now, whatever stays selected.
    m_filled = GetCurrentGateways().m_gateways.back();
    RefreshGatewayList(GetSelectedIndex(), LastInView());
    const std::wstring name = GetDlgItemText(IDC_NAME);
    ShowEditNotice(result.findings.empty() ? Text(Msg::Added, {name})
                                           : Text(Msg::AddedWithFindings, {name, result.findings}));
    return true;
}

// "Add": the fields become a new last gateway of the current game.
void CGatewayDlg::OnAdd() {
    AddFields();
}

// "Update": the fields replace the selected gateway where it stands; when
// they hold another gateway, only after the player's Yes.
void CGatewayDlg::OnUpdate() {
    const int index = GetSelectedIndex();
    const GatewayFields fields = GetFields();
    // A field that can't be taken is said before any question, as Update says it before it looks at the selection.
    CGateway typed;
    if (m_model.ReadFields(fields, typed).Done())
        if (const std::optional<std::wstring> question =
                ReplaceQuestion(m_filled, typed, SelectedGateway(), m_model.GetCodePage()))
            // No is the default: Enter must not replace a gateway unseen.
            if (MessageBox(*question, Text(Msg::Caption), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
                return;
    if (!Done(m_model.Update(m_nGame, index, fields)))
        return;
    m_bFieldsTyped = false;
    m_filled = GetCurrentGateways().GetGateway(index);
    RefreshGatewayList();
}

// "Remove": the selected gateway goes; the fields keep its texts.
void CGatewayDlg::OnRemove() {
    if (Done(m_model.Remove(m_nGame, GetSelectedIndex())))
        RefreshGatewayList();
}

bool CGatewayDlg::MayClose() {
    // No is the default: Enter twice must not throw edits away.
    return !HasUnsavedWork() ||
           MessageBox(Text(Msg::DiscardChanges), Text(Msg::ClosingCaption), MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

// The close box, Alt+F4, the system menu's Close, and File > Exit.
void CGatewayDlg::OnClose() {
    if (MayClose())
        DestroyWindow();
}

// Enter, when the focus is not on a push button.
void CGatewayDlg::OnOK() {
    if (MayClose())
        CDialog::OnOK();
}

// Escape.
void CGatewayDlg::OnCancel() {
    if (MayClose())
        CDialog::OnCancel();
}

// Windows is logging off or shutting down: edits that would be lost hold it
// up until the player has answered the question that closing asks.
LRESULT CGatewayDlg::OnQueryEndSession(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return m_sessionEnd.OnQueryEndSession(m_hWnd, HasUnsavedWork(), Text(Msg::SessionEndBlocked));
}

// Right after that: asked as closing asks, so that Yes closes and the session may end.
void CGatewayDlg::OnAskEndSession() {
    m_sessionEnd.OnAsk(m_hWnd, [this] { OnClose(); });
}

// The session ends now, or was called off. Ending, only the window's place is
// kept: the process may end at any moment after this returns.
LRESULT CGatewayDlg::OnEndSession(WPARAM wParam, LPARAM /*lParam*/) {
    m_sessionEnd.OnEndSession(m_hWnd);
    if (wParam)
        SavePlace();
    return 0;
}

bool CGatewayDlg::AddTypedGatewayFirst() {
    if (!HasTypedGateway())
        return true;
    const int answer =
        MessageBox(Text(Msg::TypedGatewayNotAdded, {GetDlgItemText(IDC_NAME), Quoted(m_model.List(m_nGame))}),
                   Text(Msg::Caption), MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDNO)
        return true;
    return answer == IDYES && AddFields();
}

bool CGatewayDlg::Save() {
    if (!AddTypedGatewayFirst())
        return false;
    SaveQuestionBoxes questions(*this, m_model);
    SaveOptions options;
    // Every save keeps what it replaces, as the values stand right before the write.
    options.backup = [this](const StoredValues&, const std::vector<BackupList>& lists) {
        return KeepBackupBeforeSave(m_strBackupFolder, lists);
    };
    const SaveReport report = m_model.Save(questions, options);
    UpdateStatusBar();
    if (report.Complete()) {
        m_strSaved = m_model.DescribeSaved(report);
        return true;
    }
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
    m_notice.ClearIf(Notice::Elsewhere);
    ShowEditNotice(m_strSaved);
}

// Edit > Revert to Stored: both lists as stored now, after asking when edits would go.
void CGatewayDlg::OnRevertToStored() {
    if (IsModified() &&
        MessageBox(Text(Msg::RevertToStored), Text(Msg::Caption), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return;
    m_model.Load();
    // Nothing is edited now, so nothing is in question.
    m_notice.ClearIf(Notice::Elsewhere);
    ShowLists();
}

// The selector's list is about to drop down.
void CGatewayDlg::OnDropdownGame() {
    FitDropDownHeight(GetDlgItem(IDC_GAME), m_model.Lists().Count());
}

// The user chose the other game; the selected index carries over when it exists there.
void CGatewayDlg::OnSelchangeGame() {
    m_nGame = static_cast<int>(SendDlgItemMessage(IDC_GAME, CB_GETCURSEL));
    ClearNotice();
    RefreshGatewayList();
    ShowSelectedGateway();
}

void CGatewayDlg::MoveSelectedGateway(int offset) {
    const int index = GetSelectedIndex();
    std::wstring notice;
    if (!m_model.Move(m_nGame, index, offset, &notice))
        return;
    SendDlgItemMessage(IDC_GATEWAY_LIST, LB_SETCURSEL, static_cast<WPARAM>(index + offset));
    RefreshGatewayList();
    if (!notice.empty())
        ShowEditNotice(notice);
}

// Alt+Up in the list, and its "Move Up".
void CGatewayDlg::OnMoveGatewayUp() {
    MoveSelectedGateway(-1);
}

// Alt+Down in the list, and its "Move Down".
void CGatewayDlg::OnMoveGatewayDown() {
    MoveSelectedGateway(1);
}

void CGatewayDlg::MoveSelectedGatewayTo(int target) {
    std::wstring notice;
    if (!m_model.MoveTo(m_nGame, GetSelectedIndex(), target, &notice))
        return;
    // Selected where it went, and scrolled into view.
    SendDlgItemMessage(IDC_GATEWAY_LIST, LB_SETCURSEL, static_cast<WPARAM>(target));
    RefreshGatewayList();
    if (!notice.empty())
        ShowEditNotice(notice);
}

// Alt+Home in the list, and "Move to Top".
void CGatewayDlg::OnMoveGatewayTop() {
    MoveSelectedGatewayTo(0);
}

// Alt+End in the list, and "Move to Bottom".
void CGatewayDlg::OnMoveGatewayBottom() {
    MoveSelectedGatewayTo(GetCurrentGateways().GetGatewayCount() - 1);
}

// Help > Quenlow Help.
void CGatewayDlg::OnHelp() {
    OpenHelp(m_hWnd);
}

// F1, anywhere in the window or its menus: the system makes it WM_HELP, which
// a control passes up to here; no accelerator would see the key under Wine.
LRESULT CGatewayDlg::OnHelpKey(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    OnHelp();
    return TRUE;
}

// The timezone's drop-down button, or Alt+Down or F4 in the field: the UTC
// offsets, the field's own checked, under the field as a combo box's list.
void CGatewayDlg::OnTimezonePick() {
    const HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    const std::vector<TimezoneChoice> choices = TimezoneChoices();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // The game's number where a menu shows a key; east of Greenwich in a
        // column of its own, so that the list fits a short screen at any DPI.
        const std::wstring text = choices[i].label + L"\t" + choices[i].timezone;
        const UINT column = choices[i].utcOffset == 1 ? MF_MENUBARBREAK : 0;
        AppendMenuW(menu, MF_STRING | column, static_cast<UINT_PTR>(ID_TIMEZONE_FIRST + i), text.c_str());
    }
    if (const std::optional<std::size_t> chosen = ChosenTimezone(GetDlgItemText(IDC_TIMEZONE)))
        CheckMenuRadioItem(menu, ID_TIMEZONE_FIRST, static_cast<UINT>(ID_TIMEZONE_FIRST + choices.size() - 1),
                           static_cast<UINT>(ID_TIMEZONE_FIRST + *chosen), MF_BYCOMMAND);
    RECT field{}, button{}, around{};
    ::GetWindowRect(GetDlgItem(IDC_TIMEZONE), &field);
    ::GetWindowRect(GetDlgItem(IDC_TIMEZONE_PICK), &button);
    ::UnionRect(&around, &field, &button);
    // Below the field, or above it where the screen ends; the chosen entry comes as a command.
    TPMPARAMS params{sizeof params, around};
    TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_RIGHTBUTTON, around.left, around.bottom,
                     m_hWnd, &params);
    DestroyMenu(menu);
    GotoDlgCtrl(IDC_TIMEZONE);
}

void CGatewayDlg::ChooseTimezone(std::size_t index) {
    const std::vector<TimezoneChoice> choices = TimezoneChoices();
    if (index >= choices.size())
        return;
    const HWND field = GetDlgItem(IDC_TIMEZONE);
    GotoDlgCtrl(IDC_TIMEZONE);
    // Replaced as typed text is, so that the field's own Undo takes it back.
    ::SendMessageW(field, EM_SETSEL, 0, -1);
    ::SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(choices[index].timezone.c_str()));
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
