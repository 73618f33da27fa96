/*
 * Enables or greys menu items by command id; items whose id isn't in the table keep their state.
 */
#include "command_states.h"

void EnableMenuCommands(HMENU menu, const CommandStates& states) {
    for (const CommandState& state : states)
        ::EnableMenuItem(menu, static_cast<UINT>(state.id), MF_BYCOMMAND | (state.enabled ? MF_ENABLED : MF_GRAYED));
}
