#include "gateway_value.h"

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
    std::memcpy(area + value.size(), tail.data(), std::min(tail.size(), sizeof area - value.size()));
    list.m_strHeader1 = "6000";
    list.m_strHeader2 = "00";
    DecodeGatewayValue(area, value.size(), list);
    return list;
}

// A well-formed value of exactly `size` bytes: the last name is padded so
// that the final NUL lands at size - 1.
std::string WellFormedValue(std::size_t size, int& gateways) {
    std::string value = "6000\0"s "00\0"s;
    gateways = 0;
    for (;;) {
        std::string triplet = "addr" + std::to_string(gateways) + '\0' + "tz\0"s + "name" + std::to_string(gateways) + '\0';
        if (value.size() + triplet.size() + 1 + 40 > size)
            break;
        value += triplet;
        ++gateways;
    }
    std::size_t pad = size - value.size() - 1 - ("a\0t\0n\0"s).size();
    value += "a\0t\0"s + "n" + std::string(pad, 'n') + '\0';
    ++gateways;
    value += '\0';
    return value;
}

struct DecodeCase {
    const char* what;
    std::string value;
    std::string h1, h2;
    std::vector<Fields> gateways;
    std::string tail = std::string(64, 'X');
};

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
        std::string name;
        for (char ch : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(DecodeGatewayValue, AppendsBehindGatewaysAlreadyHeld) {
    CGameGateways list;
    list.AppendGateway(CGateway{"old", "1", "old.example"});
    list = Decode("h1\0h2\0addrA\0tzA\0nameA\0addrB\0tzB\0nameB\0\0"s, "", list);
    EXPECT_EQ(FieldsOf(list), (std::vector<Fields>{{"old", "1", "old.example"}, kA, kB}));
}

TEST(DecodeGatewayValue, FullReadAreaDecodesInFull) {
    int gateways = 0;
    std::string value = WellFormedValue(kGatewayReadArea, gateways);
    ASSERT_EQ(value.size(), kGatewayReadArea);
    CGameGateways list = Decode(value, "");
    EXPECT_EQ(list.GetGatewayCount(), gateways);
    EXPECT_EQ(list.m_gateways.back().m_strAddress, "a");
    EXPECT_EQ(EncodeGatewayValue(list), Bytes(value));
}

TEST(DecodeGatewayValue, FullReadAreaWithoutItsFinalNulDropsTheLastGateway) {
    // The last name's NUL is the area's last byte: nothing follows it.
    int gateways = 0;
    std::string value = WellFormedValue(kGatewayReadArea + 1, gateways);
    value.pop_back();
    ASSERT_EQ(value.size(), kGatewayReadArea);
    ASSERT_EQ(value.back(), '\0');
    CGameGateways list = Decode(value, "");
    EXPECT_EQ(list.GetGatewayCount(), gateways - 1);
    EXPECT_EQ(list.m_gateways.back().m_strName, "name" + std::to_string(gateways - 2));
}

TEST(EncodeGatewayValue, DefaultsWithoutGateways) {
    CGameGateways list;
    list.m_strHeader1 = "6000";
    list.m_strHeader2 = "00";
    EXPECT_EQ(EncodeGatewayValue(list),
              (std::vector<unsigned char>{0x36, 0x30, 0x30, 0x30, 0x00, 0x30, 0x30, 0x00, 0x00}));
    CGameGateways back = Decode(std::string(reinterpret_cast<const char*>(EncodeGatewayValue(list).data()), 9));
    EXPECT_EQ(back.m_strHeader1, "6000");
    EXPECT_EQ(back.m_strHeader2, "00");
    EXPECT_EQ(back.GetGatewayCount(), 0);
}

TEST(EncodeGatewayValue, TwoGatewaysByteForByte) {
    CGameGateways list;
    list.m_strHeader1 = "6000";
    list.m_strHeader2 = "00";
    list.AppendGateway(CGateway{"Lakes1", "-8", "host-0.gg"});
    list.AppendGateway(CGateway{"Dunmore", "1", "host-one.gg"});
    const std::string expected = "6000\0" "00\0" "host-0.gg\0" "-8\0" "Lakes1\0" "host-one.gg\0" "1\0" "Dunmore\0" "\0"s;
    ASSERT_EQ(expected.size(), 51u);
    std::vector<unsigned char> value = EncodeGatewayValue(list);
    EXPECT_EQ(value, Bytes(expected));
    EXPECT_EQ(value[8], 'h');   // address of gateway 0
    EXPECT_EQ(value[42], 'D');  // name of gateway 1
    EXPECT_EQ(value[50], 0);

    CGameGateways back = Decode(expected);
    EXPECT_EQ(FieldsOf(back), FieldsOf(list));
}

TEST(EncodeGatewayValue, KeepsHeadersAndEmptyStringsAsTheyStand) {
    CGameGateways list;
    list.m_strHeader1 = "7001";
    list.m_strHeader2 = "";
    list.AppendGateway(CGateway{"n", "", "a"});
    EXPECT_EQ(EncodeGatewayValue(list), Bytes("7001\0\0a\0\0n\0\0"s));
}

TEST(GatewayValue, RoundTripOfListsThatFitTheReadArea) {
    std::mt19937 random(20261215);
    auto text = [&](std::size_t maxLength) {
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
        int count = std::uniform_int_distribution<int>(0, round % 3 == 0 ? 400 : 20)(random);
        std::size_t fieldLength = round % 5 == 0 ? 300 : 24;
        for (int i = 0; i < count; ++i)
            list.AppendGateway(CGateway{text(fieldLength), text(fieldLength), text(fieldLength)});
        std::vector<unsigned char> value = EncodeGatewayValue(list);
        if (value.size() > kGatewayReadArea)
            continue;
        ++checked;
        CGameGateways back = Decode(std::string(value.begin(), value.end()));
        ASSERT_EQ(back.m_strHeader1, list.m_strHeader1);
        ASSERT_EQ(back.m_strHeader2, list.m_strHeader2);
        ASSERT_EQ(FieldsOf(back), FieldsOf(list));
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
