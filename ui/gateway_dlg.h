#pragma once
// The main window: both games' gateway lists, shown and edited one game at a time.

#include "dialog.h"
#include "gateway_store.h"
#include "gateways.h"

#include <string>

class CGatewayDlg : public CDialog {
public:
    CGatewayDlg();
    ~CGatewayDlg() override;

    const MessageMap* GetMessageMap() const override;

    BOOL OnInitDialog() override;
    // With unsaved edits Enter and Escape ask first, like closing the window.
    void OnOK() override;
    void OnCancel() override;

    // The list of the game chosen in the selector; every command works on it.
    CGameGateways& GetCurrentGateways();

    void RefreshGatewayList();
    void ShowSelectedGateway();
    // Sizes a combo box, list dropped, to its entries (at least 2, at most `cap`) plus 2 entry heights.
    static void FitDropDownHeight(HWND comboBox, int cap);
    // 0 with `gateway` filled, or -1 after pointing the user at the first empty field.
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

    CGameGateways m_gatewaysGame1;
    CGameGateways m_gatewaysGame0;
    bool m_bModified = false;
    std::string m_strKeyGame1;
    std::string m_strKeyGame0;
    std::string m_strValueName;
    int m_nGame = 0;
    HICON m_hIcon = nullptr;

    // What start-up found for each game, and whether the user changed its list
    // since: a value that could not be read is only worth reporting unsaved
    // when there were edits to lose.
    LoadResult m_loadedGame0 = LoadResult::Missing;
    LoadResult m_loadedGame1 = LoadResult::Missing;
    bool m_bChangedGame0 = false;
    bool m_bChangedGame1 = false;

private:
    int GetSelectedIndex() const;
    void MarkCurrentGameChanged();
    bool ConfirmDiscard();
};
