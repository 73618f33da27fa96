// The list's columns as a table: chosen widths kept where the row has room,
// the address giving way before the name, and the timezone's always shown.
// Built natively too, under the sanitizers.

#include "list_columns.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using list_columns::Chosen;
using list_columns::Widths;

struct Case {
    const char* name;
    int row;
    std::optional<Chosen> chosen;
    Widths widths;
};

// A timezone column of at least 60, and no column narrower than 20 once chosen.
const Case kCases[] = {
    {"unchosen: the name at least half, the address the rest", 400, std::nullopt, {204, 136, 60}},
    {"unchosen on a wide row: the timezone's as narrow as it goes", 1000, std::nullopt, {564, 376, 60}},
    {"unchosen on a row too narrow for the timezone's", 50, std::nullopt, {25, 0, 25}},
    {"chosen, with room: the timezone's takes the rest", 400, Chosen{150, 100}, {150, 100, 150}},
    {"chosen wider than the row: the address gives way", 400, Chosen{250, 200}, {250, 90, 60}},
    {"then the name, down to the least for the address", 400, Chosen{390, 100}, {320, 20, 60}},
    {"chosen narrower than the least", 400, Chosen{5, 0}, {20, 20, 360}},
    {"a row too narrow for the least: past its end", 80, Chosen{100, 100}, {20, 20, 60}},
    {"no row", -5, Chosen{100, 100}, {20, 20, 60}},
};

TEST(ListColumns, ChosenWidthsAreKeptAsFarAsTheRowHasRoom) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Widths widths = list_columns::Lay(c.row, 60, 20, c.chosen);
        EXPECT_EQ(widths.name, c.widths.name);
        EXPECT_EQ(widths.address, c.widths.address);
        EXPECT_EQ(widths.timezone, c.widths.timezone);
        if (c.row >= 100) {
            EXPECT_EQ(widths.name + widths.address + widths.timezone, c.row) << "the row is filled, no further";
        }
    }
}

}  // namespace
