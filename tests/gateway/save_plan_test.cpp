// What saving may do with a game, from how it loaded, what is stored now, and the edits.

#include "gateway_value.h"
#include "save_plan.h"

#include <gtest/gtest.h>

namespace {

// The bytes are the text's characters alone, with no terminating zeros added, so the same text
// under two types gives equal bytes and a case can vary the type and the content separately.
StoredValue Value(DWORD type, const std::string& text, bool lossy = false) {
    return {ERROR_SUCCESS, type, std::vector<unsigned char>(text.begin(), text.end()), lossy};
}

// Stands both for a list that is not stored and for a load that was cut short. Only the LoadResult
// tells the two apart: unedited, Missing gives Write with the default start, while Unreadable
// gives Keep.
const StoredValue kNone{};
const StoredValue kDenied{ERROR_ACCESS_DENIED, REG_NONE, {}, false};
const StoredValue kOurs = Value(REG_MULTI_SZ, "ours");
const StoredValue kTheirs = Value(REG_MULTI_SZ, "theirs");
// Equal to kOurs byte for byte, so only a comparison that includes the type sees "type changed
// elsewhere" as a change.
const StoredValue kOursAsBinary = Value(REG_BINARY, "ours");
// One byte past the limit. The cases pair it with LoadResult::Unreadable and use it as the stored
// value, not as the encoding to be written.
const StoredValue kLarge = Value(REG_MULTI_SZ, std::string(kGatewayValueLimit + 1, 'x'));
const StoredValue kLossy = Value(REG_MULTI_SZ, "??", true);

std::vector<unsigned char> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// One row of the decision table. The two StoredValue members are references: they bind to the
// constants above or, in "lossy now, edited", to a temporary that lives as long as the array
// because the row is an aggregate initialized with braces. A constructor taking references would
// end that extension and leave the member dangling.
struct PlanCase {
    const char* name;
    LoadResult loaded;
    // What was stored when the list was loaded; `now` is what is stored at the moment of saving. A
    // difference between them is a change made elsewhere.
    const StoredValue& seen;
    const StoredValue& now;
    bool edited;
    std::vector<unsigned char> value;  // the list's encoding
    SavePlan expected;
    // Last and with a default, so that only the rows about a different start have to name it.
    MissingStart start = MissingStart::Defaults;  // how the list starts when not stored
};

// Unedited rows expect only Write or Keep, never a question. Edited rows also show which answer
// wins when several apply: a change elsewhere comes before a partial or lossy load, and an
// encoding over the limit comes before a change elsewhere. For an unedited list the encoding is
// held against what is stored now, not what was seen: seen "theirs", now "ours" and encoding
// "ours" gives Write.
TEST(SavePlan, DecidesEachSituation) {
    const auto ours = Bytes("ours");
    const auto mine = Bytes("mine");
    const auto defaults = Bytes("defaults");
    // This and the next vector lie on either side of the boundary: exactly kGatewayValueLimit
    // bytes may still be written, one more may not.
    const std::vector<unsigned char> limit(kGatewayValueLimit, 'x');
    const std::vector<unsigned char> over(kGatewayValueLimit + 1, 'x');
    const PlanCase cases[] = {
        {"unchanged, unedited: rewritten", LoadResult::Loaded, kOurs, kOurs, false, ours, SavePlan::Write},
        {"unedited, decoded only in part", LoadResult::Partial, kOurs, kOurs, false, mine, SavePlan::Keep},
        {"edited, decoded only in part", LoadResult::Partial, kOurs, kOurs, true, mine, SavePlan::AskPartial},
        {"edited, decoded only in part, changed elsewhere", LoadResult::Partial, kOurs, kTheirs, true, mine,
         SavePlan::AskChanged},
        // A launcher's REG_BINARY keeps its type while it is not edited; edited, it becomes a multi-string.
        {"unedited, same bytes as another type", LoadResult::Loaded, kOursAsBinary, kOursAsBinary, false, ours,
         SavePlan::Keep},
        {"edited, stored as another type", LoadResult::Loaded, kOursAsBinary, kOursAsBinary, true, mine,
         SavePlan::Write},
        {"unchanged, edited", LoadResult::Loaded, kOurs, kOurs, true, mine, SavePlan::Write},
        {"still missing", LoadResult::Missing, kNone, kNone, false, defaults, SavePlan::Write},
        {"still missing, starting empty: never created unedited", LoadResult::Missing, kNone, kNone, false,
         defaults, SavePlan::Keep, MissingStart::Empty},
        {"still missing, starting from the official gateways", LoadResult::Missing, kNone, kNone, false, defaults,
         SavePlan::Keep, MissingStart::OfficialGateways},
        {"missing, edited, starting empty", LoadResult::Missing, kNone, kNone, true, mine, SavePlan::Write,
         MissingStart::Empty},
        {"unchanged, unedited, starting empty", LoadResult::Loaded, kOurs, kOurs, false, ours, SavePlan::Write,
         MissingStart::Empty},
        {"changed elsewhere, unedited", LoadResult::Loaded, kOurs, kTheirs, false, ours, SavePlan::Keep},
        {"changed elsewhere to our bytes, unedited", LoadResult::Loaded, kTheirs, kOurs, false, ours,
         SavePlan::Write},
        {"changed elsewhere, edited", LoadResult::Loaded, kOurs, kTheirs, true, mine, SavePlan::AskChanged},
        {"type changed elsewhere", LoadResult::Loaded, kOurs, kOursAsBinary, true, mine, SavePlan::AskChanged},
        {"created elsewhere, unedited", LoadResult::Missing, kNone, kTheirs, false, defaults, SavePlan::Keep},
        {"created elsewhere, edited", LoadResult::Missing, kNone, kTheirs, true, mine, SavePlan::AskChanged},
        {"deleted elsewhere, unedited", LoadResult::Loaded, kOurs, kNone, false, ours, SavePlan::Keep},
        {"deleted elsewhere, edited", LoadResult::Loaded, kOurs, kNone, true, mine, SavePlan::AskChanged},
        {"unreadable, unedited", LoadResult::Unreadable, kLarge, kLarge, false, defaults, SavePlan::Keep},
        {"unreadable, edited", LoadResult::Unreadable, kLarge, kLarge, true, mine, SavePlan::AskUnreadable},
        {"refused, unedited", LoadResult::Unreadable, kDenied, kDenied, false, defaults, SavePlan::Keep},
        {"refused, edited", LoadResult::Unreadable, kDenied, kDenied, true, mine, SavePlan::AskUnreadable},
        {"load cut short, unedited", LoadResult::Unreadable, kNone, kNone, false, defaults, SavePlan::Keep},
        {"lossy, unedited", LoadResult::Loaded, kLossy, kLossy, false, Bytes("??"), SavePlan::Keep},
        {"lossy, edited", LoadResult::Loaded, kLossy, kLossy, true, mine, SavePlan::AskLossy},
        {"lossy now, edited", LoadResult::Loaded, kOurs, Value(REG_MULTI_SZ, "ours", true), true, mine,
         SavePlan::AskChanged},
        {"exactly the limit", LoadResult::Loaded, kOurs, kOurs, true, limit, SavePlan::Write},
        {"one byte over", LoadResult::Loaded, kOurs, kOurs, true, over, SavePlan::TooLarge},
        {"over, and changed elsewhere", LoadResult::Loaded, kOurs, kTheirs, true, over, SavePlan::TooLarge},
    };
    for (const PlanCase& c : cases) {
        // valueLimit is not set here, so the two boundary rows also require that a row's limit is
        // kGatewayValueLimit unless it says otherwise.
        const ListRow row{L"List", {"Software\\List", "Gateways"}, {}, c.start};
        EXPECT_EQ(PlanSave(row, c.loaded, c.seen, c.now, c.edited, c.value), c.expected) << c.name;
    }
}

// The stored value is the same at load and at save and both calls are edited, so size alone
// decides: 500 bytes fit a limit of 500, and 501 do not.
TEST(SavePlan, AnEditedListIsWrittenOnlyWithinItsRowsLimit) {
    ListRow row{L"List", {"Software\\List", "Gateways"}, {}};
    row.valueLimit = 500;
    const StoredValue ours = Value(REG_MULTI_SZ, "ours");
    EXPECT_EQ(PlanSave(row, LoadResult::Loaded, ours, ours, true, std::vector<unsigned char>(500, 'x')),
              SavePlan::Write);
    EXPECT_EQ(PlanSave(row, LoadResult::Loaded, ours, ours, true, std::vector<unsigned char>(501, 'x')),
              SavePlan::TooLarge);
}

}  // namespace
