// The list check: what the game will do with a stored list, and the repairs
// that lose nothing, on the shapes real tools and launchers write.

#include "list_check.h"
#include "latin1_code_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Code = ListFindingCode;

// Each string with its NUL, one after another: no final empty string.
std::string Strings(std::initializer_list<std::string> strings) {
    // Appending '\0' as a char makes the NUL part of the content, where a literal passed as const
    // char* would end at it. Strings({"6000", "00"}) is 8 bytes: 4 + 1 for the version and 2 + 1
    // for the mark.
    std::string value;
    for (const std::string& s : strings)
        value += s + '\0';
    return value;
}

// A list as it is stored: the strings, then the final empty string.
std::string List(std::initializer_list<std::string> strings) {
    // The final empty string is one more NUL, so List({"6000", "00"}) is 9 bytes where Strings
    // gives 8. The terminator that std::string keeps behind its content is not part of size() and
    // does not reach the stored bytes.
    return Strings(strings) + '\0';
}

// Copies by iterator, so NULs inside the value are kept like other bytes, and '\xa0' becomes the
// byte 0xA0 whether or not char is signed.
std::vector<unsigned char> Bytes(const std::string& value) {
    return {value.begin(), value.end()};
}

// The rules of lists 0 to 4, as the table of lists gives them.
ListRules Rules(int list, bool overrideStored = false) {
    // Lists 0 and 1 get no version check and no override role; 2 and 3 are checked and give way to
    // a stored override list; 4 is that override list. Diablo II's rules apply to 3 and 4.
    // readLimit is left as ListRules constructs it, so a test that wants another limit sets it on
    // the result.
    ListRules rules;
    rules.checkVersion = list >= 2;
    rules.readByDiablo2 = list >= 3;
    // List 4 is tested first because it also satisfies list >= 2 and would otherwise get
    // ReadFirst.
    rules.overrideRole = list == 4 ? OverrideRole::Override : list >= 2 ? OverrideRole::ReadFirst : OverrideRole::None;
    rules.overrideStored = overrideStored;
    return rules;
}

std::string CodeName(const ListFinding& f) {
    // The number of the code is the index, so the strings must stand in the order of
    // ListFindingCode. A code added in the middle without its string shifts the names after it,
    // and one added at the end reads past the array.
    static const char* const names[] = {
        "OverrideHides", "OverrideInUse", "VersionLow",     "VersionNotNumber", "MarkOneCharacter", "MarkLong",
        "MarkNotDigits", "MarkPast99",    "MarkMissing",    "OverLimit",        "CutShort",         "EndsEarly",
        "NoHeaders",     "NoEnd",         "AddressControl", "TimezoneControl",  "FieldsSwapped",    "Soft",
    };
    // Indexed by the kind of a soft finding, so this order has to follow that enum in the same
    // way.
    static const char* const soft[] = {"DuplicateGateway", "DuplicateName",    "AddressBlanks", "AddressNotHost",
                                       "AddressOctal",     "TimezoneNotWhole", "TimezoneRange", "TimezoneUtc"};
    std::string name = names[static_cast<int>(f.code)];
    // A soft finding needs its kind as well, since the code Soft stands for eight different ones:
    // "Soft:TimezoneUtc" against "Soft:AddressOctal".
    if (f.code == Code::Soft)
        name += std::string(":") + soft[static_cast<int>(f.soft.kind)];
    return name;
}

// A finding in short: its code, the gateway, where in the value, "+" when repairable.
std::string Brief(const std::vector<ListFinding>& findings) {
    // The findings are joined in the order CheckList returns them, so a changed order fails a test
    // as well. "Soft:TimezoneUtc g1@5+" reads: a soft finding on the second gateway, in string 5
    // of the value, with a repair.
    std::string brief;
    for (const ListFinding& f : findings) {
        brief += (brief.empty() ? "" : " ") + CodeName(f);
        // A finding about the headers or the list as a whole has a negative gateway and gets no g
        // part, as in "MarkMissing@1+".
        if (f.gateway >= 0)
            brief += " g" + std::to_string(f.gateway);
        brief += "@" + std::to_string(f.string) + (f.repairable ? "+" : "");
        // The words say a repair exactly when there is one.
        EXPECT_EQ(f.repair.empty(), !f.repairable) << brief;
        // Holds in both directions: a finding on a gateway must have its index, and a finding on
        // anything else must not carry one.
        EXPECT_EQ(f.part == ListPart::Gateway, f.gateway >= 0) << brief;
    }
    return brief;
}

// Two headers and four gateways of three strings, 14 strings in all. The mark has its two digits
// and the version is not below 1000, so the rows that use this value expect no findings but those
// about a stored override list.
const std::string kOfficial = List({"1000", "01", "uswest.battle.net", "8", "U.S. West", "useast.battle.net", "6",
                                    "U.S. East", "asia.battle.net", "-9", "Asia", "europe.battle.net", "-1", "Europe"});

// One row of the table. The members are filled by position, so a row that sets readLimit has to
// give keepsAll too, and a new member belongs at the end with a default, or the existing rows must
// change.
struct Case {
    const char* what;
    int list;
    bool overrideStored;
    // A std::string because the value holds NULs. The row that gives the bare literal "1001" has
    // no NUL at all, which is the shape it tests.
    std::string value;
    // The text Brief makes of the findings, compared as a whole; "" expects that there are none.
    const char* findings;
    // A finding need not have a repair. Marks become two digits where their meaning is plain: "1"
    // gives "01", "0012" gives "12", "ab" gives "00"; "100", "-1" and " 1 " are reported and left
    // alone. Timezones count hours west, so "UTC+1" gives "-1" and "UTC-05:00" gives "5", while
    // "UTC+5:30" is no whole number of hours and stays.
    std::optional<std::string> repaired;  // the repaired list's bytes; nothing when there is no repair
    // False where strings of the stored value are not in the repaired list, as when a mark is
    // repaired and a lone "b.example" at the end is dropped. It is compared only when there is a
    // repair, so it has no effect in a row with std::nullopt.
    bool keepsAll = true;
    // "6000", "00", "a.example", "1", "A" and the final empty string take 5 + 3 + 10 + 2 + 2 + 1 =
    // 23 bytes: a limit of 23 finds nothing, 22 finds OverLimit. With the mark "1" the list has 22
    // bytes and its repair 23, so under a limit of 22 the mark is reported without a repair.
    std::size_t readLimit = kGatewayValueLimit;
};

std::vector<Case> Cases() {
    return {
        // The games' own four gateways, as a StarCraft installer writes them.
        {"the official list", 0, false, kOfficial, "", std::nullopt},
        {"the official list", 2, false, kOfficial, "", std::nullopt},
        {"the official list", 3, false, kOfficial, "", std::nullopt},
        {"the official list, an override list not stored", 4, false, kOfficial, "", std::nullopt},
        {"Warcraft III's own header", 1, false, List({"6000", "00", "a.example", "-1", "A"}), "", std::nullopt},

        // A Wine helper for StarCraft writes the version 100: the classic games replace such a list.
        {"version 100", 2, false, List({"100", "00", "a.example", "-1", "A"}), "VersionLow@0+",
         List({"1000", "00", "a.example", "-1", "A"})},
        {"version 100, on Warcraft III", 1, false, List({"100", "00", "a.example", "-1", "A"}), "", std::nullopt},
        {"version 0999", 3, false, List({"0999", "00"}), "VersionLow@0+", List({"1000", "00"})},
        {"version 1000 with a zero before it", 3, false, List({"01000", "00"}), "", std::nullopt},
        {"a version that is no number", 4, true, List({"v1002", "00"}), "OverrideInUse@0 VersionNotNumber@0+",
         List({"1000", "00"})},
        {"a version with a blank after it", 2, false, List({"1002 ", "00"}), "VersionNotNumber@0+", List({"1000", "00"})},

        // The mark: a Nix package for StarCraft writes "1".
        {"mark \"1\"", 2, false, List({"1000", "1", "a.example", "-1", "A"}), "MarkOneCharacter@1+",
         List({"1000", "01", "a.example", "-1", "A"})},
        {"mark \"1\", on Warcraft III too", 0, false, List({"6000", "1", "a.example", "-1", "A"}),
         "MarkOneCharacter@1+", List({"6000", "01", "a.example", "-1", "A"})},
        {"mark \"0012\"", 1, false, List({"6000", "0012", "a.example", "-1", "A"}), "MarkLong@1+",
         List({"6000", "12", "a.example", "-1", "A"})},
        {"mark \"000\"", 2, false, List({"1000", "000"}), "MarkLong@1+", List({"1000", "00"})},
        {"mark \"099\"", 3, false, List({"1000", "099"}), "MarkLong@1+", List({"1000", "99"})},
        {"mark past 99", 3, false, List({"1000", "100", "a.example", "-1", "A"}), "MarkPast99@1", std::nullopt},
        {"mark past 99, very long", 0, false, List({"6000", "99999999999999999999999"}), "MarkPast99@1",
         std::nullopt},
        {"mark of letters", 1, false, List({"6000", "ab"}), "MarkNotDigits@1+", List({"6000", "00"})},
        {"mark of one letter", 1, false, List({"6000", "x"}), "MarkOneCharacter@1+", List({"6000", "00"})},
        {"mark with a sign: the player's to judge", 1, false, List({"6000", "-1"}), "MarkNotDigits@1", std::nullopt},
        {"mark with a blank: the player's to judge", 2, false, List({"1000", " 1 "}), "MarkLong@1", std::nullopt},

        // The same Nix package writes "1001", then address, timezone and name: no mark at all.
        {"no mark", 2, false, List({"1001", "play.example.net", "-1", "Example"}), "MarkMissing@1+",
         List({"1001", "00", "play.example.net", "-1", "Example"})},
        {"no mark, two gateways, on Warcraft III", 1, false,
         List({"6000", "10.0.0.1:6112", "8", "A", "b.example", "UTC+1", "B"}),
         "MarkMissing@1+ Soft:TimezoneUtc g1@5+", List({"6000", "00", "10.0.0.1:6112", "8", "A", "b.example", "-1", "B"})},
        {"no mark and a version below 1000", 3, false, List({"100", "play.example.net", "-1", "Example"}),
         "VersionLow@0+ MarkMissing@1+", List({"1000", "00", "play.example.net", "-1", "Example"})},

        // Strings that don't form whole gateways: told, never cut by a repair.
        {"two strings after the last gateway", 0, false, List({"6000", "00", "a.example", "-1", "A", "b.example", "1"}),
         "CutShort@5", std::nullopt, false},
        {"one string after the headers, Diablo II's list", 3, false, List({"1000", "00", "a.example"}), "CutShort@2",
         std::nullopt, false},
        {"a list cut short and a mark to repair: the repair keeps the whole gateways", 2, false,
         List({"1000", "1", "a.example", "-1", "A", "b.example"}), "MarkOneCharacter@1+ CutShort@5",
         List({"1000", "01", "a.example", "-1", "A"}), false},
        {"an empty timezone ends the list early", 1, false, List({"6000", "00", "a.example", "", "A"}) + '\0',
         "CutShort@2 EndsEarly@3", std::nullopt, false},
        {"nothing but NULs after the end", 1, false, List({"6000", "00", "a.example", "1", "A"}) + std::string(5, '\0'),
         "", std::nullopt},
        {"a binary value without its last NUL", 2, false, Strings({"1000", "00", "a.example", "-1"}) + "A",
         "CutShort@2", std::nullopt, false},
        {"a value without its final empty string, Diablo II's list", 3, false,
         Strings({"1000", "00", "a.example", "-1", "A"}), "NoEnd@5+", List({"1000", "00", "a.example", "-1", "A"})},
        {"a value without its final empty string, Warcraft III's", 1, false,
         Strings({"6000", "00", "a.example", "-1", "A"}), "", std::nullopt},
        {"a version alone", 2, false, List({"1001"}), "NoHeaders@0", std::nullopt, false},
        {"a version without its NUL", 2, false, "1001", "NoHeaders@0", std::nullopt, false},
        {"an empty value", 2, false, "", "", std::nullopt},
        {"NULs alone", 2, false, std::string(4, '\0'), "", std::nullopt},
        {"an empty string first, then more", 1, false, '\0' + List({"6000", "00"}), "EndsEarly@0", std::nullopt, false},

        // A Diablo II launcher writes its own gateway as timezone, address, name.
        {"timezone, address, name", 3, false, List({"1000", "00", "-1", "45.231.215.141", "Realm"}),
         "FieldsSwapped g0@2+", List({"1000", "00", "45.231.215.141", "-1", "Realm"})},
        {"timezone, host:port, name", 2, false, List({"1000", "01", "8", "realm.example:6112", "Realm"}),
         "FieldsSwapped g0@2+", List({"1000", "01", "realm.example:6112", "8", "Realm"})},
        {"an address of digits beside a timezone in words: not swapped", 1, false,
         List({"6000", "00", "5", "five", "Five"}), "Soft:AddressNotHost g0@2 Soft:TimezoneNotWhole g0@3", std::nullopt},

        // Another launcher stores its address followed by a line feed.
        {"a line feed after the address", 3, false, List({"1000", "00", "45.231.215.141\n", "-3", "Realm"}),
         "AddressControl g0@2+", List({"1000", "00", "45.231.215.141", "-3", "Realm"})},
        {"blanks at either end of the timezone", 0, false, List({"6000", "00", "a.example", " -1\r\n", "A"}),
         "TimezoneControl g0@3+", List({"6000", "00", "a.example", "-1", "A"})},
        {"a control character inside the address", 0, false, List({"6000", "00", "a.exa\x01mple", "1", "A"}),
         "AddressControl g0@2+", List({"6000", "00", "a.example", "1", "A"})},
        {"a no-break space at the end of the address", 0, false, List({"6000", "00", "a.example\xa0", "1", "A"}),
         "AddressControl g0@2+", List({"6000", "00", "a.example", "1", "A"})},
        {"blanks inside the address are the player's to judge", 0, false,
         List({"6000", "00", "a b.example", "1", "A"}), "Soft:AddressBlanks g0@2", std::nullopt},
        {"an address of a line feed alone: nothing would be left", 0, false, List({"6000", "00", "\n", "1", "A"}),
         "AddressControl g0@2 Soft:AddressNotHost g0@2", std::nullopt},
        {"a line feed and swapped fields at once", 3, false, List({"1000", "00", "-2\n", "45.231.215.141", "Realm"}),
         "AddressControl g0@2+ FieldsSwapped g0@2+", List({"1000", "00", "45.231.215.141", "-2", "Realm"})},
        {"swapped, with an octal address: told where it is stored", 2, false,
         List({"1000", "00", "-1", "010.0.0.1", "Realm"}), "FieldsSwapped g0@2+ Soft:AddressOctal g0@3",
         List({"1000", "00", "010.0.0.1", "-1", "Realm"})},
        {"a single-label host beside a number: not swapped", 0, false, List({"6000", "00", "3", "localhost", "L"}),
         "Soft:AddressNotHost g0@2 Soft:TimezoneNotWhole g0@3", std::nullopt},

        // Timezones in UTC notation, as community posts give them.
        {"UTC+1", 1, false, List({"6000", "00", "a.example", "UTC+1", "A"}), "Soft:TimezoneUtc g0@3+",
         List({"6000", "00", "a.example", "-1", "A"})},
        {"GMT+1 and UTC-05:00", 2, false,
         List({"1000", "00", "a.example", "GMT+1", "A", "b.example", "UTC-05:00", "B"}),
         "Soft:TimezoneUtc g0@3+ Soft:TimezoneUtc g1@6+",
         List({"1000", "00", "a.example", "-1", "A", "b.example", "5", "B"})},
        {"+01:00", 3, false, List({"1000", "00", "a.example", "+01:00", "A"}), "Soft:TimezoneUtc g0@3+",
         List({"1000", "00", "a.example", "-1", "A"})},
        {"a half-hour offset is the player's to judge", 3, false, List({"1000", "00", "a.example", "UTC+5:30", "A"}),
         "Soft:TimezoneNotWhole g0@3", std::nullopt},

        // The soft checks of every stored gateway; a name held twice is told once, on the later one.
        {"a name held twice, an octal address", 1, false,
         List({"6000", "00", "a.example", "1", "A", "010.0.0.1", "1", "a"}),
         "Soft:DuplicateName g1@7 Soft:AddressOctal g1@5", std::nullopt},
        {"the same gateway twice, once with a line feed", 1, false,
         List({"6000", "00", "a.example", "1", "A", "a.example\n", "1", "A"}),
         "AddressControl g1@5+ Soft:DuplicateGateway g1@7", List({"6000", "00", "a.example", "1", "A", "a.example", "1", "A"})},

        // The override list, while stored, hides the own lists of Diablo, Diablo II and Warcraft II.
        {"a stored override, list 2", 2, true, kOfficial, "OverrideHides@0", std::nullopt},
        {"a stored override, list 3", 3, true, kOfficial, "OverrideHides@0", std::nullopt},
        {"a stored override, itself", 4, true, kOfficial, "OverrideInUse@0", std::nullopt},
        {"a stored override does not hide Warcraft III's lists", 1, true, kOfficial, "", std::nullopt},
        {"a stored override, and a mark to repair", 3, true, List({"1000", "1"}), "OverrideHides@0 MarkOneCharacter@1+",
         List({"1000", "01"})},

        // The limit the game reads.
        {"a list of exactly the limit", 1, false, List({"6000", "00", "a.example", "1", "A"}), "", std::nullopt, true,
         List({"6000", "00", "a.example", "1", "A"}).size()},
        {"a list one byte past the limit", 1, false, List({"6000", "00", "a.example", "1", "A"}), "OverLimit@0",
         std::nullopt, true, List({"6000", "00", "a.example", "1", "A"}).size() - 1},
        {"a list past the limit: checked as far as the limit, repaired not at all", 1, false,
         List({"6000", "00", "a.example", "UTC+1", "A", "b.example", "UTC+2", "B"}),
         "OverLimit@0 Soft:TimezoneUtc g0@3", std::nullopt, true, Strings({"6000", "00", "a.example", "UTC+1", "A"}).size() + 1},
        {"a list past the limit, its first gateway's name just past it", 1, false,
         List({"6000", "00", "a.example", "UTC+1", "A", "b.example", "UTC+2", "B"}), "OverLimit@0", std::nullopt, true,
         Strings({"6000", "00", "a.example", "UTC+1", "A"}).size()},
        {"a repair that would pass the limit is none", 1, false, List({"6000", "1", "a.example", "1", "A"}),
         "MarkOneCharacter@1", std::nullopt, true, List({"6000", "1", "a.example", "1", "A"}).size()},
        {"at the limit, a last string whose NUL has no byte after it is cut", 1, false,
         Strings({"6000", "00", "a.example", "1", "A"}), "CutShort@2", std::nullopt, false,
         Strings({"6000", "00", "a.example", "1", "A"}).size()},
    };
}

// Takes each row through CheckList and RepairList, then puts the repaired list through both again.
// The second round shows that one repair is enough: what it writes must not call for another.
TEST(CheckList, FindsWhatTheGameDoesAndRepairsWhatLosesNothing) {
    for (const Case& c : Cases()) {
        ListRules rules = Rules(c.list, c.overrideStored);
        // Set before both calls, so the findings and the repair are judged by the same limit.
        rules.readLimit = c.readLimit;
        // Several rows share their words, such as "the official list" for lists 0, 2 and 3; the
        // list number tells them apart in a failure.
        const std::string what = std::string(c.what) + ", list " + std::to_string(c.list);
        const std::vector<unsigned char> value = Bytes(c.value);
        EXPECT_EQ(Brief(CheckList(value, rules, Latin1CodePage())), c.findings) << what;

        // RepairList starts from the stored bytes again and is not handed the findings above, so
        // the two have to agree on what is repairable by themselves.
        const std::optional<ListRepair> repair = RepairList(value, rules, Latin1CodePage());
        // An ASSERT, because *c.repaired is read below and must exist whenever there is a repair.
        // A mismatch ends the whole test, and the rows after it are not run.
        ASSERT_EQ(repair.has_value(), c.repaired.has_value()) << what;
        if (!repair)
            continue;
        // Compared as encoded bytes, so the NULs and the final empty string count too. The row for
        // Diablo II's list without that string goes in with 23 bytes and must come out with 24.
        EXPECT_EQ(EncodeGatewayValue(repair->list), Bytes(*c.repaired)) << what;
        EXPECT_EQ(repair->keepsAll, c.keepsAll) << what;
        // Repaired, the list has nothing repairable left.
        const std::vector<ListFinding> after = CheckList(repair->list, rules, Latin1CodePage());
        // Findings may remain as long as none has a repair: an override list that is stored still
        // hides the list after its mark has become "01".
        EXPECT_FALSE(AnyRepairable(after)) << what << ": " << Brief(after);
        EXPECT_FALSE(RepairList(repair->list, rules, Latin1CodePage())) << what;
    }
}

// Each finding is worded with the texts it concerns, where it is, and what
// the repair makes of it; quoted texts stay on one line.
TEST(CheckList, SaysWhatTheGameDoesAndWhatTheRepairMakes) {
    // Each row gives a value and the full text expected for it, a line for each finding. These
    // sentences count gateways from 1 and name them, where Brief counts from 0.
    const struct {
        int list;
        bool overrideStored;
        // The bytes said to follow an early end leave out the NULs at the very end: after the
        // empty string in '\0' + List({"6000", "00"}) come 8 bytes and a final NUL, and the
        // sentence says 7, which is "6000", its NUL and "00".
        std::string value;
        // A control character in a quoted text is written as an escape, so "Name\r\n" in the value
        // appears with visible backslashes and a real line feed here only ends a finding. A long
        // text is cut: of 70 times 'x' the sentence shows 60 and "...".
        std::wstring lines;
    } cases[] = {
        {2, true, List({"100", "1", "a.example", "-1", "A"}),
         L"The override list is stored: Diablo, Diablo II and Warcraft II read it instead of their own lists, and don't "
         L"show this one.\n"
         L"The list's version \"100\" is below 1000: the games take it for an old list, delete it and write their own. "
         L"Repair List makes it \"1000\".\n"
         L"The second header \"1\", which marks the gateway the game starts on, is one character: when a player picks a "
         L"gateway, the game writes two digits over it, and the list runs into the next string. Repair List makes it "
         L"\"01\".\n"},
        {4, true, List({"x1000", "0012"}),
         L"This is the override list: while it is stored, Diablo, Diablo II and Warcraft II read it instead of their "
         L"own lists.\n"
         L"The list's version \"x1000\" is not a number: the games take it for an old list, delete it and write their "
         L"own. Repair List makes it \"1000\".\n"
         L"The second header \"0012\", which marks the gateway the game starts on, is longer than two characters: when a "
         L"player picks a gateway, the game writes two digits over its start and reads the rest as part of the number. "
         L"Repair List makes it \"12\".\n"},
        {0, false, List({"6000", "ab"}) + List({"6000", "100"}),
         L"The second header \"ab\", which marks the gateway the game starts on, is not a number of two digits: it "
         L"marks no gateway. Repair List makes it \"00\".\n"
         L"The list ends early, at an empty string after \"ab\": the game does not read what follows (8 bytes).\n"},
        {1, false, List({"6000", "100"}),
         L"The second header \"100\" marks a gateway past the 99th, which the game can't write: when a player picks a "
         L"gateway, the game writes two digits over its start and reads the rest as part of the number.\n"},
        {3, false, List({"1001", "play.example.net", "-1", "Example"}),
         L"The list has no second header, which marks the gateway the game starts on: the game takes "
         L"\"play.example.net\" for it and reads each gateway's strings out of line. Repair List puts the second header "
         L"\"00\" before \"play.example.net\".\n"},
        {3, false, List({"1000", "00", "a.example", "-1", "A", "b.example", "-2"}),
         L"After gateway 1 (\"A\") comes a gateway cut short (\"b.example\", \"-2\"): Diablo II 1.14 stops with a fatal "
         L"error, and the other games drop it.\n"},
        {1, false, Strings({"6000", "00", "a.example"}) + std::string(70, 'x'),
         L"After the header strings comes a gateway cut short (\"a.example\", \"" + std::wstring(60, L'x') +
             L"...\"): the game drops it.\n"},
        {1, false, List({"6000", "00", "a.example", "", "A"}),
         L"After the header strings comes a gateway cut short (\"a.example\"): the game drops it.\n"
         L"The list ends early, at an empty string after \"a.example\": the game does not read what follows (1 byte).\n"},
        {1, false, '\0' + List({"6000", "00"}),
         L"The list begins with an empty string: the game does not read what follows (7 bytes).\n"},
        {2, false, List({"1001"}), L"The list has no whole header strings, only \"1001\": the game reads no list.\n"},
        {3, false, Strings({"1000", "00"}),
         L"The list has no final empty string: Diablo II 1.14 stops with a fatal error. Repair List adds it.\n"},
        {3, false, List({"1000", "00", "-1", "45.231.215.141", "Realm", "45.231.215.141\n", " 8\t", "Other"}),
         L"Gateway 1 (\"Realm\"): its address \"-1\" is a timezone and its timezone \"45.231.215.141\" an address, as a "
         L"launcher writes them: the game can't reach the server. Repair List puts them back: address "
         L"\"45.231.215.141\", timezone \"-1\".\n"
         L"Gateway 2 (\"Other\"): its address \"45.231.215.141\\n\" holds control characters or blanks at either end: "
         L"the game can't reach the server. Repair List makes it \"45.231.215.141\".\n"
         L"Gateway 2 (\"Other\"): its timezone \" 8\\t\" holds control characters or blanks at either end: the game may "
         L"not list the server. Repair List makes it \"8\".\n"},
        {1, false, List({"6000", "00", "a.example", "UTC+1", "Name\r\n", "a example", "GMT-5", "B"}),
         L"Gateway 1 (\"Name\\r\\n\"): Timezone \"UTC+1\" is a UTC offset, which counts hours east of Greenwich: the "
         L"game counts them west, and writes \"UTC+1\" as \"-1\". Repair List makes it \"-1\".\n"
         L"Gateway 2 (\"B\"): Address \"a example\" holds blanks: the game can't reach this server.\n"
         L"Gateway 2 (\"B\"): Timezone \"GMT-5\" is a UTC offset, which counts hours east of Greenwich: the game counts "
         L"them west, and writes \"GMT-5\" as \"5\". Repair List makes it \"5\".\n"},
    };
    for (const auto& c : cases) {
        std::wstring lines;
        // Before C++23 the temporary bytes and rules are destroyed before the loop body runs, and
        // the vector of findings alone lives on. A finding therefore has to own the texts that
        // DescribeListFinding quotes.
        for (const ListFinding& finding : CheckList(Bytes(c.value), Rules(c.list, c.overrideStored), Latin1CodePage()))
            lines += DescribeListFinding(finding) + L"\n";
        // One comparison for the whole text, so a missing, added or reordered finding fails just
        // as a changed word does.
        EXPECT_EQ(lines, c.lines);
    }
    // A separate check, since the rows above have no limit of their own. Both numbers have to pass
    // 999 to show the comma between thousands.
    ListRules tight = Rules(1);
    tight.readLimit = 9999;
    // The size is 5 + 3 + 9,996 + 2 + 2 + 1 = 10,009 bytes. OverLimit has to be the first finding,
    // and at(0) throws if there is none, which fails the test instead of reading past an empty
    // vector. The sentence has no line feed at its end; the loop above adds those itself.
    EXPECT_EQ(DescribeListFinding(CheckList(Bytes(List({"6000", "00", std::string(9995, 'x'), "1", "A"})), tight,
                                            Latin1CodePage())
                                      .at(0)),
              L"The list is 10,009 bytes, more than the 9,999 the game reads: the game reads none of it.");
}

}  // namespace
