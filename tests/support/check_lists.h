#pragma once
// A table of lists whose rows carry every rule of the list check: the games'
// first two rows as they are, then a shared list whose games take a low
// version for an old list and read the override first, one that Diablo II
// reads too, and the override itself, under a test key of their own.

#include "list_table.h"

#include <vector>

inline const ListLocation kCheckClassic{"Software\\Quenlow Tests\\Check", "Classic gateways"};
inline const ListLocation kCheckDiablo2{"Software\\Quenlow Tests\\Check", "Diablo II gateways"};
inline const ListLocation kCheckOverride{"Software\\Quenlow Tests\\Check", "Override gateways"};

inline ListTable CheckLists() {
    std::vector<ListRow> rows(ListTable::Games().begin(), ListTable::Games().begin() + 2);
    ListRow classic{L"Classic", kCheckClassic, {L"classic"}, MissingStart::OfficialGateways, kGatewayValueLimit, false};
    classic.checkVersion = true;
    classic.readsOverride = true;
    ListRow diablo2{L"Second", kCheckDiablo2, {L"second"}, MissingStart::OfficialGateways, kGatewayValueLimit, false};
    diablo2.checkVersion = true;
    diablo2.readByDiablo2 = true;
    diablo2.readsOverride = true;
    ListRow override{L"Override", kCheckOverride, {L"override"}, MissingStart::Empty, kGatewayValueLimit, false};
    override.checkVersion = true;
    override.readByDiablo2 = true;
    override.isOverride = true;
    rows.push_back(classic);
    rows.push_back(diablo2);
    rows.push_back(override);
    return ListTable(std::move(rows), 1);
}
