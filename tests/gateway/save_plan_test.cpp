// What saving may do with a game, from how it loaded, what is stored now, and the edits.

#include "gateway_store.h"
#include "gateway_value.h"

#include <gtest/gtest.h>

namespace {

StoredValue Value(DWORD type, const std::string& text, bool lossy = false) {
    return {ERROR_SUCCESS, type, std::vector<unsigned char>(text.begin(), text.end()), lossy};
}

const StoredValue kNone{};
const StoredValue kDenied{ERROR_ACCESS_DENIED, REG_NONE, {}, false};
const StoredValue kOurs = Value(REG_MULTI_SZ, "ours");
const StoredValue kTheirs = Value(REG_MULTI_SZ, "theirs");
const StoredValue kOursAsBinary = Value(REG_BINARY, "ours");
const StoredValue kLarge = Value(REG_MULTI_SZ, std::string(kGatewayValueLimit + 1, 'x'));
const StoredValue kLossy = Value(REG_MULTI_SZ, "??", true);

struct PlanCase {
    const char* name;
    LoadResult loaded;
    const StoredValue& seen;
    const StoredValue& now;
    bool edited;
    std::size_t size;
    SavePlan expected;
};

TEST(SavePlan, DecidesEachSituation) {
    const std::size_t small = 100;
    const PlanCase cases[] = {
        {"unchanged, unedited: rewritten", LoadResult::Loaded, kOurs, kOurs, false, small, SavePlan::Write},
        {"unchanged, edited", LoadResult::Loaded, kOurs, kOurs, true, small, SavePlan::Write},
        {"still missing", LoadResult::Missing, kNone, kNone, false, 9, SavePlan::Write},
        {"changed elsewhere, unedited", LoadResult::Loaded, kOurs, kTheirs, false, small, SavePlan::Keep},
        {"changed elsewhere, edited", LoadResult::Loaded, kOurs, kTheirs, true, small, SavePlan::AskChanged},
        {"type changed elsewhere", LoadResult::Loaded, kOurs, kOursAsBinary, true, small, SavePlan::AskChanged},
        {"created elsewhere, unedited", LoadResult::Missing, kNone, kTheirs, false, 9, SavePlan::Keep},
        {"created elsewhere, edited", LoadResult::Missing, kNone, kTheirs, true, small, SavePlan::AskChanged},
        {"deleted elsewhere, unedited", LoadResult::Loaded, kOurs, kNone, false, small, SavePlan::Keep},
        {"deleted elsewhere, edited", LoadResult::Loaded, kOurs, kNone, true, small, SavePlan::AskChanged},
        {"unreadable, unedited", LoadResult::Unreadable, kLarge, kLarge, false, 9, SavePlan::Keep},
        {"unreadable, edited", LoadResult::Unreadable, kLarge, kLarge, true, small, SavePlan::AskUnreadable},
        {"refused, edited", LoadResult::Unreadable, kDenied, kDenied, true, small, SavePlan::AskUnreadable},
        {"load cut short, unedited", LoadResult::Unreadable, kNone, kNone, false, 9, SavePlan::Keep},
        {"lossy, unedited", LoadResult::Loaded, kLossy, kLossy, false, small, SavePlan::Keep},
        {"lossy, edited", LoadResult::Loaded, kLossy, kLossy, true, small, SavePlan::AskLossy},
        {"exactly the limit", LoadResult::Loaded, kOurs, kOurs, true, kGatewayValueLimit, SavePlan::Write},
        {"one byte over", LoadResult::Loaded, kOurs, kOurs, true, kGatewayValueLimit + 1, SavePlan::TooLarge},
        {"over, and changed elsewhere", LoadResult::Loaded, kOurs, kTheirs, true, kGatewayValueLimit + 1,
         SavePlan::TooLarge},
    };
    for (const PlanCase& c : cases)
        EXPECT_EQ(PlanSave(c.loaded, c.seen, c.now, c.edited, c.size), c.expected) << c.name;
}

}  // namespace
