#pragma once
// The lists Quenlow edits, one row each: where each is stored, how the player
// names it, how it starts when nothing is stored, and what its game reads.
// The only place that knows how many lists there are; everything else walks it.

#include "backup.h"
#include "gateway_store.h"
#include "gateway_value.h"
#include "gateways.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a list starts when its value is not stored (or can't be taken), and
// whether saving creates it while it is not edited.
enum class MissingStart {
    // The headers "6000" and "00", no gateways; saving writes it even unedited.
    Defaults,
    // The headers "1000" and "00" and the games' own four gateways, as those
    // games write them; written only once edited.
    OfficialGateways,
    // The headers "1000" and "00", no gateways; written only once edited, since
    // an empty override list would hide every gateway of the games that read it.
    Empty,
};

struct ListRow {
    std::wstring label;                    // the selector's entry; messages quote it
    ListLocation location;                 // its key below HKEY_CURRENT_USER, and its value
    std::vector<std::wstring> shortNames;  // what a player may type after /game besides its number, in any case
    MissingStart missing = MissingStart::Defaults;
    std::size_t valueLimit = kGatewayValueLimit;  // the largest value the game reads whole
    bool writtenByDefault = true;                 // a command that writes takes it when no /game is given
    // What its games do with it, for the checks of a stored list:
    bool checkVersion = false;   // they replace a list whose first header is below 1000, or not a number
    bool readByDiablo2 = false;  // Diablo II 1.14 reads it, and stops on one not laid out as it expects
    bool readsOverride = false;  // some of its games read the override list instead, while that is stored
    bool isOverride = false;     // it is the override list
};

// Whether two names are one without regard to case, as the registry compares
// key and value names and as /game takes a list's short names; all of ours are ASCII.
bool SameWithoutCase(std::wstring_view a, std::wstring_view b);

// Whether a list's value of `size` bytes is one its game reads whole: the one
// test of the limit.
bool Fits(const ListRow& row, std::size_t size);

// What a list not stored shows, and starts from.
CGameGateways StartingList(MissingStart start);
// Whether saving writes such a list that was not edited.
bool WrittenUnedited(MissingStart start);

class ListTable {
public:
    // `listed` is the row that /list and /default show when no /game is given.
    // Throws std::invalid_argument for a table without rows, a limit past what
    // the decoder reads, or a short name that two rows share or that /game
    // reads otherwise (a number, "both").
    ListTable(std::vector<ListRow> rows, int listed);

    // The games' own lists.
    static const ListTable& Games();

    int Count() const { return static_cast<int>(m_rows.size()); }
    // Any other index is a fault of the caller: std::out_of_range.
    const ListRow& Row(int index) const;
    int Listed() const { return m_listed; }
    // The row a player means by `typed`: its number, or one of its short names in any case.
    std::optional<int> Find(std::wstring_view typed) const;
    // Every row's location and label, as a backup holds them.
    std::vector<BackupList> Backups() const;

    std::vector<ListRow>::const_iterator begin() const { return m_rows.begin(); }
    std::vector<ListRow>::const_iterator end() const { return m_rows.end(); }

private:
    std::vector<ListRow> m_rows;
    int m_listed;
};
