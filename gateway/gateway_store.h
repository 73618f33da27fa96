#pragma once
// Loading and saving one game's gateway list in the current user's registry.

#include "gateways.h"
#include "registry.h"

#include <string>

inline constexpr int kReadOk = 0;
inline constexpr int kReadKeyFailed = -1;    // the key can't be opened for reading
inline constexpr int kReadValueFailed = -2;  // the key opened, the value can't be read

// Reads a value into `buffer`; on kReadOk `delivered` holds its byte count.
// `error` receives the registry's own code, so that callers can tell a
// missing value from one that exists but can't be read.
int ReadRegistryValue(HKEY root, const std::string& keyPath, const std::string& valueName,
                      BYTE* buffer, DWORD size, DWORD& delivered, LONG& error);

enum class LoadResult {
    Loaded,      // the value was read and decoded
    Missing,     // no key or no value: saving creates it
    Unreadable,  // it exists but can't be read; saving must leave it alone
};

// Sets the default header strings, then appends what the stored value holds.
LoadResult LoadGateways(int nGame, CGameGateways& gateways);

enum class SaveResult {
    Written,
    Skipped,  // the stored value was unreadable at load and is kept as it is
    Failed,   // the key could not be created or the write failed
};

// Replaces the game's stored value with the list's encoding, unless `loaded`
// says the value that is there now was never seen.
SaveResult SaveGateways(int nGame, const CGameGateways& gateways, LoadResult loaded);
