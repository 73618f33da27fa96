#pragma once
// Whether each command of the Edit menu and the list's context menu can act
// now: worked out once, in one table, and read by every menu that shows them.

#include "win.h"

#include <vector>

struct CommandState {
    int id;
    bool enabled;
};

using CommandStates = std::vector<CommandState>;

// Greys the menu's items that can't act; commands the menu lacks are passed over.
void EnableMenuCommands(HMENU menu, const CommandStates& states);
