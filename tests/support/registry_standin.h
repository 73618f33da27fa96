#pragma once
// Controls of the registry stand-in that builds without Windows link in
// place of the system's functions: its whole store lives in this process.

#include "registry.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace registry_standin {

enum class Operation { OpenKey, QueryValue, CreateKey, SetValue, DeleteValue, CloseKey };

// Its bytes as the ANSI calls see them (Latin-1: what has no place there is
// "?"), and, when it was stored through the Unicode calls, its own UTF-16LE.
struct StoredValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
    std::optional<std::vector<BYTE>> wide = {};
};

// Forgets every key and value and every planned failure.
void Reset();
// The next call of `op`, after `after` more that succeed, fails with `error` and does nothing else.
void FailNext(Operation op, LONG error, int after = 0);
// Keys below HKEY_CURRENT_USER, with backslashes between names.
void PutValue(const std::string& keyPath, const std::string& valueName, DWORD type,
              std::vector<BYTE> bytes);
// The value as the Unicode calls store it: text in UTF-16LE, which the ANSI calls see in Latin-1.
void PutWideValue(const std::string& keyPath, const std::string& valueName, DWORD type,
                  std::vector<BYTE> utf16);
void PutKey(const std::string& keyPath);
void DeleteValue(const std::string& keyPath, const std::string& valueName);
std::optional<StoredValue> GetValue(const std::string& keyPath, const std::string& valueName);
bool KeyExists(const std::string& keyPath);
// The key's value names as stored: the spelling of the first write, as the registry keeps it.
std::vector<std::string> ValueNames(const std::string& keyPath);
// Keys that are open now; a closed store leaves none.
int OpenKeyCount();
// The key refuses to be opened or created for writing, as a key whose security denies it.
void DenyWrite(const std::string& keyPath);
// Every call made since the last Reset, in order.
const std::vector<Operation>& Calls();
// Told of each call as it begins (`done` false), and of each value stored once
// it is (`done` true), until the next Reset.
void Watch(std::function<void(Operation op, bool done)> watcher);

}  // namespace registry_standin
