/*
 * Puts the root's spelled-out name before the widened key path.
 */
#include "list_location.h"

#include "reg_file.h"

std::wstring RegPath(const ListLocation& location) {
    return L"HKEY_CURRENT_USER\\" + Widen(location.keyPath);
}
