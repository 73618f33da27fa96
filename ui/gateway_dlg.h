#pragma once
// The main window: both games' gateway lists, shown and edited one game at a time.

#include "dialog.h"
#include "gateway_list.h"
#include "gateway_store.h"
#include "gateways.h"

#include <array>
#include <cstddef>
#include <string>

class CGatewayDlg : public CDialog {
public:
    CGatewayDlg();
    ~CGatewayDlg() override;

    const MessageMap* GetMessageMap() const override;

    BOOL OnInitDialog() override;
    // Enter and Escape ask first when edits or typed fields would be lost.
    void OnOK() override;
    void OnCancel() override;

    // A game's list, and the list of the game chosen in the selector, on which every command works.
    CGameGateways& GetGateways(int nGame);
    CGameGateways& GetCurrentGateways() { return GetGateways(m_nGame); }
    // Whether any list was changed here and not saved.
    bool IsModified() const;

    void RefreshGatewayList();
    void ShowSelectedGateway();
    // Sizes a combo box, list dropped, to its entries (at least 2, at most `cap`) plus 2 entry heights.
    static void FitDropDownHeight(HWND comboBox, int cap);
    // 0 with `gateway` filled, or -1 after pointing the user at the first
    // field that is empty or holds what the code page can't.
    int ReadGatewayFields(CGateway& gateway);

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

    // One row of the game table as this window holds it.
    struct Game {
        CGameGateways gateways;
        // Until its load has finished a game counts as unreadable, so that it is never written unseen.
        LoadResult loaded = LoadResult::Unreadable;
        StoredValue seen;     // the stored value as loaded, or as last written here
        bool edited = false;  // changed here since then
    };
    std::array<Game, kGameCount> m_games;
    CGatewayList m_list;
    int m_nGame = 0;
    HICON m_hIcon = nullptr;

private:
    // Game 1 is row 1; every other index is row 0.
    Game& GameAt(int nGame) { return m_games[nGame == 1 ? 1 : 0]; }
    const Game& GameAt(int nGame) const { return m_games[nGame == 1 ? 1 : 0]; }
    int GetSelectedIndex() const;
    void MarkCurrentGameEdited();
    // False, after telling the user, when the current game's value would outgrow the limit.
    bool FitsValueLimit(std::size_t size);
    // Fields that hold text which is not the selected gateway's.
    bool HasUnaddedFields() const;
    bool ConfirmDiscard(bool ask);
    void ClearFields();
    void CopyGateways(const std::vector<CGateway>& gateways);
    void MoveSelectedGateway(int offset);
};
