// Store behaviour that holds for the real registry and the stand-in alike.

#include "gateway_store.h"
#include "gateway_value.h"
#include "registry_sandbox.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

const std::string kKey0 = "Software\\Blizzard Entertainment\\Warcraft III Expansion Beta";
const std::string kKey1 = "Software\\Blizzard Entertainment\\Warcraft III";
const std::string kValue = "Battle.net Gateways";

std::vector<BYTE> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

class Store : public testing::Test {
protected:
    RegistrySandbox registry;

    CGameGateways Load(int game, LoadResult expected) {
        CGameGateways list;
        EXPECT_EQ(LoadGateways(game, list), expected);
        return list;
    }
};

TEST_F(Store, FirstRunLoadsDefaultsAndSavingCreatesBothKeys) {
    for (int game : {0, 1}) {
        CGameGateways list = Load(game, LoadResult::Missing);
        EXPECT_EQ(list.m_strHeader1, "6000");
        EXPECT_EQ(list.m_strHeader2, "00");
        EXPECT_EQ(list.GetGatewayCount(), 0);
        EXPECT_EQ(GameKey(game).Write(EncodeGatewayValue(list)), ERROR_SUCCESS);
    }
    for (const std::string& key : {kKey0, kKey1}) {
        auto stored = registry.GetValue(key, kValue);
        ASSERT_TRUE(stored) << key;
        EXPECT_EQ(stored->type, static_cast<DWORD>(REG_MULTI_SZ));
        EXPECT_EQ(stored->bytes, Bytes("6000\0" "00\0\0"s));
    }
    EXPECT_FALSE(registry.KeyExists("Software\\Local AppWizard-Generated Applications"));
}

TEST_F(Store, KeyWithoutTheValueLoadsLikeAMissingKey) {
    registry.PutValue(kKey1, "Something else", REG_MULTI_SZ, MultiString({"1", "2", "3", "4", "5"}));
    CGameGateways list = Load(1, LoadResult::Missing);
    EXPECT_EQ(list.m_strHeader1, "6000");
    EXPECT_EQ(list.GetGatewayCount(), 0);
}

TEST_F(Store, LoadTakesHeadersAndGatewaysInStoredOrder) {
    registry.PutValue(kKey1, kValue, REG_MULTI_SZ,
                      MultiString({"7001", "01", "a.example", "-8", "West", "b.example", "+1", "East"}));
    CGameGateways list;
    list.m_strHeader1 = "stale";
    EXPECT_EQ(LoadGateways(1, list), LoadResult::Loaded);
    EXPECT_EQ(list.m_strHeader1, "7001");
    EXPECT_EQ(list.m_strHeader2, "01");
    ASSERT_EQ(list.GetGatewayCount(), 2);
    EXPECT_EQ(list.GetGateway(0).m_strName, "West");
    EXPECT_EQ(list.GetGateway(0).m_strTimezone, "-8");
    EXPECT_EQ(list.GetGateway(0).m_strAddress, "a.example");
    EXPECT_EQ(list.GetGateway(1).m_strName, "East");
    // Game 0 has nothing stored: its load is not affected by game 1's.
    EXPECT_EQ(Load(0, LoadResult::Missing).GetGatewayCount(), 0);
}

TEST_F(Store, FullSizedValueLoadsAndOneByteMoreIsLeftAlone) {
    int gateways = 0;
    std::vector<BYTE> full = WellFormedValue(kGatewayReadArea, gateways);
    ASSERT_EQ(full.size(), kGatewayReadArea);
    registry.PutValue(kKey0, kValue, REG_MULTI_SZ, full);
    EXPECT_EQ(Load(0, LoadResult::Loaded).GetGatewayCount(), gateways);

    std::vector<BYTE> tooLarge = WellFormedValue(kGatewayReadArea + 1, gateways);
    registry.PutValue(kKey1, kValue, REG_MULTI_SZ, tooLarge);
    CGameGateways list;
    StoredValue found;
    EXPECT_EQ(LoadGateways(1, list, found), LoadResult::Unreadable);
    EXPECT_EQ(list.m_strHeader1, "6000");
    EXPECT_EQ(list.m_strHeader2, "00");
    EXPECT_EQ(list.GetGatewayCount(), 0);
    // Still read whole, so that saving can tell whether it changed.
    EXPECT_TRUE(found.Exists());
    EXPECT_EQ(found.type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(found.bytes, tooLarge);
    EXPECT_TRUE(found.Same(ReadStoredValue(1)));
}

TEST_F(Store, UnchangedValueIsWrittenBackByteForByteAsMultiString) {
    const std::vector<BYTE> stored = MultiString({"6000", "00", "a.example", "-8", "West", "b.example", "1", "East"});
    for (DWORD type : {REG_MULTI_SZ, REG_BINARY}) {
        registry.PutValue(kKey0, kValue, type, stored);
        CGameGateways list = Load(0, LoadResult::Loaded);
        ASSERT_EQ(GameKey(0).Write(EncodeGatewayValue(list)), ERROR_SUCCESS);
        auto written = registry.GetValue(kKey0, kValue);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->type, static_cast<DWORD>(REG_MULTI_SZ)) << "stored as type " << type;
        EXPECT_EQ(written->bytes, stored) << "stored as type " << type;
    }
}

TEST_F(Store, SavingOneGameLeavesTheOtherAlone) {
    const std::vector<BYTE> other = MultiString({"6000", "00", "keep.example", "2", "Keep"});
    registry.PutValue(kKey1, kValue, REG_MULTI_SZ, other);
    CGameGateways list = Load(0, LoadResult::Missing);
    list.AppendGateway(CGateway{"Mine", "-3", "mine.example"});
    ASSERT_EQ(GameKey(0).Write(EncodeGatewayValue(list)), ERROR_SUCCESS);
    EXPECT_EQ(registry.GetValue(kKey0, kValue)->bytes,
              MultiString({"6000", "00", "mine.example", "-3", "Mine"}));
    EXPECT_EQ(registry.GetValue(kKey1, kValue)->bytes, other);
}

TEST_F(Store, ReadRegistryValueCodes) {
    BYTE buffer[16];
    DWORD delivered = 0;
    LONG error = 0;
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, kKey0, kValue, buffer, sizeof buffer, delivered, error), -1);
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);

    registry.PutValue(kKey0, "other", REG_BINARY, {1});
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, kKey0, kValue, buffer, sizeof buffer, delivered, error), -2);
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);

    registry.PutValue(kKey0, kValue, REG_BINARY, std::vector<BYTE>(17, 7));
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, kKey0, kValue, buffer, sizeof buffer, delivered, error), -2);
    EXPECT_EQ(error, ERROR_MORE_DATA);

    registry.PutValue(kKey0, kValue, REG_BINARY, {1, 2, 3});
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, kKey0, kValue, buffer, sizeof buffer, delivered, error), 0);
    EXPECT_EQ(std::vector<BYTE>(buffer, buffer + delivered), (std::vector<BYTE>{1, 2, 3}));
}

// Whether a value was shown whole: only NULs may follow the last whole gateway.
TEST_F(Store, AValueIsPartialWhenSomethingFollowsTheLastWholeGateway) {
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        LoadResult expected;
        int gateways;
    };
    const Case cases[] = {
        {"well formed", MultiString({"6000", "00", "a.example", "1", "A"}), LoadResult::Loaded, 1},
        {"without its final NUL", Bytes("6000\0"s "00\0"s "a.example\0"s "1\0"s "A\0"s), LoadResult::Loaded, 1},
        {"NULs after the end", Bytes("6000\0"s "00\0"s "a\0"s "1\0"s "A\0\0\0\0"s), LoadResult::Loaded, 1},
        {"all NULs", Bytes("\0\0\0\0"s), LoadResult::Loaded, 0},
        {"an empty timezone, then more", MultiString({"6000", "00", "a", "1", "A", "x", "", "X", "b", "2", "B"}),
         LoadResult::Partial, 1},
        {"the last gateway cut short", Bytes("6000\0"s "00\0"s "a\0"s "1\0"s "A\0"s "b\0"s "2\0"s),
         LoadResult::Partial, 1},
        // Bytes without two header strings hold no list: not to be written over unasked.
        {"one header string", Bytes("6000\0"s), LoadResult::Unreadable, 0},
        {"an empty second header", MultiString({"6000", "", "a", "1", "A"}), LoadResult::Unreadable, 0},
        {"a number", {5, 0, 0, 0}, LoadResult::Unreadable, 0},
        {"a NUL first", Bytes("\0" "6000\0"s), LoadResult::Unreadable, 0},
        // Header strings with control characters, C1 as C0: none the game or Quenlow writes.
        {"a header with a C0 control", MultiString({"\x01\x07hdr", "00"}), LoadResult::Unreadable, 0},
        {"a header with a C1 control", MultiString({"6000", "0\x81"}), LoadResult::Unreadable, 0},
        {"headers of letters", MultiString({"7000", "\xE9t\xE9"}), LoadResult::Loaded, 0},
    };
    for (const Case& c : cases) {
        registry.PutValue(kKey0, kValue, REG_MULTI_SZ, c.bytes);
        EXPECT_EQ(Load(0, c.expected).GetGatewayCount(), c.gateways) << c.name;
    }
}

}  // namespace

#ifdef _WIN32
namespace {

// Two texts outside the code page read as the same "?" bytes: only their own text tells them apart.
TEST(StoredValue, LossyValuesCompareByTheirOwnText) {
    StoredValue a;
    a.error = ERROR_SUCCESS;
    a.type = REG_MULTI_SZ;
    a.bytes = {'?', 0, 0};
    a.lossy = true;
    a.wide = {0x16, 0x04, 0, 0, 0, 0};
    StoredValue b = a;
    b.wide = {0x17, 0x04, 0, 0, 0, 0};
    EXPECT_FALSE(a.Same(b));
    EXPECT_TRUE(a.Same(StoredValue(a)));
}

}  // namespace
#endif
