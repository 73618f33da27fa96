// The table of lists: the games' rows, how a player names a list, how a list
// not stored starts, and the tables it refuses.

#include "list_table.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Holds the built-in table to fixed values, since a row's number is how a typed digit picks a
// list: moving a row would change what "2" means. The first two tests read the table from
// ListTable::Games(), by index and then by typed text. The third goes through StartingList and
// WrittenUnedited, which need only a MissingStart and no table. The last builds small tables of
// its own, which the constructor either accepts or refuses with std::invalid_argument.
TEST(ListTable, TheGamesRowsInTheirOrder) {
    const ListTable& games = ListTable::Games();
    const struct {
        const wchar_t* label;
        const char* key;
        const char* value;
        MissingStart missing;
        bool writtenByDefault, checkVersion, readByDiablo2, readsOverride, isOverride;
    } rows[] = {
        {L"Warcraft III Expansion Beta", "Software\\Blizzard Entertainment\\Warcraft III Expansion Beta",
         "Battle.net Gateways", MissingStart::Defaults, true, false, false, false, false},
        {L"Warcraft III", "Software\\Blizzard Entertainment\\Warcraft III", "Battle.net Gateways",
         MissingStart::Defaults, true, false, false, false, false},
        {L"StarCraft, Warcraft II and Diablo", "Software\\Battle.net\\Configuration", "Battle.net gateways",
         MissingStart::OfficialGateways, false, true, false, true, false},
        {L"Diablo II", "Software\\Battle.net\\Configuration", "Diablo II Battle.net gateways",
         MissingStart::OfficialGateways, false, true, true, true, false},
        {L"Override (Diablo, Diablo II, Warcraft II)", "Software\\Battle.net\\Configuration",
         "Override Battle.net gateways", MissingStart::Empty, false, true, true, false, true},
    };
    // An ASSERT, because the loop below uses n on both sides: with a longer table, rows[n] would
    // run past its end.
    ASSERT_EQ(games.Count(), static_cast<int>(std::size(rows)));
    for (int n = 0; n < games.Count(); ++n) {
        SCOPED_TRACE(n);
        const ListRow& row = games.Row(n);
        EXPECT_EQ(row.label, rows[n].label);
        EXPECT_EQ(row.location.keyPath, rows[n].key);
        EXPECT_EQ(row.location.valueName, rows[n].value);
        EXPECT_EQ(row.missing, rows[n].missing);
        // The same limit holds for the five rows, so it is not a column of the table above.
        EXPECT_EQ(row.valueLimit, 10000u);
        EXPECT_EQ(row.writtenByDefault, rows[n].writtenByDefault) << "commands take Warcraft III's two unless told";
        EXPECT_EQ(row.checkVersion, rows[n].checkVersion);
        EXPECT_EQ(row.readByDiablo2, rows[n].readByDiablo2);
        EXPECT_EQ(row.readsOverride, rows[n].readsOverride);
        EXPECT_EQ(row.isOverride, rows[n].isOverride);
    }
    EXPECT_EQ(games.Listed(), 1) << "/list shows Warcraft III";
    // Rows run from 0 to 4, so 5 is the first number past the end; -1 checks the other side.
    EXPECT_THROW(games.Row(5), std::out_of_range);
    EXPECT_THROW(games.Row(-1), std::out_of_range);
}

TEST(ListTable, FindsAListByItsNumberOrAShortNameInAnyCase) {
    const ListTable& games = ListTable::Games();
    // A number matches only in its plain form: "1" finds row 1, but "01" finds nothing, and
    // neither does "5", one past the last row. Several short names can lead to one row, as
    // "starcraft", "SC", "diablo" and "warcraft2" do to row 2.
    const struct {
        const wchar_t* typed;
        std::optional<int> found;
    } cases[] = {
        {L"0", 0}, {L"1", 1}, {L"war3beta", 0}, {L"WAR3", 1}, {L"Warcraft3", 1},
        {L"2", 2}, {L"starcraft", 2}, {L"SC", 2}, {L"diablo", 2}, {L"warcraft2", 2},
        {L"3", 3}, {L"diablo2", 3}, {L"D2", 3}, {L"4", 4}, {L"Override", 4},
        {L"5", std::nullopt}, {L"-1", std::nullopt}, {L"01", std::nullopt}, {L"both", std::nullopt},
        {L"", std::nullopt}, {L"diablo 2", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(games.Find(c.typed), c.found) << std::wstring(c.typed).size();
}

TEST(ListTable, EachKindOfMissingListStartsAsItsGamesWriteIt) {
    const CGameGateways defaults = StartingList(MissingStart::Defaults);
    EXPECT_EQ(defaults.m_strHeader1, "6000");
    EXPECT_EQ(defaults.m_strHeader2, "00");
    EXPECT_TRUE(defaults.m_gateways.empty());
    EXPECT_TRUE(WrittenUnedited(MissingStart::Defaults));

    const CGameGateways official = StartingList(MissingStart::OfficialGateways);
    EXPECT_EQ(official.m_strHeader1, "1000");
    EXPECT_EQ(official.m_strHeader2, "00");
    // Stops here on a wrong count, since the lines below index gateways 0 and 3.
    ASSERT_EQ(official.m_gateways.size(), 4u);
    EXPECT_EQ(official.m_gateways[0].m_strName, "U.S. West");
    EXPECT_EQ(official.m_gateways[0].m_strAddress, "uswest.battle.net");
    EXPECT_EQ(official.m_gateways[0].m_strTimezone, "8");
    EXPECT_EQ(official.m_gateways[3].m_strTimezone, "-1");
    EXPECT_FALSE(WrittenUnedited(MissingStart::OfficialGateways));

    const CGameGateways empty = StartingList(MissingStart::Empty);
    EXPECT_EQ(empty.m_strHeader1, "1000");
    EXPECT_TRUE(empty.m_gateways.empty());
    EXPECT_FALSE(WrittenUnedited(MissingStart::Empty));
}

TEST(ListTable, RefusesATableThatCantWork) {
    // Valid alone, as the last line of the test shows, so a table that pairs it with another row
    // is refused because of that other row.
    const ListRow a{L"A", {"Software\\A", "Gateways"}, {L"a"}};
    ListRow tooLarge = a;
    // kGatewayReadArea bounds a row's limit: one above it is refused.
    tooLarge.valueLimit = kGatewayReadArea + 1;
    // Label and key differ from those of a; only "A" against "a" clashes, so short names are
    // compared without regard to case.
    ListRow sameName{L"B", {"Software\\B", "Gateways"}, {L"A"}};
    ListRow number{L"B", {"Software\\B", "Gateways"}, {L"7"}};
    ListRow both{L"B", {"Software\\B", "Gateways"}, {L"both"}};
    EXPECT_THROW(ListTable({}, 0), std::invalid_argument);
    EXPECT_THROW(ListTable({a}, 1), std::invalid_argument) << "the listed row is no row";
    EXPECT_THROW(ListTable({tooLarge}, 0), std::invalid_argument);
    EXPECT_THROW(ListTable({a, sameName}, 0), std::invalid_argument) << "two rows share a short name";
    EXPECT_THROW(ListTable({a, number}, 0), std::invalid_argument) << "a short name that reads as a number";
    EXPECT_THROW(ListTable({a, both}, 0), std::invalid_argument) << "\"both\" is a word of /game";
    EXPECT_NO_THROW(ListTable({a}, 0));
}

}  // namespace
