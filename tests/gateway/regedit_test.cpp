// Exports and backups imported by the system's own regedit, in a separate
// process: so these work on the real game keys of the test's prefix, never
// through the in-process sandbox, which regedit would not see.

#include "ansi_text.h"
#include "backup.h"
#include "first_lists.h"
#include "gateway_files.h"
#include "gateway_model.h"
#include "gateway_value.h"
#include "own_save_turn.h"
#include "run_regedit.h"
#include "said.h"
#include "temp_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Handed to each export and import that Quenlow's own code does below, so that text outside ASCII
// is converted by one and the same page throughout.
const CodePage kSystemCodePage = SystemCodePage();
const wchar_t* const kValueName = L"Battle.net Gateways";

// An absent value is Stored{}, with REG_NONE and no bytes, so the defaulted comparison treats
// absence as one more state. The type counts too: equal bytes stored as REG_SZ and as REG_MULTI_SZ
// are unequal, which lets the backup test demand the exact earlier type.
struct Stored {
    bool exists = false;
    DWORD type = REG_NONE;
    std::vector<unsigned char> data;
    bool operator==(const Stored&) const = default;
};

// Turns the empty optional of a missing value into Stored{}, so the result compares directly with
// the state a case gave to WriteWide.
Stored ReadWide(int game) {
    const std::optional<GameValue> value = ReadGameValueWide(game);
    return value ? Stored{true, value->type, value->bytes} : Stored{};
}

void WriteWide(int game, const Stored& value) {
    if (!value.exists) {
        // The result is not checked: deleting a value that is already gone fails too, and its
        // absence is what the caller wants.
        RegDeleteKeyValueW(HKEY_CURRENT_USER, GameKeyPath(game).c_str(), kValueName);
        return;
    }
    // A failed ASSERT returns from this helper alone; the calling test goes on with whatever the
    // key then holds.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, GameKeyPath(game).c_str(), kValueName, value.type, value.data.data(),
                              static_cast<DWORD>(value.data.size())),
              ERROR_SUCCESS);
}

// Takes the view's whole length, NULs inside included, and adds no terminator. A caller building a
// REG_MULTI_SZ has to supply the NUL of the last string and the one that ends the list.
Stored Text(DWORD type, std::wstring_view text) {
    return Stored{true, type, ToUtf16Bytes(text)};
}

// Binary mode keeps CR and LF as given, which the line-end test depends on. The stream closes when
// the function returns, so regedit can open the finished file afterwards.
void WriteBytes(const std::wstring& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path.c_str(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
}

class Regedit : public GameKeysTest {
protected:
    TempFolder folder;
};

TEST_F(Regedit, AnExportImportsToTheBytesSavingWrites) {
    CGameGateways lists[2];
    lists[0].m_strHeader1 = "1001";
    lists[0].m_strHeader2 = "01";
    // The literal is split after \xdc because a hex escape runs on over hex digits and would take
    // in the b and e of "ber".
    lists[0].AppendGateway(CGateway{"\xdc" "ber \"Net\" \\ 1", "+1", "u.example"});  // Windows-1252
    lists[1].m_strHeader1 = kDefaultHeader1;
    lists[1].m_strHeader2 = kDefaultHeader2;
    for (int i = 0; i < 40; ++i)
        lists[1].AppendGateway(CGateway{"Gateway " + std::to_string(i), "-5", "host" + std::to_string(i) + ".example"});

    const std::wstring file = folder.Path() + L"\\export.reg";
    WriteBytes(file, ExportRegFile(First<const CGameGateways*>({&lists[0], &lists[1]}), ListTable::Games(),
                                   kSystemCodePage));
    ImportWithRegedit(file);

    // The expected bytes come from the same lists through EncodeGatewayValue, without a file in
    // between. Any loss in the exported text, in regedit's parsing or in the code page conversion
    // shows up as a difference.
    ExpectGamesStoredAs({EncodeGatewayValue(lists[0]), EncodeGatewayValue(lists[1])});
}

TEST_F(Regedit, ABackupImportsToTheExactEarlierState) {
    // The length is explicit because a constructor that looks for the terminator would stop after
    // 6000. It counts 5 + 3 + 11 + 3 + 8 = 30 characters, the two closing NULs included. The split
    // after the first \0 keeps the following 00 from joining it as an octal escape.
    const std::wstring cyrillic(L"6000\0" L"00\0ru.example\0+3\0\x041c\x043e\x0441\x043a\x0432\x0430\0\0", 30);
    struct Case {
        const char* what;
        Stored game0, game1;
    };
    const Case cases[] = {
        {"text outside the code page, and an absent value", Stored{}, Text(REG_MULTI_SZ, cyrillic)},
        // Wine's own export would cut this one at its first NUL.
        {"a string with NULs inside, and bytes", Stored{true, REG_BINARY, {0, 1, 0xff}}, Text(REG_SZ, cyrillic)},
        {"no values at all", Stored{}, Stored{}},
    };
    // Both games hold a value by the time the backup is imported, so a case that began with an
    // absent value passes only if the import deletes what is there now. A backup that merely left
    // absent values out would fail.
    const Stored later0 = Text(REG_MULTI_SZ, std::wstring(L"1\0" L"2\0\0", 5));
    const Stored later1 = Stored{true, REG_DWORD, {1, 2, 3, 4}};
    for (const Case& c : cases) {
        // A folder for each case, so that exactly one backup is listed and kept[0] is the one this
        // case took.
        TempFolder backups;
        WriteWide(0, c.game0);
        WriteWide(1, c.game1);
        ASSERT_EQ(KeepBackup(backups.Path(), ListTable::Games().Backups()), std::nullopt) << c.what;
        // What a save then writes.
        WriteWide(0, later0);
        WriteWide(1, later1);

        const std::vector<std::wstring> kept = ListBackups(backups.Path());
        ASSERT_EQ(kept.size(), 1u) << c.what;
        ImportWithRegedit(kept[0]);
        EXPECT_EQ(ReadWide(0), c.game0) << c.what;
        EXPECT_EQ(ReadWide(1), c.game1) << c.what;
    }
}

TEST_F(Regedit, BackupsKeepTheNewestAndOnlyTouchTheirOwnFiles) {
    WriteBytes(folder.Path() + L"\\notes.txt", {'x'});
    // Shares the start "Gateways " and the ending .reg with the dated backup names, so a match on
    // those alone would list or prune this file. It must survive and must not count towards the 3.
    WriteBytes(folder.Path() + L"\\Gateways from a friend.reg", {'x'});
    for (int i = 0; i < 5; ++i) {
        WriteWide(1, Stored{true, REG_DWORD, {static_cast<unsigned char>(i), 0, 0, 0}});
        ASSERT_EQ(KeepBackup(folder.Path(), ListTable::Games().Backups(), 3), std::nullopt);
    }
    const std::vector<std::wstring> kept = ListBackups(folder.Path());
    ASSERT_EQ(kept.size(), 3u) << "five within about a second, each in a file of its own, the newest 3 kept";
    // Newest first: the one that holds the last value.
    for (int i = 0; i < 3; ++i) {
        // The key is removed before each import, so the value read back can come only from the
        // file just imported and not from the pass before.
        RegDeleteTreeW(HKEY_CURRENT_USER, GameKeyPath(1).c_str());
        ImportWithRegedit(kept[static_cast<std::size_t>(i)]);
        // The loop above stored 0 to 4 and the first two backups were pruned, so kept[0] gives 4,
        // kept[1] gives 3 and kept[2] gives 2.
        EXPECT_EQ(ReadWide(1).data, (std::vector<unsigned char>{static_cast<unsigned char>(4 - i), 0, 0, 0}));
    }
    EXPECT_NE(GetFileAttributesW((folder.Path() + L"\\notes.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW((folder.Path() + L"\\Gateways from a friend.reg").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Files with # comments and CR alone as their line ends: regedit imports them,
// and Quenlow reads the same list from them.
TEST_F(Regedit, CommentsAndLineEndsAreReadAsRegeditReadsThem) {
    // The closing backslash continues the value on the next line. This part holds 9 UTF-16 units
    // (1, 2 and a.ex, each with its NUL) and the rest holds 6 (-1, A and the final NUL), which
    // makes the 15 units compared below.
    const std::string value =
        "\"Battle.net Gateways\"=hex(7):31,00,00,00,32,00,00,00,61,00,2e,00,65,00,78,00,00,00,\\";
    const std::string rest = "  2d,00,31,00,00,00,41,00,00,00,00,00";
    const std::string key = "[HKEY_CURRENT_USER\\Software\\Blizzard Entertainment\\Warcraft III]";
    const std::string files[] = {
        "Windows Registry Editor Version 5.00\r\n# a comment\r\n" + key + "\r\n  # \"x\"=\"y\"\r\n" + value +
            "\r\n" + rest + "\r\n",
        "Windows Registry Editor Version 5.00\r\r" + key + "\r#\r" + value + "\r" + rest + "\r",
    };
    for (const std::string& text : files) {
        // In UTF-16, where both take hex(7) as it stands.
        std::vector<unsigned char> bytes = {0xFF, 0xFE};
        // Widening char by char is right only for plain ASCII text, which these files are. The two
        // bytes already in the vector are the UTF-16 little-endian byte order mark.
        for (unsigned char c : ToUtf16Bytes(std::wstring(text.begin(), text.end())))
            bytes.push_back(c);
        RegDeleteTreeW(HKEY_CURRENT_USER, GameKeyPath(1).c_str());
        const std::wstring file = folder.Path() + L"\\hand.reg";
        WriteBytes(file, bytes);
        ImportWithRegedit(file);
        const ImportFile read = ReadImportFile(bytes, kSystemCodePage, ListTable::Games());
        ASSERT_TRUE(read.games[1].present) << text;
        EXPECT_EQ(read.ignored, 0) << text;
        const std::wstring strings(L"1\0" L"2\0a.ex\0-1\0A\0\0", 15);
        EXPECT_EQ(ReadWide(1).data, ToUtf16Bytes(strings)) << text;
        const std::vector<unsigned char> encoded = EncodeGatewayValue(read.games[1].list);
        // The encoder yields one byte a character here, while regedit stored two. Narrowing the
        // expected wide string is exact because it is ASCII, and comparing as std::string makes a
        // mismatch readable.
        EXPECT_EQ(std::string(encoded.begin(), encoded.end()), std::string(strings.begin(), strings.end())) << text;
    }
}

// Files that regedit imports, side by side: Quenlow reads the same list from
// each, and counts the line regedit skips.
TEST_F(Regedit, LinesRegeditPassesOverOrSkipsAreReadAsItReadsThem) {
    const std::string key = "[HKEY_CURRENT_USER\\Software\\Blizzard Entertainment\\Warcraft III]";
    const std::string start = "\"Battle.net Gateways\"=hex(7):31,00,00,00,32,00,00,00,61,00,2e,00,65,00,78,00,00,00,\\";
    const std::string rest = "  2d,00,31,00,00,00,41,00,00,00,00,00";
    struct Case {
        const char* what;
        std::string text;
        // Checked against Quenlow's count alone, since the regedit side can only be judged by what
        // it stored.
        int skipped;
    };
    // The second case drops the closing bracket from the key and appends a backslash and a new
    // bracket. In the third, one line is skipped, yet the lines after it, the game's key among
    // them, must still be taken.
    const Case cases[] = {
        {"empty and comment lines inside a continuation",
         "Windows Registry Editor Version 5.00\r\n\r\n" + key + "\r\n" + start + "\r\n\r\n; a note\r\n" + rest + "\r\n", 0},
        {"a key that ends in a backslash",
         "Windows Registry Editor Version 5.00\r\n\r\n" + key.substr(0, key.size() - 1) + "\\]\r\n" + start + "\r\n" +
             rest + "\r\n",
         0},
        {"another value with a stray % after its closing quote",
         "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quenlow Test\\Main]\r\n"
         "\"Start Page\"=\"http://a.example/\"%\r\n\"Kept\"=dword:00000001\r\n\r\n" +
             key + "\r\n" + start + "\r\n" + rest + "\r\n",
         1},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = {0xFF, 0xFE};
        for (unsigned char b : ToUtf16Bytes(std::wstring(c.text.begin(), c.text.end())))
            bytes.push_back(b);
        RegDeleteTreeW(HKEY_CURRENT_USER, GameKeyPath(1).c_str());
        const std::wstring file = folder.Path() + L"\\taken.reg";
        WriteBytes(file, bytes);
        ImportWithRegedit(file);
        const std::wstring strings(L"1\0" L"2\0a.ex\0-1\0A\0\0", 15);
        EXPECT_EQ(ReadWide(1).data, ToUtf16Bytes(strings)) << c.what << ": regedit";
        // A file that the reader refuses altogether ends in RegFileError. Catching it here names
        // the case in the failure and lets the remaining cases run.
        try {
            const ImportFile read = ReadImportFile(bytes, kSystemCodePage, ListTable::Games());
            ASSERT_TRUE(read.games[1].present) << c.what;
            EXPECT_EQ(read.skipped, c.skipped) << c.what;
            const std::vector<unsigned char> encoded = EncodeGatewayValue(read.games[1].list);
            EXPECT_EQ(std::string(encoded.begin(), encoded.end()), std::string(strings.begin(), strings.end()))
                << c.what;
        } catch (const RegFileError& error) {
            ADD_FAILURE() << c.what << ": " << Said(error.Described());
        }
    }
    // The third case makes regedit create this key, which lies outside the games' own keys.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quenlow Test");
}

class AnswerNo : public SaveQuestions {
public:
    // Refuses to replace anything, so a save that had to ask would end incomplete and fail the
    // expectation in ImportWithQuenlow.
    bool Replace(SavePlan, int, const StoredValue&) override { return false; }
};

// What Quenlow's import of the file stores, as a command saves it: the lists it changed and no other.
void ImportWithQuenlow(const std::vector<unsigned char>& bytes, std::wstring& refusal) {
    GatewayModel model(kSystemCodePage, OwnSaveTurn());
    // The model has to hold the stored lists before the import merges into them. A refused merge
    // returns before Save, so the registry is then left as it was.
    model.Load();
    const MergeResult merged = model.Import(ReadImportFile(bytes, kSystemCodePage, model.Lists()), model.AllLists());
    refusal = merged.refusal;
    if (!merged.Merged())
        return;
    AnswerNo no;
    SaveOptions options;
    // With this on, a save also writes lists the import did not touch, and creates missing ones
    // with their defaults. The comparisons list by list with regedit's result would then fail.
    options.rewriteUntouched = false;
    EXPECT_TRUE(model.Save(no, options).Complete());
}

// A version-5 file saved as ANSI, as a community's file often is: regedit
// takes its hex(7) as code-page bytes whatever the header says, and so does
// Quenlow, to the same bytes for every list. Where regedit stores garbage (the
// same file with UTF-16 hex(7)), Quenlow stores nothing.
TEST_F(Regedit, AVersion5FileSavedAsAnsiIsTakenAsRegeditTakesIt) {
    const std::string file =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Battle.net\\Configuration]\r\n"
        "\"Battle.net gateways\"=hex(7):31,30,30,30,00,30,31,00,72,2e,65,78,61,6d,70,6c,65,00,2d,31,00,\\\r\n"
        "  dc,62,65,72,00,00\r\n"
        "\"Diablo II Battle.net gateways\"=hex(7):31,30,30,32,00,30,30,00,64,2e,65,78,00,38,00,44,00,00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Blizzard Entertainment\\Warcraft III]\r\n"
        "\"Battle.net Gateways\"=hex(7):36,30,30,30,00,30,30,00,77,2e,65,78,00,31,00,57,00,00\r\n";
    // No byte order mark is put in front, so the file counts as code-page text in spite of its
    // version 5 header.
    const std::vector<unsigned char> bytes(file.begin(), file.end());
    const std::wstring path = folder.Path() + L"\\ansi.reg";
    WriteBytes(path, bytes);
    ImportWithRegedit(path);
    std::vector<std::optional<GameValue>> byRegedit;
    for (int game = 0; game < ListTable::Games().Count(); ++game)
        byRegedit.push_back(ReadGameValueAnsi(game));
    ASSERT_TRUE(byRegedit[2]);
    // The hex digits hold one byte a character: 5 + 3 + 10 + 3 + 6 = 27 bytes, the name's dc
    // staying a single byte.
    EXPECT_EQ(std::string(byRegedit[2]->bytes.begin(), byRegedit[2]->bytes.end()),
              std::string("1000\0" "01\0r.example\0-1\0\xdc" "ber\0\0", 27));

    // Regedit's values have to go first, or Quenlow's import would be compared with what regedit
    // left behind.
    Clean();
    std::wstring refusal;
    ImportWithQuenlow(bytes, refusal);
    EXPECT_EQ(refusal, L"");
    for (int game = 0; game < ListTable::Games().Count(); ++game) {
        SCOPED_TRACE(game);
        const std::optional<GameValue> byQuenlow = ReadGameValueAnsi(game);
        // An ASSERT, because past this line one test for a value covers both optionals before they
        // are dereferenced.
        ASSERT_EQ(byQuenlow.has_value(), byRegedit[game].has_value());
        if (!byQuenlow)
            continue;
        EXPECT_EQ(byQuenlow->type, byRegedit[game]->type);
        EXPECT_EQ(byQuenlow->bytes, byRegedit[game]->bytes);
    }

    // The same list as UTF-16 bytes in a file that is not UTF-16.
    Clean();
    const std::string garbled = "Windows Registry Editor Version 5.00\r\n\r\n"
                                "[HKEY_CURRENT_USER\\Software\\Battle.net\\Configuration]\r\n"
                                "\"Battle.net gateways\"=hex(7):31,00,30,00,30,00,30,00,00,00,30,00,30,00,00,00,\\\r\n"
                                "  61,00,00,00,31,00,00,00,41,00,00,00,00,00\r\n";
    WriteBytes(path, std::vector<unsigned char>(garbled.begin(), garbled.end()));
    ImportWithRegedit(path);
    const std::optional<GameValue> garbage = ReadGameValueAnsi(2);
    ASSERT_TRUE(garbage) << "regedit stores it";
    // Read as code-page bytes, the zero half of each UTF-16 unit ends a string, so the header 1000
    // falls apart into 1, 0, 0, 0. The first four bytes are therefore 31 00 30 00.
    EXPECT_EQ(std::string(garbage->bytes.begin(), garbage->bytes.begin() + 4), std::string("1\0" "0\0", 4))
        << "a list of version 1, as the games read it";
    Clean();
    ImportWithQuenlow(std::vector<unsigned char>(garbled.begin(), garbled.end()), refusal);
    EXPECT_NE(refusal.find(L"not laid out as a gateway list"), std::wstring::npos) << refusal;
    EXPECT_FALSE(ReadGameValueAnsi(2));
    EXPECT_FALSE(ReadGameValueAnsi(1)) << "nothing else was written either";
}

// A clock set back, or a change of time zone, once pruned the backup just written.
TEST_F(Regedit, TheBackupJustWrittenOutlivesOldOnesStampedLater) {
    // Counting from 10 to 59 gives 50 files whose stamps all have six digits, so their names sort
    // in the order of their times.
    for (int i = 10; i < 60; ++i)
        WriteBytes(folder.Path() + L"\\Gateways 2030-01-01 0000" + std::to_wstring(i) + L".reg", {'x'});
    WriteWide(1, Stored{true, REG_DWORD, {7, 0, 0, 0}});
    ASSERT_EQ(KeepBackup(folder.Path(), ListTable::Games().Backups()), std::nullopt);
    const std::vector<std::wstring> kept = ListBackups(folder.Path());
    // 50 old files and the new one make 51, and the default limit takes one away.
    ASSERT_EQ(kept.size(), 50u);
    RegDeleteTreeW(HKEY_CURRENT_USER, GameKeyPath(1).c_str());
    // The old files hold a single x, so the 7 read back proves that the backup just written comes
    // first in the list.
    ImportWithRegedit(kept[0]);
    EXPECT_EQ(ReadWide(1).data, (std::vector<unsigned char>{7, 0, 0, 0}));
    EXPECT_EQ(GetFileAttributesW((folder.Path() + L"\\Gateways 2030-01-01 000010.reg").c_str()),
              INVALID_FILE_ATTRIBUTES) << "the oldest of the old was pruned";
}

TEST_F(Regedit, ABackupThatCannotBeWrittenSaysSo) {
    // A plain file stands where a parent folder would be needed, so the backup folder cannot be
    // created below it.
    WriteBytes(folder.Path() + L"\\a file", {'x'});
    const std::optional<std::wstring> error =
        Words(KeepBackup(folder.Path() + L"\\a file\\Backups", ListTable::Games().Backups()));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(L"a file"), std::wstring::npos);

    const std::optional<std::wstring> standard = BackupFolder();
    ASSERT_TRUE(standard);
    // \Quenlow and \Backups have 8 characters each, hence 16.
    EXPECT_EQ(standard->substr(standard->size() - 16), L"\\Quenlow\\Backups");
}

// Under Wine's C locale the code page is Windows-1252: U+00DC has a place, U+041C none.
TEST(SystemCodePage, DecidesWhatAnImportMayTake) {
    struct Case {
        std::wstring name;
        std::string refusal;  // a part of it; empty: merged
    };
    const Case cases[] = {
        {L"\x00dc" L"ber", ""},
        {L"\x041c" L"oscow", "code page"},
    };
    for (const Case& c : cases) {
        CGameGateways exported;
        exported.m_strHeader1 = kDefaultHeader1;
        exported.m_strHeader2 = kDefaultHeader2;
        RegFile file;
        // The fixed part counts 5 + 3 + 10 + 3 = 21 characters with its NULs. Of the two NULs
        // appended, one ends the name and the other the list.
        const std::wstring value = std::wstring(L"6000\0" L"00\0a.example\0+1\0", 21) + c.name + std::wstring(2, L'\0');
        file.keys.push_back(RegKey{L"HKEY_CURRENT_USER\\" + GameKeyPath(1), false,
                                   {RegValue{kValueName, false, REG_MULTI_SZ, ToUtf16Bytes(value), 0}}, 0});
        CGameGateways list = exported;
        const MergeResult result =
            MergeImport(ReadImportFile(WriteRegFile(file), kSystemCodePage, ListTable::Games()), ListTable::Games(),
                        First<CGameGateways*>({nullptr, &list}), First<bool>({true, true}));
        if (c.refusal.empty()) {
            EXPECT_TRUE(result.Merged());
            ASSERT_EQ(list.GetGatewayCount(), 1);
            EXPECT_EQ(list.GetGateway(0).m_strName, "\xdc" "ber");
        } else {
            EXPECT_NE(result.refusal.find(std::wstring(c.refusal.begin(), c.refusal.end())), std::wstring::npos);
            // A refused import must leave the target list as it was, here empty, and not half
            // merged.
            EXPECT_EQ(list.GetGatewayCount(), 0);
        }
    }
}

}  // namespace
