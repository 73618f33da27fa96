// Failures of each registry operation, injected into the stand-in.

#include "gateway_store.h"
#include "gateway_value.h"
#include "latin1_code_page.h"
#include "registry_sandbox.h"
#include "registry_standin.h"

#include <gtest/gtest.h>

namespace {

using registry_standin::FailNext;
using registry_standin::Operation;

const std::string kKey0 = "Software\\Blizzard Entertainment\\Warcraft III Expansion Beta";
const std::string kKey1 = "Software\\Blizzard Entertainment\\Warcraft III";
const std::string kValue = "Battle.net Gateways";
// Both headers differ from the defaults "6000" and "00", so a loaded list can't be mistaken for an
// untouched one.
const std::vector<BYTE> kStored = MultiString({"7001", "01", "a.example", "-8", "West"});
const ListLocation kList0{kKey0, kValue}, kList1{kKey1, kValue};

class StoreFaults : public testing::Test {
protected:
    RegistrySandbox registry;

    void SetUp() override {
        registry.PutValue(kKey0, kValue, REG_MULTI_SZ, kStored);
        registry.PutValue(kKey1, kValue, REG_MULTI_SZ, kStored);
    }
    // Runs after the test body's locals are gone, so the count also covers loads and ListKey
    // objects that met an injected error: they must have closed what they opened.
    void TearDown() override { EXPECT_EQ(registry_standin::OpenKeyCount(), 0) << "a key was left open"; }
};

struct LoadFault {
    Operation op;
    LONG error;
    LoadResult expected;
};

TEST_F(StoreFaults, FailedReadsKeepTheListAsItStartedAndTellMissingFromUnreadable) {
    // ERROR_FILE_NOT_FOUND means Missing whether it comes from opening the key or from querying
    // the value; the other errors in the table, ERROR_MORE_DATA included, mean Unreadable.
    const LoadFault faults[] = {
        {Operation::OpenKey, ERROR_FILE_NOT_FOUND, LoadResult::Missing},
        {Operation::OpenKey, ERROR_ACCESS_DENIED, LoadResult::Unreadable},
        {Operation::QueryValue, ERROR_FILE_NOT_FOUND, LoadResult::Missing},
        {Operation::QueryValue, ERROR_MORE_DATA, LoadResult::Unreadable},
        {Operation::QueryValue, ERROR_ACCESS_DENIED, LoadResult::Unreadable},
    };
    for (const LoadFault& fault : faults) {
        // The fault is spent on the next call of that operation: the load of kList1 later in the
        // round succeeds without a reset.
        FailNext(fault.op, fault.error);
        CGameGateways list{"6000", "00", {}};
        EXPECT_EQ(LoadGateways(kList0, list, Latin1CodePage()), fault.expected)
            << static_cast<int>(fault.op) << "/" << fault.error;
        EXPECT_EQ(list.m_strHeader1, "6000");
        EXPECT_EQ(list.m_strHeader2, "00");
        EXPECT_EQ(list.GetGatewayCount(), 0);
        // The other game's load is not affected.
        CGameGateways other;
        EXPECT_EQ(LoadGateways(kList1, other, Latin1CodePage()), LoadResult::Loaded);
        EXPECT_EQ(other.m_strHeader1, "7001");
        EXPECT_EQ(other.GetGatewayCount(), 1);
    }
}

TEST_F(StoreFaults, FailedCreateOrWriteIsReported) {
    for (Operation op : {Operation::CreateKey, Operation::SetValue}) {
        CGameGateways list;
        LoadGateways(kList0, list, Latin1CodePage());
        list.AppendGateway(CGateway{"New", "1", "new.example"});
        // Armed after the load and just before the ListKey that has to meet it. A CreateKey fault
        // strikes in the constructor and shows in Error(); a SetValue fault strikes in Write and
        // is its return value.
        FailNext(op, ERROR_ACCESS_DENIED);
        const ListKey key(kList0);
        EXPECT_EQ(op == Operation::CreateKey ? key.Error() : key.Write(EncodeGatewayValue(list)), ERROR_ACCESS_DENIED);
        // Neither failure may harm the list already in the registry.
        EXPECT_EQ(registry.GetValue(kKey0, kValue)->bytes, kStored);
    }
}

TEST_F(StoreFaults, KeysAreOpenedWithTheAccessEachStepNeeds) {
    // The stand-in refuses a query on a key opened for writing and a write on
    // one opened for reading, so a wrong access right would fail here.
    CGameGateways list;
    ASSERT_EQ(LoadGateways(kList1, list, Latin1CodePage()), LoadResult::Loaded);
    EXPECT_EQ(ListKey(kList1).Write(EncodeGatewayValue(list)), ERROR_SUCCESS);
    // The list was not edited, so writing it must give the same bytes again; a write that cut or
    // reordered the strings would show here.
    EXPECT_EQ(registry.GetValue(kKey1, kValue)->bytes, kStored);
}

}  // namespace
