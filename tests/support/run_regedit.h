#pragma once
// Wine's (or Windows') own regedit, as an install script runs it.

#include "gateway_value.h"
#include "gateways.h"
#include "list_table.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

// Imports the file with regedit /S, in a process of its own: it sees the
// registry itself, never a test's in-process sandbox.
inline void ImportWithRegedit(const std::wstring& file) {
    std::wstring command = L"regedit.exe /S \"" + file + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// The real game keys, which regedit writes (the test's prefix is its own).
inline std::wstring GameKeyPath(int game) {
    const std::string path = ListTable::Games().Row(game).location.keyPath;
    return std::wstring(path.begin(), path.end());
}

struct GameValue {
    DWORD type = REG_NONE;
    std::vector<unsigned char> bytes;
};

// A game's value through the Unicode functions, exact; nothing when absent.
inline std::optional<GameValue> ReadGameValueWide(int game) {
    const wchar_t* name = L"Battle.net Gateways";
    GameValue value;
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, GameKeyPath(game).c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &value.type,
                     nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    value.bytes.resize(size);
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, GameKeyPath(game).c_str(), name, RRF_RT_ANY | RRF_NOEXPAND,
                           &value.type, value.bytes.data(), &size),
              ERROR_SUCCESS);
    value.bytes.resize(size);
    return value;
}

// A list's value as the games read it, through the ANSI functions; nothing when absent.
inline std::optional<GameValue> ReadGameValueAnsi(int game) {
    const ListLocation& location = ListTable::Games().Row(game).location;
    GameValue value;
    value.bytes.resize(kGatewayReadArea);
    DWORD size = static_cast<DWORD>(value.bytes.size());
    if (RegGetValueA(HKEY_CURRENT_USER, location.keyPath.c_str(), location.valueName.c_str(),
                     RRF_RT_ANY | RRF_NOEXPAND, &value.type, value.bytes.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    value.bytes.resize(size);
    return value;
}

// Both games hold these multi-strings, read through the ANSI functions as the game reads them.
inline void ExpectGamesStoredAs(const std::vector<std::vector<unsigned char>>& values) {
    for (int game = 0; game < static_cast<int>(values.size()); ++game) {
        DWORD type = REG_NONE;
        std::vector<unsigned char> bytes(kGatewayReadArea);
        DWORD size = static_cast<DWORD>(bytes.size());
        ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, ListTable::Games().Row(game).location.keyPath.c_str(),
                               ListTable::Games().Row(game).location.valueName.c_str(),
                               RRF_RT_ANY | RRF_NOEXPAND, &type, bytes.data(), &size),
                  ERROR_SUCCESS)
            << "game " << game;
        bytes.resize(size);
        EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ)) << "game " << game;
        EXPECT_EQ(bytes, values[game]) << "game " << game;
    }
}

// Tests on the real game keys start and end without them.
class GameKeysTest : public testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean() {
        for (int game = 0; game < ListTable::Games().Count(); ++game)
            RegDeleteTreeW(HKEY_CURRENT_USER, GameKeyPath(game).c_str());
    }
};
