// The timezone's drop-down: the UTC offsets with their cities, and the game's number for each.

#include "gateway_checks.h"
#include "latin1_code_page.h"
#include "timezone_choices.h"

#include <gtest/gtest.h>

namespace {

// The game's number is the UTC offset with its sign turned round. Entry i stands for offset i -
// 12, so entry 7 is UTC-5 with the number 5, and entry 20 is UTC+8 with the number -8.
TEST(TimezoneChoices, RunFromUtcMinus12ToPlus14WithTheGamesNumberCountingWest) {
    const std::vector<TimezoneChoice> choices = TimezoneChoices();
    // An assertion that stops the test, because the rows below index up to 26 and a shorter list
    // would be read past its end.
    ASSERT_EQ(choices.size(), kTimezoneChoiceCount);
    const struct {
        std::size_t index;
        const wchar_t* label;
        const wchar_t* timezone;
    } rows[] = {
        {0, L"UTC-12 Baker Island", L"12"},
        {7, L"UTC-5 New York, Toronto", L"5"},
        {12, L"UTC\u00B10 London, Lisbon, Reykjav\u00EDk", L"0"},
        {13, L"UTC+1 Berlin, Paris", L"-1"},
        {20, L"UTC+8 Beijing, Singapore", L"-8"},
        {26, L"UTC+14 Kiritimati", L"-14"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(choices[row.index].label, row.label);
        EXPECT_EQ(choices[row.index].timezone, row.timezone);
    }
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const TimezoneChoice& choice = choices[i];
        SCOPED_TRACE(choice.label);
        EXPECT_EQ(choice.utcOffset, kFirstUtcOffset + static_cast<int>(i));
        // Every entry has its cities, and a number the soft checks take.
        EXPECT_GT(choice.label.size(), choice.label.find(L' ') + 1);
        // Copying wide characters into a narrow string one by one keeps the number intact, since
        // it consists of ASCII digits and perhaps a minus.
        const CGateway gateway{"Name", std::string(choice.timezone.begin(), choice.timezone.end()), "a.example"};
        EXPECT_TRUE(CheckGateway(gateway, {}, -1, Latin1CodePage()).empty());
        EXPECT_EQ(ChosenTimezone(choice.timezone), i) << "the field's number checks its entry";
    }
}

// The text is read as a number, not compared with the entries' strings, so an optional sign and
// leading zeros are accepted: "-0014" is -14, which is UTC+14, entry 26. Numbers outside -14 to 12
// select nothing, and neither does text with a space, a fraction, a second sign or a digit that is
// not ASCII.
TEST(TimezoneChoices, TheFieldsNumberFindsItsEntryAsTheGameReadsIt) {
    const struct {
        const wchar_t* timezone;
        std::optional<std::size_t> chosen;
    } cases[] = {
        {L"-1", 13},     {L"+8", 4},          {L"8", 4},          {L"08", 4},        {L"-0014", 26},
        {L"0", 12},      {L"-0", 12},         {L"+0", 12},        {L"12", 0},        {L"-14", 26},
        {L"13", {}},     {L"-15", {}},        {L"999999999", {}}, {L"", {}},         {L"-", {}},
        {L"UTC+1", {}},  {L"+-1", {}},        {L" 1", {}},        {L"1.5", {}},      {L"\uFF11", {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ChosenTimezone(cases[i].timezone), cases[i].chosen);
    }
}

}  // namespace
