/*
 * Moves one game's gateway list between memory and its multi-string value under HKEY_CURRENT_USER.
 * Loading reads the raw bytes into a fixed area and has them decoded; saving encodes the list and
 * replaces the whole value. The caller must keep the result of loading and pass it to saving,
 * which writes nothing after an unreadable load.
 */
#include "gateway_store.h"

#include "gateway_value.h"

namespace {

// An open registry key that closes itself.
class OpenKey {
public:
    explicit OpenKey(HKEY key) : m_key(key) {}
    // A copy would close the same handle twice.
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    ~OpenKey() { RegCloseKey(m_key); }
    operator HKEY() const { return m_key; }

private:
    HKEY m_key;
};

}  // namespace

int ReadRegistryValue(HKEY root, const std::string& keyPath, const std::string& valueName, BYTE* buffer,
                      DWORD size, DWORD& delivered, LONG& error) {
    HKEY opened;
    error = RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_READ, &opened);
    if (error != ERROR_SUCCESS)
        return kReadKeyFailed;
    OpenKey key(opened);
    // The query takes this as the buffer's capacity and overwrites it with the value's size.
    delivered = size;
    error = RegQueryValueExA(key, valueName.c_str(), nullptr, nullptr, buffer, &delivered);
    return error == ERROR_SUCCESS ? kReadOk : kReadValueFailed;
}

LoadResult LoadGateways(int nGame, CGameGateways& gateways) {
    // Set before reading, so a missing value still leaves the list with headers.
    gateways.m_strHeader1 = kDefaultHeader1;
    gateways.m_strHeader2 = kDefaultHeader2;

    unsigned char readArea[kGatewayReadArea];
    DWORD delivered = 0;
    LONG error = ERROR_SUCCESS;
    int result = ReadRegistryValue(HKEY_CURRENT_USER, GetGameInfo(nGame).keyPath, kGatewayValueName, readArea,
                                   sizeof readArea, delivered, error);
    // An absent key and an absent value both give this code; a value over 10,000 bytes gives
    // ERROR_MORE_DATA and counts as unreadable.
    if (result != kReadOk)
        return error == ERROR_FILE_NOT_FOUND ? LoadResult::Missing : LoadResult::Unreadable;
    DecodeGatewayValue(readArea, delivered, gateways);
    return LoadResult::Loaded;
}

SaveResult SaveGateways(int nGame, const CGameGateways& gateways, LoadResult loaded) {
    // Writing now would replace gateways the user never saw.
    if (loaded == LoadResult::Unreadable)
        return SaveResult::Skipped;

    HKEY created;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, GetGameInfo(nGame).keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &created, nullptr) != ERROR_SUCCESS)
        return SaveResult::Failed;
    OpenKey key(created);
    std::vector<unsigned char> value = EncodeGatewayValue(gateways);
    LONG error = RegSetValueExA(key, kGatewayValueName, 0, REG_MULTI_SZ, value.data(),
                                static_cast<DWORD>(value.size()));
    return error == ERROR_SUCCESS ? SaveResult::Written : SaveResult::Failed;
}
