#pragma once
// The UTC offsets a player knows a server's time by, each with cities players
// know, and the game's number for it: the game counts whole hours WEST of
// Greenwich, so UTC+1 is -1 and UTC-5 is 5.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kFirstUtcOffset = -12;
inline constexpr int kLastUtcOffset = 14;
inline constexpr std::size_t kTimezoneChoiceCount = kLastUtcOffset - kFirstUtcOffset + 1;

struct TimezoneChoice {
    int utcOffset;          // hours east of Greenwich
    std::wstring label;     // "UTC+1 Berlin, Paris"
    std::wstring timezone;  // the game's number for it: "-1"
};

// From UTC-12 to UTC+14, in that order.
std::vector<TimezoneChoice> TimezoneChoices();

// The choice whose number a timezone field holds: a whole number with an
// optional sign, as the game reads it ("-1", "+8", "08"); nothing for any other text.
std::optional<std::size_t> ChosenTimezone(std::wstring_view timezone);
