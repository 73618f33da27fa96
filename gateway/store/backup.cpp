/*
 * Gives backups their names, reads those names back and decides which old backups go. AddBackup
 * looks through the shelf's names for the highest number, writes under the next one, then lists
 * the shelf again, sorts it newest first and removes what exceeds the limit. ParseBackupName
 * stands before each of these decisions: a name it can't read is neither counted, sorted nor
 * removed. Files and clock are reached only through BackupShelf, and pruning runs only after the
 * new backup was written.
 */
#include "backup.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <string_view>

namespace {

constexpr std::wstring_view kPrefix = L"Gateways ";
// A "d" stands for any digit; every other character must match itself.
constexpr std::wstring_view kStampShape = L"dddd-dd-dd dddddd";
constexpr std::wstring_view kUtc = L" UTC";

// The parts of a name that order it. An empty number loses to any digits in Greater, so names
// without one sort last.
struct ParsedName {
    std::wstring number;  // its digits without leading zeros; empty: named by the local time alone
    std::wstring stamp;  // "2026-12-15 134501"
    int copy = 1;        // N of an old name's " (N)"
};

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Takes the digits at the front of `text`, without their leading zeros.
std::optional<std::wstring> TakeDigits(std::wstring_view& text) {
    // All leading digits leave `text`, the zeros too: "000042 2026" gives "42" and leaves " 2026".
    // Without a digit `text` stays as it was.
    std::size_t count = 0;
    while (count < text.size() && IsDigit(text[count]))
        ++count;
    if (count == 0)
        return std::nullopt;
    std::wstring_view digits = text.substr(0, count);
    text.remove_prefix(count);
    // The last digit stays, so "000" gives "0" and not an empty string.
    while (digits.size() > 1 && digits.front() == L'0')
        digits.remove_prefix(1);
    return std::wstring(digits);
}

// Numbers of any length, as digits without leading zeros.
bool Greater(std::wstring_view a, std::wstring_view b) {
    // The longer number is the greater, "100" over "99"; at equal length the text order is the
    // numeric one. Both hold only without leading zeros.
    return a.size() != b.size() ? a.size() > b.size() : a > b;
}

// Carries from the right: "199" becomes "200", and "999" runs out of digits and becomes "1000".
std::wstring Incremented(std::wstring number) {
    for (auto digit = number.rbegin(); digit != number.rend(); ++digit) {
        if (*digit != L'9') {
            ++*digit;
            return number;
        }
        *digit = L'0';
    }
    return L"1" + number;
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
    // A "-" at index 4 follows a year, as in "2026-12-15"; in a numbered name that index falls in
    // the number, the space after it or the year, since the first "-" comes at index 6 or later.
    if (name.size() > 4 && name[4] != L'-') {
        std::optional<std::wstring> number = TakeDigits(name);
        if (!number || *number == L"0" || name.substr(0, 1) != L" ")
            return std::nullopt;
        name.remove_prefix(1);
        parsed.number = std::move(*number);
        if (!TakeStamp(name, parsed.stamp) || name.substr(0, kUtc.size()) != kUtc)
            return std::nullopt;
        name.remove_prefix(kUtc.size());
    } else {
        if (!TakeStamp(name, parsed.stamp))
            return std::nullopt;
        if (name.substr(0, 2) == L" (") {
            name.remove_prefix(2);
            const std::optional<std::wstring> copy = TakeDigits(name);
            // Six digits at most, so std::stoi can't overflow.
            if (!copy || copy->size() > 6 || name.substr(0, 1) != L")")
                return std::nullopt;
            name.remove_prefix(1);
            parsed.copy = std::stoi(*copy);
        }
    }
    if (!IsRegExtension(name))
        return std::nullopt;
    return parsed;
}

// Stamps compare as text because their fields have fixed widths and run from year to second. Equal
// names give false both ways, as std::sort requires.
bool Newer(const ParsedName& a, const ParsedName& b) {
    if (a.number != b.number)
        return Greater(a.number, b.number);
    return a.stamp != b.stamp ? a.stamp > b.stamp : a.copy > b.copy;
}

}  // namespace

std::wstring BackupName(std::wstring_view number, const UtcTime& time) {
    wchar_t stamp[40];
    std::swprintf(stamp, 40, L" %04d-%02d-%02d %02d%02d%02d UTC.reg", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    const std::size_t padding = number.size() < 6 ? 6 - number.size() : 0;
    return std::wstring(kPrefix) + std::wstring(padding, L'0') + std::wstring(number) + stamp;
}

std::wstring BackupName(long number, const UtcTime& time) {
    return BackupName(std::to_wstring(number), time);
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
    std::wstring highest = L"0";
    for (const std::wstring& name : shelf.Names())
        if (const std::optional<ParsedName> parsed = ParseBackupName(name); parsed && Greater(parsed->number, highest))
            highest = parsed->number;
    BackupOutcome outcome;
    std::wstring number = highest;
    // Another Quenlow may take a number between the look and the write.
    for (int tries = 0; tries < 100 && outcome.name.empty(); ++tries) {
        number = Incremented(std::move(number));
        const std::wstring name = BackupName(number, shelf.Now());
        bool taken = false;
        // A failure other than a taken name ends here, before pruning, so it costs no older
        // backup.
        if (std::optional<Message> error = shelf.Add(name, bytes, taken)) {
            outcome.error = std::move(error);
            return outcome;
        }
        if (!taken)
            outcome.name = name;
    }
    if (outcome.name.empty()) {
        outcome.error = Message(Msg::BackupNamesTaken);
        return outcome;
    }
    // The new backup is the first one kept: with `keep` at 3, two others stay. A `keep` of 0 still
    // leaves the new one.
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

// `folder` must be the one the shelf writes to, as the path is put together from it here.
BackupKept KeepBackupOn(BackupShelf& shelf, const std::wstring& folder, const std::vector<unsigned char>& bytes,
                        int keep) {
    BackupOutcome outcome = AddBackup(shelf, bytes, keep);
    if (outcome.error)
        return {L"", Message(Msg::NotSavedNoBackup, {*outcome.error})};
    // This save's own: another Quenlow may have written a newer one since.
    return {folder + L"\\" + outcome.name, std::nullopt};
}
