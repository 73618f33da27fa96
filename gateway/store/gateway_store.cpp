/*
 * Reads the lists of gateways from the current user's registry and writes them back.
 * ReadStoredValue takes the value's ANSI bytes and, for text, checks the UTF-16 form for
 * characters the code page lacks; DecodeStoredValue turns the result into gateways and a
 * LoadResult. The StoredValue stays with the caller, who can compare it with a later read through
 * Same or hand it to PutBack. ListKey opens the key once for both kinds of writing and reports a
 * failed open from each.
 */
#include "gateway_store.h"

#include "gateway_gate.h"
#include "gateway_value.h"
#include "reg_file.h"

#include <algorithm>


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

// The ANSI functions hand back "?" for what the code page can't hold, so the
// value's own text is read too and checked; a lossy value keeps it.
void CheckTextOutsideCodePage(const ListLocation& location, const CodePage& codePage, StoredValue& value) {
    DWORD type = REG_NONE;
    std::vector<unsigned char> data;
    // When this second read fails, `value` stays as the ANSI read left it.
    if (ReadListValueW(location, type, data) != ERROR_SUCCESS)
        return;
    // An empty result means some character has no place in the code page.
    value.lossy = !codePage.toAnsi(FromUtf16Bytes(data));
    if (value.lossy)
        value.wide = std::move(data);
}

}  // namespace

LONG ReadListValueW(const ListLocation& location, DWORD& type, std::vector<unsigned char>& data) {
    HKEY opened;
    LONG error = RegOpenKeyExW(HKEY_CURRENT_USER, Widen(location.keyPath).c_str(), 0, KEY_QUERY_VALUE, &opened);
    if (error != ERROR_SUCCESS)
        return error;
    OpenKey key(opened);
    const std::wstring valueName = Widen(location.valueName);
    // Twice the area, since a character of one ANSI byte takes two in UTF-16.
    data.resize(2 * kGatewayReadArea);
    for (;;) {
        DWORD size = static_cast<DWORD>(data.size());
        error = RegQueryValueExW(key, valueName.c_str(), nullptr, &type, data.data(), &size);
        // The value may grow between two calls, so this repeats until it fits; going on only for a
        // larger size keeps the loop from spinning.
        if (error == ERROR_MORE_DATA && size > data.size()) {
            data.resize(size);
            continue;
        }
        data.resize(error == ERROR_SUCCESS ? size : 0);
        return error;
    }
}

int ReadRegistryValue(HKEY root, const std::string& keyPath, const std::string& valueName, BYTE* buffer,
                      DWORD size, DWORD& delivered, LONG& error, DWORD* type) {
    HKEY opened;
    error = RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_READ, &opened);
    if (error != ERROR_SUCCESS)
        return kReadKeyFailed;
    OpenKey key(opened);
    // Goes in as the room in `buffer` and comes out as the bytes delivered, or with
    // ERROR_MORE_DATA as the size needed, by which ReadStoredValue enlarges its buffer.
    delivered = size;
    error = RegQueryValueExA(key, valueName.c_str(), nullptr, type, buffer, &delivered);
    return error == ERROR_SUCCESS ? kReadOk : kReadValueFailed;
}

bool StoredValue::Same(const StoredValue& other) const {
    // Where either can't be had, only the errors count: two missing values are the same, a missing
    // and a forbidden one are not.
    if (!Exists() || !other.Exists())
        return error == other.error;
    if (type != other.type || bytes != other.bytes || lossy != other.lossy)
        return false;
    // Two values outside the code page may read as the same ANSI bytes.
    return !lossy || wide == other.wide;
}

StoredValue ReadStoredValue(const ListLocation& location, const CodePage& codePage) {
    StoredValue value;
    value.bytes.resize(kGatewayReadArea);
    for (;;) {
        DWORD delivered = 0;
        const int result = ReadRegistryValue(HKEY_CURRENT_USER, location.keyPath, location.valueName,
                                             value.bytes.data(),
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
        CheckTextOutsideCodePage(location, codePage, value);
    return value;
}

LoadResult DecodeStoredValue(const StoredValue& found, CGameGateways& gateways, const CodePage& codePage) {
    if (!found.Exists())
        return found.error == ERROR_FILE_NOT_FOUND ? LoadResult::Missing : LoadResult::Unreadable;
    // This also keeps the copy below within `readArea`.
    if (found.bytes.size() > kGatewayReadArea)
        return LoadResult::Unreadable;
    // A number's bytes may read as strings; it is no list all the same.
    if (!CanHoldList(found.type))
        return LoadResult::NotList;
    unsigned char readArea[kGatewayReadArea];
    std::copy(found.bytes.begin(), found.bytes.end(), readArea);
    // Decoded aside, so `gateways` changes only for Loaded and Partial; the other results leave it
    // as it was.
    CGameGateways decoded;
    // `taken` is how many bytes the decoder used up: of 12 bytes with 10 taken, two NULs left over
    // give Loaded, a letter among them gives Partial.
    const std::size_t taken = DecodeGatewayValue(readArea, found.bytes.size(), decoded, codePage);
    if (!IsList(found.type, decoded, codePage))
        return LoadResult::NotList;
    // Trailing NULs hold nothing; any other byte left is a part of the list not shown.
    const bool whole = std::all_of(found.bytes.begin() + static_cast<std::ptrdiff_t>(taken), found.bytes.end(),
                                   [](unsigned char byte) { return byte == 0; });
    gateways = std::move(decoded);
    return whole ? LoadResult::Loaded : LoadResult::Partial;
}

LoadResult LoadGateways(const ListLocation& location, CGameGateways& gateways, StoredValue& found,
                        const CodePage& codePage) {
    // The list as it started holds whatever the read does, even when it throws.
    found = ReadStoredValue(location, codePage);
    return DecodeStoredValue(found, gateways, codePage);
}

LoadResult LoadGateways(const ListLocation& location, CGameGateways& gateways, const CodePage& codePage) {
    StoredValue found;
    return LoadGateways(location, gateways, found, codePage);
}

// Creates the key when it's missing. The constructor doesn't report a failure; `m_error` keeps it
// for Write and PutBack to return.
ListKey::ListKey(const ListLocation& location)
    : m_valueName(location.valueName),
      m_error(RegCreateKeyExA(HKEY_CURRENT_USER, location.keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_WRITE, nullptr, &m_key, nullptr)) {
    if (m_error != ERROR_SUCCESS)
        m_key = nullptr;
}

ListKey::~ListKey() {
    if (m_key)
        RegCloseKey(m_key);
}

// The type is REG_MULTI_SZ whatever it was before; the ANSI call has the system convert the bytes
// to UTF-16.
LONG ListKey::Write(const std::vector<unsigned char>& value) const {
    if (!m_key)
        return m_error;
    return RegSetValueExA(m_key, m_valueName.c_str(), 0, REG_MULTI_SZ, value.data(), static_cast<DWORD>(value.size()));
}

LONG ListKey::PutBack(const StoredValue& value) const {
    if (!m_key)
        return m_error;
    if (!value.Exists()) {
        // A value that was missing is restored by deleting it, and one already gone counts as
        // done.
        const LONG error = RegDeleteValueA(m_key, m_valueName.c_str());
        return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
    }
    // The ANSI bytes have lost characters here, so the UTF-16 form is written; its size counts
    // bytes, not characters.
    if (value.lossy)
        return RegSetValueExW(m_key, Widen(m_valueName).c_str(), 0, value.type, value.wide.data(),
                              static_cast<DWORD>(value.wide.size()));
    return RegSetValueExA(m_key, m_valueName.c_str(), 0, value.type, value.bytes.data(),
                          static_cast<DWORD>(value.bytes.size()));
}
