// The save when memory runs out right after a write: it either puts back
// what it wrote or has written everything, never one game of two. This
// program's operator new fails where the test arms it.

#include "gateway_doc.h"
#include "gateway_value.h"
#include "latin1_code_page.h"
#include "registry_sandbox.h"
#include "registry_standin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

// The next allocation of this thread fails, once; the registry's own calls
// disarm it. Only this thread's: the case watchdog's thread allocates too.
thread_local bool g_failNextAllocation = false;

}  // namespace

void* operator new(std::size_t size) {
    if (g_failNextAllocation) {
        g_failNextAllocation = false;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

using registry_standin::Operation;

TEST(SaveOutOfMemory, AfterTheFirstWriteLeavesNoGameHalfSaved) {
    RegistrySandbox registry;
    const std::vector<BYTE> before = MultiString({"6000", "00", "alpha.example", "1", "Alpha"});
    const ListTable& games = ListTable::Games();
    for (int nGame = 0; nGame < games.Count(); ++nGame)
        registry.PutValue(GameList(nGame), REG_MULTI_SZ, before);
    Documents documents = LoadDocuments(games, Latin1CodePage());
    for (GameDocument& document : documents) {
        document.gateways.AppendGateway({"Mine", "-3", "mine.example"});
        document.edited = true;
    }
    const std::vector<BYTE> after = EncodeGatewayValue(documents[0].gateways);

    struct NoQuestions : SaveQuestions {
        bool Replace(SavePlan, int, const StoredValue&) override { return false; }
    } questions;
    // Memory runs out right after each value is stored, until the next call of the registry.
    registry_standin::Watch([](Operation, bool done) { g_failNextAllocation = done; });
    bool threw = false;
    try {
        SaveDocuments(games, Latin1CodePage(), documents, questions);
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    g_failNextAllocation = false;
    registry_standin::Watch(nullptr);

    const std::vector<BYTE> stored0 = registry.GetValue(GameList(0))->bytes;
    const std::vector<BYTE> stored1 = registry.GetValue(GameList(1))->bytes;
    EXPECT_EQ(stored0, stored1) << (threw ? "thrown" : "returned") << " with one game written and the other not";
    EXPECT_TRUE(stored0 == before || stored0 == after);
}

}  // namespace
