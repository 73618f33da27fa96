// The text form of gateways, as copied and pasted.

#include "gateway_text.h"
#include "gateway_value.h"
#include "reg_file.h"
#include "said.h"

#include <gtest/gtest.h>

namespace {

// A code page of plain ASCII stands in for the system's.
const CodePage Ascii{[](std::wstring_view text) -> std::optional<std::string> {
                         std::string ansi;
                         // One character outside the range fails the whole text rather than being
                         // replaced with a "?", and the parser then reports Problem::Characters.
                         // NULs and other controls pass here and are left for the parser to
                         // refuse.
                         for (wchar_t c : text) {
                             if (c > 0x7F)
                                 return std::nullopt;
                             ansi += static_cast<char>(c);
                         }
                         return ansi;
                     },
                     [](std::string_view ansi) { return std::wstring(ansi.begin(), ansi.end()); }};

using Problem = GatewayTextParse::Problem;
using namespace std::literals;

TEST(GatewayText, RoundTripsInOrderWithBlanksKept) {
    // CGateway takes name, timezone, address, while a text line runs name, address, timezone:
    // {"x", "y", "z"} comes out as x, z, y.
    const std::vector<CGateway> gateways = {
        {"Lordaeron", "-5", "useast.example"}, {" padded ", " +1 ", "  eu.example"}, {"x", "y", "z"}};
    const std::string text = GatewaysToText(gateways);
    EXPECT_EQ(text, "Lordaeron\tuseast.example\t-5\r\n padded \t  eu.example\t +1 \r\nx\tz\ty\r\n");
    const GatewayTextParse parse = ParseGatewayText(Widen(text), Ascii);
    ASSERT_EQ(parse.problem, Problem::None);
    // Stops the test on a wrong count, since the loop below indexes three gateways.
    ASSERT_EQ(parse.gateways.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(parse.gateways[i].m_strName, gateways[i].m_strName);
        EXPECT_EQ(parse.gateways[i].m_strAddress, gateways[i].m_strAddress);
        EXPECT_EQ(parse.gateways[i].m_strTimezone, gateways[i].m_strTimezone);
    }
    EXPECT_EQ(GatewaysToText({}), "");
}

TEST(GatewayText, ReadsEachLineOrNamesTheFirstBadOne) {
    // The line counts from 1 and is 0 when nothing is wrong; fields is the number of fields on the
    // bad line. A problem leaves gateways at 0, even when earlier lines were good.
    struct Case {
        std::wstring_view text;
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
        // No field holds a control character, a NUL least of all.
        {L"a\tb\tc\r\nN\0a\tn.example\t2\r\n"sv, Problem::Control, 2, 3, 0},
        {L"a\tb\x1b[0m\tc", Problem::Control, 1, 3, 0},
        {L"a\tb\tc\x7f", Problem::Control, 1, 3, 0},
        {L"a\tb\tc\f", Problem::Control, 1, 3, 0},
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

TEST(GatewayText, AnImportKeepsEachGatewayOnceAndStopsPastTheLimit) {
    struct Case {
        std::wstring text;
        // Counted in bytes of the gateways, each text with its NUL; headers and a closing NUL are
        // not included, as two gateways of 6 bytes fit a limit of 12.
        std::size_t limit;
        Problem problem;
        int line;
        std::size_t gateways;
        int repeated;
    };
    // 100 gateways of 6 bytes each (three texts of one byte and their NULs).
    std::wstring hundred;
    // The address i % 10 and the timezone i / 10 make 100 different pairs, so none is dropped as a
    // repeat.
    for (int i = 0; i < 100; ++i)
        hundred += L"n\t" + std::to_wstring(i % 10) + L"\t" + std::to_wstring(i / 10) + L"\r\n";
    std::wstring repeats = L"a\tb\tc\n";
    for (int i = 0; i < 50000; ++i)
        repeats += L"a\tb\tc\n";
    const Case cases[] = {
        {L"a\tb\tc\r\nd\te\tf\r\na\tb\tc\na\tb\tc", 100, Problem::None, 0, 2, 2},
        {L"a\tb\tc\r\nd\te\tf\r\n", 12, Problem::None, 0, 2, 0},
        {L"a\tb\tc\r\nd\te\tf\r\n", 11, Problem::TooLarge, 2, 0, 0},
        // Repeats take nothing from the limit, however many.
        {repeats, 6, Problem::None, 0, 1, 50000},
        // Past the limit, the rest of the file is not read, its faults included.
        {hundred + L"not a gateway", 600, Problem::FieldCount, 101, 0, 0},
        {hundred + L"not a gateway", 594, Problem::TooLarge, 100, 0, 0},
        {L"a\tb\tc\r\nN\0a\tb\tc"s, 100, Problem::Control, 2, 0, 0},
    };
    for (const Case& c : cases) {
        const GatewayTextParse parse = ParseGatewayImport(c.text, Ascii, c.limit);
        // Cut to 40 characters because repeats runs to 50,001 lines.
        const std::string what = testing::PrintToString(c.text.substr(0, 40));
        EXPECT_EQ(parse.problem, c.problem) << what;
        EXPECT_EQ(parse.line, c.line) << what;
        EXPECT_EQ(parse.gateways.size(), c.gateways) << what;
        EXPECT_EQ(parse.repeated, c.repeated) << what;
    }
    // Paste keeps every line, repeats included.
    EXPECT_EQ(ParseGatewayText(L"a\tb\tc\na\tb\tc\n", Ascii).gateways.size(), 2u);
}

TEST(GatewayText, ProblemsAreWordedWithRightPlurals) {
    // Fills in a result by hand, so that counts and control bytes can be worded without a text
    // that produces them. The limit is set each time, though just the TooLarge wording shows it.
    const auto parse = [](Problem problem, int fields, unsigned char control) {
        GatewayTextParse p;
        p.problem = problem;
        p.fields = fields;
        p.control = control;
        p.limit = kGatewayValueLimit;
        return Said(TextProblemReason(p));
    };
    // The singular is for exactly 1: 4 and 0 both take "fields".
    EXPECT_EQ(parse(Problem::FieldCount, 1, 0),
              "1 field, where a gateway is three separated by tabs: name, address and timezone");
    EXPECT_EQ(parse(Problem::FieldCount, 4, 0),
              "4 fields, where a gateway is three separated by tabs: name, address and timezone");
    EXPECT_EQ(parse(Problem::Control, 3, 0), "a field holds a control character (0x00), which no gateway may hold");
    // The byte is shown as two hex digits in capitals: 0 gives 0x00 and 0x1b gives 0x1B.
    EXPECT_EQ(parse(Problem::Control, 3, 0x1b), "a field holds a control character (0x1B), which no gateway may hold");
    EXPECT_EQ(parse(Problem::TooLarge, 3, 0), "the gateways up to here come to more than the 10,000 bytes the game reads");
    EXPECT_EQ(parse(Problem::FieldCount, 0, 0),
              "0 fields, where a gateway is three separated by tabs: name, address and timezone");
}

}  // namespace
