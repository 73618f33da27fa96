/*
 * Checks that a gateway list keeps its order and duplicates, that bad indexes are refused, and
 * when a text counts as empty under a given code page. The lists are filled through AppendGateway
 * with records made from one short name, so a test can compare a whole list by its names. The
 * tests of bad indexes expect std::out_of_range and then compare the names again, to show that the
 * refused calls left the list as it was.
 */
#include "gateways.h"
#include "latin1_code_page.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// G("b") has the timezone "tz-b" and the address "addr-b", so a field that parts from its name
// shows.
CGateway G(const std::string& name) {
    return CGateway{name, "tz-" + name, "addr-" + name};
}

std::vector<std::string> Names(const CGameGateways& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.GetGatewayCount(); ++i)
        names.push_back(list.GetGateway(i).m_strName);
    return names;
}

CGameGateways ListOf(std::initializer_list<const char*> names) {
    CGameGateways list;
    for (const char* n : names)
        list.AppendGateway(G(n));
    return list;
}

TEST(GameGateways, AppendKeepsOrderAndDuplicates) {
    CGameGateways list;
    list.AppendGateway(G("a"));
    list.AppendGateway(G("b"));
    list.AppendGateway(G("a"));
    // A record of the list itself, while the list may have to grow for it.
    list.AppendGateway(list.m_gateways[1]);
    // The list is a, b, a, b here. The record passed in belongs to the list whose records move up
    // to make room, so the insertion must not read it after the move.
    list.InsertGateway(0, list.m_gateways[3]);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "a", "b", "a", "b"}));
    CGateway g = list.GetGateway(4);
    EXPECT_EQ(g.m_strTimezone, "tz-b");
    EXPECT_EQ(g.m_strAddress, "addr-b");
}

TEST(GameGateways, InsertAtEachEnd) {
    CGameGateways list = ListOf({"a", "b", "c"});
    list.InsertGateway(0, G("x"));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"x", "a", "b", "c"}));
    // An index equal to the count is valid and appends; count + 1 throws.
    list.InsertGateway(4, G("y"));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"x", "a", "b", "c", "y"}));
}

TEST(GameGateways, ReplaceInPlaceAsUpdateDoes) {
    for (int index : {0, 1, 2}) {
        CGameGateways list = ListOf({"a", "b", "c"});
        // For index 2 the removal leaves two records, so the insertion at 2 is one at the end.
        list.RemoveGateway(index);
        list.InsertGateway(index, G("new"));
        std::vector<std::string> expected{"a", "b", "c"};
        expected[static_cast<std::size_t>(index)] = "new";
        EXPECT_EQ(Names(list), expected) << "index " << index;
    }
}

TEST(GameGateways, RemoveMovesLaterRecordsDown) {
    CGameGateways list = ListOf({"a", "b", "c"});
    list.RemoveGateway(0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "c"}));
    list.RemoveGateway(1);
    list.RemoveGateway(0);
    EXPECT_EQ(list.GetGatewayCount(), 0);
    EXPECT_THROW(list.GetGateway(0), std::out_of_range);
}

TEST(GameGateways, IndexesOutOfRangeThrowAndChangeNothing) {
    // With no records even index 0 is out of range for GetGateway and RemoveGateway, while
    // InsertGateway refuses from 1 on.
    for (const std::vector<std::string>& names : {std::vector<std::string>{}, std::vector<std::string>{"a", "b"}}) {
        CGameGateways list;
        for (const std::string& name : names)
            list.AppendGateway(G(name));
        const int count = static_cast<int>(names.size());
        SCOPED_TRACE(count);
        EXPECT_THROW(list.GetGateway(-1), std::out_of_range);
        EXPECT_THROW(list.GetGateway(count), std::out_of_range);
        EXPECT_THROW(list.RemoveGateway(-1), std::out_of_range);
        EXPECT_THROW(list.RemoveGateway(count), std::out_of_range);
        EXPECT_THROW(list.InsertGateway(-1, G("x")), std::out_of_range);
        EXPECT_THROW(list.InsertGateway(count + 1, G("x")), std::out_of_range);
        EXPECT_EQ(Names(list), names);
    }
}

// The lead bytes of Shift-JIS begin at 0x81, as the code page given says.
CodePage DoubleByteCodePage() {
    // Latin-1 stays the base; the lead-byte test alone is replaced.
    CodePage codePage = Latin1CodePage();
    codePage.isLeadByte = [](unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0; };
    return codePage;
}

TEST(EmptyText, OnlyLengthZeroIsEmptyInASingleByteCodePageAndALoneLeadByteInADoubleByteOne) {
    const CodePage single = Latin1CodePage();
    EXPECT_TRUE(IsEmptyText("", single));
    EXPECT_FALSE(IsEmptyText(" ", single));
    EXPECT_FALSE(IsEmptyText("a", single));
    EXPECT_FALSE(IsEmptyText("\x82", single)) << "a lead byte elsewhere, but not in this code page";
    const CodePage dbcs = DoubleByteCodePage();
    EXPECT_TRUE(IsEmptyText("", dbcs));
    EXPECT_TRUE(IsEmptyText("\x82", dbcs));
    EXPECT_FALSE(IsEmptyText("\x82\xa0", dbcs)) << "a whole double-byte character";
    // A lone lead byte counts as empty when it is the whole text, not at the end of a longer one.
    EXPECT_FALSE(IsEmptyText("a\x82", dbcs));
    EXPECT_FALSE(IsEmptyText("A", dbcs));
}

TEST(GameGateways, SwapExchangesTwoInPlaceOrThrowsAndChangesNothing) {
    CGameGateways list = ListOf({"a", "b", "c"});
    list.SwapGateways(2, 1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "c", "b"}));
    // The first index is valid and the second is not, so both must be checked before a record
    // moves.
    EXPECT_THROW(list.SwapGateways(2, 3), std::out_of_range);
    EXPECT_THROW(list.SwapGateways(-1, 0), std::out_of_range);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "c", "b"}));
}

}  // namespace
