#pragma once
// The main window: both games' gateway lists, shown and edited one game at a time.

#include "dialog.h"
#include "dialog_layout.h"
#include "gateway_list.h"
#include "gateway_model.h"
#include "gateways.h"
#include "key_watch.h"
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

    void RefreshGatewayList();
    // The same with this gateway selected, or none for -1.
    void RefreshGatewayList(int selected);
    void ShowSelectedGateway();
    // Sizes a combo box, list dropped, to its entries (at least 2, at most `cap`) plus 2 entry heights.
    static void FitDropDownHeight(HWND comboBox, int cap);
    // One line under the fields for what the player should know but need not answer.
    void ShowNotice(const std::wstring& text);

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

protected:
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnSelchangeGatewayList();
    void OnAbout();
    void OnClearFields();
    void OnAdd();
    void OnUpdate();
    void OnRemove();
    void OnClose();
    void OnSaveAndExit();
    void OnSelchangeGame();
    void OnDropdownGame();
    void OnCopyGateway();
    void OnCopyAllGateways();
    void OnPasteGateways();
    void OnMoveGatewayUp();
    void OnMoveGatewayDown();
    void OnUseByDefault();

    void OnSave();
    void OnUndo();
    void OnRedo();
    void ShowStep(int selected, const std::wstring& notice);
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditDelete();
    void OnEditSelectAll();
    void OnSize(UINT type, LPARAM size);
    LRESULT OnGetMinMaxInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    void OnRevertToStored();
    LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);

    void OnChangeField();
    void OnImport();
    void OnExport();
    void OnRestoreBackup();
    LRESULT OnDropFiles(WPARAM wParam, LPARAM lParam);

    // The save's turn: waited for briefly, then asked about, so that the window keeps answering.
    std::unique_ptr<SaveLock> m_saveLock;
    GatewayModel m_model;
    CGatewayList m_list;
    int m_nGame = 0;
    HICON m_hIcon = nullptr;
    HICON m_hSmallIcon = nullptr;
    bool m_bFieldsTyped = false;  // the player changed the fields since the program filled them
    std::optional<std::wstring> m_strBackupFolder;
    std::array<GameKeyWatch, kGameCount> m_keyWatches;
    std::wstring m_strFollowNotice;  // what the notice line last said about changes made elsewhere
    std::wstring m_strEditNotice;    // what it last said about a command
    std::optional<std::wstring> m_strPlaceFile;
    std::optional<WindowPlace> m_savedPlace;  // what the file held at the start
    CDialogLayout m_layout;
    SIZE m_minTrack{};          // the window's smallest size: the template's, with the status bar
    int m_nNoticeRoom = 0;      // the notice's height at the smallest size
    int m_nNoticeExtra = 0;     // what the notice shown needs beyond the smallest size's room
    int m_columns[3] = {};      // right edges of the name, address and timezone columns in the list
    int m_nTimezoneWidth = 0;   // the timezone column's width, in the list's font
    int m_nTextHeight = 0;      // a line of the list's font
    int m_nWidestCharacter = 0; // no character of the list's font is wider
    bool m_bFilling = false;  // the program, not the player, is writing the fields
    std::vector<std::wstring> m_statusParts;  // what the status bar shows
    std::vector<std::size_t> m_statusRoom;    // the characters each part was laid out for

private:
    int GetSelectedIndex() const;
    GatewayFields GetFields() const;
    // True when the model did it; otherwise shows why, and points at the field in question.
    bool Done(const EditResult& result);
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
    bool ConfirmDiscard(bool ask);
    void ClearFields();
    void CopyGateways(const std::vector<CGateway>& gateways);
    void MoveSelectedGateway(int offset);
    // Both lists shown again after an import, a restore, an undo or a revert.
    void ShowLists();
    // A word about the last command on the notice line, or none: then a word
    // left by an earlier command goes, and any other stays.
    void ShowEditNotice(const std::wstring& text);
    // The header, the status bar and the table of how the controls follow the window.
    void CreateLayout();
    void RestorePlace();
    void SavePlace() const;
    // The header's titles and the columns' widths for the list's width now.
    void LayoutColumns();
    // The status bar's parts for the shown game.
    void UpdateStatusBar();
    // The focused field, when one of the three has the focus: the Edit menu then acts on its text.
    HWND FocusedField() const;
    void EnableEditCommands(HMENU popup) const;
    // Whether the gateway in this row is drawn apart (bold).
    bool IsRowMarked(int index) const;
    // The top row that brings the last gateway into view, scrolling as little as may be.
    int LastInView() const;
    // The list refilled, with this gateway selected and this row on top (-1: as the list box puts it).
    void RefreshGatewayList(int selected, int top);
};
