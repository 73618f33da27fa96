#include "timezone_choices.h"

#include "messages.h"

#include <algorithm>

std::vector<TimezoneChoice> TimezoneChoices() {
    // One text, "|" between the offsets' cities: a translation changes the table of texts only.
    const std::wstring cities = Text(Msg::TimezoneCities);
    std::vector<TimezoneChoice> choices;
    choices.reserve(kTimezoneChoiceCount);
    std::size_t at = 0;
    for (int offset = kFirstUtcOffset; offset <= kLastUtcOffset; ++offset) {
        const std::size_t end = std::min(cities.find(L'|', at), cities.size());
        const std::wstring city = at < cities.size() ? cities.substr(at, end - at) : std::wstring();
        at = end + 1;
        const std::wstring hours = offset > 0 ? L"+" + std::to_wstring(offset)
                                   : offset < 0 ? std::to_wstring(offset)
                                                : std::wstring(L"\u00B10");
        choices.push_back({offset, Text(Msg::TimezoneChoice, {hours, city}), std::to_wstring(-offset)});
    }
    return choices;
}

std::optional<std::size_t> ChosenTimezone(std::wstring_view timezone) {
    const bool west = !timezone.empty() && timezone.front() == L'-';
    if (!timezone.empty() && (timezone.front() == L'-' || timezone.front() == L'+'))
        timezone.remove_prefix(1);
    if (timezone.empty())
        return std::nullopt;
    int hours = 0;
    for (const wchar_t c : timezone) {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        // Leading zeros count for nothing, as the game reads the number.
        hours = std::min(hours * 10 + (c - L'0'), 100);
    }
    // The game's number counts west; the offset east.
    const int offset = west ? hours : -hours;
    if (offset < kFirstUtcOffset || offset > kLastUtcOffset)
        return std::nullopt;
    return static_cast<std::size_t>(offset - kFirstUtcOffset);
}
