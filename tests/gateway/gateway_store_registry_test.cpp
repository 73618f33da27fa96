// The store against the system's own registry (under Wine in the tests).

#include "gateway_doc.h"
#include "gateway_store.h"
#include "gateway_value.h"
#include "ansi_text.h"
#include "own_save_turn.h"
#include "registry_sandbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

const std::string kKey0 = "Software\\Blizzard Entertainment\\Warcraft III Expansion Beta";
const std::string kKey1 = "Software\\Blizzard Entertainment\\Warcraft III";
const std::string kValue = "Battle.net Gateways";

// GoogleTest builds a new fixture object for each test, so each test has a sandbox of its own.
class RealRegistry : public testing::Test {
protected:
    RegistrySandbox registry;
};

TEST_F(RealRegistry, ValuesOfOtherTypesAreDecodedAsFarAsTheyGo) {
    struct Case {
        DWORD type;
        std::vector<BYTE> bytes;
        LoadResult loaded;
        std::string header1;
        int gateways;
    };
    // The stored order within a gateway is address, timezone, name: these strings give the gateway
    // "West" at a.example with timezone "-8".
    const std::vector<BYTE> laidOut = MultiString({"6001", "02", "a.example", "-8", "West"});
    const Case cases[] = {
        {REG_SZ, laidOut, LoadResult::Loaded, "6001", 1},
        {REG_BINARY, laidOut, LoadResult::Loaded, "6001", 1},
        // "1" and no second header string: bytes that hold no list, never written over unasked.
        {REG_DWORD, {0x31, 0x00, 0x00, 0x00}, LoadResult::NotList, "6000", 0},
    };
    for (const Case& c : cases) {
        registry.PutValue(kKey0, kValue, c.type, c.bytes);
        // Each case starts from the same defaults. For the DWORD, "6000" must survive: its bytes
        // split into "1" and an empty string, and the decoder by itself would already have taken
        // the "1" as first header.
        CGameGateways list{"6000", "00", {}};
        EXPECT_EQ(LoadGateways(GameList(0), list, SystemCodePage()), c.loaded) << "type " << c.type;
        EXPECT_EQ(list.m_strHeader1, c.header1) << "type " << c.type;
        EXPECT_EQ(list.GetGatewayCount(), c.gateways) << "type " << c.type;
    }
}

// No lasting key can be created below a volatile one; game 1's key exists
// already (volatile too), so only game 0's creation fails.
TEST_F(RealRegistry, AKeyThatCannotBeCreatedStopsOnlyAnEditedGame) {
    // No value is stored for either game, so the save has nothing to replace and a question of any
    // kind fails the test.
    struct NoQuestions : SaveQuestions {
        bool Replace(SavePlan, int, const StoredValue&) override {
            ADD_FAILURE() << "nothing to ask";
            return false;
        }
    } questions;
    for (bool edited0 : {false, true}) {
        // The round with game 0 unedited writes game 1's value and the next round expects none
        // there, so each round needs its own sandbox.
        RegistrySandbox sandbox;
        sandbox.PutVolatileKey("Software\\Blizzard Entertainment");
        sandbox.PutVolatileKey(kKey1);
        Documents documents = LoadDocuments(ListTable::Games(), SystemCodePage());
        documents[0].edited = edited0;
        documents[1].edited = true;
        documents[1].gateways.AppendGateway(CGateway{"Mine", "0", "mine.example"});
        const SaveReport report =
            SaveDocuments(ListTable::Games(), SystemCodePage(), documents, questions, {}, OwnSaveTurn());
        // The error code is kept in both rounds; whether game 0 counts as failed depends on its
        // edited flag, as the two branches below show.
        EXPECT_EQ(report.games[0].error, ERROR_CHILD_MUST_BE_VOLATILE);
        EXPECT_FALSE(sandbox.KeyExists(kKey0));
        const auto stored1 = sandbox.GetValue(kKey1, kValue);
        // Edited games are saved together or not at all: with game 0's key failing, game 1 is held
        // back with the reason OtherGame although its own key exists.
        if (edited0) {
            EXPECT_EQ(report.games[0].reason, NotSavedReason::KeyFailed);
            EXPECT_EQ(report.games[1].reason, NotSavedReason::OtherGame);
            EXPECT_FALSE(stored1) << "nothing is written when an edited game's key fails";
        } else {
            EXPECT_EQ(report.games[0].status, SaveStatus::LeftAsStored);
            EXPECT_EQ(report.games[1].status, SaveStatus::Written);
            ASSERT_TRUE(stored1);
            EXPECT_EQ(stored1->bytes, MultiString({"6000", "00", "mine.example", "0", "Mine"}));
        }
        EXPECT_EQ(report.Complete(), !edited0);
    }
}

// The save's turn is one named mutex for every Quenlow of the session: held
// elsewhere (another thread stands in for another process), it is waited for.
TEST(SaveTurnWin, IsTheNamedMutexEveryQuenlowWaitsFor) {
    HANDLE taken = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> released{false};
    // A Win32 mutex can be taken again by the thread that owns it, so another thread has to hold
    // it for the wait to happen at all.
    std::thread other([&] {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\Quenlow.Save");
        WaitForSingleObject(mutex, INFINITE);
        SetEvent(taken);
        WaitForSingleObject(release, INFINITE);
        // Set before the mutex is let go, so whoever gets the mutex next finds it true.
        released = true;
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    });
    ASSERT_EQ(WaitForSingleObject(taken, 10000), WAIT_OBJECT_0);
    // The delay gives the main thread time to reach SaveTurn while the mutex is still held;
    // without it the wait might not be exercised.
    std::thread releaser([&] {
        Sleep(100);
        SetEvent(release);
    });
    {
        SaveTurn turn(QuenlowSaveLock());
        EXPECT_TRUE(turn.Held());
        EXPECT_TRUE(released) << "the turn was had while another held it";
    }
    // Both threads use the event handles, so they are joined before the handles are closed.
    releaser.join();
    other.join();
    CloseHandle(taken);
    CloseHandle(release);
}

}  // namespace
