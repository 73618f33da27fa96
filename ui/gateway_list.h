#pragma once
// The main window's list of gateways, with the keys and the context menu that
// copy, paste and move gateways. It only turns them into commands for its
// dialog; the dialog owns the lists.

#include "command_states.h"
#include "wnd.h"

#include <commctrl.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

// A cell of the list under the pointer: where it is, in the list's client
// coordinates, and its whole text when the cell shows it cut (else empty).
struct ListCell {
    RECT rect;
    std::wstring cutText;
};

class CGatewayList : public CWnd {
public:
    const MessageMap* GetMessageMap() const override;

    // The dialog's table of which commands can act; the context menu greys the others.
    void SetCommandStates(std::function<CommandStates()> states) { m_states = std::move(states); }
    // Shows the context menu at a point on the screen, or by the selected entry when keyed.
    void ShowContextMenu(POINT point, bool keyed);
    // The cell at a point, as the dialog draws it: a text it cuts shows whole
    // in a tip when the pointer rests on it. Makes the tip the first time.
    void SetCells(std::function<std::optional<ListCell>(POINT)> cellAt);
    void SetTipFont(HFONT font) const;
    // The rows or the columns changed: a tip shown goes, and the next move of the pointer asks again.
    void ForgetTip();

protected:
    void OnKeyDown(UINT key, LPARAM lParam);
    void OnKeyUp(UINT key, LPARAM lParam);
    void OnSysKeyDown(UINT key, LPARAM lParam);
    void OnSysKeyUp(UINT key, LPARAM lParam);
    void OnChar(UINT character, LPARAM lParam);
    void OnContextMenu(UINT window, LPARAM point);
    void OnRButtonDown(UINT keys, LPARAM point);
    void OnMouseMove(UINT keys, LPARAM point);
    void OnVScroll(UINT code, LPARAM scrollBar);
    void OnMouseWheel(UINT keys, LPARAM point);

private:
    void Command(int id) const;
    void ShowKeyedContextMenu();
    // The tip's one tool, over the cell under the pointer when its text is cut.
    TTTOOLINFOW Tool(const RECT& rect, wchar_t* text) const;

    std::function<CommandStates()> m_states;
    std::function<std::optional<ListCell>(POINT)> m_cellAt;
    HWND m_hTip = nullptr;         // owned by the dialog, which destroys it
    std::optional<RECT> m_tipCell;  // the cell the pointer was last seen in
};

// The list's column titles. They sort nothing, so none lights up under the
// pointer (Wine's themed header lights one even without buttons); the last
// column takes what the others leave, so its divider shows no sizing pointer.
class CListHeader : public CWnd {
public:
    const MessageMap* GetMessageMap() const override;

protected:
    void OnMouseMove(UINT keys, LPARAM point);
    LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
};
