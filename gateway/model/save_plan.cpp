#include "save_plan.h"

#include "messages.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace {

// Each plan that asks, with its question and its refusal. Every text takes
// the same arguments: %1 the list, %2 the gateways shown of it, %3 the stored
// value's size, %4 the largest its game reads.
struct PlanText {
    SavePlan plan;
    bool sized;  // said of a stored value that is there but too large to read
    Msg question;
    Msg refusal;
};
constexpr PlanText kPlanTexts[] = {
    {SavePlan::AskChanged, false, Msg::AskChanged, Msg::RefusedChanged},
    {SavePlan::AskUnreadable, false, Msg::AskUnreadable, Msg::RefusedUnreadable},
    {SavePlan::AskUnreadable, true, Msg::AskUnreadableSize, Msg::RefusedUnreadableSize},
    {SavePlan::AskNotList, false, Msg::AskNotList, Msg::RefusedNotList},
    {SavePlan::AskLossy, false, Msg::AskLossy, Msg::RefusedLossy},
    {SavePlan::AskPartial, false, Msg::AskPartial, Msg::RefusedPartial},
};

}  // namespace

SavePlan PlanSave(const ListRow& row, LoadResult loaded, const StoredValue& seen, const StoredValue& now,
                  bool edited, const std::vector<unsigned char>& value) {
    if (!edited) {
        // What was decoded may be less than what is stored: only the very same bytes are rewritten.
        if (loaded == LoadResult::Missing && now.error == ERROR_FILE_NOT_FOUND)
            return WrittenUnedited(row.missing) ? SavePlan::Write : SavePlan::Keep;
        // Only a multi-string: the games read any type, and a launcher's REG_BINARY keeps its type.
        return now.Exists() && now.type == REG_MULTI_SZ && !now.lossy && now.bytes == value ? SavePlan::Write
                                                                                            : SavePlan::Keep;
    }
    if (!Fits(row, value.size()))
        return SavePlan::TooLarge;
    if (!seen.Same(now))
        return SavePlan::AskChanged;
    if (loaded == LoadResult::Unreadable)
        return SavePlan::AskUnreadable;
    if (loaded == LoadResult::NotList)
        return SavePlan::AskNotList;
    if (loaded == LoadResult::Partial)
        return SavePlan::AskPartial;
    if (now.lossy)
        return SavePlan::AskLossy;
    return SavePlan::Write;
}

bool IsQuestion(SavePlan plan) {
    return std::any_of(std::begin(kPlanTexts), std::end(kPlanTexts), [&](const PlanText& t) { return t.plan == plan; });
}

PlanWords WordsOf(SavePlan plan, const ListRow& row, const StoredValue& now, std::size_t read) {
    const PlanText* found = nullptr;
    for (const PlanText& text : kPlanTexts)
        if (text.plan == plan && (!found || text.sized == now.Exists()))
            found = &text;
    if (!found)
        throw std::invalid_argument("a plan that asks nothing");
    const std::initializer_list<std::wstring> args = {Quoted(row), GatewayCount(read), Bytes(now.bytes.size()),
                                                      Bytes(row.valueLimit)};
    return {Text(found->question, args), Text(found->refusal, args)};
}
