#include "gateway_store.h"

#include "gateway_gate.h"
#include "gateway_value.h"
#include "reg_file.h"

#include <algorithm>

#ifdef _WIN32
#include "ansi_text.h"
#endif

namespace {

// An open registry key that closes itself.
class OpenKey {
public:
    explicit OpenKey(HKEY key) : m_key(key) {}
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    ~OpenKey() { RegCloseKey(m_key); }
    operator HKEY() const { return m_key; }

private:
    HKEY m_key;
};

#ifdef _WIN32
// The ANSI functions hand back "?" for what the code page can't hold, so the
// value's own text is read too and checked; a lossy value keeps it.
void CheckTextOutsideCodePage(int nGame, StoredValue& value) {
    DWORD type = REG_NONE;
    std::vector<unsigned char> data;
    if (ReadGameValueW(nGame, type, data) != ERROR_SUCCESS)
        return;
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    std::copy_n(data.data(), text.size() * sizeof(wchar_t), reinterpret_cast<BYTE*>(text.data()));
    value.lossy = !ToAnsiLossless(text);
    if (value.lossy)
        value.wide = std::move(data);
}

CodePage StoredCodePage() {
    return SystemCodePage();
}
#else
// The stand-in keeps only the ANSI bytes: there is nothing they could have lost.
void CheckTextOutsideCodePage(int, StoredValue&) {}

// The stand-in's bytes are Latin-1, where 0x80 to 0x9F are the C1 controls.
CodePage StoredCodePage() {
    return CodePage{{}, [](std::string_view ansi) {
                        std::wstring text;
                        for (char c : ansi)
                            text += static_cast<wchar_t>(static_cast<unsigned char>(c));
                        return text;
                    }};
}
#endif

}  // namespace

#ifdef _WIN32
LONG ReadGameValueW(int nGame, DWORD& type, std::vector<unsigned char>& data) {
    const std::string_view path = GetGameInfo(nGame).keyPath;
    const std::string_view name = kGatewayValueName;
    HKEY opened;
    LONG error = RegOpenKeyExW(HKEY_CURRENT_USER, std::wstring(path.begin(), path.end()).c_str(), 0,
                               KEY_QUERY_VALUE, &opened);
    if (error != ERROR_SUCCESS)
        return error;
    OpenKey key(opened);
    const std::wstring valueName(name.begin(), name.end());
    data.resize(2 * kGatewayReadArea);
    for (;;) {
        DWORD size = static_cast<DWORD>(data.size());
        error = RegQueryValueExW(key, valueName.c_str(), nullptr, &type, data.data(), &size);
        if (error == ERROR_MORE_DATA && size > data.size()) {
            data.resize(size);
            continue;
        }
        data.resize(error == ERROR_SUCCESS ? size : 0);
        return error;
    }
}
#endif

int ReadRegistryValue(HKEY root, const std::string& keyPath, const std::string& valueName, BYTE* buffer,
                      DWORD size, DWORD& delivered, LONG& error, DWORD* type) {
    HKEY opened;
    error = RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_READ, &opened);
    if (error != ERROR_SUCCESS)
        return kReadKeyFailed;
    OpenKey key(opened);
    delivered = size;
    error = RegQueryValueExA(key, valueName.c_str(), nullptr, type, buffer, &delivered);
    return error == ERROR_SUCCESS ? kReadOk : kReadValueFailed;
}

bool StoredValue::Same(const StoredValue& other) const {
    if (!Exists() || !other.Exists())
        return error == other.error;
    if (type != other.type || bytes != other.bytes || lossy != other.lossy)
        return false;
#ifdef _WIN32
    // Two values outside the code page may read as the same ANSI bytes.
    return !lossy || wide == other.wide;
#else
    return true;
#endif
}

StoredValue ReadStoredValue(int nGame) {
    const char* keyPath = GetGameInfo(nGame).keyPath;
    StoredValue value;
    value.bytes.resize(kGatewayReadArea);
    for (;;) {
        DWORD delivered = 0;
        const int result = ReadRegistryValue(HKEY_CURRENT_USER, keyPath, kGatewayValueName, value.bytes.data(),
                                             static_cast<DWORD>(value.bytes.size()), delivered, value.error,
                                             &value.type);
        if (result == kReadOk) {
            value.bytes.resize(delivered);
            break;
        }
        // A value larger than the area is read whole, so that a change to it can be seen.
        if (value.error != ERROR_MORE_DATA || delivered <= value.bytes.size()) {
            value.bytes.clear();
            value.type = REG_NONE;
            break;
        }
        value.bytes.resize(delivered);
    }
    if (value.Exists() && IsTextType(value.type))
        CheckTextOutsideCodePage(nGame, value);
    return value;
}

LoadResult DecodeStoredValue(const StoredValue& found, CGameGateways& gateways) {
    gateways.m_strHeader1 = kDefaultHeader1;
    gateways.m_strHeader2 = kDefaultHeader2;
    if (!found.Exists())
        return found.error == ERROR_FILE_NOT_FOUND ? LoadResult::Missing : LoadResult::Unreadable;
    if (found.bytes.size() > kGatewayReadArea)
        return LoadResult::Unreadable;
    unsigned char readArea[kGatewayReadArea];
    std::copy(found.bytes.begin(), found.bytes.end(), readArea);
    CGameGateways decoded;
    const std::size_t taken = DecodeGatewayValue(readArea, found.bytes.size(), decoded);
    const auto nul = [](unsigned char byte) { return byte == 0; };
    // Bytes but no two header strings (a number, a single string) are no list;
    // headers with control characters are none Quenlow wrote or may write over.
    const bool headers = !decoded.m_strHeader1.empty() && !decoded.m_strHeader2.empty();
    if ((!headers && !std::all_of(found.bytes.begin(), found.bytes.end(), nul)) ||
        (headers && !HeadersAdmitted(decoded, StoredCodePage())))
        return LoadResult::Unreadable;
    if (headers) {
        gateways.m_strHeader1 = std::move(decoded.m_strHeader1);
        gateways.m_strHeader2 = std::move(decoded.m_strHeader2);
    }
    for (CGateway& gateway : decoded.m_gateways)
        gateways.AppendGateway(std::move(gateway));
    // Trailing NULs hold nothing; any other byte left is a part of the list not shown.
    const bool whole =
        std::all_of(found.bytes.begin() + static_cast<std::ptrdiff_t>(taken), found.bytes.end(), nul);
    return whole ? LoadResult::Loaded : LoadResult::Partial;
}

LoadResult LoadGateways(int nGame, CGameGateways& gateways, StoredValue& found) {
    // The defaults hold whatever the read does, even when it throws.
    gateways.m_strHeader1 = kDefaultHeader1;
    gateways.m_strHeader2 = kDefaultHeader2;
    found = ReadStoredValue(nGame);
    return DecodeStoredValue(found, gateways);
}

LoadResult LoadGateways(int nGame, CGameGateways& gateways) {
    StoredValue found;
    return LoadGateways(nGame, gateways, found);
}

SavePlan PlanSave(LoadResult loaded, const StoredValue& seen, const StoredValue& now, bool edited,
                  const std::vector<unsigned char>& value) {
    if (!edited) {
        // What was decoded may be less than what is stored: only the very same bytes are rewritten.
        if (loaded == LoadResult::Missing && now.error == ERROR_FILE_NOT_FOUND)
            return SavePlan::Write;
        return now.Exists() && !now.lossy && now.bytes == value ? SavePlan::Write : SavePlan::Keep;
    }
    if (value.size() > kGatewayValueLimit)
        return SavePlan::TooLarge;
    if (!seen.Same(now))
        return SavePlan::AskChanged;
    if (loaded == LoadResult::Unreadable)
        return SavePlan::AskUnreadable;
    if (loaded == LoadResult::Partial)
        return SavePlan::AskPartial;
    if (now.lossy)
        return SavePlan::AskLossy;
    return SavePlan::Write;
}

GameKey::GameKey(int nGame)
    : m_error(RegCreateKeyExA(HKEY_CURRENT_USER, GetGameInfo(nGame).keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_WRITE, nullptr, &m_key, nullptr)) {
    if (m_error != ERROR_SUCCESS)
        m_key = nullptr;
}

GameKey::~GameKey() {
    if (m_key)
        RegCloseKey(m_key);
}

LONG GameKey::Write(const std::vector<unsigned char>& value) const {
    if (!m_key)
        return m_error;
    return RegSetValueExA(m_key, kGatewayValueName, 0, REG_MULTI_SZ, value.data(), static_cast<DWORD>(value.size()));
}

LONG GameKey::PutBack(const StoredValue& value) const {
    if (!m_key)
        return m_error;
    if (!value.Exists()) {
        const LONG error = RegDeleteValueA(m_key, kGatewayValueName);
        return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
    }
#ifdef _WIN32
    if (value.lossy) {
        const std::string_view name = kGatewayValueName;
        return RegSetValueExW(m_key, std::wstring(name.begin(), name.end()).c_str(), 0, value.type, value.wide.data(),
                              static_cast<DWORD>(value.wide.size()));
    }
#endif
    return RegSetValueExA(m_key, kGatewayValueName, 0, value.type, value.bytes.data(),
                          static_cast<DWORD>(value.bytes.size()));
}
