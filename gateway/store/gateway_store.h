#pragma once
// Loading and saving gateway lists in the current user's registry, each where
// its location says.

#include "code_page.h"
#include "gateways.h"
#include "list_location.h"
#include "registry.h"

#include <cstddef>
#include <string>
#include <vector>

inline constexpr int kReadOk = 0;
inline constexpr int kReadKeyFailed = -1;    // the key can't be opened for reading
inline constexpr int kReadValueFailed = -2;  // the key opened, the value can't be read

// Reads a value into `buffer`; on kReadOk `delivered` holds its byte count.
// `error` receives the registry's own code, so that callers can tell a
// missing value from one that exists but can't be read; on ERROR_MORE_DATA
// `delivered` holds the size the value needs. `type` may be null.
int ReadRegistryValue(HKEY root, const std::string& keyPath, const std::string& valueName,
                      BYTE* buffer, DWORD size, DWORD& delivered, LONG& error, DWORD* type = nullptr);

// A list's stored value as it stands, whole, whatever its size: what saving
// compares against to find out whether another program changed it.
struct StoredValue {
    LONG error = ERROR_FILE_NOT_FOUND;  // ERROR_SUCCESS when read; ERROR_FILE_NOT_FOUND: no key or no value
    DWORD type = REG_NONE;
    std::vector<unsigned char> bytes;
    // Holds characters that the ANSI code page can't represent: its ANSI
    // bytes carry "?" where the stored text has something else.
    bool lossy = false;
    // A lossy value's own bytes, as the Unicode functions read them: what
    // putting it back writes, since its ANSI bytes have lost text.
    std::vector<unsigned char> wide = {};

    bool Exists() const { return error == ERROR_SUCCESS; }
    // Whether `other` is the same version: both failed alike, or the same type and bytes (and text).
    bool Same(const StoredValue& other) const;
};

// `codePage` tells a text value that holds characters it can't from one that holds none.
StoredValue ReadStoredValue(const ListLocation& location, const CodePage& codePage);

// The value whole, through the Unicode functions, so that text the code
// page can't hold stays itself; ERROR_SUCCESS with `type` and `data` filled.
LONG ReadListValueW(const ListLocation& location, DWORD& type, std::vector<unsigned char>& data);

enum class LoadResult {
    Loaded,      // the value was read and decoded
    Partial,     // read, but decoded only in part: what follows the last whole gateway was not taken
    Missing,     // no key or no value: saving creates it
    Unreadable,  // it exists but can't be read (more than 10000 bytes, or refused)
    NotList,     // it was read, and holds no list (see IsList): not to be written over unasked
};

// Replaces `gateways` with the stored list when the value holds one (in part
// or whole); otherwise `gateways` stays as the caller started it. `found`
// receives the value as read.
LoadResult LoadGateways(const ListLocation& location, CGameGateways& gateways, StoredValue& found,
                        const CodePage& codePage);
LoadResult LoadGateways(const ListLocation& location, CGameGateways& gateways, const CodePage& codePage);
// The same from a value already read.
LoadResult DecodeStoredValue(const StoredValue& found, CGameGateways& gateways, const CodePage& codePage);

// A list's key, opened for writing and created when missing; closes itself.
// Its Write is the one write of a list's value, that every save makes.
class ListKey {
public:
    explicit ListKey(const ListLocation& location);
    ListKey(const ListKey&) = delete;
    ListKey& operator=(const ListKey&) = delete;
    ~ListKey();

    LONG Error() const { return m_error; }  // ERROR_SUCCESS when open
    // Replaces the value with these bytes, as a multi-string.
    LONG Write(const std::vector<unsigned char>& value) const;
    // Makes the value what `value` read: its type and bytes, or no value.
    LONG PutBack(const StoredValue& value) const;

private:
    std::string m_valueName;
    HKEY m_key = nullptr;
    LONG m_error;
};
