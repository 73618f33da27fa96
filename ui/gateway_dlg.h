#pragma once
// The main window: both games' gateway lists, shown and edited one game at a time.
// Its members live in one file per concern:
//   gateway_dlg.cpp         the message map, start-up, the short handlers of the buttons, and
//                           the fields: whose gateway they hold, and the timezone's drop-down
//   gateway_dlg_list.cpp    the list: its filling, its columns under the header, its rows' drawing
//   gateway_dlg_layout.cpp  the layout: header and status bar, smallest size, how controls follow,
//                           and the window's place between runs
//   gateway_dlg_edit.cpp    the Edit menu and the list's commands: the one table of command states,
//                           and the routing between the fields and the gateways
//   gateway_dlg_files.cpp   File > Import, Export, Restore Backup, and dropped files
//   save_questions.*        the save's boxes, and notice_line.* the notice line, apart

#include "command_states.h"
#include "dialog.h"
#include "dialog_layout.h"
#include "gateway_list.h"
#include "gateway_model.h"
#include "gateways.h"
#include "key_watch.h"
#include "list_columns.h"
#include "notice_line.h"
#include "resource.h"
#include "session_end.h"
#include "timezone_field.h"
#include "window_place.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CGatewayDlg : public CDialog {
public:
    CGatewayDlg();
    ~CGatewayDlg() override;

    const MessageMap* GetMessageMap() const override;

    BOOL OnInitDialog() override;
    // Enter and Escape ask first when edits or typed fields would be lost.
    void OnOK() override;
    void OnCancel() override;

    // Both games' lists and their rules; the window shows them and asks.
    GatewayModel& GetModel() { return m_model; }
    // A game's list, and the list of the game chosen in the selector, on which every command works.
    const CGameGateways& GetGateways(int nGame) const { return m_model.GetGateways(nGame); }
    const CGameGateways& GetCurrentGateways() const { return GetGateways(m_nGame); }
    // Whether any list was changed here and not saved.
    bool IsModified() const { return m_model.IsModified(); }
    // Whether closing now would lose something: an unsaved edit, or a gateway typed and not added.
    bool HasUnsavedWork() const;

    void RefreshGatewayList();
    // The same with this gateway selected, or none for -1.
    void RefreshGatewayList(int selected);
    void ShowSelectedGateway();
    // Sizes a combo box, list dropped, to its entries (at least 2, at most `cap`) plus 2 entry heights.
    static void FitDropDownHeight(HWND comboBox, int cap);

    // File > Export..., Import... and Restore Backup... once the file is
    // chosen (a dropped file is imported): false when nothing was done, after
    // telling the player why. Imports and restores are edits: nothing is
    // written until "Save and Exit".
    bool ExportTo(const std::wstring& path);
    bool ImportFrom(const std::wstring& path);
    bool RestoreFrom(const std::wstring& path);
    // Where every save keeps its backup first, and Restore Backup... opens;
    // nothing when the system names no such folder.
    const std::optional<std::wstring>& GetBackupFolder() const { return m_strBackupFolder; }
    void SetBackupFolder(std::optional<std::wstring> folder) { m_strBackupFolder = std::move(folder); }
    // The file that keeps the window's size and place between runs; nothing keeps none.
    void SetPlaceFile(std::optional<std::wstring> file) { m_strPlaceFile = std::move(file); }
    // File > Save: both games, as "Save and Exit" saves them; true when every edited game was written.
    bool Save();
    // Whether the fields hold another gateway than the selected one: Update then asks first.
    bool FieldsHoldAnother() const;

protected:
    // gateway_dlg.cpp
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnSelchangeGatewayList();
    void OnAbout();
    void OnClearFields();
    void OnChangeField();
    void OnAdd();
    void OnUpdate();
    void OnRemove();
    void OnClose();
    void OnSaveAndExit();
    void OnSave();
    void OnSelchangeGame();
    void OnDropdownGame();
    void OnMoveGatewayUp();
    void OnMoveGatewayDown();
    void OnMoveGatewayTop();
    void OnMoveGatewayBottom();
    void OnUseByDefault();
    void OnRevertToStored();
    void OnHelp();
    LRESULT OnHelpKey(WPARAM wParam, LPARAM lParam);
    void OnTimezonePick();
    template <std::size_t N>
    void OnChooseTimezone() {
        ChooseTimezone(N);
    }

    // gateway_dlg_edit.cpp
    void OnUndo();
    void OnRedo();
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditDelete();
    void OnEditSelectAll();
    void OnCopyGateway();
    void OnCopyAllGateways();
    void OnPasteGateways();
    void OnCheckList();
    void OnRepairList();
    LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);

    // gateway_dlg_list.cpp
    LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(WPARAM wParam, LPARAM lParam);

    // gateway_dlg_layout.cpp
    void OnSize(UINT type, LPARAM size);
    LRESULT OnGetMinMaxInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    // gateway_dlg_files.cpp
    void OnImport();
    void OnExport();
    void OnRestoreBackup();
    LRESULT OnDropFiles(WPARAM wParam, LPARAM lParam);
    LRESULT OnQueryEndSession(WPARAM wParam, LPARAM lParam);
    void OnAskEndSession();
    LRESULT OnEndSession(WPARAM wParam, LPARAM lParam);

    // The save's turn: waited for briefly, then asked about, so that the window keeps answering.
    std::unique_ptr<SaveLock> m_saveLock;
    GatewayModel m_model;
    CGatewayList m_list;
    CListHeader m_header;
    int m_nGame = 0;
    HICON m_hIcon = nullptr;
    HICON m_hSmallIcon = nullptr;
    bool m_bFieldsTyped = false;  // the player changed the fields since the program filled them
    bool m_bFilling = false;      // the program, not the player, is writing the fields
    // The texts the program last put in the fields (a gateway shown, added or
    // updated); nothing once it cleared them.
    std::optional<CGateway> m_filled;
    std::wstring m_strFieldsCaption;  // the fields' frame, as the template names it
    std::wstring m_strSaved;          // what the last save wrote, for the notice line
    CTimezoneField m_timezoneField;
    std::optional<std::wstring> m_strBackupFolder;
    std::unique_ptr<GameKeyWatch[]> m_keyWatches;  // one a list
    NoticeLine m_notice;
    CSessionEnd m_sessionEnd;  // holds up logging off while edits would be lost

    // The layout's, measured in pixels by BuildLayout.
    std::optional<std::wstring> m_strPlaceFile;
    std::optional<WindowPlace> m_savedPlace;  // what the file held at the start
    CDialogLayout m_layout;
    SIZE m_minTrack{};          // the window's size for the template, with the status bar
    SIZE m_floorTrack{};        // and the smallest the layout shrinks to, on a screen too small for that
    int m_columns[3] = {};      // right edges of the name, address and timezone columns in the list
    int m_nColumnsRow = 0;      // the row's width they were laid out for
    // The name's and the address's widths as the player made them, at the DPI now.
    std::optional<list_columns::Chosen> m_chosenColumns;
    bool m_bLayingColumns = false;  // the header's widths being set from them
    int m_nLeastColumn = 0;     // no chosen column is narrower
    int m_nTimezoneWidth = 0;   // the timezone column's width, in the list's font
    int m_nTextHeight = 0;      // a line of the list's font
    int m_nWidestCharacter = 0; // no character of the list's font is wider
    int m_nCellPad = 0;         // room left and right of a cell's text
    std::vector<std::wstring> m_statusParts;  // what the status bar shows
    std::vector<std::size_t> m_statusRoom;    // the characters each part was laid out for

private:
    // gateway_dlg.cpp
    int GetSelectedIndex() const;
    GatewayFields GetFields() const;
    // True when the model did it; otherwise shows why, and points at the field in question.
    bool Done(const EditResult& result);
    // The fields as the current game's new last gateway; true when the model took them.
    bool AddFields();
    // After loading: the game to show first, and a word when neither has a list.
    void ChooseStartGame();
    // Watches both games' keys while the window is open; started before they are loaded.
    void WatchStoredValues();
    // A game's key, or its parent, changed.
    void OnStoredValueChanged(int nGame);
    // Lists not edited here follow the stored values, keeping the selected
    // gateway selected; changes to edited ones are told on the notice line.
    void FollowStoredValues();
    // The fields, changed by the player since the program last filled them,
    // hold texts that are no gateway of either game.
    bool HasTypedGateway() const;
    // "Save and Exit" with a typed gateway: false when the player goes back, or its Add was refused.
    bool AddTypedGatewayFirst();
    // True when nothing would be lost, or the player lets it go.
    bool MayClose();
    void ClearFields();
    // The selected gateway of the current game, or nothing.
    std::optional<CGateway> SelectedGateway() const;
    // The fields' frame says when they hold another gateway than the selected one.
    void ShowFieldsOwner();
    // The drop-down button's tooltip: the button shows only an arrow.
    void AddTimezonePickTip();
    void MoveSelectedGateway(int offset);
    void MoveSelectedGatewayTo(int target);
    // The drop-down's entry, from UTC-12 on, as the timezone typed.
    void ChooseTimezone(std::size_t index);
    // One command for each entry of the timezone's drop-down.
    template <std::size_t... N>
    static std::array<MessageMapEntry, sizeof...(N)> TimezoneEntries(std::index_sequence<N...>);
    // Both lists shown again after an import, a restore, an undo or a revert.
    void ShowLists();
    // A word about the last command on the notice line, or none: then a word
    // left by an earlier command goes, and any other stays.
    void ShowEditNotice(const std::wstring& text);
    // The notice line without any other word: what the game will do with the
    // list shown, or nothing.
    void ClearNotice();

    // gateway_dlg_edit.cpp
    // Which commands of the Edit menu and the context menu can act now.
    CommandStates GetCommandStates() const;
    // The focused field, when one of the three has the focus: the Edit menu then acts on its text.
    HWND FocusedField() const;
    void CopyGateways(const std::vector<CGateway>& gateways);
    // After an undo or a redo; `notice` says when it brought the list stored now.
    void ShowStep(int selected, const std::wstring& notice);

    // gateway_dlg_list.cpp
    // The header's titles and the columns' widths for the list's width now.
    void LayoutColumns();
    // Where the rows start in the list's window (and so in the header): its border.
    int RowsInset() const;
    // The player made the name's (0) or the address's (1) column this wide, by a drag or a fit.
    void ChooseColumn(int column, int width, bool fitted);
    // The width that shows the column's widest text whole.
    int FitColumn(int column) const;
    // A marked row's name as drawn, in bold with the mark after it, in the font selected.
    int MarkedNameWidth(HDC dc, const std::wstring& name) const;
    // The cell at a point of the list, with its text when the row shows it cut.
    std::optional<ListCell> CellAt(POINT point) const;
    // Whether the gateway in this row is drawn apart (bold, and the mark after its name).
    bool IsRowMarked(int index) const;
    // Draws the mark at the end of the name's cell; returns where the name's room ends.
    int DrawMark(HDC dc, const RECT& cell, const std::wstring& name) const;
    // The timezone's drop-down button, drawn as a combo box's.
    void DrawTimezonePick(const DRAWITEMSTRUCT& item) const;
    // The top row that brings the last gateway into view, scrolling as little as may be.
    int LastInView() const;
    // The list refilled, with this gateway selected and this row on top (-1: as the list box puts it).
    void RefreshGatewayList(int selected, int top);
    // The column titles over the top of the list's place, made the first time,
    // and the rows' and columns' measures in the list's font.
    void BuildListHeader();

    // gateway_dlg_layout.cpp
    // Everything the layout holds in pixels, measured from the window's font
    // as it stands, and again when called again: the header and the rows, the
    // status bar and its room, the smallest size, the table of how the
    // controls follow, and the columns. Makes the header and the status bar
    // the first time.
    void BuildLayout();
    // How far the layout may shrink below the template, at the DPI now; returns the first stage's.
    SIZE AllowShrinking();
    // The window's smallest size on that monitor: the template's where it fits, else what fits.
    SIZE SmallestWindow(HMONITOR monitor) const;
    // At the start: no larger than the work area, and inside it.
    void OpenInsideWorkArea();
    void RestorePlace();
    void SavePlace() const;
    // The status bar's parts for the shown game.
    void UpdateStatusBar();
    static int TextWidth(HDC dc, const std::wstring& text);

    // The dialog templates, strings and icon are linked into the executable itself.
    static HINSTANCE ResourceInstance() { return ::GetModuleHandleW(nullptr); }
    static constexpr int kFieldIds[] = {IDC_NAME, IDC_ADDRESS, IDC_TIMEZONE};
};
