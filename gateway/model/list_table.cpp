/*
 * Builds the table of gateway lists and answers lookups in it. The constructor checks the rows
 * before a table can exist, so Row, Find and the iterators work on short names that are unique
 * without regard to ASCII case. Games() hands out one shared constant table, built at its first
 * call; a row there that broke a rule would throw at that call. StartingList and WrittenUnedited
 * turn a row's `missing` into contents and behaviour, and need no table.
 */
#include "list_table.h"

#include <algorithm>
#include <stdexcept>

bool SameWithoutCase(std::wstring_view a, std::wstring_view b) {
    // Folds a to z alone and asks no locale, so the result is the same on every system; a letter
    // such as é matches only itself.
    auto fold = [](wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; };
    // The sizes come first: std::equal is given no end for `b` and would read as many characters
    // of it as `a` has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](wchar_t x, wchar_t y) { return fold(x) == fold(y); });
}

CGameGateways StartingList(MissingStart start) {
    switch (start) {
    case MissingStart::Defaults:
        return {kDefaultHeader1, kDefaultHeader2, {}};
    case MissingStart::OfficialGateways:
        // As the classic games write their own list: name, timezone, address.
        return {"1000",
                "00",
                {{"U.S. West", "8", "uswest.battle.net"},
                 {"U.S. East", "6", "useast.battle.net"},
                 {"Asia", "-9", "asia.battle.net"},
                 {"Europe", "-1", "europe.battle.net"}}};
    case MissingStart::Empty:
        return {"1000", "00", {}};
    }
    throw std::invalid_argument("no such start");
}

bool Fits(const ListRow& row, std::size_t size) {
    return size <= row.valueLimit;
}

bool WrittenUnedited(MissingStart start) {
    return start == MissingStart::Defaults;
}

ListTable::ListTable(std::vector<ListRow> rows, int listed) : m_rows(std::move(rows)), m_listed(listed) {
    // `rows` has been moved from by now, so the checks read m_rows.
    if (m_rows.empty() || listed < 0 || listed >= Count())
        throw std::invalid_argument("a table of lists needs rows, and the listed one among them");
    // Gathers the names of all rows so far, so a name repeated within one row is refused too.
    std::vector<std::wstring> names;
    for (const ListRow& row : m_rows) {
        if (row.valueLimit > kGatewayReadArea)
            throw std::invalid_argument("a list's limit passes what the decoder reads");
        for (const std::wstring& name : row.shortNames) {
            // A number or "both" already means something after /game.
            if (name.empty() || SameWithoutCase(name, L"both") ||
                std::all_of(name.begin(), name.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
                throw std::invalid_argument("a short name that /game reads otherwise");
            const auto same = [&](const std::wstring& other) { return SameWithoutCase(other, name); };
            if (std::any_of(names.begin(), names.end(), same))
                throw std::invalid_argument("two lists share a short name");
            names.push_back(name);
        }
    }
}

// A row's position is the number a player types, and the final 1 makes Warcraft III the listed
// row, so reordering rows changes both. The values behind MissingStart are positional: limit,
// writtenByDefault, checkVersion, readByDiablo2, readsOverride, isOverride. A field inserted into
// ListRow would shift them. The first two rows stop early and take the defaults.
const ListTable& ListTable::Games() {
    // Commands that write take Warcraft III's two lists unless told otherwise,
    // as before the classic games' lists were shown.
    static const ListTable games(
        {
            {L"Warcraft III Expansion Beta",
             {"Software\\Blizzard Entertainment\\Warcraft III Expansion Beta", "Battle.net Gateways"},
             {L"war3beta", L"beta"}},
            {L"Warcraft III",
             {"Software\\Blizzard Entertainment\\Warcraft III", "Battle.net Gateways"},
             {L"war3", L"warcraft3"}},
            {L"StarCraft, Warcraft II and Diablo",
             {"Software\\Battle.net\\Configuration", "Battle.net gateways"},
             {L"starcraft", L"sc", L"warcraft2", L"war2", L"diablo", L"d1"},
             MissingStart::OfficialGateways,
             kGatewayValueLimit,
             false,
             true,
             false,
             true,
             false},
            {L"Diablo II",
             {"Software\\Battle.net\\Configuration", "Diablo II Battle.net gateways"},
             {L"diablo2", L"d2"},
             MissingStart::OfficialGateways,
             kGatewayValueLimit,
             false,
             true,
             true,
             true,
             false},
            {L"Override (Diablo, Diablo II, Warcraft II)",
             {"Software\\Battle.net\\Configuration", "Override Battle.net gateways"},
             {L"override"},
             MissingStart::Empty,
             kGatewayValueLimit,
             false,
             true,
             true,
             false,
             true},
        },
        1);
    return games;
}

const ListRow& ListTable::Row(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("no list " + std::to_string(index));
    return m_rows[static_cast<std::size_t>(index)];
}

std::optional<int> ListTable::Find(std::wstring_view typed) const {
    for (int index = 0; index < Count(); ++index) {
        const std::vector<std::wstring>& names = m_rows[static_cast<std::size_t>(index)].shortNames;
        // The number must be typed as to_wstring writes it: "1" finds row 1, "01" finds none.
        // Names of digits alone are refused by the constructor, so a number can't also be another
        // row's name.
        if (typed == std::to_wstring(index) ||
            std::any_of(names.begin(), names.end(), [&](const std::wstring& n) { return SameWithoutCase(n, typed); }))
            return index;
    }
    return std::nullopt;
}

std::vector<BackupList> ListTable::Backups() const {
    std::vector<BackupList> lists;
    for (const ListRow& row : m_rows)
        lists.push_back({row.location, row.label});
    return lists;
}
