#include "registry_sandbox.h"

#ifndef _WIN32
#include "registry_standin.h"
#endif

#include "reg_file.h"

#include <algorithm>
#include <stdexcept>

#ifdef _WIN32

namespace {

// Callers that hold an open handle close it before they check a write, since the throw would skip
// the close.
void Check(LONG error, const char* what) {
    if (error != ERROR_SUCCESS)
        throw std::runtime_error(std::string(what) + " failed with " + std::to_string(error));
}

}  // namespace

RegistrySandbox::RegistrySandbox() {
    static int counter = 0;
    // The process number keeps processes that run side by side apart, the counter the sandboxes of
    // one process: process 1234 gets 1234-1, then 1234-2.
    m_path = "Software\\Quenlow Tests\\" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
    // A run that ended without its destructor leaves its key behind, and Windows gives process
    // numbers out again, so an old key of this name goes first.
    RegDeleteTreeA(HKEY_CURRENT_USER, m_path.c_str());
    Check(RegCreateKeyExA(HKEY_CURRENT_USER, m_path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                          nullptr, &m_root, nullptr),
          "creating the sandbox key");
    // Comes after the key is made: from here on HKEY_CURRENT_USER means m_root itself, and m_path
    // would be looked for inside the sandbox.
    Check(RegOverridePredefKey(HKEY_CURRENT_USER, m_root), "redirecting HKEY_CURRENT_USER");
}

RegistrySandbox::~RegistrySandbox() {
    // The redirection ends first, so that the tree delete below looks m_path up under the real
    // HKEY_CURRENT_USER.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(m_root);
    RegDeleteTreeA(HKEY_CURRENT_USER, m_path.c_str());
}

void RegistrySandbox::PutValue(const std::string& keyPath, const std::string& valueName, DWORD type,
                               const std::vector<BYTE>& bytes) {
    HKEY key;
    Check(RegCreateKeyExA(m_root, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                          &key, nullptr),
          "creating a test key");
    LONG error = RegSetValueExA(key, valueName.c_str(), 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
    Check(error, "writing a test value");
}

std::optional<RawValue> RegistrySandbox::GetValue(const std::string& keyPath, const std::string& valueName) const {
    HKEY key;
    if (RegOpenKeyExA(m_root, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    RawValue value{REG_NONE, {}};
    DWORD size = 0;
    // The first call has no buffer and gives only the type and size; the second fills the bytes,
    // which are then cut to the size it reports.
    LONG error = RegQueryValueExA(key, valueName.c_str(), nullptr, &value.type, nullptr, &size);
    if (error == ERROR_SUCCESS) {
        value.bytes.resize(size);
        error = RegQueryValueExA(key, valueName.c_str(), nullptr, &value.type, value.bytes.data(), &size);
        value.bytes.resize(size);
    }
    RegCloseKey(key);
    if (error != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

bool RegistrySandbox::KeyExists(const std::string& keyPath) const {
    HKEY key;
    if (RegOpenKeyExA(m_root, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

std::vector<std::string> RegistrySandbox::ValueNames(const std::string& keyPath) const {
    std::vector<std::string> names;
    HKEY key;
    if (RegOpenKeyExA(m_root, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        char name[256];
        // Set anew for each name, as RegEnumValueA takes the buffer's size here and puts back the
        // name's length without its NUL.
        DWORD length = sizeof name;
        if (RegEnumValueA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    RegCloseKey(key);
    // The registry promises no order. Sorting by byte, in both builds, gives tests one answer: "B"
    // comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

void RegistrySandbox::DeleteValue(const std::string& keyPath, const std::string& valueName) {
    // A value that isn't there makes this throw.
    Check(RegDeleteKeyValueA(m_root, keyPath.c_str(), valueName.c_str()), "deleting a test value");
}

void RegistrySandbox::PutWideValue(const std::string& keyPath, const std::string& valueName, DWORD type,
                                   const std::wstring& text) {
    HKEY key;
    Check(RegCreateKeyExA(m_root, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                          &key, nullptr),
          "creating a test key");
    const std::wstring name(valueName.begin(), valueName.end());
    // The size is in bytes and no terminator is added: L"ab" goes in as 4 bytes, and a text that
    // needs its NULs must bring them.
    LONG error = RegSetValueExW(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(text.data()),
                                static_cast<DWORD>(text.size() * sizeof(wchar_t)));
    RegCloseKey(key);
    Check(error, "writing a test value");
}

std::optional<std::wstring> RegistrySandbox::GetWideValue(const std::string& keyPath,
                                                          const std::string& valueName) const {
    const std::wstring name(valueName.begin(), valueName.end());
    DWORD size = 0;
    const std::wstring path(keyPath.begin(), keyPath.end());
    // RRF_NOEXPAND gives a REG_EXPAND_SZ as stored, its %NAME% parts not replaced.
    if (RegGetValueW(m_root, path.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, nullptr, nullptr, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(m_root, path.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, nullptr, text.data(), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // RegGetValueW adds a terminator to text stored without one, so it can ask for more room than
    // it fills; the second size counts.
    text.resize(size / sizeof(wchar_t));
    return text;
}

void RegistrySandbox::PutVolatileKey(const std::string& keyPath) {
    HKEY key;
    Check(RegCreateKeyExA(m_root, keyPath.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                          nullptr),
          "creating a volatile key");
    RegCloseKey(key);
}

#else

RegistrySandbox::RegistrySandbox() {
    registry_standin::Reset();
}

RegistrySandbox::~RegistrySandbox() {
    registry_standin::Reset();
}

void RegistrySandbox::PutValue(const std::string& keyPath, const std::string& valueName, DWORD type,
                               const std::vector<BYTE>& bytes) {
    registry_standin::PutValue(keyPath, valueName, type, bytes);
}

std::optional<RawValue> RegistrySandbox::GetValue(const std::string& keyPath, const std::string& valueName) const {
    auto value = registry_standin::GetValue(keyPath, valueName);
    if (!value)
        return std::nullopt;
    return RawValue{value->type, value->bytes};
}

bool RegistrySandbox::KeyExists(const std::string& keyPath) const {
    return registry_standin::KeyExists(keyPath);
}

std::vector<std::string> RegistrySandbox::ValueNames(const std::string& keyPath) const {
    std::vector<std::string> names = registry_standin::ValueNames(keyPath);
    std::sort(names.begin(), names.end());
    return names;
}

void RegistrySandbox::DeleteValue(const std::string& keyPath, const std::string& valueName) {
    registry_standin::DeleteValue(keyPath, valueName);
}

void RegistrySandbox::PutWideValue(const std::string& keyPath, const std::string& valueName, DWORD type,
                                   const std::wstring& text) {
    // wchar_t is wider than a UTF-16 unit on most systems without Windows, so the text is
    // converted and not copied byte for byte.
    registry_standin::PutWideValue(keyPath, valueName, type, ToUtf16Bytes(text));
}

std::optional<std::wstring> RegistrySandbox::GetWideValue(const std::string& keyPath,
                                                          const std::string& valueName) const {
    const auto value = registry_standin::GetValue(keyPath, valueName);
    if (!value)
        return std::nullopt;
    return FromUtf16Bytes(value->wide ? *value->wide : value->bytes);
}

#endif
