/*
 * Routes a message to its handler by walking a chain of static tables from the most derived class
 * to the root, whose empty map with a null base ends the walk. A derived entry therefore hides a
 * base's entry for the same message.
 */
#include "cmd_target.h"

const MessageMap* CCmdTarget::GetMessageMap() const {
    static const MessageMap map{nullptr, {}};
    return &map;
}

namespace {

bool Matches(const MessageMapEntry& entry, UINT message, WPARAM wParam, LPARAM lParam) {
    if (entry.message != message) return false;
    if (message != WM_COMMAND) return true;
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (entry.id != id) return false;
    // Accelerators send code 1 without a control; from a control, 1 is a notification.
    return entry.code == code || (entry.code == BN_CLICKED && code == 1 && lParam == 0);
}

}  // namespace

bool CCmdTarget::DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    for (const MessageMap* map = GetMessageMap(); map; map = map->base) {
        for (const MessageMapEntry& entry : map->entries) {
            if (Matches(entry, message, wParam, lParam)) {
                result = entry.thunk(this, wParam, lParam);
                return true;
            }
        }
    }
    // The result is left as the caller set it, so only a true return makes it meaningful.
    return false;
}
