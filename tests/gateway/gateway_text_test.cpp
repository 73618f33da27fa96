// The text form of gateways, as copied and pasted.

#include "gateway_text.h"

#include <gtest/gtest.h>

namespace {

// A code page of plain ASCII stands in for the system's.
std::optional<std::string> Ascii(std::wstring_view text) {
    std::string ansi;
    for (wchar_t c : text) {
        if (c > 0x7F)
            return std::nullopt;
        ansi += static_cast<char>(c);
    }
    return ansi;
}

std::wstring Widen(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

using Problem = GatewayTextParse::Problem;

TEST(GatewayText, RoundTripsInOrderWithBlanksKept) {
    const std::vector<CGateway> gateways = {
        {"Lordaeron", "-5", "useast.example"}, {" padded ", " +1 ", "  eu.example"}, {"x", "y", "z"}};
    const std::string text = GatewaysToText(gateways);
    EXPECT_EQ(text, "Lordaeron\tuseast.example\t-5\r\n padded \t  eu.example\t +1 \r\nx\tz\ty\r\n");
    const GatewayTextParse parse = ParseGatewayText(Widen(text), Ascii);
    ASSERT_EQ(parse.problem, Problem::None);
    ASSERT_EQ(parse.gateways.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(parse.gateways[i].m_strName, gateways[i].m_strName);
        EXPECT_EQ(parse.gateways[i].m_strAddress, gateways[i].m_strAddress);
        EXPECT_EQ(parse.gateways[i].m_strTimezone, gateways[i].m_strTimezone);
    }
    EXPECT_EQ(GatewaysToText({}), "");
}

TEST(GatewayText, ReadsEachLineOrNamesTheFirstBadOne) {
    struct Case {
        const wchar_t* text;
        Problem problem;
        int line;
        int fields;
        std::size_t gateways;
    };
    const Case cases[] = {
        {L"a\tb\tc", Problem::None, 0, 0, 1},
        {L"a\tb\tc\n\r\n\nd\te\tf\n", Problem::None, 0, 0, 2},
        {L"", Problem::None, 0, 0, 0},
        {L"\r\n\n\r", Problem::None, 0, 0, 0},
        // Line ends of every kind, mixed; CRLF is one end, LF CR two.
        {L"a\tb\tc\rd\te\tf\ng\th\ti\r\nj\tk\tl", Problem::None, 0, 0, 4},
        {L"a\tb\tc\n\rd\te", Problem::FieldCount, 3, 2, 0},
        {L"a\tb\tc\rd\te", Problem::FieldCount, 2, 2, 0},
        // Only a mark at the very start is dropped.
        {L"\xFEFF" L"a\tb\tc", Problem::None, 0, 0, 1},
        {L"a\tb\tc\r\n\xFEFF" L"d\te\tf", Problem::Characters, 2, 3, 0},
        // Blanks make a line; they are neither skipped nor empty fields.
        {L"a\tb\tc\r\n \t \t \r\n", Problem::None, 0, 0, 2},
        {L"a\tb\tc\r\n  \r\n", Problem::FieldCount, 2, 1, 0},
        {L"\t\t", Problem::EmptyField, 1, 3, 0},
        {L"a\tb\tc\r\nd\te\r\ng\th\ti", Problem::FieldCount, 2, 2, 0},
        {L"a\tb\tc\td", Problem::FieldCount, 1, 4, 0},
        {L"just a name", Problem::FieldCount, 1, 1, 0},
        {L"\r\na\t\tc", Problem::EmptyField, 2, 3, 0},
        {L"a\tb\t\r\n", Problem::EmptyField, 1, 3, 0},
        {L"a\tb\tc\n\x041c\tb\tc\nd\t\te", Problem::Characters, 2, 3, 0},
    };
    for (const Case& c : cases) {
        const GatewayTextParse parse = ParseGatewayText(c.text, Ascii);
        EXPECT_EQ(parse.problem, c.problem) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(parse.line, c.line) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(parse.fields, c.fields) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(parse.gateways.size(), c.gateways) << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(GatewayText, KeepsBlankFieldsAndReadsPastAMarkAndLoneLineEnds) {
    const GatewayTextParse parse = ParseGatewayText(L"\xFEFF \t  \t \rn\ta\tt\n", Ascii);
    ASSERT_EQ(parse.problem, Problem::None);
    ASSERT_EQ(parse.gateways.size(), 2u);
    EXPECT_EQ(parse.gateways[0].m_strName, " ");
    EXPECT_EQ(parse.gateways[0].m_strAddress, "  ");
    EXPECT_EQ(parse.gateways[0].m_strTimezone, " ");
    EXPECT_EQ(parse.gateways[1].m_strName, "n");
    EXPECT_EQ(parse.gateways[1].m_strAddress, "a");
    EXPECT_EQ(parse.gateways[1].m_strTimezone, "t");
}

}  // namespace
