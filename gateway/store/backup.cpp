#include "backup.h"

#include "messages.h"

#include <algorithm>
#include <cwchar>
#include <string_view>

namespace {

constexpr std::wstring_view kPrefix = L"Gateways ";
constexpr std::wstring_view kStampShape = L"dddd-dd-dd dddddd";
constexpr std::wstring_view kUtc = L" UTC";

struct ParsedName {
    long number = 0;     // 0: named by the local time alone
    std::wstring stamp;  // "2026-12-15 134501"
    int copy = 1;        // N of an old name's " (N)"
};

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Takes the digits at the front of `text`, at most `most` of them.
std::optional<long> TakeNumber(std::wstring_view& text, std::size_t most) {
    std::size_t count = 0;
    long number = 0;
    while (count < text.size() && IsDigit(text[count]) && count < most)
        number = number * 10 + (text[count++] - L'0');
    if (count == 0 || (count < text.size() && IsDigit(text[count])))
        return std::nullopt;
    text.remove_prefix(count);
    return number;
}

bool TakeStamp(std::wstring_view& text, std::wstring& stamp) {
    if (text.size() < kStampShape.size())
        return false;
    for (std::size_t i = 0; i < kStampShape.size(); ++i)
        if (kStampShape[i] == L'd' ? !IsDigit(text[i]) : text[i] != kStampShape[i])
            return false;
    stamp = text.substr(0, kStampShape.size());
    text.remove_prefix(kStampShape.size());
    return true;
}

bool IsRegExtension(std::wstring_view text) {
    if (text.size() != 4 || text[0] != L'.')
        return false;
    auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
    return lower(text[1]) == L'r' && lower(text[2]) == L'e' && lower(text[3]) == L'g';
}

// Only our own names count, so that nothing else in the folder is ever removed.
std::optional<ParsedName> ParseBackupName(std::wstring_view name) {
    if (name.substr(0, kPrefix.size()) != kPrefix)
        return std::nullopt;
    name.remove_prefix(kPrefix.size());
    ParsedName parsed;
    if (name.size() > 4 && name[4] != L'-') {
        const std::optional<long> number = TakeNumber(name, 9);
        if (!number || *number == 0 || name.substr(0, 1) != L" ")
            return std::nullopt;
        name.remove_prefix(1);
        parsed.number = *number;
        if (!TakeStamp(name, parsed.stamp) || name.substr(0, kUtc.size()) != kUtc)
            return std::nullopt;
        name.remove_prefix(kUtc.size());
    } else {
        if (!TakeStamp(name, parsed.stamp))
            return std::nullopt;
        if (name.substr(0, 2) == L" (") {
            name.remove_prefix(2);
            const std::optional<long> copy = TakeNumber(name, 6);
            if (!copy || name.substr(0, 1) != L")")
                return std::nullopt;
            name.remove_prefix(1);
            parsed.copy = static_cast<int>(*copy);
        }
    }
    if (!IsRegExtension(name))
        return std::nullopt;
    return parsed;
}

bool Newer(const ParsedName& a, const ParsedName& b) {
    if (a.number != b.number)
        return a.number > b.number;
    return a.stamp != b.stamp ? a.stamp > b.stamp : a.copy > b.copy;
}

}  // namespace

std::wstring BackupName(long number, const UtcTime& time) {
    wchar_t name[80];
    std::swprintf(name, 80, L"Gateways %06ld %04d-%02d-%02d %02d%02d%02d UTC.reg", number, time.year, time.month,
                  time.day, time.hour, time.minute, time.second);
    return name;
}

std::vector<std::wstring> NewestBackupsFirst(const std::vector<std::wstring>& names) {
    std::vector<std::pair<ParsedName, std::wstring>> found;
    for (const std::wstring& name : names)
        if (std::optional<ParsedName> parsed = ParseBackupName(name))
            found.emplace_back(std::move(*parsed), name);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return Newer(a.first, b.first); });
    std::vector<std::wstring> sorted;
    for (auto& entry : found)
        sorted.push_back(std::move(entry.second));
    return sorted;
}

BackupOutcome AddBackup(BackupShelf& shelf, const std::vector<unsigned char>& bytes, int keep) {
    long next = 1;
    for (const std::wstring& name : shelf.Names())
        if (const std::optional<ParsedName> parsed = ParseBackupName(name))
            next = std::max(next, parsed->number + 1);
    BackupOutcome outcome;
    // Another Quenlow may take a number between the look and the write.
    for (long number = next; number < next + 100 && outcome.name.empty(); ++number) {
        const std::wstring name = BackupName(number, shelf.Now());
        bool taken = false;
        if (std::optional<std::wstring> error = shelf.Add(name, bytes, taken)) {
            outcome.error = std::move(error);
            return outcome;
        }
        if (!taken)
            outcome.name = name;
    }
    if (outcome.name.empty()) {
        outcome.error = Text(Msg::BackupNamesTaken);
        return outcome;
    }
    int kept = 1;
    for (const std::wstring& name : NewestBackupsFirst(shelf.Names())) {
        if (name == outcome.name)
            continue;
        if (kept < keep)
            ++kept;
        else
            shelf.Remove(name);
    }
    return outcome;
}
