// What a change made by another program does to a game's document while the
// window is open: a game not edited here takes the new value as loading
// would; an edited one keeps its list and what it has seen, for the save to ask.

#include "gateway_doc.h"
#include "gateway_value.h"
#include "latin1_code_page.h"
#include "stored_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs FollowStoredValue on a document prepared as loading would leave it, once for each
// combination of the value first seen, the value now stored and whether the list was edited. The
// seen value is decoded into the document, an edit is optionally added, and the new value is
// offered. The test then checks the reported change together with the document's list, load
// result, edited flag and seen value, as these have to stay in step.
StoredValue Stored(DWORD type, std::vector<BYTE> bytes) {
    return {ERROR_SUCCESS, type, std::move(bytes), false};
}
// A default StoredValue stands for a value that doesn't exist: following it gives
// LoadResult::Missing.
const StoredValue kMissing{};

// The strings are two header texts and then three for each gateway, in the order address,
// timezone, name. That differs from CGateway's own order of name, timezone, address.
const std::vector<BYTE> kAlpha = MultiString({"6000", "00", "alpha.example", "1", "Alpha"});
const std::vector<BYTE> kTheirs =
    MultiString({"1234", "99", "theirs.example", "2", "Theirs", "more.example", "3", "More"});
// The address alone has kGatewayReadArea characters, so with the other strings the value is
// certain to be larger than the area, and it must come out as Unreadable.
const std::vector<BYTE> kLarge = MultiString({"6000", "00", std::string(kGatewayReadArea, 'x'), "0", "Large"});

struct FollowCase {
    const char* name;
    StoredValue seen;  // as loaded
    bool edited;
    StoredValue now;   // as another program left it
    StoredChange change;
    LoadResult loaded;                // the document's afterwards
    std::vector<std::string> names;   // its list afterwards
    std::string header1;
};
// GoogleTest finds this by overload and prints the case's name in failures instead of a dump of
// the struct's bytes.
void PrintTo(const FollowCase& c, std::ostream* os) {
    *os << c.name;
}

class FollowTest : public testing::TestWithParam<FollowCase> {};

TEST_P(FollowTest, AnUneditedGameTakesTheNewValueAndAnEditedOneIsLeft) {
    const FollowCase& c = GetParam();
    const ListRow& row = ListTable::Games().Row(1);
    GameDocument document;
    // The list starts as the row's default for a missing value, and decoding then works on it.
    // This is why a deleted value is expected to end with no gateways and the header 6000.
    document.gateways = StartingList(row.missing);
    document.loaded = DecodeStoredValue(c.seen, document.gateways, Latin1CodePage());
    document.seen = c.seen;
    // Copied before the call, because following replaces document.seen and the old value is needed
    // for the comparison afterwards.
    const StoredValue seenBefore = document.seen;
    if (c.edited) {
        // The edit must come after decoding, so that an edited case holds both the stored gateway
        // and the new one: Alpha, then Mine.
        document.gateways.AppendGateway({"Mine", "-3", "mine.example"});
        document.edited = true;
    }

    EXPECT_EQ(FollowStoredValue(document, c.now, row, Latin1CodePage()), c.change);

    EXPECT_EQ(document.edited, c.edited);
    EXPECT_EQ(document.loaded, c.loaded);
    // An edited document must keep the old seen value even when the change is reported. If it took
    // the new one, a later save would find no difference and overwrite the other program's list
    // without asking.
    EXPECT_TRUE(document.seen.Same(c.change == StoredChange::Followed ? c.now : seenBefore));
    std::vector<std::string> names;
    for (const CGateway& gateway : document.gateways.m_gateways)
        names.push_back(gateway.m_strName);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(document.gateways.m_strHeader1, c.header1);
    // Missing and unreadable values are left out, since the list then is a starting list and
    // doesn't come from the stored bytes.
    if (c.change == StoredChange::Followed && c.loaded == LoadResult::Loaded) {
        // What a save without edits compares: the list's encoding is the very value now stored.
        EXPECT_EQ(EncodeGatewayValue(document.gateways), c.now.bytes);
    }
}

// SameBytesAnotherType shows that the type counts as part of the value: equal bytes under
// REG_BINARY are still a change to follow. GoogleTest allows just letters, digits and underscores
// in the generated names, so a case's name can't hold blanks.
INSTANTIATE_TEST_SUITE_P(
    StoredValues, FollowTest,
    testing::Values(
        FollowCase{"Unchanged", Stored(REG_MULTI_SZ, kAlpha), false, Stored(REG_MULTI_SZ, kAlpha),
                   StoredChange::None, LoadResult::Loaded, {"Alpha"}, "6000"},
        FollowCase{"Rewritten", Stored(REG_MULTI_SZ, kAlpha), false, Stored(REG_MULTI_SZ, kTheirs),
                   StoredChange::Followed, LoadResult::Loaded, {"Theirs", "More"}, "1234"},
        FollowCase{"SameBytesAnotherType", Stored(REG_MULTI_SZ, kAlpha), false, Stored(REG_BINARY, kAlpha),
                   StoredChange::Followed, LoadResult::Loaded, {"Alpha"}, "6000"},
        FollowCase{"CreatedWhereMissing", kMissing, false, Stored(REG_MULTI_SZ, kTheirs), StoredChange::Followed,
                   LoadResult::Loaded, {"Theirs", "More"}, "1234"},
        FollowCase{"Deleted", Stored(REG_MULTI_SZ, kTheirs), false, kMissing, StoredChange::Followed,
                   LoadResult::Missing, {}, "6000"},
        FollowCase{"GrownPastTheReadArea", Stored(REG_MULTI_SZ, kAlpha), false, Stored(REG_MULTI_SZ, kLarge),
                   StoredChange::Followed, LoadResult::Unreadable, {}, "6000"},
        FollowCase{"EditedAndUnchanged", Stored(REG_MULTI_SZ, kAlpha), true, Stored(REG_MULTI_SZ, kAlpha),
                   StoredChange::None, LoadResult::Loaded, {"Alpha", "Mine"}, "6000"},
        FollowCase{"EditedAndRewritten", Stored(REG_MULTI_SZ, kAlpha), true, Stored(REG_MULTI_SZ, kTheirs),
                   StoredChange::ChangedElsewhere, LoadResult::Loaded, {"Alpha", "Mine"}, "6000"},
        FollowCase{"EditedAndDeleted", Stored(REG_MULTI_SZ, kAlpha), true, kMissing,
                   StoredChange::ChangedElsewhere, LoadResult::Loaded, {"Alpha", "Mine"}, "6000"}),
    [](const testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

}  // namespace
