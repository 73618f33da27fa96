#pragma once
// Loading and saving the games' gateway lists in the current user's registry.

#include "gateways.h"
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

// A game's stored value as it stands, whole, whatever its size: what saving
// compares against to find out whether another program changed it.
struct StoredValue {
    LONG error = ERROR_FILE_NOT_FOUND;  // ERROR_SUCCESS when read; ERROR_FILE_NOT_FOUND: no key or no value
    DWORD type = REG_NONE;
    std::vector<unsigned char> bytes;
    // Holds characters that the ANSI code page can't represent: its ANSI
    // bytes carry "?" where the stored text has something else.
    bool lossy = false;
#ifdef _WIN32
    // A lossy value's own bytes, as the Unicode functions read them: what
    // putting it back writes, since its ANSI bytes have lost text.
    std::vector<unsigned char> wide = {};
#endif

    bool Exists() const { return error == ERROR_SUCCESS; }
    // Whether `other` is the same version: both failed alike, or the same type and bytes (and text).
    bool Same(const StoredValue& other) const;
};

StoredValue ReadStoredValue(int nGame);

#ifdef _WIN32
// The game's value whole, through the Unicode functions, so that text the code
// page can't hold stays itself; ERROR_SUCCESS with `type` and `data` filled.
LONG ReadGameValueW(int nGame, DWORD& type, std::vector<unsigned char>& data);
#endif

enum class LoadResult {
    Loaded,      // the value was read and decoded
    Partial,     // read, but decoded only in part: what follows the last whole gateway was not taken
    Missing,     // no key or no value: saving creates it
    Unreadable,  // it exists but can't be read (more than 10000 bytes, or refused), or it holds
                 // bytes but no list, or header strings with control characters
};

// Sets the default header strings, then appends what the stored value holds.
// `found` receives the value as read.
LoadResult LoadGateways(int nGame, CGameGateways& gateways, StoredValue& found);
LoadResult LoadGateways(int nGame, CGameGateways& gateways);
// The same from a value already read.
LoadResult DecodeStoredValue(const StoredValue& found, CGameGateways& gateways);

// What saving may do with one game, decided before anything is written.
enum class SavePlan {
    Write,          // nothing stored would be lost
    Keep,           // no edits here, and writing would change what is stored: leave it
    TooLarge,       // the list's value could not be read back: never written
    AskChanged,     // edited here, and another program changed the value since it was loaded
    AskUnreadable,  // edited here, and the stored value could not be read at load
    AskLossy,       // edited here, and the stored value holds characters that would become "?"
    AskPartial,     // edited here, and only a part of the stored value was shown
};

// `seen` is the value as loaded, `now` as it stands; `value` is the list's
// encoding. A game without edits is written only when `value` is what is
// stored now, or when it was missing at load and still is.
SavePlan PlanSave(LoadResult loaded, const StoredValue& seen, const StoredValue& now, bool edited,
                  const std::vector<unsigned char>& value);

// A game's key, opened for writing and created when missing; closes itself.
// Its Write is the one write of a game's value, that every save makes.
class GameKey {
public:
    explicit GameKey(int nGame);
    GameKey(const GameKey&) = delete;
    GameKey& operator=(const GameKey&) = delete;
    ~GameKey();

    LONG Error() const { return m_error; }  // ERROR_SUCCESS when open
    // Replaces the value with these bytes, as a multi-string.
    LONG Write(const std::vector<unsigned char>& value) const;
    // Makes the value what `value` read: its type and bytes, or no value.
    LONG PutBack(const StoredValue& value) const;

private:
    HKEY m_key = nullptr;
    LONG m_error;
};
