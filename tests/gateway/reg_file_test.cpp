// The .reg reader and writer on files regedit wrote and files written by hand.

#include "latin1_code_page.h"
#include "reg_file.h"
#include "said.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using namespace std::literals;

// Feeds .reg files as raw bytes to ReadRegFile and compares the result as text, so that one
// expected string covers keys, values and skipped lines. Small helpers build the input: Bytes and
// Fixture give it as it stands, Utf16File adds a byte-order mark, and Lf and Cr change the line
// ends. Dump and Shown turn the parsed file into printable ASCII. The reading tests cover accepted
// forms and then broken ones; the writing tests send WriteRegFile's bytes back through the reader,
// or compare them with a fixture.
std::vector<unsigned char> Bytes(std::string_view text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// A fixture that can't be opened marks the test as failed but does not stop it: the caller gets an
// empty vector, and the failure names the file.
std::vector<unsigned char> Fixture(const std::string& name) {
    // Binary mode, because text mode on Windows would turn CRLF into LF and the byte-for-byte test
    // would compare changed data.
    std::ifstream in(std::string(QUENLOW_TEST_DATA) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Puts FF FE, the little-endian byte-order mark, before the text, since ToUtf16Bytes gives the
// text alone.
std::vector<unsigned char> Utf16File(std::wstring_view text) {
    std::vector<unsigned char> bytes = {0xFF, 0xFE};
    const std::vector<unsigned char> body = ToUtf16Bytes(text);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// Erases the CR of each CRLF pair and keeps the LF. The search starts over after each erase and
// ends when no pair is left.
std::string Lf(std::string text) {
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
        text.erase(at, 1);
    return text;
}

// Line ends of CR alone, as some old Mac editors write them.
std::string Cr(std::string text) {
    // at + 1 is the LF of the pair, so the CR stays: "a\r\nb" becomes "a\rb".
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
        text.erase(at + 1, 1);
    return text;
}

// Text in ASCII: "|" for a NUL, <XXXX> for anything else outside printable ASCII.
std::string Shown(std::wstring_view text) {
    // Works on one wchar_t at a time. The escapes keep the expected strings in this source plain
    // ASCII, whatever encoding a compiler assumes for it.
    std::string shown;
    for (wchar_t c : text) {
        if (c == 0) {
            shown += '|';
        } else if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            // A 16-bit unit takes six characters, as in "<041C>", and snprintf's closing NUL makes
            // seven, so it fits in the eight.
            char code[8];
            std::snprintf(code, sizeof code, "<%04X>", static_cast<unsigned>(c));
            shown += code;
        }
    }
    return shown;
}

// One line a key or value; text types as their text, other types as hex.
std::string Dump(const RegFile& file) {
    // The format is a contract with the expected strings in this file: changing a separator here
    // means changing them all.
    std::string dump;
    for (const RegKey& key : file.keys) {
        dump += (key.deleted ? "[-" : "[") + Shown(key.path) + "]\n";
        for (const RegValue& value : key.values) {
            // An empty name is the key's default value, which a .reg file writes as @.
            dump += value.name.empty() ? "@" : "\"" + Shown(value.name) + "\"";
            dump += "=";
            // A deletion carries no type or data, so the line ends at "-" and the rest of the loop
            // is passed over.
            if (value.deleted) {
                dump += "-\n";
                continue;
            }
            dump += std::to_string(value.type) + ":";
            // 1, 2 and 7 are REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ. Their data is decoded as
            // UTF-16, so a reader that left code-page bytes unconverted would show up as wrong
            // text.
            if (value.type == 1 || value.type == 2 || value.type == 7) {
                dump += Shown(FromUtf16Bytes(value.data));
                // A byte left over after the last whole UTF-16 unit can't appear as a character,
                // so it is marked; without this, such data would look the same as data without the
                // extra byte.
                if (value.data.size() % 2)
                    dump += "+odd";
            } else {
                for (unsigned char b : value.data) {
                    char hex[3];
                    std::snprintf(hex, sizeof hex, "%02x", b);
                    dump += hex;
                }
            }
            dump += "\n";
        }
    }
    // Skipped lines follow after all the keys, with the index of the key they stood under; -1
    // means that no key had been opened yet.
    for (const RegSkipped& skipped : file.skipped)
        dump += "skipped line " + std::to_string(skipped.line) + " under key " + std::to_string(skipped.key) +
                (skipped.named ? " \"" + Shown(skipped.name) + "\"" : std::string()) + ": " + Said(skipped.reason) +
                "\n";
    return dump;
}

// Packs many forms into one file: a hex list over two lines, escaped quotes and backslashes, the
// default value, spaces around =, a comment after a value, and deletions of a value and of a key.
// Its hex(7) bytes are code-page text, one byte a character: 36,30,30,30,00 is "6000" and its NUL.
const std::string kHandWritten4 =
    "REGEDIT4\r\n"
    "\r\n"
    "; gateways for the community server\r\n"
    "[HKEY_CURRENT_USER\\Software\\Blizzard Entertainment\\Warcraft III]\r\n"
    "\"Battle.net Gateways\"=hex(7):36,30,30,30,00,30,30,00,61,2e,65,78,\\\r\n"
    "  61,6d,70,6c,65,00,2b,31,00,dc,62,65,72,00,00\r\n"
    "@=\"C:\\\\Games \\\"III\\\"\"\r\n"
    "  \"Count\" = dword:0000002a   ; a comment after the value\r\n"
    "\"Gone\"=-\r\n"
    "\"Blob\"=hex:01,02,\\\r\n"
    "  03\r\n"
    "\"Odd\"=hex(100):ff\r\n"
    "[-HKEY_CURRENT_USER\\Software\\Old]\r\n";
// The byte dc becomes <00DC> through the Latin-1 code page. The two bars at the end are the NUL of
// the last string and the one that ends the list. dword:0000002a shows as 2a000000 because a
// dword's data is little-endian, and hex(100) is type 256, the number in the brackets being hex
// too.
const std::string kHandWritten4Dump =
    "[HKEY_CURRENT_USER\\Software\\Blizzard Entertainment\\Warcraft III]\n"
    "\"Battle.net Gateways\"=7:6000|00|a.example|+1|<00DC>ber||\n"
    "@=1:C:\\Games \"III\"|\n"
    "\"Count\"=4:2a000000\n"
    "\"Gone\"=-\n"
    "\"Blob\"=3:010203\n"
    "\"Odd\"=256:ff\n"
    "[-HKEY_CURRENT_USER\\Software\\Old]\n";

// Not UTF-16, so its hex lists of text are code-page bytes, as regedit reads
// them whatever the header says.
const std::string kHandWritten5 =
    "Windows Registry Editor Version 5.00\r\n"
    "[HKEY_CURRENT_USER\\Software\\Blizzard Entertainment\\Warcraft III Expansion Beta]\r\n"
    "\"Battle.net Gateways\"=hex(7):36,30,30,30,00,30,30,00,\\\r\n"
    "  61,00,31,00,dc,00,00\r\n"
    "\"Text\"=\"\xc3\x9c\x62\x65r\"\r\n"
    "\"Plain\"=hex(1):41,00,42,00\r\n"
    "\"Path\"=hex(2):25,00\r\n";
// "Plain" tells the two readings apart: 41,00,42,00 taken as code-page bytes is A, NUL, B, NUL,
// shown as A|B|, while UTF-16 would give AB. "Text" is a quoted string and follows the file's own
// encoding, so the UTF-8 pair c3 9c becomes the single character <00DC>.
const std::string kHandWritten5Dump =
    "[HKEY_CURRENT_USER\\Software\\Blizzard Entertainment\\Warcraft III Expansion Beta]\n"
    "\"Battle.net Gateways\"=7:6000|00|a|1|<00DC>||\n"
    "\"Text\"=1:<00DC>ber|\n"
    "\"Plain\"=1:A|B|\n"
    "\"Path\"=2:%|\n";

TEST(RegFile, ReadsRegeditsFormsAndHandWrittenFiles) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        std::string dump;
    };
    // The hand-written files come back with other line ends, and the 5.00 one with a byte-order
    // mark too, against the same dump: neither may change what is read.
    const Case cases[] = {
        {"wine regedit /E, every type",
         Fixture("wine_export.reg"),
         "[HKEY_CURRENT_USER\\Software\\Blizzard Entertainment]\n"
         "[HKEY_CURRENT_USER\\Software\\Blizzard Entertainment\\Warcraft III]\n"
         "\"Battle.net Gateways\"=7:6000|00|uswest.battle.net|-8|Lordaeron (U.S. West)|useast.battle.net|-5|"
         "Azeroth (U.S. East)|asia.battle.net|9|Kalimdor (Asia)|europe.battle.net|1|Northrend (Europe)||\n"
         "\"Blob\"=3:00ff10\n"
         "\"Count\"=4:cdab3412\n"
         "\"Path\"=2:%APPDATA%\\x|\n"
         "\"Program\"=1:C:\\Games\\Warcraft III\\war3.exe|\n"
         "[HKEY_CURRENT_USER\\Software\\Blizzard Entertainment\\Warcraft III\\Video]\n"
         "@=1:default text|\n"
         "[HKEY_CURRENT_USER\\Software\\Blizzard Entertainment\\Warcraft III Expansion Beta]\n"
         "\"Battle.net Gateways\"=7:1001|01|server.eurobattle.net|1|Euro Battle \"Net\"|rubattle.net|3|"
         "<041C><043E><0441><043A><0432><0430>||\n"},
        {"wine regedit /E, hex types and wrapping",
         Fixture("wine_export_hex.reg"),
         "[HKEY_CURRENT_USER\\Software\\Quenlow Fixture]\n"
         "\"A value name long enough to push the first hex pair past the usual column\"=3:"
         "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20212223242526272829\n"
         "\"Battle.net Gateways\"=7:6000|00|a.example|+1|<00DC>ber \"A\"\\\\B||\n"
         "\"Empty\"=7:|\n"
         "\"EmptyBinary\"=3:\n"
         "\"Expand\"=2:%TEMP%|\n"
         "\"None\"=0:78000000\n"
         "\"Quad\"=11:0807060504030201\n"
         "\"Small\"=4:07000000\n"},
        {"REGEDIT4, CRLF", Bytes(kHandWritten4), kHandWritten4Dump},
        {"REGEDIT4, LF", Bytes(Lf(kHandWritten4)), kHandWritten4Dump},
        {"REGEDIT4, CR alone", Bytes(Cr(kHandWritten4)), kHandWritten4Dump},
        {"5.00, CR alone, LF and CRLF mixed",
         Bytes("Windows Registry Editor Version 5.00\r\r[HKEY_CURRENT_USER\\X]\n\"a\"=hex:00,\\\r  01\r\n\"b\"=\"c\"\r"),
         "[HKEY_CURRENT_USER\\X]\n\"a\"=3:0001\n\"b\"=1:c|\n"},
        {"5.00, # comments as regedit takes them",
         Bytes("Windows Registry Editor Version 5.00\r\n# a comment\r\n[HKEY_CURRENT_USER\\X]\r\n"
               "  #\t\"a\"=\"not a value\"\r\n\"b\"=\"#c\"\r\n"),
         "[HKEY_CURRENT_USER\\X]\n\"b\"=1:#c|\n"},
        {"REGEDIT4, 8-bit code page",
         Bytes("REGEDIT4\r\n[HKEY_CURRENT_USER\\X]\r\n\"\xdc\"=\"\xe9t\xe9\"\r\n"),
         "[HKEY_CURRENT_USER\\X]\n\"<00DC>\"=1:<00E9>t<00E9>|\n"},
        {"5.00, UTF-8 without a byte-order mark", Bytes(kHandWritten5), kHandWritten5Dump},
        {"5.00, UTF-8 with a byte-order mark, LF", Bytes("\xef\xbb\xbf" + Lf(kHandWritten5)), kHandWritten5Dump},
        {"5.00, UTF-16LE",
         Utf16File(L"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\X]\r\n\"\x0416\"=hex(7):16,04,"
                   L"00,00,00,00\r\n[-HKEY_CURRENT_USER\\Y]\r\n"),
         "[HKEY_CURRENT_USER\\X]\n\"<0416>\"=7:<0416>||\n[-HKEY_CURRENT_USER\\Y]\n"},
        // As regedit reads them: it passes over these inside a continuation, and drops the last backslash of a key.
        {"empty and comment lines inside a continuation, a key ending in a backslash",
         Bytes("Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\X\\]\r\n\"a\"=hex:00,\\\r\n\r\n"
               "  ; a note\r\n  01,\\ ; another\r\n\t\r\n 02\r\n"),
         "[HKEY_CURRENT_USER\\X]\n\"a\"=3:000102\n"},
        // A value line regedit can't read is skipped, its continuation with it, and the next line read.
        {"value lines that can't be read",
         Bytes("REGEDIT4\r\n\"early\"=\"x\"\r\n[HKEY_CURRENT_USER\\X]\r\n\"Start Page\"=\"http://a.example/\"%\r\n"
               "\"b\"=hex:00,0g,\\\r\n  01,\\\r\n  02\r\njunk\r\n\"c\"=dword:1\r\n"),
         "[HKEY_CURRENT_USER\\X]\n\"c\"=4:01000000\n"
         "skipped line 2 under key -1: a value before the first [key]\n"
         "skipped line 4 under key 0 \"Start Page\": something after the string's closing quote\n"
         "skipped line 5 under key 0 \"b\": a hex list that is not two-digit bytes separated by commas\n"
         "skipped line 8 under key 0: expected a [key], a \"value\"= or @=\n"},
        // The encoding tells, as regedit tells it, whatever the header line says.
        {"REGEDIT4 in UTF-16LE: hex(7) in UTF-16",
         Utf16File(L"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"m\"=hex(7):e9,00,00,00,00,00\n"),
         "[HKEY_CURRENT_USER\\X]\n\"m\"=7:<00E9>||\n"},
        {"5.00 in the code page: hex(7) in the code page",
         Bytes("Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\X]\r\n\"m\"=hex(7):e9,00,00\r\n"),
         "[HKEY_CURRENT_USER\\X]\n\"m\"=7:<00E9>||\n"},
    };
    for (const Case& c : cases) {
        // The catch is inside the loop, so a file refused by mistake is reported by name and the
        // remaining cases still run.
        try {
            EXPECT_EQ(Dump(ReadRegFile(c.bytes, Latin1CodePage())), c.dump) << c.what;
        } catch (const RegFileError& error) {
            ADD_FAILURE() << c.what << ": " << Said(error.Described());
        }
    }
}

// A file that can't be read as a whole is refused; a value line that can't be
// read is skipped, and says why.
TEST(RegFile, RefusesBrokenFilesAndSkipsBrokenValuesSayingWhereAndWhy) {
    // Each case holds exactly one fault, so one line number and one reason describe it.
    struct Case {
        std::vector<unsigned char> bytes;
        // Counted from 1; 0 when the file as a whole is at fault, as with the empty one.
        int line;
        std::string reason;  // a part of it
        // True when the reader should go on and list the line in file.skipped, false when it
        // should throw RegFileError. Most faults in a value line are skipped; a broken key line is
        // refused, since the values after it would have no sure key to go under.
        bool skipped = true;
    };
    // Names the false in the table, where a bare one would say little.
    constexpr bool kRefused = false;
    const std::string head = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\X]\r\n";
    const Case cases[] = {
        {Bytes(""), 0, "not a registry file", kRefused},
        {Bytes("REGEDIT5\r\n[HKEY_CURRENT_USER\\X]\r\n"), 1, "not a registry file", kRefused},
        {Bytes("REGEDIT4\r\n\"a\"=\"b\"\r\n"), 2, "before the first [key]"},
        {Bytes(head + "[HKEY_CURRENT_USER\\Y\r\n"), 4, "closing ]", kRefused},
        {Bytes(head + "[]\r\n"), 4, "without a name", kRefused},
        {Bytes(head + "\"a\"=\"b\r\n"), 4, "closing quote"},
        {Bytes(head + "\"a=\"b\"\r\n"), 4, "without ="},
        {Bytes(head + "\"a\"=\"\\q\"\r\n"), 4, "escape \\q"},
        {Bytes(head + "\"a\"=\"b\" c\r\n"), 4, "after the string"},
        {Bytes(head + "\"a\"=str:b\r\n"), 4, "not \"text\""},
        {Bytes(head + "\"a\"=dword:123456789\r\n"), 4, "more than 8"},
        {Bytes(head + "\"a\"=dword:\r\n"), 4, "1 to 8 hex digits"},
        {Bytes(head + "\"a\"=hex(zz):00\r\n"), 4, "hex(type)"},
        {Bytes(head + "\"a\"=hex 00\r\n"), 4, "without its :"},
        {Bytes(head + "\"a\"=hex:00,0g\r\n"), 4, "two-digit bytes"},
        {Bytes(head + "\"a\"=hex:00 01\r\n"), 4, "two-digit bytes"},
        {Bytes(head + "\"a\"=hex:00,\\\r\n  01,\\\r\n"), 5, "ends inside a hex list"},
        {Bytes(head + "\"a\"=-x\r\n"), 4, "after =-"},
        {Bytes(head + "junk\r\n"), 4, "expected a [key]"},
        {Bytes("REGEDIT4\r[HKEY_CURRENT_USER\\X]\r\rjunk\r"), 4, "expected a [key]"},
        {Bytes(head + "[HKCU\\Software\\Blizzard Entertainment\\Warcraft III]\r\n"), 4,
         "abbreviated as HKCU: regedit takes only the full name, such as HKEY_CURRENT_USER", kRefused},
        {Bytes(head + "[-hklm\\Software]\r\n"), 4, "abbreviated as HKLM", kRefused},
        {Bytes(head + "[HKU]\r\n"), 4, "abbreviated as HKU", kRefused},
        {Bytes(head + "\"a\"=\"b\0\"\r\n"s), 4, "a NUL character", kRefused},
        {Bytes("\xef\xbb\xbf" + head + "\"\xff\"=\"b\"\r\n"), 4, "not UTF-8", kRefused},
        // Cut off in the middle of a character.
        {[&] {
             std::vector<unsigned char> bytes = Utf16File(L"REGEDIT4\r\n[HKEY_CURRENT_USER\\X]\r\n\"a\"");
             bytes.pop_back();
             return bytes;
         }(),
         3, "inside a UTF-16 character", kRefused},
    };
    for (const Case& c : cases) {
        const std::string shown(c.bytes.begin(), c.bytes.end());
        try {
            const RegFile file = ReadRegFile(c.bytes, Latin1CodePage());
            // Reached only when nothing was thrown, so a case marked kRefused fails here. This and
            // the next check are ASSERTs, and a failure ends the whole test with the cases after
            // it not run.
            ASSERT_TRUE(c.skipped) << "read without an error: " << shown;
            // Exactly one entry: the lines that continue a bad hex list must not be listed as
            // faults of their own. It also guards the index 0 below.
            ASSERT_EQ(file.skipped.size(), 1u) << shown;
            EXPECT_EQ(file.skipped[0].line, c.line) << shown;
            EXPECT_NE(Said(file.skipped[0].reason).find(c.reason), std::string::npos)
                << shown << "\n" << Said(file.skipped[0].reason);
        } catch (const RegFileError& error) {
            // A case meant to be skipped must not end up here; the line and the reason are then
            // checked as for a skipped value.
            EXPECT_FALSE(c.skipped) << shown << "\n" << Said(error.Described());
            EXPECT_EQ(error.Line(), c.line) << shown << "\n" << Said(error.Described());
            EXPECT_NE(Said(error.Reason()).find(c.reason), std::string::npos)
                << shown << "\n" << Said(error.Described());
        }
    }
}

TEST(RegFile, WritesWhatRegeditWritesByteForByte) {
    // Every value of this fixture is in a form that the writer uses too.
    const std::vector<unsigned char> exported = Fixture("wine_export_hex.reg");
    // Equal bytes mean equal order, hex digits, wrapping, line ends and byte-order mark, which a
    // comparison of parsed values would not notice.
    EXPECT_EQ(WriteRegFile(ReadRegFile(exported, Latin1CodePage())), exported);
}

TEST(RegFile, WrittenFilesReadBackToTheSameValues) {
    RegFile file;
    const std::wstring path = L"HKEY_CURRENT_USER\\Software\\Blizzard Entertainment\\Warcraft III";
    // Collects the awkward values: names with quotes, a backslash and a line feed, the default
    // value, a deletion, long data and an unusual type. The key is copied into the file only after
    // the last of them is added.
    RegKey key{path, false, {}, 0};
    // A REG_SZ with a NUL inside: quoted, it would be cut there.
    key.values.push_back({L"Text \"quoted\" \\ name\non two lines", false, 1, ToUtf16Bytes(std::wstring(L"a\0b\0", 4)), 0});
    // Three bytes can't be written as dword:, which stands for four, so the type must be kept in
    // another form; the dump expects 4:010203.
    key.values.push_back({L"", false, 4, {1, 2, 3}, 0});  // a "dword" that is not 4 bytes
    key.values.push_back({L"Gone", true, 0, {}, 0});
    // Long enough to need many wrapped lines. The cast keeps the low byte, so the values start
    // again at 0 after 255 and the last one, from 299, is 43.
    std::vector<unsigned char> many(300);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<unsigned char>(i);
    // The name is a Cyrillic letter that Latin-1 can't hold; it comes back whole only because the
    // file is written in UTF-16.
    key.values.push_back({L"\x041c", false, 7, many, 0});
    // The largest type that 32 bits hold: a signed or narrower number on the way would change it.
    key.values.push_back({L"Big type", false, 0xffffffff, {0xab}, 0});
    file.keys.push_back(key);
    file.keys.push_back({L"HKEY_CURRENT_USER\\Software\\Old", true, {}, 0});
    // Read from "[...\\Ends\\\\]": the reader drops one backslash, so the writer doubles it back.
    file.keys.push_back({L"HKEY_CURRENT_USER\\Software\\Ends\\", false, {}, 0});

    const std::vector<unsigned char> written = WriteRegFile(file);
    // Must hold before the next lines index two bytes and step past them.
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written[0], 0xFF);
    EXPECT_EQ(written[1], 0xFE);
    // The byte-order mark is left out, or it would be decoded as a character before the header.
    const std::wstring text = FromUtf16Bytes({written.begin() + 2, written.end()});
    // The first LF must come right after a CR. With no line end at all the check fails too, since
    // npos and npos + 1 differ.
    EXPECT_EQ(text.find(L"\n"), text.find(L"\r\n") + 1) << "CRLF line ends";
    // A quoted value would show as =" right after its name. The quotes inside the first value's
    // name have no = before them, so they don't count.
    EXPECT_EQ(text.find(L"=\""), std::wstring::npos) << "no quoted strings";
    std::size_t longest = 0;
    // Measures the characters between CRLF pairs, the pair itself left out: end + 2 steps over it
    // to the next line.
    for (std::size_t start = 0, end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
        longest = std::max(longest, end - start);
    EXPECT_LE(longest, 80u);
    // Dumps are compared because they hold paths, names, types, data and deletions but no line
    // numbers of the keys and values read. A line the writer got wrong would show up as skipped.
    EXPECT_EQ(Dump(ReadRegFile(written, Latin1CodePage())), Dump(file));
}

}  // namespace
