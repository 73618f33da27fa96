// The watch on a game's key, over a sandboxed HKEY_CURRENT_USER: writes
// anywhere but on the way to the key leave it quiet, and it follows the key
// down as its path appears, however fast.

#include "key_watch.h"
#include "registry_sandbox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kCompany = "Software\\Blizzard Entertainment";
const std::string kGame = kCompany + "\\Warcraft III";

class KeyWatchTest : public ::testing::Test {
protected:
    // Whether the watch fired since it was last armed; armed again if so.
    bool Fired() {
        // The system signals in the call that changes the key; the wait only spares a slower one.
        if (WaitForSingleObject(watch.Event(), 100) != WAIT_OBJECT_0)
            return false;
        EXPECT_TRUE(watch.Rearm());
        return true;
    }
    // Each time other data: Wine leaves a key untouched when a value is written as it was.
    void Put(const std::string& key, const char* value = "v") {
        ++m_nPut;
        registry.PutValue(key, value, REG_SZ, {static_cast<BYTE>('0' + m_nPut % 10), 0});
    }
    void MakeKey(const std::string& key) {
        HKEY made;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &made, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(made);
    }

    RegistrySandbox registry;
    GameKeyWatch watch;
    int m_nPut = 0;
};

TEST_F(KeyWatchTest, AMissingKeyIsAwaitedWhereItWillAppearAndNowhereElse) {
    Put("Software\\Another Program");
    ASSERT_TRUE(watch.Start(kGame));

    Put("Software\\Another Program");
    Put("Software\\Another Program\\Deeper");
    EXPECT_FALSE(Fired()) << "a write in another program's key";

    MakeKey(kCompany);
    EXPECT_TRUE(Fired()) << "the company's key appears";
    Put("Software\\Another Program", "w");
    Put(kCompany, "no gateways");
    EXPECT_FALSE(Fired()) << "values beside the game's key";

    Put(kGame, "Battle.net Gateways");
    EXPECT_TRUE(Fired()) << "the game's key appears";
    Put(kGame, "Battle.net Gateways");
    EXPECT_TRUE(Fired()) << "its value is written";
    Put(kCompany, "no gateways");
    Put("Software\\Another Program", "w");
    EXPECT_FALSE(Fired()) << "a value above, and another program's";

    ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, kCompany.c_str()), ERROR_SUCCESS);
    EXPECT_TRUE(Fired()) << "the keys deleted";
    Put("Software\\Another Program\\Deeper", "w");
    EXPECT_FALSE(Fired()) << "awaited again, not watched everywhere";
    Put(kGame, "Battle.net Gateways");
    EXPECT_TRUE(Fired()) << "back again";
}

// The whole path made at once, as an import does: one signal, and from then
// on the key itself is watched.
TEST_F(KeyWatchTest, APathMadeAtOnceIsFollowedDownToTheKey) {
    ASSERT_TRUE(watch.Start(kGame));
    Put(kGame, "Battle.net Gateways");
    EXPECT_TRUE(Fired());
    EXPECT_FALSE(Fired());
    Put(kGame, "Battle.net Gateways");
    EXPECT_TRUE(Fired()) << "the key's own value";
}

}  // namespace
