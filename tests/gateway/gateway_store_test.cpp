// Store behaviour that holds for the real registry and the stand-in alike.

#include "gateway_store.h"
#include "gateway_value.h"
#include "latin1_code_page.h"
#include "registry_sandbox.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

const std::string kKey0 = "Software\\Blizzard Entertainment\\Warcraft III Expansion Beta";
const std::string kKey1 = "Software\\Blizzard Entertainment\\Warcraft III";
const std::string kValue = "Battle.net Gateways";
// Indexed by game number: 0 is the expansion beta's key, 1 is Warcraft III's. The value name is
// the same under both.
const ListLocation kLists[] = {{kKey0, kValue}, {kKey1, kValue}};

// Expects strings made with the s suffix or an explicit length; a plain literal would be cut at
// its first NUL on becoming a std::string.
std::vector<BYTE> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// What a list of Warcraft III starts as, before its load.
CGameGateways Defaults() {
    return {"6000", "00", {}};
}

class Store : public testing::Test {
protected:
    RegistrySandbox registry;

    // Checks the result without stopping the test and returns the list either way, so callers can
    // go on to check that a load that found nothing left the defaults in place.
    CGameGateways Load(int game, LoadResult expected) {
        CGameGateways list = Defaults();
        EXPECT_EQ(LoadGateways(kLists[game], list, Latin1CodePage()), expected);
        return list;
    }
};

TEST_F(Store, FirstRunKeepsTheListAsItStartedAndSavingCreatesBothKeys) {
    for (int game : {0, 1}) {
        CGameGateways list = Load(game, LoadResult::Missing);
        EXPECT_EQ(list.m_strHeader1, "6000");
        EXPECT_EQ(list.m_strHeader2, "00");
        EXPECT_EQ(list.GetGatewayCount(), 0);
        EXPECT_EQ(ListKey(kLists[game]).Write(EncodeGatewayValue(list)), ERROR_SUCCESS);
    }
    for (const std::string& key : {kKey0, kKey1}) {
        auto stored = registry.GetValue(key, kValue);
        ASSERT_TRUE(stored) << key;
        EXPECT_EQ(stored->type, static_cast<DWORD>(REG_MULTI_SZ));
        // Nine bytes: "6000" and "00" with their NULs, then the NUL that ends the list. The
        // literal is split because "\000" would be read as one octal escape.
        EXPECT_EQ(stored->bytes, Bytes("6000\0" "00\0\0"s));
    }
    // The name is the default that MFC's project wizard gives for an application's settings key; a
    // save must not create it.
    EXPECT_FALSE(registry.KeyExists("Software\\Local AppWizard-Generated Applications"));
}

TEST_F(Store, KeyWithoutTheValueLoadsLikeAMissingKey) {
    // The five strings would make a valid list with one gateway, so the load must go by the
    // value's name rather than take what the key holds.
    registry.PutValue(kKey1, "Something else", REG_MULTI_SZ, MultiString({"1", "2", "3", "4", "5"}));
    CGameGateways list = Load(1, LoadResult::Missing);
    EXPECT_EQ(list.m_strHeader1, "6000");
    EXPECT_EQ(list.GetGatewayCount(), 0);
}

TEST_F(Store, LoadTakesHeadersAndGatewaysInStoredOrder) {
    registry.PutValue(kKey1, kValue, REG_MULTI_SZ,
                      MultiString({"7001", "01", "a.example", "-8", "West", "b.example", "+1", "East"}));
    // The list holds a header and a gateway before the load. DecodeGatewayValue appends to what it
    // is given, so the count of 2 rather than 3 shows that LoadGateways replaces the old content.
    CGameGateways list = Defaults();
    list.m_strHeader1 = "stale";
    list.AppendGateway({"Stale", "0", "stale.example"});
    EXPECT_EQ(LoadGateways(kLists[1], list, Latin1CodePage()), LoadResult::Loaded);
    EXPECT_EQ(list.m_strHeader1, "7001");
    EXPECT_EQ(list.m_strHeader2, "01");
    ASSERT_EQ(list.GetGatewayCount(), 2);
    EXPECT_EQ(list.GetGateway(0).m_strName, "West");
    EXPECT_EQ(list.GetGateway(0).m_strTimezone, "-8");
    EXPECT_EQ(list.GetGateway(0).m_strAddress, "a.example");
    EXPECT_EQ(list.GetGateway(1).m_strName, "East");
    // Game 0 has nothing stored: its load is not affected by game 1's.
    EXPECT_EQ(Load(0, LoadResult::Missing).GetGatewayCount(), 0);
}

TEST_F(Store, FullSizedValueLoadsAndOneByteMoreIsLeftAlone) {
    int gateways = 0;
    // WellFormedValue returns a value of exactly the size asked for and sets its second argument
    // to the number of gateways in it.
    std::vector<BYTE> full = WellFormedValue(kGatewayReadArea, gateways);
    ASSERT_EQ(full.size(), kGatewayReadArea);
    registry.PutValue(kKey0, kValue, REG_MULTI_SZ, full);
    EXPECT_EQ(Load(0, LoadResult::Loaded).GetGatewayCount(), gateways);

    std::vector<BYTE> tooLarge = WellFormedValue(kGatewayReadArea + 1, gateways);
    registry.PutValue(kKey1, kValue, REG_MULTI_SZ, tooLarge);
    CGameGateways list = Defaults();
    // The overload with a StoredValue hands back the raw value beside the decoded list, and the
    // two can differ: here the list stays at its defaults while found holds all kGatewayReadArea +
    // 1 bytes.
    StoredValue found;
    EXPECT_EQ(LoadGateways(kLists[1], list, found, Latin1CodePage()), LoadResult::Unreadable);
    EXPECT_EQ(list.m_strHeader1, "6000");
    EXPECT_EQ(list.m_strHeader2, "00");
    EXPECT_EQ(list.GetGatewayCount(), 0);
    // Still read whole, so that saving can tell whether it changed.
    EXPECT_TRUE(found.Exists());
    EXPECT_EQ(found.type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(found.bytes, tooLarge);
    EXPECT_TRUE(found.Same(ReadStoredValue(kLists[1], Latin1CodePage())));
}

TEST_F(Store, UnchangedValueIsWrittenBackByteForByteAsMultiString) {
    const std::vector<BYTE> stored = MultiString({"6000", "00", "a.example", "-8", "West", "b.example", "1", "East"});
    // A list found as REG_BINARY goes back as REG_MULTI_SZ with the same bytes: writing settles
    // the type and leaves the content alone.
    for (DWORD type : {REG_MULTI_SZ, REG_BINARY}) {
        registry.PutValue(kKey0, kValue, type, stored);
        CGameGateways list = Load(0, LoadResult::Loaded);
        ASSERT_EQ(ListKey(kLists[0]).Write(EncodeGatewayValue(list)), ERROR_SUCCESS);
        auto written = registry.GetValue(kKey0, kValue);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->type, static_cast<DWORD>(REG_MULTI_SZ)) << "stored as type " << type;
        EXPECT_EQ(written->bytes, stored) << "stored as type " << type;
    }
}

TEST_F(Store, SavingOneGameLeavesTheOtherAlone) {
    const std::vector<BYTE> other = MultiString({"6000", "00", "keep.example", "2", "Keep"});
    registry.PutValue(kKey1, kValue, REG_MULTI_SZ, other);
    CGameGateways list = Load(0, LoadResult::Missing);
    list.AppendGateway(CGateway{"Mine", "-3", "mine.example"});
    ASSERT_EQ(ListKey(kLists[0]).Write(EncodeGatewayValue(list)), ERROR_SUCCESS);
    EXPECT_EQ(registry.GetValue(kKey0, kValue)->bytes,
              MultiString({"6000", "00", "mine.example", "-3", "Mine"}));
    EXPECT_EQ(registry.GetValue(kKey1, kValue)->bytes, other);
}

TEST_F(Store, ReadRegistryValueCodes) {
    BYTE buffer[16];
    DWORD delivered = 0;
    LONG error = 0;
    // The return value tells the stage: -1 when the key can't be opened, -2 when the key opens but
    // the value can't be read, 0 on success. The first two calls both give ERROR_FILE_NOT_FOUND,
    // so the code is what separates a missing key from a missing value.
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, kKey0, kValue, buffer, sizeof buffer, delivered, error), -1);
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);

    // Storing another value creates the key, which moves the failure from the open to the query.
    registry.PutValue(kKey0, "other", REG_BINARY, {1});
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, kKey0, kValue, buffer, sizeof buffer, delivered, error), -2);
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);

    // One byte more than the buffer holds.
    registry.PutValue(kKey0, kValue, REG_BINARY, std::vector<BYTE>(17, 7));
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, kKey0, kValue, buffer, sizeof buffer, delivered, error), -2);
    EXPECT_EQ(error, ERROR_MORE_DATA);

    registry.PutValue(kKey0, kValue, REG_BINARY, {1, 2, 3});
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, kKey0, kValue, buffer, sizeof buffer, delivered, error), 0);
    EXPECT_EQ(std::vector<BYTE>(buffer, buffer + delivered), (std::vector<BYTE>{1, 2, 3}));
}

// A value is a list only when its type can hold text and its first header is
// a version; anything else is no list, however its bytes split into strings.
TEST_F(Store, AValueIsAListOnlyOfATextTypeAndWithAVersionFirst) {
    const std::vector<BYTE> list = MultiString({"1000", "01", "a.example", "1", "A"});
    struct Case {
        const char* name;
        DWORD type;
        std::vector<BYTE> bytes;
        LoadResult expected;
    };
    // The DWORD 0x31, 0x00, 0x32, 0x00 splits into "1" and "2" and would pass as two headers; its
    // type alone rules it out. For the accepted types the first header must be digits and nothing
    // else, so "v1000", "-1000" and "1000 " fail while "0" passes; the second may be letters. A
    // lone "1000" fails because the string after it is empty.
    const Case cases[] = {
        {"a multi-string", REG_MULTI_SZ, list, LoadResult::Loaded},
        {"a string, as launchers write it", REG_SZ, list, LoadResult::Loaded},
        {"an expandable string", REG_EXPAND_SZ, list, LoadResult::Loaded},
        {"bytes, as launchers write them", REG_BINARY, list, LoadResult::Loaded},
        {"a DWORD of 0", REG_DWORD, {0, 0, 0, 0}, LoadResult::NotList},
        {"a DWORD whose bytes read as \"1\" and \"2\"", REG_DWORD, {0x31, 0x00, 0x32, 0x00}, LoadResult::NotList},
        {"a string hello, world", REG_SZ, Bytes("hello\0world\0"s), LoadResult::NotList},
        {"a string of one NUL", REG_SZ, {0}, LoadResult::NotList},
        {"bytes, none of them", REG_BINARY, {}, LoadResult::NotList},
        {"a list's bytes as no type", REG_NONE, list, LoadResult::NotList},
        {"a list's bytes as a QWORD", 11, list, LoadResult::NotList},
        {"a first header that is no number", REG_MULTI_SZ, MultiString({"v1000", "01", "a", "1", "A"}),
         LoadResult::NotList},
        {"a signed first header", REG_MULTI_SZ, MultiString({"-1000", "01", "a", "1", "A"}), LoadResult::NotList},
        {"a first header with a blank", REG_MULTI_SZ, MultiString({"1000 ", "01", "a", "1", "A"}),
         LoadResult::NotList},
        {"a version alone", REG_MULTI_SZ, MultiString({"1000"}), LoadResult::NotList},
        {"a version and a second header of letters", REG_MULTI_SZ, MultiString({"0", "xy"}), LoadResult::Loaded},
    };
    for (const Case& c : cases) {
        registry.PutValue(kKey0, kValue, c.type, c.bytes);
        CGameGateways start = Defaults();
        // The extra gateway lets the NotList cases show that a refused load leaves gateways as
        // well as headers alone; a load that cleared the list first would fail.
        start.AppendGateway({"Start", "0", "start.example"});
        CGameGateways loaded = start;
        EXPECT_EQ(LoadGateways(kLists[0], loaded, Latin1CodePage()), c.expected) << c.name;
        if (c.expected == LoadResult::NotList) {
            EXPECT_EQ(EncodeGatewayValue(loaded), EncodeGatewayValue(start)) << c.name << ": the list stays as it was";
        }
    }
}

// Whether a value was shown whole: only NULs may follow the last whole gateway.
TEST_F(Store, AValueIsPartialWhenSomethingFollowsTheLastWholeGateway) {
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        LoadResult expected;
        int gateways;
    };
    // In the empty-timezone case "a", "1", "A" is whole, then "x" with an empty timezone stops the
    // walk and "X", "b", "2", "B" lie unread: one gateway, Partial. A cut-off "b", "2" is Partial
    // too, for want of a name. A value that ends right after the last name's NUL has lost nothing
    // and is Loaded.
    const Case cases[] = {
        {"well formed", MultiString({"6000", "00", "a.example", "1", "A"}), LoadResult::Loaded, 1},
        {"without its final NUL", Bytes("6000\0"s "00\0"s "a.example\0"s "1\0"s "A\0"s), LoadResult::Loaded, 1},
        {"NULs after the end", Bytes("6000\0"s "00\0"s "a\0"s "1\0"s "A\0\0\0\0"s), LoadResult::Loaded, 1},
        {"all NULs: no headers, so no list", Bytes("\0\0\0\0"s), LoadResult::NotList, 0},
        {"an empty timezone, then more", MultiString({"6000", "00", "a", "1", "A", "x", "", "X", "b", "2", "B"}),
         LoadResult::Partial, 1},
        {"the last gateway cut short", Bytes("6000\0"s "00\0"s "a\0"s "1\0"s "A\0"s "b\0"s "2\0"s),
         LoadResult::Partial, 1},
        // Bytes without two header strings hold no list: not to be written over unasked.
        {"one header string", Bytes("6000\0"s), LoadResult::NotList, 0},
        {"an empty second header", MultiString({"6000", "", "a", "1", "A"}), LoadResult::NotList, 0},
        {"a number", {5, 0, 0, 0}, LoadResult::NotList, 0},
        {"a NUL first", Bytes("\0" "6000\0"s), LoadResult::NotList, 0},
        // Header strings with control characters, C1 as C0: none the game or Quenlow writes.
        {"a header with a C0 control", MultiString({"\x01\x07hdr", "00"}), LoadResult::NotList, 0},
        {"a header with a C1 control", MultiString({"6000", "0\x81"}), LoadResult::NotList, 0},
        {"headers of letters", MultiString({"7000", "\xE9t\xE9"}), LoadResult::Loaded, 0},
    };
    for (const Case& c : cases) {
        registry.PutValue(kKey0, kValue, REG_MULTI_SZ, c.bytes);
        EXPECT_EQ(Load(0, c.expected).GetGatewayCount(), c.gateways) << c.name;
    }
}

// Text the ANSI code page can't hold arrives as "?" through the ANSI calls;
// the value is marked, so that it is not rewritten with the "?" unasked.
TEST_F(Store, ValuesWithTextOutsideTheCodePageAreMarked) {
    struct Case {
        std::wstring text;  // a multi-string, NULs and all
        DWORD type;
        bool lossy;
        LoadResult loaded = LoadResult::Loaded;
    };
    // The length is given because the text would otherwise end at the literal's first NUL: 5 + 3 +
    // 12 + 3 + 7 for the strings with their NULs, plus the closing NUL, is 31. "Moscow" has six
    // letters like the Cyrillic name, so both texts take the same length.
    const std::wstring cyrillic(L"6000\0" L"00\0srv.example\0+3\0\x041c\x043e\x0441\x043a\x0432\x0430\0\0", 31);
    const std::wstring plain(L"6000\0" L"00\0srv.example\0+3\0Moscow\0\0", 31);
    // As REG_BINARY the UTF-16 bytes start 36 00 30 00 30 00 30 00 00 00, which read as "6", "0",
    // "0", "0" and an empty string: two headers, then a gateway without a name. The walk stops
    // there with no gateway taken and bytes left over, hence Partial.
    const Case cases[] = {
        {cyrillic, REG_MULTI_SZ, true},
        {cyrillic, REG_SZ, true},
        {cyrillic, REG_BINARY, false, LoadResult::Partial},  // bytes, passed on unconverted: UTF-16 isn't read whole
        {plain, REG_MULTI_SZ, false},
    };
    for (const Case& c : cases) {
        registry.PutWideValue(kKey1, kValue, c.type, c.text);
        CGameGateways list;
        StoredValue found;
        EXPECT_EQ(LoadGateways(kLists[1], list, found, Latin1CodePage()), c.loaded);
        EXPECT_EQ(found.lossy, c.lossy) << "type " << c.type << (c.text == plain ? ", plain" : ", Cyrillic");
        // Compared as wide text, since the "?" of the ANSI form would hide a change to the
        // Cyrillic letters.
        EXPECT_EQ(registry.GetWideValue(kKey1, kValue), c.text) << "reading changes nothing";
        EXPECT_EQ(found.type, c.type);
        if (c.type == REG_MULTI_SZ) {
            EXPECT_EQ(list.GetGatewayCount(), 1);
        }
    }
}

// A save that fails half-way puts back what it read: a text the code page
// can't hold comes back as itself, a missing value as none.
TEST_F(Store, PuttingBackRestoresTheValueAsRead) {
    const std::wstring cyrillic(L"6000\0" L"00\0srv.example\0+3\0\x041c\x043e\x0441\x043a\x0432\x0430\0\0", 31);
    registry.PutWideValue(kKey1, kValue, REG_SZ, cyrillic);
    // Both snapshots are taken before the loop writes, since PutBack can restore no more than was
    // read.
    const StoredValue lossy = ReadStoredValue(kLists[1], Latin1CodePage());
    ASSERT_TRUE(lossy.lossy);
    const StoredValue missing = ReadStoredValue(kLists[0], Latin1CodePage());
    ASSERT_FALSE(missing.Exists());

    for (int game : {0, 1}) {
        const ListKey key(kLists[game]);
        // The Write gives PutBack something to undo. For game 0, putting back a missing value
        // means removing the one just written.
        ASSERT_EQ(key.Write(MultiString({"6000", "00", "x.example", "1", "Written"})), ERROR_SUCCESS);
        EXPECT_EQ(key.PutBack(game == 1 ? lossy : missing), ERROR_SUCCESS);
    }
    EXPECT_EQ(registry.GetWideValue(kKey1, kValue), cyrillic);
    EXPECT_TRUE(ReadStoredValue(kLists[1], Latin1CodePage()).Same(lossy));
    EXPECT_FALSE(registry.GetValue(kKey0, kValue));
}

// Two texts outside the code page read as the same "?" bytes: only their own text tells them apart.
TEST(StoredValue, LossyValuesCompareByTheirOwnText) {
    StoredValue a;
    a.error = ERROR_SUCCESS;
    a.type = REG_MULTI_SZ;
    a.bytes = {'?', 0, 0};
    a.lossy = true;
    // Little-endian UTF-16: 0x16, 0x04 is U+0416 and b's 0x17, 0x04 is U+0417, each followed by
    // two NULs. Type, bytes and the lossy mark agree between a and b, so wide is the one
    // difference left for Same to find.
    a.wide = {0x16, 0x04, 0, 0, 0, 0};
    StoredValue b = a;
    b.wide = {0x17, 0x04, 0, 0, 0, 0};
    EXPECT_FALSE(a.Same(b));
    // A lossy value still equals a copy of itself, so the mark alone does not make two values
    // differ.
    EXPECT_TRUE(a.Same(StoredValue(a)));
}

}  // namespace
