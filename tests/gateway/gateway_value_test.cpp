/*
 * Checks the byte layout of a gateway list in both directions: decoding a stored value into two
 * headers and a run of gateways, and encoding a list back. Decode places a value at the start of a
 * read area full of filler and tells DecodeGatewayValue how many bytes were delivered, so a
 * decoder that read on would bring filler or tail text into the list. Table cases fix where the
 * walk stops, with FieldsOf turning lists into arrays that can be compared. Values of exactly the
 * read area's size and random round trips cover the limits.
 */
#include "gateway_value.h"
#include "latin1_code_page.h"
#include "stored_values.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

using Fields = std::array<std::string, 3>;  // name, timezone, address

std::vector<Fields> FieldsOf(const CGameGateways& list) {
    std::vector<Fields> out;
    for (const CGateway& g : list.m_gateways)
        out.push_back({g.m_strName, g.m_strTimezone, g.m_strAddress});
    return out;
}

std::vector<unsigned char> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// Decodes `value` the way a load does: defaults first, the value at the start
// of the read area, and `tail` (bytes that were not delivered) right behind it.
CGameGateways Decode(const std::string& value, const std::string& tail = std::string(64, 'X'),
                     CGameGateways list = {}) {
    static unsigned char area[kGatewayReadArea];
    std::memset(area, 'G', sizeof area);  // never delivered, never to be taken
    std::memcpy(area, value.data(), value.size());
    // The value has to fit the area, as the copy above is not bounded; the tail is cut to the room
    // left, which is none for a value of full size.
    std::memcpy(area + value.size(), tail.data(), std::min(tail.size(), sizeof area - value.size()));
    // Set after the list comes in, so headers passed by a caller are overwritten while its
    // gateways stay; AppendsBehindGatewaysAlreadyHeld relies on that.
    list.m_strHeader1 = "6000";
    list.m_strHeader2 = "00";
    DecodeGatewayValue(area, value.size(), list, Latin1CodePage());
    return list;
}

struct DecodeCase {
    const char* what;
    std::string value;
    std::string h1, h2;
    std::vector<Fields> gateways;
    std::string tail = std::string(64, 'X');
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.what;
}

class DecodeRules : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeRules, TakesWhatCountsAndStops) {
    const DecodeCase& c = GetParam();
    CGameGateways list = Decode(c.value, c.tail);
    EXPECT_EQ(list.m_strHeader1, c.h1);
    EXPECT_EQ(list.m_strHeader2, c.h2);
    EXPECT_EQ(FieldsOf(list), c.gateways);
}

const Fields kA{"nameA", "tzA", "addrA"};
const Fields kB{"nameB", "tzB", "addrB"};

// The walk ends at the first empty string and does not resume: after an empty timezone for B, the
// complete A that follows is not taken. An empty first header leaves both defaults, so "h2" is not
// used; an empty second one keeps "h1" and "00" and takes no gateways. A string counts only with
// its NUL inside the delivered bytes: "na" is dropped although the tail would make it "nameB".
INSTANTIATE_TEST_SUITE_P(
    Values, DecodeRules,
    testing::Values(
        DecodeCase{"two gateways", "h1\0h2\0addrA\0tzA\0nameA\0addrB\0tzB\0nameB\0\0"s, "h1", "h2", {kA, kB}},
        DecodeCase{"empty first string", "\0h2\0addrA\0tzA\0nameA\0\0"s, "6000", "00", {}},
        DecodeCase{"empty second string", "h1\0\0addrA\0tzA\0nameA\0\0"s, "h1", "00", {}},
        DecodeCase{"headers only", "h1\0h2\0\0"s, "h1", "h2", {}},
        DecodeCase{"empty timezone", "h1\0h2\0addrA\0tzA\0nameA\0addrB\0\0nameB\0addrA\0tzA\0nameA\0\0"s, "h1",
                   "h2", {kA}},
        DecodeCase{"empty name", "h1\0h2\0addrA\0tzA\0nameA\0addrB\0tzB\0\0addrA\0tzA\0nameA\0\0"s, "h1", "h2",
                   {kA}},
        DecodeCase{"one dangling string", "h1\0h2\0addrA\0tzA\0nameA\0addrB\0\0"s, "h1", "h2", {kA}},
        DecodeCase{"two dangling strings", "h1\0h2\0addrA\0tzA\0nameA\0addrB\0tzB\0\0"s, "h1", "h2", {kA}},
        DecodeCase{"no final empty string", "h1\0h2\0addrA\0tzA\0nameA\0"s, "h1", "h2", {kA}},
        // Whatever lies past the delivered bytes was not read: a decoder that
        // looked there would complete these strings from the tail.
        DecodeCase{"last name without its NUL", "h1\0h2\0addrA\0tzA\0nameA\0addrB\0tzB\0na"s, "h1", "h2", {kA},
                   "meB\0addrB\0tzB\0nameB\0\0"s},
        DecodeCase{"second header without its NUL", "h1\0h"s, "h1", "00", {}, "2\0addrA\0tzA\0nameA\0\0"s},
        DecodeCase{"nothing delivered", ""s, "6000", "00", {}, "h1\0h2\0addrA\0tzA\0nameA\0\0"s},
        DecodeCase{"a DWORD value", "\x2a\0\0\0"s, "\x2a", "00", {}},
        DecodeCase{"binary without any NUL", "0123456789"s, "6000", "00", {}, "\0h2\0\0"s}),
    [](const testing::TestParamInfo<DecodeCase>& info) {
        // GoogleTest wants unique names without blanks or punctuation, so "a DWORD value" becomes
        // a_DWORD_value, and two cases that differ just in punctuation would clash.
        std::string name;
        for (char ch : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// The game's multibyte comparison sees a lone lead byte as empty: under a
// double-byte code page such a name ends the walk, under a single-byte one it counts.
TEST(DecodeGatewayValue, ALoneLeadByteEndsTheWalkOnlyWhereTheCodePageSaysItLeads) {
    static unsigned char area[kGatewayReadArea] = {};
    const std::string value = "h1\0h2\0addrA\0tzA\0nameA\0addrB\0tzB\0\x82\0\0"s;
    std::memcpy(area, value.data(), value.size());
    CodePage dbcs = Latin1CodePage();
    // 0x82 lies in this range, and the NUL behind it leaves it without a trail byte. With dbcs the
    // name counts as empty and the second gateway is dropped; under Latin-1 it is a name of one
    // character.
    dbcs.isLeadByte = [](unsigned char byte) { return byte >= 0x81 && byte <= 0x9F; };
    CGameGateways shortened, whole;
    DecodeGatewayValue(area, value.size(), shortened, dbcs);
    DecodeGatewayValue(area, value.size(), whole, Latin1CodePage());
    EXPECT_EQ(FieldsOf(shortened), (std::vector<Fields>{kA}));
    EXPECT_EQ(FieldsOf(whole), (std::vector<Fields>{kA, {"\x82", "tzB", "addrB"}}));
}

TEST(DecodeGatewayValue, AppendsBehindGatewaysAlreadyHeld) {
    CGameGateways list;
    list.AppendGateway(CGateway{"old", "1", "old.example"});
    // The decoder adds to the list it is given; a caller that wants the old gateways gone has to
    // clear them first.
    list = Decode("h1\0h2\0addrA\0tzA\0nameA\0addrB\0tzB\0nameB\0\0"s, "", list);
    EXPECT_EQ(FieldsOf(list), (std::vector<Fields>{{"old", "1", "old.example"}, kA, kB}));
}

// The value as a string of bytes, which is how Decode takes it.
std::string WellFormedText(std::size_t size, int& gateways) {
    const std::vector<BYTE> value = WellFormedValue(size, gateways);
    return std::string(value.begin(), value.end());
}

TEST(DecodeGatewayValue, FullReadAreaDecodesInFull) {
    int gateways = 0;
    std::string value = WellFormedText(kGatewayReadArea, gateways);
    ASSERT_EQ(value.size(), kGatewayReadArea);
    CGameGateways list = Decode(value, "");
    EXPECT_EQ(list.GetGatewayCount(), gateways);
    EXPECT_EQ(list.m_gateways.back().m_strAddress, "host" + std::to_string(gateways - 1) + ".example");
    EXPECT_EQ(EncodeGatewayValue(list), Bytes(value));
}

TEST(DecodeGatewayValue, FullReadAreaWithoutItsFinalNulDropsTheLastGateway) {
    // The last name's NUL is the area's last byte: nothing follows it.
    int gateways = 0;
    // Asking for one byte more and dropping the closing NUL gives a value of exactly the area's
    // size that ends in the last name's NUL. That gateway does not count here, though the shorter
    // "no final empty string" case keeps its own. Gateways are numbered from 0, so the last one
    // left is number gateways - 2.
    std::string value = WellFormedText(kGatewayReadArea + 1, gateways);
    value.pop_back();
    ASSERT_EQ(value.size(), kGatewayReadArea);
    ASSERT_EQ(value.back(), '\0');
    CGameGateways list = Decode(value, "");
    EXPECT_EQ(list.GetGatewayCount(), gateways - 1);
    EXPECT_EQ(list.m_gateways.back().m_strName, "Gateway " + std::to_string(gateways - 2));
}

struct EncodeCase {
    const char* what;
    CGameGateways list;
    std::string value;
};

TEST(EncodeGatewayValue, ByteForByte) {
    // CGateway lists name, timezone, address; the bytes run address, timezone, name. The literals
    // are split because "\0" followed by a digit would form an octal escape. The empty second
    // header is written although decoding stops there: such a value does not come back as the same
    // list.
    const EncodeCase cases[] = {
        {"defaults without gateways", {"6000", "00", {}}, "6000\0" "00\0" "\0"s},
        {"two gateways",
         {"6000", "00", {{"Lakes1", "-8", "host-0.gg"}, {"Dunmore", "1", "host-one.gg"}}},
         "6000\0" "00\0" "host-0.gg\0" "-8\0" "Lakes1\0" "host-one.gg\0" "1\0" "Dunmore\0" "\0"s},
        // Headers and fields are written as they stand, empty ones too.
        {"empty header and timezone", {"7001", "", {{"n", "", "a"}}}, "7001\0" "\0" "a\0" "\0" "n\0" "\0"s},
    };
    for (const EncodeCase& c : cases)
        EXPECT_EQ(EncodeGatewayValue(c.list), Bytes(c.value)) << c.what;
}

TEST(GatewayValue, RoundTripOfListsThatFitTheReadArea) {
    // A fixed seed makes a failing list come up again on the next run.
    std::mt19937 random(20261215);
    auto text = [&](std::size_t maxLength) {
        // Lengths from 1 and bytes from 1 keep out empty texts and NULs, which would end the walk
        // or split a field and break the round trip. The byte is drawn as an int because the
        // standard does not define this distribution for char.
        std::uniform_int_distribution<int> length(1, static_cast<int>(maxLength));
        std::uniform_int_distribution<int> byte(1, 255);
        std::string s(static_cast<std::size_t>(length(random)), ' ');
        for (char& ch : s)
            ch = static_cast<char>(byte(random));
        return s;
    };
    int checked = 0;
    for (int round = 0; round < 300; ++round) {
        CGameGateways list;
        list.m_strHeader1 = text(8);
        list.m_strHeader2 = text(8);
        // Every third round may reach 400 gateways and every fifth 300-byte fields, so large lists
        // are tried as well as small ones.
        int count = std::uniform_int_distribution<int>(0, round % 3 == 0 ? 400 : 20)(random);
        std::size_t fieldLength = round % 5 == 0 ? 300 : 24;
        for (int i = 0; i < count; ++i)
            list.AppendGateway(CGateway{text(fieldLength), text(fieldLength), text(fieldLength)});
        std::vector<unsigned char> value = EncodeGatewayValue(list);
        // Decode has no room for a larger value.
        if (value.size() > kGatewayReadArea)
            continue;
        ++checked;
        CGameGateways back = Decode(std::string(value.begin(), value.end()));
        ASSERT_EQ(back.m_strHeader1, list.m_strHeader1);
        ASSERT_EQ(back.m_strHeader2, list.m_strHeader2);
        ASSERT_EQ(FieldsOf(back), FieldsOf(list));
    }
    // Oversized rounds are skipped, so this keeps the test from passing with hardly a list
    // compared.
    EXPECT_GT(checked, 100);
}

}  // namespace
