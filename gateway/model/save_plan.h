#pragma once
// What a save may do with one list, decided before anything is written: the
// one rule, which the save, the export and the commands consult alike.

#include "gateway_store.h"
#include "list_table.h"

#include <cstddef>
#include <string>
#include <vector>

// What saving may do with one list, decided before anything is written.
enum class SavePlan {
    Write,          // nothing stored would be lost
    Keep,           // no edits here, and writing would change what is stored: leave it
    TooLarge,       // the list's value could not be read back: never written
    AskChanged,     // edited here, and another program changed the value since it was loaded
    AskUnreadable,  // edited here, and the stored value could not be read at load
    AskNotList,     // edited here, and the stored value holds no list
    AskLossy,       // edited here, and the stored value holds characters that would become "?"
    AskPartial,     // edited here, and only a part of the stored value was shown
};

// `seen` is the value as loaded, `now` as it stands; `value` is the list's
// encoding. A list without edits is written only when `value` is what is
// stored now, as a multi-string, or when it was missing at load and still is
// and its row's kind of list is written unedited; an edited one only within
// its row's limit.
SavePlan PlanSave(const ListRow& row, LoadResult loaded, const StoredValue& seen, const StoredValue& now,
                  bool edited, const std::vector<unsigned char>& value);

// Whether the plan asks the player before the stored value is replaced.
bool IsQuestion(SavePlan plan);

// What a plan that asks says: the window's question, and the refusal where
// no one can be asked. `now` is the stored value it is about, `read` how many
// of its gateways the list was shown with.
struct PlanWords {
    std::wstring question;
    std::wstring refusal;
};
PlanWords WordsOf(SavePlan plan, const ListRow& row, const StoredValue& now, std::size_t read);
