// The store against the system's own registry (under Wine in the tests).

#include "gateway_store.h"
#include "gateway_value.h"
#include "registry_sandbox.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const std::string kKey0 = "Software\\Blizzard Entertainment\\Warcraft III Expansion Beta";
const std::string kKey1 = "Software\\Blizzard Entertainment\\Warcraft III";
const std::string kValue = "Battle.net Gateways";

class RealRegistry : public testing::Test {
protected:
    RegistrySandbox registry;
};

TEST_F(RealRegistry, ValuesOfOtherTypesAreDecodedAsFarAsTheyGo) {
    struct Case {
        DWORD type;
        std::vector<BYTE> bytes;
        std::string header1;
        int gateways;
    };
    const std::vector<BYTE> laidOut = MultiString({"6001", "02", "a.example", "-8", "West"});
    const Case cases[] = {
        {REG_SZ, laidOut, "6001", 1},
        {REG_BINARY, laidOut, "6001", 1},
        {REG_DWORD, {0x31, 0x00, 0x00, 0x00}, "1", 0},
    };
    for (const Case& c : cases) {
        registry.PutValue(kKey0, kValue, c.type, c.bytes);
        CGameGateways list;
        EXPECT_EQ(LoadGateways(0, list), LoadResult::Loaded) << "type " << c.type;
        EXPECT_EQ(list.m_strHeader1, c.header1) << "type " << c.type;
        EXPECT_EQ(list.GetGatewayCount(), c.gateways) << "type " << c.type;
    }
}

TEST_F(RealRegistry, KeyThatCannotBeCreatedFailsAndTheOtherGameIsStillWritten) {
    // No lasting key can be created below a volatile one; game 1's key exists
    // already (volatile too), so only game 0's creation fails.
    registry.PutVolatileKey("Software\\Blizzard Entertainment");
    registry.PutVolatileKey(kKey1);
    {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey0.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                  nullptr, &key, nullptr),
                  ERROR_CHILD_MUST_BE_VOLATILE);
    }
    CGameGateways list;
    LoadGateways(0, list);
    list.AppendGateway(CGateway{"Mine", "0", "mine.example"});
    EXPECT_EQ(SaveGateways(0, list, LoadResult::Missing), SaveResult::Failed);
    EXPECT_FALSE(registry.KeyExists(kKey0));
    EXPECT_EQ(SaveGateways(1, list, LoadResult::Missing), SaveResult::Written);
    EXPECT_EQ(registry.GetValue(kKey1, kValue)->bytes,
              MultiString({"6000", "00", "mine.example", "0", "Mine"}));
}

}  // namespace
