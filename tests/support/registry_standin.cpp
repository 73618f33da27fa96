// The registry functions the store needs, kept in this process's memory,
// for builds without Windows.

#include "registry_standin.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

// What an HKEY points to. It holds a path and not a Key, so a read or write looks the key up again
// and can find it gone after a reset; `access` is what the handle was opened with and limits what
// it may do.
struct StandInKey {
    std::string path;  // below HKEY_CURRENT_USER; empty for the root itself
    REGSAM access;
};

namespace {

using registry_standin::Operation;
using registry_standin::StoredValue;

// Registry names compare without regard to case.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    }
};

struct Key {
    std::map<std::string, StoredValue, NoCaseLess> values;
};

// The keys lie flat, without links between them: "A" and "A\B" are two entries, and the tree holds
// together only because CreatePath adds the parents.
struct Store {
    std::map<std::string, Key, NoCaseLess> keys;  // every key by its full path
    struct Failure {
        LONG error;
        int after;  // calls of the operation that still succeed first
    };
    // One plan per operation: a second FailNext for it replaces the first.
    std::map<Operation, Failure> failures;
    // Matched by the exact path: keys below a denied one can still be written.
    std::set<std::string, NoCaseLess> writeDenied;
    std::vector<Operation> calls;
    int openKeys = 0;
    std::function<void(Operation, bool)> watcher;
};

Store& TheStore() {
    static Store store;
    return store;
}

StandInKey rootKey{"", KEY_ALL_ACCESS};

// Each registry function comes here first, so even a call that fails or has a bad handle is
// announced and listed. The watcher runs before the plan is looked up and can still plan a failure
// for this very call. With FailNext(op, error, 2) two calls bring `after` to 0, the third takes
// the error and drops the plan, and the fourth goes through. `error` is set only when this returns
// true.
bool TakeFailure(Operation op, LONG& error) {
    if (TheStore().watcher)
        TheStore().watcher(op, false);
    TheStore().calls.push_back(op);
    auto& failures = TheStore().failures;
    auto it = failures.find(op);
    if (it == failures.end())
        return false;
    if (it->second.after > 0) {
        --it->second.after;
        return false;
    }
    error = it->second.error;
    failures.erase(it);
    return true;
}

// Trailing backslashes go, so "B\" below "A" gives "A\B"; a null or empty name gives the parent's
// own path.
std::string Join(const StandInKey* parent, const char* subKey) {
    std::string sub = subKey ? subKey : "";
    while (!sub.empty() && sub.back() == '\\')
        sub.pop_back();
    if (parent->path.empty())
        return sub;
    return sub.empty() ? parent->path : parent->path + "\\" + sub;
}

HKEY OpenHandle(std::string path, REGSAM access) {
    ++TheStore().openKeys;
    return new StandInKey{std::move(path), access};
}

// The result points into the store, so use it before the value is deleted or the store reset. A
// null name means the key's default value, kept under "".
const StoredValue* FindValue(const std::string& keyPath, const char* valueName) {
    auto& keys = TheStore().keys;
    auto k = keys.find(keyPath);
    if (k == keys.end())
        return nullptr;
    auto v = k->second.values.find(valueName ? valueName : "");
    return v == k->second.values.end() ? nullptr : &v->second;
}

// Every missing key above it is created too.
void CreatePath(const std::string& path) {
    auto& keys = TheStore().keys;
    // Cuts the path at each backslash: "A\B\C" adds "A", "A\B", then the whole once no backslash
    // is left. An entry that exists keeps its values, and the empty path, the root, adds nothing.
    for (std::size_t pos = 0; !path.empty(); ++pos) {
        pos = path.find('\\', pos);
        keys[path.substr(0, pos)];
        if (pos == std::string::npos)
            break;
    }
}

// KEY_ALL_ACCESS holds both rights and is refused too, while KEY_READ gets through.
bool WriteDenied(const std::string& path, REGSAM access) {
    return (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) && TheStore().writeDenied.count(path);
}

// Refuses empty names inside the path or at its start, as in "A\\B" or "\A"; Join has already
// dropped those at the end.
bool ValidPath(const std::string& path) {
    return path.find("\\\\") == std::string::npos && (path.empty() || path.front() != '\\');
}

bool IsText(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// The stand-in's code page is Latin-1: a character past it reaches the ANSI calls as "?".
std::vector<BYTE> AnsiOf(const std::vector<BYTE>& utf16) {
    std::vector<BYTE> ansi;
    // The low byte comes first: 41 00 gives 41, 16 04 gives "?", and an odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < utf16.size(); i += 2)
        ansi.push_back(utf16[i + 1] == 0 ? utf16[i] : static_cast<BYTE>('?'));
    return ansi;
}

std::vector<BYTE> Utf16Of(const std::vector<BYTE>& ansi) {
    std::vector<BYTE> utf16;
    for (BYTE byte : ansi) {
        utf16.push_back(byte);
        utf16.push_back(0);
    }
    return utf16;
}

// Key and value names here are ASCII.
std::string Narrow(const wchar_t* name) {
    std::string narrow;
    for (; name && *name; ++name)
        narrow += static_cast<char>(*name);
    return narrow;
}

StoredValue ValueOf(DWORD type, std::vector<BYTE> bytes, bool unicode) {
    if (!unicode || !IsText(type))
        return StoredValue{type, std::move(bytes)};
    // Braces are evaluated from left to right, so AnsiOf reads the bytes before they are moved
    // away.
    return StoredValue{type, AnsiOf(bytes), std::move(bytes)};
}

LONG Query(HKEY key, const char* valueName, DWORD* type, BYTE* data, DWORD* size, bool unicode) {
    LONG error;
    if (TakeFailure(Operation::QueryValue, error))
        return error;
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (!(key->access & KEY_QUERY_VALUE))
        return ERROR_ACCESS_DENIED;
    const StoredValue* value = FindValue(key->path, valueName);
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    // A text stored by an ANSI call is widened for a Unicode one, so 3 bytes read as 6; one stored
    // by a Unicode call comes back exactly, characters past Latin-1 too.
    const std::vector<BYTE> bytes = !unicode         ? value->bytes
                                    : value->wide     ? *value->wide
                                    : IsText(value->type) ? Utf16Of(value->bytes)
                                                          : value->bytes;
    if (type)
        *type = value->type;
    if (!size)
        return data ? ERROR_INVALID_HANDLE : ERROR_SUCCESS;
    // The size needed is given back even when the room is too small: a 10-byte value with room for
    // 8 gives ERROR_MORE_DATA and 10, so the caller can try again.
    DWORD room = *size;
    *size = static_cast<DWORD>(bytes.size());
    if (!data)
        return ERROR_SUCCESS;
    if (bytes.size() > room)
        return ERROR_MORE_DATA;  // and nothing is copied
    std::copy(bytes.begin(), bytes.end(), data);
    return ERROR_SUCCESS;
}

LONG Set(HKEY key, const char* valueName, DWORD type, const BYTE* data, DWORD size, bool unicode) {
    LONG error;
    if (TakeFailure(Operation::SetValue, error))
        return error;
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (!(key->access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    auto& keys = TheStore().keys;
    auto k = keys.find(key->path);
    if (k == keys.end())
        return ERROR_FILE_NOT_FOUND;
    // A value of that name in another case is replaced and keeps its spelling, as the registry keeps it.
    k->second.values[valueName ? valueName : ""] = ValueOf(type, std::vector<BYTE>(data, data + size), unicode);
    // Told after the value is in, so a watcher can read it back.
    if (TheStore().watcher)
        TheStore().watcher(Operation::SetValue, true);
    return ERROR_SUCCESS;
}

}  // namespace

HKEY const HKEY_CURRENT_USER = &rootKey;

LONG RegOpenKeyExA(HKEY root, const char* subKey, DWORD, REGSAM access, HKEY* result) {
    LONG error;
    if (TakeFailure(Operation::OpenKey, error))
        return error;
    if (!root || !result)
        return ERROR_INVALID_HANDLE;
    std::string path = Join(root, subKey);
    // The root is always there, though it need not have an entry.
    if (!path.empty() && !TheStore().keys.count(path))
        return ERROR_FILE_NOT_FOUND;
    if (WriteDenied(path, access))
        return ERROR_ACCESS_DENIED;
    *result = OpenHandle(path, access);
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
    return Query(key, valueName, type, data, size, false);
}

LONG RegOpenKeyExW(HKEY root, const wchar_t* subKey, DWORD options, REGSAM access, HKEY* result) {
    const std::string path = Narrow(subKey);
    return RegOpenKeyExA(root, subKey ? path.c_str() : nullptr, options, access, result);
}

LONG RegQueryValueExW(HKEY key, const wchar_t* valueName, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
    const std::string name = Narrow(valueName);
    return Query(key, valueName ? name.c_str() : nullptr, type, data, size, true);
}

LONG RegSetValueExW(HKEY key, const wchar_t* valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
    const std::string name = Narrow(valueName);
    return Set(key, valueName ? name.c_str() : nullptr, type, data, size, true);
}

LONG RegCreateKeyExA(HKEY root, const char* subKey, DWORD, char*, DWORD, REGSAM access, void*,
                     HKEY* result, DWORD* disposition) {
    LONG error;
    if (TakeFailure(Operation::CreateKey, error))
        return error;
    if (!root || !result)
        return ERROR_INVALID_HANDLE;
    std::string path = Join(root, subKey);
    // This check and the next come before CreatePath, so a refused call leaves no parent keys
    // behind.
    if (!ValidPath(path))
        return ERROR_FILE_NOT_FOUND;
    if (WriteDenied(path, access))
        return ERROR_ACCESS_DENIED;
    // Must be read before CreatePath, which adds the key.
    bool existed = path.empty() || TheStore().keys.count(path);
    CreatePath(path);
    if (disposition)
        *disposition = existed ? 2 : 1;  // opened an existing key / created a new one
    *result = OpenHandle(path, access);
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, const char* valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
    return Set(key, valueName, type, data, size, false);
}

LONG RegDeleteValueA(HKEY key, const char* valueName) {
    LONG error;
    if (TakeFailure(Operation::DeleteValue, error))
        return error;
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (!(key->access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    auto k = TheStore().keys.find(key->path);
    if (k == TheStore().keys.end())
        return ERROR_FILE_NOT_FOUND;
    // erase gives the number removed, so a missing name is an error here, where
    // registry_standin::DeleteValue passes over it.
    return k->second.values.erase(valueName ? valueName : "") ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG RegCloseKey(HKEY key) {
    LONG error;
    // A planned failure leaves the handle open and counted.
    if (TakeFailure(Operation::CloseKey, error))
        return error;
    // The root is no heap object and must not reach the delete below.
    if (!key || key == HKEY_CURRENT_USER)
        return ERROR_INVALID_HANDLE;
    --TheStore().openKeys;
    delete key;
    return ERROR_SUCCESS;
}

namespace registry_standin {

// Drops the watcher, the denied keys and the list of calls too. Close handles first: the count
// starts at 0 again, and closing an older one would bring it to -1.
void Reset() {
    TheStore() = Store{};
}

void Watch(std::function<void(Operation, bool)> watcher) {
    TheStore().watcher = std::move(watcher);
}

void FailNext(Operation op, LONG error, int after) {
    TheStore().failures[op] = {error, after};
}

// Set up by the tests themselves: not counted among the calls.
void PutKey(const std::string& keyPath) {
    CreatePath(keyPath);
}

// Goes past planned failures, denied keys and the watcher. Give the path without a trailing
// backslash, as only Join drops those: "A\" would be a key apart from "A".
void PutValue(const std::string& keyPath, const std::string& valueName, DWORD type, std::vector<BYTE> bytes) {
    PutKey(keyPath);
    TheStore().keys[keyPath].values[valueName] = StoredValue{type, std::move(bytes)};
}

void PutWideValue(const std::string& keyPath, const std::string& valueName, DWORD type, std::vector<BYTE> utf16) {
    PutKey(keyPath);
    TheStore().keys[keyPath].values[valueName] = ValueOf(type, std::move(utf16), true);
}

void DeleteValue(const std::string& keyPath, const std::string& valueName) {
    auto key = TheStore().keys.find(keyPath);
    if (key != TheStore().keys.end())
        key->second.values.erase(valueName);
}

std::optional<StoredValue> GetValue(const std::string& keyPath, const std::string& valueName) {
    const StoredValue* value = FindValue(keyPath, valueName.c_str());
    return value ? std::optional<StoredValue>(*value) : std::nullopt;
}

bool KeyExists(const std::string& keyPath) {
    return TheStore().keys.count(keyPath) != 0;
}

std::vector<std::string> ValueNames(const std::string& keyPath) {
    std::vector<std::string> names;
    const auto key = TheStore().keys.find(keyPath);
    if (key != TheStore().keys.end())
        for (const auto& [name, value] : key->second.values)
            names.push_back(name);
    return names;
}

int OpenKeyCount() {
    return TheStore().openKeys;
}

// The key is made if missing. Only later opens are refused: a handle already open for writing
// still writes.
void DenyWrite(const std::string& keyPath) {
    PutKey(keyPath);
    TheStore().writeDenied.insert(keyPath);
}

// The live list, not a copy: it grows with later calls, and Reset empties it.
const std::vector<Operation>& Calls() {
    return TheStore().calls;
}

}  // namespace registry_standin
