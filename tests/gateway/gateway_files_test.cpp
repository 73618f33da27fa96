// Importing files by merging them into the lists of the table, and exporting.

#include "first_lists.h"
#include "gateway_files.h"
#include "gateway_text.h"
#include "gateway_value.h"
#include "latin1_code_page.h"
#include "said.h"
#include "stored_values.h"

#include <gtest/gtest.h>

namespace {

// Checks how gateway lists come in from .reg and text files and go out again, using games 0 and 1
// of the table. For an import, a test builds the file's bytes, Read turns them into an ImportFile,
// and MergeImport changes the caller's lists in place through pointers and returns counts or a
// refusal. A file can fail in two ways: Read throws a RegFileError that carries a line, or it
// records a problem in the list it read, which MergeImport then refuses. Lists are compared as the
// one-line strings that Shown makes. The tests share constants but no changing state, so their
// order does not matter.
const std::string kHead = "Windows Registry Editor Version 5.00\r\n\r\n";
const std::string kKey0 = "[HKEY_CURRENT_USER\\Software\\Blizzard Entertainment\\Warcraft III Expansion Beta]\r\n";
const std::string kKey1 = "[HKEY_CURRENT_USER\\Software\\Blizzard Entertainment\\Warcraft III]\r\n";

std::vector<unsigned char> Bytes(std::string_view text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}


const ListTable& kGames = ListTable::Games();

// A 5.00 file as regedit writes it, in UTF-16 with its mark, so that its
// hex(7) data is UTF-16; any other text as it is.
std::vector<unsigned char> FileBytes(std::string_view text) {
    // The signature is exactly 36 characters long, and a shorter text simply compares unequal.
    // REGEDIT4 files, tab-separated text and cases already encoded by Utf16 pass through
    // unchanged; widening the last of these again would garble them.
    if (text.substr(0, 36) != "Windows Registry Editor Version 5.00")
        return Bytes(text);
    std::vector<unsigned char> bytes{0xFF, 0xFE};
    // A zero high byte is the right widening for characters up to U+00FF: "A" becomes 41 00 and
    // 0xE9 becomes E9 00. A UTF-8 sequence of several bytes would come out as several characters.
    for (char c : text) {
        bytes.push_back(static_cast<unsigned char>(c));
        bytes.push_back(0);
    }
    return bytes;
}

// Reads with Latin-1, where a byte and its character have the same number, so that expected
// strings can be written as plain byte escapes. It lets RegFileError through: a test that expects
// one must catch it, and in the others it fails the test.
ImportFile Read(const std::vector<unsigned char>& bytes) {
    return ReadImportFile(bytes, Latin1CodePage(), kGames);
}

// A 5.00 line holding these strings as a multi-string value, one string a NUL.
std::string GatewayLine(const std::vector<std::wstring>& strings) {
    // The strings are the two headers and then address, timezone and name for a gateway, which is
    // not the order of a CGateway initializer.
    std::wstring text;
    for (const std::wstring& s : strings)
        text += s + L'\0';
    // This NUL ends the whole multi-string, after the one that ends the last string: {L"A"}
    // becomes 41,00,00,00,00,00. An empty string in the input adds a lone NUL, which is how a test
    // gets a gateway with an empty field.
    text += L'\0';
    std::string line = "\"Battle.net Gateways\"=hex(7):";
    for (unsigned char b : ToUtf16Bytes(text)) {
        // Room for two digits, the comma and the terminating NUL.
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x,", b);
        line += hex;
    }
    // Replaces the comma after the last byte, so that the hex list does not end in one. There is a
    // comma to replace even for no strings, since the closing NUL alone gives 00,00.
    line.back() = '\r';
    return line + "\n";
}

CGameGateways List(std::string h1, std::string h2, std::vector<CGateway> gateways) {
    CGameGateways list;
    list.m_strHeader1 = std::move(h1);
    list.m_strHeader2 = std::move(h2);
    list.m_gateways = std::move(gateways);
    return list;
}

// Name, timezone, address: the fields' order in a record.
std::string Shown(const CGameGateways& list) {
    std::string shown = list.m_strHeader1 + "," + list.m_strHeader2;
    for (const CGateway& g : list.m_gateways)
        shown += " | " + g.m_strName + "," + g.m_strAddress + "," + g.m_strTimezone;
    return shown;
}

// The initializer takes name, timezone, address, while Shown writes name, address, timezone: this
// one is shown as "West,west.example,-8".
const CGateway kWest{"West", "-8", "west.example"};
const CGateway kEast{"East", "-5", "east.example"};

// Runs a table of files against two lists. A merge must give the expected lists and counts, and a
// refusal must leave both lists as they were, even when the trouble lies in one game's part of the
// file.
TEST(MergeImport, MergesFilesIntoTheListsAllOrNothing) {
    // The headers differ from the 6000 and 00 of the lists merged into, so the result shows whose
    // headers were kept. North stands in the file twice to show that a repeat is added once.
    const std::string fileWestNorth = kHead + kKey1 +
                                      GatewayLine({L"7000", L"07", L"west.example", L"-8", L"West", L"north.example",
                                                   L"+1", L"North", L"north.example", L"+1", L"North"});
    // A stored list near the limit: the file's one gateway takes it past 10,000 bytes.
    CGameGateways nearlyFull = List("6000", "00", {});
    // A gateway takes the length of its three texts plus three NULs, so North needs 13 + 2 + 5 + 3
    // = 23 bytes. The loop ends once fewer than 23 are free. A filler takes at most 14 bytes here
    // and is added while 23 still fit, so the starting list itself stays within the limit and the
    // merge alone passes it.
    while (EncodedGatewaySize(nearlyFull) + EncodedGatewaySize(CGateway{"North", "+1", "north.example"}) <=
           kGatewayValueLimit)
        nearlyFull.AppendGateway(CGateway{"Filler", "0", "f" + std::to_string(nearlyFull.GetGatewayCount())});

    struct Case {
        const char* what;
        std::string file;
        // Whether the game has a list in the registry. Without one, a merge from a .reg file takes
        // the file's headers instead of keeping those in the list, as the second case shows.
        std::vector<bool> stored;
        // Whether the game is asked for; false passes a null pointer in place of its list.
        std::vector<bool> into;
        CGameGateways game1;  // game 0 starts with the default headers and kEast
        std::string refusal;  // a part of it; empty: merged
        std::string after0, after1;
        // Counts by game, left empty for a refusal. In the first case game 1 holds West already:
        // North is added, and West and the second North count as already there, which gives 1
        // added and 2 already.
        std::vector<int> added, already;
    };
    const Case cases[] = {
        {"some already there, headers kept, duplicates in the file once", fileWestNorth, {true, true}, {true, true},
         List("6000", "00", {kWest}), "", "6000,00 | East,east.example,-5",
         "6000,00 | West,west.example,-8 | North,north.example,+1", {0, 1}, {0, 2}},
        {"a game with no stored list takes the file's headers", fileWestNorth, {true, false}, {true, true},
         List("6000", "00", {}), "", "6000,00 | East,east.example,-5",
         "7000,07 | West,west.example,-8 | North,north.example,+1", {0, 2}, {0, 1}},
        {"both games, the other keys ignored",
         kHead + "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"x\"=dword:1\r\n" + kKey0 +
             GatewayLine({L"1", L"2", L"east.example", L"-5", L"East", L"a.example", L"0", L"A"}) + "\"Other\"=-\r\n" +
             kKey1 + GatewayLine({L"1", L"2", L"b.example", L"0", L"B"}),
         {true, true}, {true, true}, List("6000", "00", {}), "", "6000,00 | East,east.example,-5 | A,a.example,0",
         "6000,00 | B,b.example,0", {1, 1}, {1, 0}},
        {"only the game asked for", fileWestNorth, {true, true}, {true, false}, List("6000", "00", {}),
         "nothing to import", "", "", {}, {}},
        {"a text file goes into the games asked for", "North\tnorth.example\t+1\r\n\r\nEast\teast.example\t-5\n",
         {true, false}, {true, true}, List("6000", "00", {kWest}), "",
         "6000,00 | East,east.example,-5 | North,north.example,+1",
         "6000,00 | West,west.example,-8 | North,north.example,+1 | East,east.example,-5", {1, 2}, {1, 0}},
        {"past 10,000 bytes", fileWestNorth, {true, true}, {true, true}, nearlyFull, "would grow past the 10,000", "", "", {},
         {}},
        {"an empty field in a .reg", kHead + kKey1 + GatewayLine({L"1", L"2", L"a.example", L"", L"A"}),
         {true, true}, {true, true}, List("6000", "00", {}), "empty field", "", "", {}, {}},
        {"an empty field in a text file", "A\ta\t1\r\nB\t\t2\r\n", {true, true}, {true, true},
         List("6000", "00", {}), "line 2: a gateway with an empty field", "", "", {}, {}},
        {"text the code page can't hold", kHead + kKey0 + GatewayLine({L"1", L"2", L"a", L"0", L"\x041c"}),
         {true, true}, {true, true}, List("6000", "00", {}), "code page", "", "", {}, {}},
        {"nothing to import: other keys only", kHead + "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"x\"=\"y\"\r\n",
         {true, true}, {true, true}, List("6000", "00", {}), "nothing to import", "", "", {}, {}},
        {"nothing to import: a deleted value", kHead + kKey1 + "\"Battle.net Gateways\"=-\r\n", {true, true},
         {true, true}, List("6000", "00", {}), "nothing to import", "", "", {}, {}},
        {"nothing to import: an empty text file", "\r\n\r\n", {true, true}, {true, true}, List("6000", "00", {}),
         "nothing to import", "", "", {}, {}},
    };
    for (const Case& c : cases) {
        CGameGateways game0 = List("6000", "00", {kEast});
        CGameGateways game1 = c.game1;
        // Taken before the merge, because MergeImport works on these same objects and a refusal
        // has to be compared with what they held.
        const std::string before0 = Shown(game0), before1 = Shown(game1);
        const ImportFile file = Read(FileBytes(c.file));
        const MergeResult result =
            MergeImport(file, kGames,
                        First<CGameGateways*>({c.into[0] ? &game0 : nullptr, c.into[1] ? &game1 : nullptr}),
                        First<bool>({c.stored[0], c.stored[1]}));
        // A refused case ends here: its expected lists and counts are empty and would fail the
        // checks below.
        if (!c.refusal.empty()) {
            EXPECT_NE(Said(result.refusal).find(c.refusal), std::string::npos)
                << c.what << ": " << Said(result.refusal);
            EXPECT_EQ(Shown(game0), before0) << c.what;
            EXPECT_EQ(Shown(game1), before1) << c.what;
            continue;
        }
        EXPECT_EQ(Said(result.refusal), "") << c.what;
        EXPECT_EQ(Shown(game0), c.after0) << c.what;
        EXPECT_EQ(Shown(game1), c.after1) << c.what;
        // Goes by the length of the expected counts, so results for games after the first two are
        // not looked at.
        for (int game = 0; game < static_cast<int>(c.added.size()); ++game) {
            EXPECT_EQ(result.games[game].added, c.added[game]) << c.what << ", game " << game;
            EXPECT_EQ(result.games[game].already, c.already[game]) << c.what << ", game " << game;
        }
    }
}

// The file holds a list for game 1 alone, so the summary has no line for game 0 although it was
// asked for. The count in the last line comes from the other key with its one value.
TEST(MergeImport, SummarySaysWhatEachGameGotAndWhatWasIgnored) {
    const std::string file = kHead + "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"x\"=dword:1\r\n" + kKey1 +
                             GatewayLine({L"1", L"2", L"west.example", L"-8", L"West", L"a", L"0", L"A"});
    CGameGateways game0 = List("6000", "00", {});
    CGameGateways game1 = List("6000", "00", {kWest});
    const MergeResult result =
        MergeImport(Read(FileBytes(file)), kGames, First<CGameGateways*>({&game0, &game1}), First<bool>({true, true}));
    EXPECT_EQ(Said(DescribeMerge(result, kGames)),
              "Warcraft III: 1 gateway added, 1 already there.\n"
              "The file's other keys and values (1) were ignored.\n");
}

// As regedit: a line that can't be read is skipped and counted, unless it
// may be a game's gateway value (below).
TEST(ReadImportFile, SkipsBrokenLinesOutsideTheGatewayValues) {
    const std::string gateways = GatewayLine({L"1", L"2", L"west.example", L"-8", L"West"});
    const std::string other = "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main]\r\n";
    // One broken line has a stray character after its string, the other a dword without digits.
    // The second stands under the game's own key and is still skipped, because its name is not
    // that of the gateway value.
    const std::string file = kHead + other + "\"Start Page\"=\"http://a.example/\"%\r\n" + kKey1 + gateways +
                             "\"Sound\"=dword:\r\n";
    const ImportFile read = Read(FileBytes(file));
    EXPECT_EQ(read.skipped, 2);
    ASSERT_TRUE(read.games[1].present);
    EXPECT_EQ(Shown(read.games[1].list), Shown(List("1", "2", {kWest})));
    CGameGateways game1 = List("6000", "00", {});
    EXPECT_EQ(Said(DescribeMerge(
                  MergeImport(read, kGames, First<CGameGateways*>({nullptr, &game1}), First<bool>({true, true})),
                  kGames)),
              "Warcraft III: 1 gateway added, 0 already there.\n"
              "The file's other keys and values (1) were ignored.\n"
              "Lines that can't be read outside the gateway lists (2) were skipped, as regedit skips them.\n");
}

TEST(MergeImport, UnreadableFilesSayWhereAndWhy) {
    struct Case {
        std::string file;
        int line;
        std::string reason;
    };
    const Case cases[] = {
        {"A\ta\t1\r\nB\tb\r\n", 2, "2 fields, where a gateway is three separated by tabs"},
        {"A\ta\t1\r\nB\r\n", 2, "1 field, where"},
        {kHead + kKey1 + "\"Battle.net Gateways\"=hex(7):00,\\\r\n", 4, "ends inside a hex list"},
        {kHead + "[HKCU\\Software\\Blizzard Entertainment\\Warcraft III]\r\n" +
             GatewayLine({L"1", L"2", L"a", L"0", L"A"}),
         3, "root is abbreviated as HKCU"},
        // A gateway value that can't be read refuses the file, however regedit would take the rest.
        {kHead + kKey1 + "\"Battle.net Gateways\"=hex(7):31,00,\\\r\n  0g,00\r\n", 5, "two-digit bytes"},
        // Either could be the value, broken.
        {kHead + kKey0 + "\"battle.net gateways\"=\"x\"%\r\n", 4, "after the string"},
        {kHead + kKey1 + "Battle.net Gateways\"=hex(7):00,00\r\n", 4, "expected a [key]"},
    };
    for (const Case& c : cases) {
        try {
            Read(FileBytes(c.file));
            // Reached only when Read did not throw, which would otherwise let a case pass
            // unchecked.
            ADD_FAILURE() << "read: " << c.file;
        } catch (const RegFileError& error) {
            EXPECT_EQ(error.Line(), c.line) << c.file;
            EXPECT_NE(Said(error.Reason()).find(c.reason), std::string::npos) << Said(error.Described());
        }
    }
}

// A game without a list takes a file's header strings: they pass a gate too,
// and a gateway passes the one gate, the C1 controls included.
TEST(ReadImportFile, HeadersAndGatewaysOfARegFilePassTheGate) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"\x01\x07hdr", "\x1b", "a.example", "1", "A"}, "header strings hold a control character"},
        {{"6000", "0\x9F", "a.example", "1", "A"}, "header strings hold a control character"},
        {{"6000", "00", "a.example", "1", "C1\x81"}, "a field holds a control character (0x81)"},
        {{"6000", "00", "a.example", "\x7F", "A"}, "a field holds a control character (0x7F)"},
    };
    for (const auto& [strings, reason] : cases) {
        const std::string file = Regedit4File(kGames.Row(1).location.keyPath, strings);
        const ImportFile read = Read(FileBytes(file));
        EXPECT_NE(Said(read.games[1].problem).find(reason), std::string::npos) << Said(read.games[1].problem);
        CGameGateways list;
        // Passing false for stored makes the merge want the file's headers. The refusal must come
        // before they are copied, so the empty list still has an empty first header.
        EXPECT_FALSE(
            MergeImport(read, kGames, First<CGameGateways*>({nullptr, &list}), First<bool>({false, false})).Merged());
        EXPECT_EQ(list.m_strHeader1, "");
    }
}

// A file's value passes the same gate as a stored one: a list is of a type
// that holds text and begins with its version.
TEST(ReadImportFile, AValueThatIsNoListIsNotTaken) {
    const std::string list = "31,30,30,30,00,30,31,00,61,00,31,00,41,00,00";  // 1000, 01, a, 1, A
    const struct {
        const char* what;
        std::string line;
        bool taken;
    } cases[] = {
        {"code-page bytes", "\"Battle.net Gateways\"=hex:" + list, true},
        {"a DWORD", "\"Battle.net Gateways\"=dword:00320031", false},
        {"a list's bytes as no type", "\"Battle.net Gateways\"=hex(0):" + list, false},
        {"a list's bytes as a QWORD", "\"Battle.net Gateways\"=hex(b):" + list, false},
        {"strings that are no list", "\"Battle.net Gateways\"=hex:68,65,6c,6c,6f,00,77,6f,72,6c,64,00,00", false},
        {"NULs alone", "\"Battle.net Gateways\"=hex:00,00,00", false},
    };
    for (const auto& c : cases) {
        const ImportFile file = Read(Bytes("REGEDIT4\r\n\r\n" + kKey1 + c.line + "\r\n"));
        // A value that holds no list still counts as present: the refusal comes from its problem,
        // not from the file seeming to lack the value.
        ASSERT_TRUE(file.games[1].present) << c.what;
        if (c.taken) {
            EXPECT_EQ(Said(file.games[1].problem), "") << c.what;
            EXPECT_EQ(Shown(file.games[1].list), "1000,01 | A,a,1") << c.what;
        } else {
            EXPECT_NE(Said(file.games[1].problem).find("line 4: the value holds no list of gateways"),
                      std::string::npos)
                << c.what << ": " << Said(file.games[1].problem);
        }
    }
}

TEST(Export, ExportedFilesImportToTheSameLists) {
    // The literal is split because b and e are hex digits and would be read as part of the escape.
    const CGameGateways game0 = List("1001", "01", {CGateway{"\xdc" "ber", "+1", "u.example"}, kEast});
    const CGameGateways game1 = List("6000", "00", {kWest});
    const std::vector<unsigned char> reg =
        ExportRegFile(First<const CGameGateways*>({&game0, &game1}), kGames, Latin1CodePage());
    const ImportFile fromReg = Read(reg);
    ASSERT_TRUE(fromReg.isReg);
    EXPECT_EQ(fromReg.ignored, 0);
    EXPECT_EQ(Shown(fromReg.games[0].list), Shown(game0));
    EXPECT_EQ(Shown(fromReg.games[1].list), Shown(game1));
    // The value as saving writes it: the encoded bytes, as UTF-16, a multi-string.
    const RegFile parsed = ReadRegFile(reg, Latin1CodePage());
    ASSERT_EQ(parsed.keys.size(), 2u);
    const std::vector<unsigned char> encoded = EncodeGatewayValue(game0);
    EXPECT_EQ(parsed.keys[0].values.at(0).type, 7u);
    EXPECT_EQ(parsed.keys[0].values.at(0).data,
              ToUtf16Bytes(Latin1CodePage().toWide(std::string(encoded.begin(), encoded.end()))));

    const std::vector<unsigned char> text = ExportTextFile(game0, Latin1CodePage());
    // The text form has the UTF-8 mark, then name, address and timezone separated by tabs. The
    // letter DC of the code page is written as C3 9C.
    EXPECT_EQ(std::string(text.begin(), text.end()),
              "\xef\xbb\xbf\xc3\x9c" "ber\tu.example\t+1\r\nEast\teast.example\t-5\r\n");
    const ImportFile fromText = Read(text);
    EXPECT_FALSE(fromText.isReg);
    // A text file carries no headers, so 1001 and 01 are lost and the list read has 6000 and 00.
    // The substr drops game 0's own headers up to and including the bar and its blank, leaving the
    // gateways to compare.
    EXPECT_EQ(Shown(fromText.text.list), "6000,00 | " + Shown(game0).substr(Shown(game0).find('|') + 2));
}

// The bytes of text in UTF-16LE, without a byte-order mark.
std::string Utf16(std::wstring_view text) {
    const std::vector<unsigned char> bytes = ToUtf16Bytes(text);
    return std::string(bytes.begin(), bytes.end());
}

// The literals with a NUL inside need their s or sv suffix: converted from a plain pointer, they
// would end at the first NUL and the case would test a shorter file.
TEST(ReadImportFile, NoFieldTakesAControlCharacterAndUtf16NeedsNoMark) {
    using namespace std::literals;
    struct Case {
        const char* what;
        std::string file;
        std::string shown;    // the list read; empty when refused
        int line;             // of the refusal: thrown, or in the list's problem
        std::string reason;   // a part of it
    };
    const Case cases[] = {
        {"a NUL in a text file", "Na\0me\tn.example\t2\r\nNext\tx.example\t1\r\n"s, "", 1, "a NUL character"},
        {"a NUL further down", "A\ta\t1\r\nB\tb\t2\r\nC\tc\0\t3\r\n"s, "", 3, "a NUL character"},
        {"an escape in a UTF-8 file", "\xef\xbb\xbf" "A\ta\t1\r\nB\x1b[1m\tb\t2\r\n", "", 2,
         "a field holds a control character (0x1B)"},
        {"a NUL in a UTF-16 file", "\xff\xfe" + Utf16(L"A\ta\t1\r\nN\0a\tn\t2\r\n"sv), "", 2,
         "a field holds a control character (0x00)"},
        {"UTF-16 without its mark", Utf16(L"Ab\xe9r\tab.example\t-1\r\nKorea\tkr.example\t-9\r\n"), 
         "6000,00 | Ab\xe9r,ab.example,-1 | Korea,kr.example,-9", 0, ""},
        {"a UTF-16 .reg file without its mark",
         Utf16(L"Windows Registry Editor Version 5.00\r\n\r\n"
               L"[HKEY_CURRENT_USER\\Software\\Blizzard Entertainment\\Warcraft III]\r\n"
               L"\"Battle.net Gateways\"=hex(7):31,00,00,00,32,00,00,00,61,00,00,00,30,00,00,00,41,00,00,00,00,00\r\n"),
         "1,2 | A,a,0", 0, ""},
        {"UTF-16 big-endian", "\xfe\xff\0A\0\t\0a\0\t\0" "1"s, "", 0, "big-endian"},
        {"a tab inside a field of a .reg value",
         kHead + kKey1 + GatewayLine({L"1", L"2", L"a.example", L"0", L"Tab\tbed"}), "", 4,
         "a field holds a control character (0x09)"},
        {"a line break inside a field of a .reg value",
         kHead + kKey1 + GatewayLine({L"1", L"2", L"a.example\r\n", L"0", L"A"}), "", 4,
         "a field holds a control character (0x0D)"},
    };
    for (const Case& c : cases) {
        try {
            const ImportFile file = Read(FileBytes(c.file));
            // The .reg cases here use the key of game 1; a text file belongs to no game and has
            // its list in a member of its own.
            const ImportedList& list = file.isReg ? file.games[1] : file.text;
            if (c.shown.empty()) {
                // In a recorded problem the reason must follow the line number directly, while a
                // thrown error is checked for its line and its reason separately.
                EXPECT_NE(Said(list.problem).find("line " + std::to_string(c.line) + ": " + c.reason),
                          std::string::npos)
                    << c.what << ": " << Said(list.problem);
            } else {
                EXPECT_EQ(Said(list.problem), "") << c.what;
                EXPECT_EQ(Shown(list.list), c.shown) << c.what;
            }
        } catch (const RegFileError& error) {
            // Fails a case that was meant to be read but threw.
            EXPECT_TRUE(c.shown.empty()) << c.what << ": " << Said(error.Described());
            EXPECT_EQ(error.Line(), c.line) << c.what;
            EXPECT_NE(Said(error.Reason()).find(c.reason), std::string::npos) << c.what << ": " << Said(error.Reason());
        }
    }
}

// What the command line's list writes, as code-page bytes that also read as
// UTF-8, comes back as the same bytes once it says that it is UTF-8.
TEST(ReadImportFile, ListedTextImportsBackToTheSameCodePageBytes) {
    // In Latin-1 these two bytes are two characters, but in UTF-8 they are the one character
    // U+00E9. Read the second way, the name comes back as the single byte E9, which is a different
    // name to the game.
    const std::string equipe = "\xc3\xa9quipe";  // "Ã©quipe" in the code page
    const CGameGateways list = List("6000", "00", {CGateway{equipe, "-1", "eu.example"}});
    struct Case {
        const char* what;
        std::vector<unsigned char> file;
        std::string name;
    };
    const std::string raw = GatewaysToText(list.m_gateways);
    const Case cases[] = {
        {"UTF-8 with its mark, as listed", ExportTextFile(list, Latin1CodePage()), equipe},
        {"UTF-16 with its mark", Bytes("\xff\xfe" + Utf16(L"\xc3\xa9quipe\teu.example\t-1\r\n")), equipe},
        {"code-page bytes that are not UTF-8", Bytes("\xe9quipe\teu.example\t-1\r\n"), "\xe9quipe"},
        // Without a mark, bytes that are UTF-8 are read as UTF-8: why the list says what it is.
        {"code-page bytes that read as UTF-8", Bytes(raw), "\xe9quipe"},
    };
    for (const Case& c : cases) {
        const ImportFile file = Read(c.file);
        // Stops the test here if the count is wrong, since the next line indexes the first
        // gateway.
        ASSERT_EQ(file.text.list.m_gateways.size(), 1u) << c.what;
        EXPECT_EQ(file.text.list.m_gateways[0].m_strName, c.name) << c.what;
    }
}

TEST(MergeImport, ALongFileStopsAtTheLimitAndRepeatsCountAsAlreadyThere) {
    // Far more distinct gateways than 10,000 bytes hold, then a line that is no gateway.
    std::string distinct;
    // Even the shortest of these needs 16 bytes: 2 for G0, 10 for g0.example, 1 for the timezone
    // and 3 NULs. So 10,000 bytes hold at most 625 of the 20,000.
    for (int i = 0; i < 20000; ++i)
        distinct += "G" + std::to_string(i) + "\tg" + std::to_string(i) + ".example\t1\r\n";
    // A line with one field makes Read throw once it is reached. Read is called without a catch
    // below, so the test passes only if reading stops at the limit, before this line.
    distinct += "not a gateway\r\n";
    std::string repeats = "East\teast.example\t-5\r\n";
    for (int i = 0; i < 20000; ++i)
        repeats += "North\tnorth.example\t+1\r\n";

    CGameGateways game0 = List("6000", "00", {kEast});
    const MergeResult stopped =
        MergeImport(Read(Bytes(distinct)), kGames, First<CGameGateways*>({&game0}), First<bool>({true, true}));
    EXPECT_NE(Said(stopped.refusal).find("more than the 10,000 bytes"), std::string::npos) << Said(stopped.refusal);
    EXPECT_EQ(Shown(game0), "6000,00 | East,east.example,-5");

    // Uses the same game0, which the refused merge must have left alone. The repeats would take
    // 460,000 bytes if they counted towards the limit.
    const MergeResult merged =
        MergeImport(Read(Bytes(repeats)), kGames, First<CGameGateways*>({&game0}), First<bool>({true, true}));
    ASSERT_TRUE(merged.Merged()) << Said(merged.refusal);
    EXPECT_EQ(merged.games[0].added, 1);
    // One North is added; the other 19,999 and the East that the list already holds make 20,000.
    EXPECT_EQ(merged.games[0].already, 20000);
    EXPECT_EQ(Shown(game0), "6000,00 | East,east.example,-5 | North,north.example,+1");
}

}  // namespace
