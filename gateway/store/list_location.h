#pragma once
// Where a list is stored in the current user's registry.

#include <string>

struct ListLocation {
    std::string keyPath;    // below HKEY_CURRENT_USER
    std::string valueName;
};

// The key's full path, root included, as .reg files name it.
std::wstring RegPath(const ListLocation& location);
