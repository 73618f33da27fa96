#pragma once
// The main window's list of gateways, with the keys and the context menu that
// copy, paste and move gateways. It only turns them into commands for its
// dialog; the dialog owns the lists.

#include "command_states.h"
#include "wnd.h"

#include <functional>
#include <utility>

class CGatewayList : public CWnd {
public:
    const MessageMap* GetMessageMap() const override;

    // The dialog's table of which commands can act; the context menu greys the others.
    void SetCommandStates(std::function<CommandStates()> states) { m_states = std::move(states); }
    // Shows the context menu at a point on the screen, or by the selected entry when keyed.
    void ShowContextMenu(POINT point, bool keyed);

protected:
    void OnKeyDown(UINT key, LPARAM lParam);
    void OnKeyUp(UINT key, LPARAM lParam);
    void OnSysKeyDown(UINT key, LPARAM lParam);
    void OnSysKeyUp(UINT key, LPARAM lParam);
    void OnChar(UINT character, LPARAM lParam);
    void OnContextMenu(UINT window, LPARAM point);
    void OnRButtonDown(UINT keys, LPARAM point);

private:
    void Command(int id) const;
    void ShowKeyedContextMenu();

    std::function<CommandStates()> m_states;
};
