// The warnings about what a player types: timezone, address and duplicates.

#include "gateway_checks.h"
#include "latin1_code_page.h"

#include <gtest/gtest.h>

namespace {

using Kind = FindingKind;

// Flattens findings into one string, so a single comparison covers their number, order, kind and
// text, and a failure prints readably. The hours are added for TimezoneUtc alone, as in
// "UTC+1=-1;" after the kind's number. The index of the other gateway is left out, so a test that
// cares about it has to compare it separately.
std::string Kinds(const std::vector<Finding>& findings) {
    std::string kinds;
    for (const Finding& f : findings)
        kinds += std::to_string(static_cast<int>(f.kind)) + ":" + f.text +
                 (f.kind == Kind::TimezoneUtc ? "=" + std::to_string(f.hours) : "") + ";";
    return kinds;
}

// Sends the expected findings through the same flattening, so a test compares like with like and
// doesn't depend on the numeric values of FindingKind.
std::string Expect(std::initializer_list<Finding> findings) {
    return Kinds(findings);
}

// The defaults describe adding to an empty list: -1 replaces no gateway, and with no list there
// can be no duplicate findings to disturb the timezone and address tests.
std::vector<Finding> Check(const CGateway& gateway, const std::vector<CGateway>& list = {}, int replacing = -1) {
    return CheckGateway(gateway, list, replacing, Latin1CodePage());
}

TEST(CheckGateway, TimezoneIsAWholeNumberOfHoursFromMinus14To12) {
    // inRange matters just when whole is true, as a text that is no number has no range to be in.
    struct Case {
        const char* timezone;
        bool whole;  // false: not a whole number
        bool inRange;
    };
    // A sign and leading zeros are accepted, so "-0014" is -14 and in range. The twenty nines
    // don't fit in 64 bits but are still a whole number, so overflow has to end as out of range
    // and not as unreadable. Blanks around the digits make the text no number.
    const Case cases[] = {
        {"0", true, true},      {"8", true, true},       {"-1", true, true},     {"+1", true, true},
        {"12", true, true},     {"+12", true, true},     {"-14", true, true},    {"-0", true, true},
        {"012", true, true},    {"-0014", true, true},   {"13", true, false},    {"+25", true, false},
        {"-15", true, false},   {"99999999999999999999", true, false},
        {"UTC+1:30", false, false}, {"abc", false, false},  {"1.5", false, false},  {"+", false, false},
        {"-", false, false},    {"+-1", false, false},   {" 1", false, false},   {"1 ", false, false},
        {"1h", false, false},   {"\xef\xbc\x91", false, false},
    };
    // Name and address are harmless here, so whatever is found comes from the timezone.
    for (const Case& c : cases) {
        const std::vector<Finding> findings = Check({"N", c.timezone, "n.example"}, {});
        std::string expected;
        if (!c.whole)
            expected = Expect({{Kind::TimezoneNotWhole, c.timezone}});
        else if (!c.inRange)
            expected = Expect({{Kind::TimezoneRange, c.timezone}});
        EXPECT_EQ(Kinds(findings), expected) << c.timezone;
    }
}

// Community posts give a server's timezone as a UTC offset; the game counts
// hours the other way, west of Greenwich, and the finding says its number.
TEST(CheckGateway, TimezoneAsAUtcOffsetGivesTheGamesNumber) {
    struct Case {
        const char* timezone;
        const char* expected;  // "-1": the game's number; "whole", "range": those findings; "": none
    };
    // The sign is turned round: "UTC-05:00" is 5. A prefix or a colon marks an offset, so "+01:00"
    // gives -1 while a bare "+1" is the game's own number. "UTC+0100" is read as hours and
    // minutes, but "+0100" without the prefix is the plain number 100 and out of range. Offsets
    // run from -12 to +14, the mirror image of the game's -14 to 12, so "UTC-13" and "UTC+15" are
    // refused. One blank may stand before the sign, as in "UTC +3", but not after it.
    const Case cases[] = {
        {"UTC+1", "-1"},      {"GMT+1", "-1"},     {"UTC-05:00", "5"},   {"+01:00", "-1"},    {"-05:00", "5"},
        {"utc+1", "-1"},      {"UTC", "0"},        {"GMT", "0"},         {"UTC+0", "0"},      {"UTC-0", "0"},
        {"UTC +3", "-3"},     {"UTC+14", "-14"},   {"UTC-12", "12"},     {"UTC+0100", "-1"},  {"UTC-1:00", "1"},
        {"UTC+12:00", "-12"},
        // The game's own numbers stay its own.
        {"+1", ""},           {"-5", ""},          {"-0014", ""},
        // Half hours, other texts and offsets no zone has.
        {"UTC+5:30", "whole"}, {"+05:30", "whole"}, {"UTC+", "whole"},  {"UTC+123", "whole"}, {"UTC+1:0", "whole"},
        {"+1:00:00", "whole"}, {"UTCx", "whole"},  {"+0100", "range"},  {"UTC-13", "range"},  {"UTC+15", "range"},
        {"+0130", "range"},   {"UT+1", "whole"},   {"UTC+ 1", "whole"}, {"UTC1", "whole"},
    };
    for (const Case& c : cases) {
        // The words are sorted out first; what remains is a number for std::stoi, which would
        // throw on "whole" or "range".
        const std::string expected = c.expected;
        const std::string kinds = Kinds(Check({"N", c.timezone, "n.example"}));
        if (expected.empty())
            EXPECT_EQ(kinds, "") << c.timezone;
        else if (expected == "whole")
            EXPECT_EQ(kinds, Expect({{Kind::TimezoneNotWhole, c.timezone}})) << c.timezone;
        else if (expected == "range")
            EXPECT_EQ(kinds, Expect({{Kind::TimezoneRange, c.timezone}})) << c.timezone;
        else
            EXPECT_EQ(kinds, Expect({{Kind::TimezoneUtc, c.timezone, -1, std::stoi(expected)}})) << c.timezone;
    }
}

TEST(CheckGateway, AddressIsAHostOrIpv4WithAnOptionalPortAndNoBlanks) {
    struct Case {
        const char* address;
        const char* kind;  // "": fine, "blanks", "host", "octal"
    };
    const Case cases[] = {
        {"uswest.battle.net", ""},
        {"localhost", ""},
        {"my-server.example", ""},
        {"EU.Example.NET", ""},
        {"211.233.0.49", ""},
        {"0.0.0.0", ""},
        {"rubattle.net:6112", ""},
        {"10.0.0.1:1", ""},
        {"10.0.0.1:65535", ""},
        {"a1.b2", ""},
        {"fresh example net", "blanks"},
        {" padded.example", "blanks"},
        {"host.example ", "blanks"},
        {"256.1.1.1", "host"},
        {"1.2.3", "host"},
        {"1.2.3.4.5", "host"},
        {"1..2.3", "host"},
        {"1234.1.1.1", "host"},
        {"host.example:0", "host"},
        {"host.example:65536", "host"},
        {"host.example:", "host"},
        {"host.example:61x", "host"},
        {"host:1:2", "host"},
        {":6112", "host"},
        {"-bad.example", "host"},
        {"bad-.example", "host"},
        {"a..example", "host"},
        {"trailing.example.", ""},
        {"trailing.example.:6112", ""},
        {"under_score.example", ""},
        {"_srv.example", ""},
        {"trailing.example..", "host"},
        {".", "host"},
        {"010.0.0.1", "octal"},
        {"10.0.0.01:6112", "octal"},
        {"10.0.0.0", ""},
        {"http://x.example", "host"},
        {"caf\xe9.example", "host"},
        {"[::1]:6112", "host"},
        {"ok.example:06112", ""},
    };
    for (const Case& c : cases) {
        const std::vector<Finding> findings = Check({"N", "0", c.address}, {});
        // An address gets one finding at most: "fresh example net" is no host name either, but
        // just its blanks are reported.
        const std::string kind = c.kind;
        const std::string expected = kind.empty()       ? ""
                                     : kind == "blanks" ? Expect({{Kind::AddressBlanks, c.address}})
                                     : kind == "octal"  ? Expect({{Kind::AddressOctal, c.address}})
                                                        : Expect({{Kind::AddressNotHost, c.address}});
        EXPECT_EQ(Kinds(findings), expected) << c.address;
    }
    // A part of a host name may have 63 characters; the second check makes it 64 and must fail.
    const std::string label63(63, 'a');
    EXPECT_EQ(Kinds(Check({"N", "0", label63 + ".example"}, {})), "");
    EXPECT_EQ(Kinds(Check({"N", "0", label63 + "a.example"}, {})), Expect({{Kind::AddressNotHost, label63 + "a.example"}}));
    // Three parts of 63, three dots and a last part of 61 make 189 + 3 + 61 = 253, the longest
    // name allowed. One more b gives 254 while the last part has just 62, so the total length
    // alone causes the refusal.
    std::string long253 = label63 + "." + label63 + "." + label63 + "." + std::string(61, 'b');
    EXPECT_EQ(Kinds(Check({"N", "0", long253}, {})), "");
    EXPECT_EQ(Kinds(Check({"N", "0", long253 + "b"}, {})), Expect({{Kind::AddressNotHost, long253 + "b"}}));
}

TEST(CheckGateway, DuplicatesAreANameOrAllThreeTextsOfAnotherGateway) {
    // The gateways at 0 and 2 share a name and timezone and differ in address, so the cases can
    // tell a match by name from a match of all three texts.
    const std::vector<CGateway> list = {
        {"Two", "1", "two.example"}, {"One", "8", "one.example"}, {"Two", "1", "other.example"}};
    struct Case {
        const char* what;
        CGateway gateway;
        // Index of the gateway that an update would overwrite, which is left out of the
        // comparison; -1 when adding.
        int replacing;
        std::vector<Finding> expected;
        // Index of the matching gateway for each finding, in the same order; -1 for findings about
        // the address or timezone.
        std::vector<int> others;
    };
    // A full match is sought before a match by name: the copy of the gateway at 2 reports 2,
    // although 0 has the same name. Case is ignored for names alone, so "one" with One's other
    // texts is DuplicateName and not DuplicateGateway. Updating 2 to the texts of 0 still reports
    // 0, because just the replaced gateway is skipped. With every field wrong the findings come in
    // the order name, address, timezone, which isn't the order of CGateway's texts.
    const Case cases[] = {
        {"a new name", {"Three", "1", "three.example"}, -1, {}, {}},
        {"a name the list has", {"One", "1", "new.example"}, -1, {{Kind::DuplicateName, "One"}}, {1}},
        {"names compare without case", {"one", "8", "one.example"}, -1, {{Kind::DuplicateName, "one"}}, {1}},
        {"all three texts", {"One", "8", "one.example"}, -1, {{Kind::DuplicateGateway, "One"}}, {1}},
        {"the exact copy wins over the first of a name", {"Two", "1", "other.example"}, -1,
         {{Kind::DuplicateGateway, "Two"}}, {2}},
        {"an update of the gateway itself", {"One", "8", "one.example"}, 1, {}, {}},
        {"an update to a name another has", {"One", "5", "x.example"}, 0, {{Kind::DuplicateName, "One"}}, {1}},
        {"an update of one of two of a name", {"Two", "1", "two.example"}, 2, {{Kind::DuplicateGateway, "Two"}}, {0}},
        {"an update of one of two of a name, its texts changed", {"Two", "2", "two.example"}, 2,
         {{Kind::DuplicateName, "Two"}}, {0}},
        {"every field at once", {"One", "UTC+1", "fresh example net"}, -1,
         {{Kind::DuplicateName, "One"}, {Kind::AddressBlanks, "fresh example net"}, {Kind::TimezoneUtc, "UTC+1", -1, -1}},
         {1, -1, -1}},
    };
    for (const Case& c : cases) {
        const std::vector<Finding> findings = Check(c.gateway, list, c.replacing);
        EXPECT_EQ(Kinds(findings), Kinds(c.expected)) << c.what;
        // Collected apart because Kinds doesn't include the index; without this, a finding that
        // points to the wrong one of two equal names would pass.
        std::vector<int> others;
        for (const Finding& f : findings)
            others.push_back(f.other);
        EXPECT_EQ(others, c.others) << c.what;
    }
}

TEST(CheckGateway, FindingsAreWordedWithTheTextQuoted) {
    // A finding is built from kind, text, index and hours. The hours matter for TimezoneUtc, where
    // they supply the number at the end: 5 for "UTC-05:00". The line break and control character
    // in a name must appear as visible escapes, and the byte E9 as the letter that the code page
    // gives it.
    const std::pair<Finding, std::wstring> cases[] = {
        {{Kind::TimezoneNotWhole, "1.5"},
         L"Timezone \"1.5\" is not a whole number of hours: the game may not list this server"},
        {{Kind::TimezoneUtc, "UTC+1", -1, -1},
         L"Timezone \"UTC+1\" is a UTC offset, which counts hours east of Greenwich: the game counts them west, and "
         L"writes \"UTC+1\" as \"-1\""},
        {{Kind::TimezoneUtc, "UTC-05:00", -1, 5},
         L"Timezone \"UTC-05:00\" is a UTC offset, which counts hours east of Greenwich: the game counts them west, "
         L"and writes \"UTC-05:00\" as \"5\""},
        // A stored name may hold a line break: the words stay on one line.
        {{Kind::DuplicateName, "Two\n\x01"},
         L"Another gateway of this list is named \"Two\\n\\x01\" too: the game shows both under one name"},
        {{Kind::TimezoneRange, "+25"}, L"Timezone \"+25\" is outside -14 to 12 hours: the game may not list this server"},
        {{Kind::AddressBlanks, "fresh example net"},
         L"Address \"fresh example net\" holds blanks: the game can't reach this server"},
        {{Kind::AddressNotHost, "caf\xe9.example"},
         L"Address \"caf\xe9.example\" is not a host name or an IPv4 address (with an optional :port): the game may "
         L"not reach this server"},
        {{Kind::DuplicateName, "Two"},
         L"Another gateway of this list is named \"Two\" too: the game shows both under one name"},
        {{Kind::AddressOctal, "010.0.0.1"},
         L"Address \"010.0.0.1\" has a part that begins with 0, which Windows reads as an octal number: the game "
         L"may reach another server"},
        {{Kind::DuplicateGateway, "Two"},
         L"Another gateway of this list has the same name, address and timezone as \"Two\""},
    };
    // The code page is passed in because a finding keeps the text as stored bytes, which become
    // wide characters when it is worded.
    for (const auto& [finding, text] : cases)
        EXPECT_EQ(DescribeFinding(finding, Latin1CodePage()), text);
}

}  // namespace
