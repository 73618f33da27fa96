#pragma once
// While one of these lives, HKEY_CURRENT_USER of this process is a fresh,
// empty key of its own, removed again afterwards. Tests that load or save use
// it, so they can run side by side and never touch the user's own keys.

#include "gateway_store.h"
#include "registry.h"
#include "stored_values.h"

#include <optional>
#include <string>
#include <vector>

struct RawValue {
    DWORD type;
    std::vector<BYTE> bytes;
};

class RegistrySandbox {
public:
    RegistrySandbox();
    ~RegistrySandbox();
    RegistrySandbox(const RegistrySandbox&) = delete;
    RegistrySandbox& operator=(const RegistrySandbox&) = delete;

    // Paths are below the sandboxed HKEY_CURRENT_USER.
    void PutValue(const std::string& keyPath, const std::string& valueName, DWORD type,
                  const std::vector<BYTE>& bytes);
    std::optional<RawValue> GetValue(const std::string& keyPath, const std::string& valueName) const;
    bool KeyExists(const std::string& keyPath) const;
    // The names of the key's values, spelled as stored, in order; none when the key is missing.
    std::vector<std::string> ValueNames(const std::string& keyPath) const;
    void DeleteValue(const std::string& keyPath, const std::string& valueName);
    // The same for a list's value.
    void PutValue(const ListLocation& list, DWORD type, const std::vector<BYTE>& bytes) {
        PutValue(list.keyPath, list.valueName, type, bytes);
    }
    std::optional<RawValue> GetValue(const ListLocation& list) const { return GetValue(list.keyPath, list.valueName); }
    void DeleteValue(const ListLocation& list) { DeleteValue(list.keyPath, list.valueName); }

    // The value as UTF-16 text, NULs and all, beyond what the ANSI code page can hold.
    void PutWideValue(const std::string& keyPath, const std::string& valueName, DWORD type,
                      const std::wstring& text);
    std::optional<std::wstring> GetWideValue(const std::string& keyPath, const std::string& valueName) const;
    void PutWideValue(const ListLocation& list, DWORD type, const std::wstring& text) {
        PutWideValue(list.keyPath, list.valueName, type, text);
    }
    std::optional<std::wstring> GetWideValue(const ListLocation& list) const {
        return GetWideValue(list.keyPath, list.valueName);
    }

#ifdef _WIN32
    // A key that lives only in memory: no non-volatile key can be created below it.
    void PutVolatileKey(const std::string& keyPath);

private:
    std::string m_path;  // below the real HKEY_CURRENT_USER
    HKEY m_root = nullptr;
#endif
};
