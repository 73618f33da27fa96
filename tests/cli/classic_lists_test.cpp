// The classic games' lists beside Warcraft III's: the shared list of
// StarCraft, Warcraft II and Diablo, Diablo II's, and the override, all in one
// key. How each starts when it is not stored, that saving never creates one
// unedited, their stored types and value names, and every command on them.

#include "command_line.h"
#include "gateway_model.h"
#include "gateway_value.h"
#include "latin1_code_page.h"
#include "list_table.h"
#include "memory_files.h"
#include "own_save_turn.h"
#include "reg_file.h"
#include "registry_sandbox.h"
#include "stored_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string kConfiguration = "Software\\Battle.net\\Configuration";
const std::string kBattleNet = "Software\\Battle.net";
const ListLocation& kShared = GameList(2);
const ListLocation& kDiablo2 = GameList(3);
const ListLocation& kOverride = GameList(4);

// The games' own four, as they write them when they find no list.
const std::vector<std::string> kOfficial = {"uswest.battle.net", "8", "U.S. West", "useast.battle.net", "6",
                                            "U.S. East", "asia.battle.net", "-9", "Asia", "europe.battle.net", "-1",
                                            "Europe"};

std::vector<BYTE> List(std::vector<std::string> headers, const std::vector<std::string>& gateways) {
    headers.insert(headers.end(), gateways.begin(), gateways.end());
    return MultiString(headers);
}

const std::vector<BYTE> kRealm = List({"1002", "01"}, {"r.example", "3", "Realm"});

std::vector<std::string> Names(const CGameGateways& list) {
    std::vector<std::string> names;
    for (const CGateway& gateway : list.m_gateways)
        names.push_back(gateway.m_strName);
    return names;
}

bool Says(const std::vector<std::wstring>& parts, const std::wstring& text) {
    return std::find(parts.begin(), parts.end(), text) != parts.end();
}

class ClassicLists : public testing::Test {
protected:
    RegistrySandbox registry;
    GatewayModel model{Latin1CodePage(), OwnSaveTurn()};
    MemoryFiles files;
    MemorySink output;

    std::optional<std::vector<BYTE>> Stored(const ListLocation& list) const {
        const std::optional<RawValue> value = registry.GetValue(list);
        return value ? std::optional<std::vector<BYTE>>(value->bytes) : std::nullopt;
    }
    SaveReport SaveAsTheWindowDoes() {
        AnswerNo questions;
        const SaveReport report = model.Save(questions);
        EXPECT_TRUE(questions.asked.empty());
        return report;
    }
    int Run(std::vector<std::wstring> args) {
        output = {};
        CommandSystem system = InMemory(files);
        return RunCommand(args, system, output);
    }
    void File(const std::wstring& name, const std::string& text) {
        files[name] = std::vector<unsigned char>(text.begin(), text.end());
    }
};

// Nothing stored: lists 2 and 3 show the games' own four, the override
// nothing; a save without edits writes none of them, and no key under
// Software\Battle.net, while Warcraft III's keep the seed's rule.
TEST_F(ClassicLists, AMissingListShowsHowItsGamesStartAndIsNeverCreatedUnedited) {
    model.Load();
    for (int nGame : {2, 3}) {
        SCOPED_TRACE(nGame);
        EXPECT_EQ(model.GetDocument(nGame).loaded, LoadResult::Missing);
        EXPECT_EQ(model.GetGateways(nGame).m_strHeader1, "1000");
        EXPECT_EQ(model.GetGateways(nGame).m_strHeader2, "00");
        EXPECT_EQ(EncodeGatewayValue(model.GetGateways(nGame)), List({"1000", "00"}, kOfficial));
        EXPECT_TRUE(Says(model.StatusParts(nGame), L"Not stored yet"));
        EXPECT_EQ(model.ListNotice(nGame), L"");
        EXPECT_NE(model.NotStoredNotice(nGame).find(L"the games' own four gateways"), std::wstring::npos);
    }
    EXPECT_EQ(EncodeGatewayValue(model.GetGateways(4)), List({"1000", "00"}, {}));
    EXPECT_TRUE(Says(model.StatusParts(4), L"Not stored yet"));
    EXPECT_NE(model.ListNotice(4).find(L"Diablo, Diablo II and Warcraft II read it instead of their own lists"),
              std::wstring::npos);
    EXPECT_FALSE(Says(model.StatusParts(1), L"Not stored yet")) << "Warcraft III's list is written at the next save anyway";

    const SaveReport report = SaveAsTheWindowDoes();
    EXPECT_TRUE(report.Complete());
    for (int nGame : {2, 3, 4})
        EXPECT_EQ(report.games[nGame].plan, SavePlan::Keep) << nGame;
    EXPECT_FALSE(registry.KeyExists(kBattleNet)) << "nothing is written under Software\\Battle.net";
    EXPECT_EQ(Stored(GameList(1)), List({"6000", "00"}, {}));
    EXPECT_TRUE(Says(model.StatusParts(2), L"Not stored yet"));

    // Adding the first server keeps the games' own four, as a StarCraft installer does.
    ASSERT_TRUE(model.Add(2, {L"Realm", L"r.example", L"3"}).Done());
    EXPECT_TRUE(Says(model.StatusParts(2), L"Unsaved edits"));
    EXPECT_FALSE(Says(model.StatusParts(2), L"Not stored yet"));
    ASSERT_TRUE(SaveAsTheWindowDoes().Complete());
    std::vector<std::string> withRealm = kOfficial;
    withRealm.insert(withRealm.end(), {"r.example", "3", "Realm"});
    EXPECT_EQ(Stored(kShared), List({"1000", "00"}, withRealm));
    EXPECT_EQ(registry.ValueNames(kConfiguration), std::vector<std::string>{"Battle.net gateways"})
        << "Diablo II's list and the override are still not stored";
    EXPECT_FALSE(Says(model.StatusParts(2), L"Not stored yet"));
    EXPECT_FALSE(Says(model.StatusParts(2), L"Unsaved edits"));

    // Pasting into the override starts it from nothing: only what was pasted is stored.
    ASSERT_TRUE(model.Paste(4, L"Realm\tr.example\t3").Done());
    ASSERT_TRUE(SaveAsTheWindowDoes().Complete());
    EXPECT_EQ(Stored(kOverride), List({"1000", "00"}, {"r.example", "3", "Realm"}));
    EXPECT_FALSE(Stored(kDiablo2));
}

// Launchers write REG_BINARY, others REG_SZ: read as the code-page bytes the
// games read; left exactly as stored while not edited, a multi-string once edited.
TEST_F(ClassicLists, AListOfAnotherTypeIsReadAsItsBytesAndKeepsItsTypeUnedited) {
    for (const DWORD type : {DWORD{REG_BINARY}, DWORD{REG_SZ}}) {
        SCOPED_TRACE(type);
        const std::vector<BYTE> bytes = List({"1000", "01"}, {"r.example", "3", "R\xe9" "alm"});
        registry.PutValue(kShared, type, bytes);
        registry.PutValue(kDiablo2, type, bytes);
        model.Load();
        EXPECT_EQ(model.GetDocument(2).loaded, LoadResult::Loaded);
        EXPECT_EQ(Names(model.GetGateways(2)), std::vector<std::string>{"R\xe9" "alm"});
        EXPECT_EQ(model.DefaultGateway(2), 0u);
        EXPECT_TRUE(model.CanExport(2)) << "a file restores the same list";

        ASSERT_TRUE(model.Add(3, {L"New", L"new.example", L"0"}).Done());
        ASSERT_TRUE(SaveAsTheWindowDoes().Complete());
        EXPECT_EQ(registry.GetValue(kShared)->type, type);
        EXPECT_EQ(registry.GetValue(kShared)->bytes, bytes);
        EXPECT_EQ(registry.GetValue(kDiablo2)->type, static_cast<DWORD>(REG_MULTI_SZ));
        EXPECT_EQ(Stored(kDiablo2), List({"1000", "01"}, {"r.example", "3", "R\xe9" "alm", "new.example", "0", "New"}));
        registry.DeleteValue(kDiablo2);
    }
}

// The registry matches value names without case: a list stored under another
// spelling is that list, and saving it keeps the spelling it has.
TEST_F(ClassicLists, AValueNameInAnotherCaseIsTheListAndKeepsItsSpelling) {
    registry.PutValue(kConfiguration, "BATTLE.NET GATEWAYS", REG_MULTI_SZ, kRealm);
    registry.PutValue(kConfiguration, "diablo ii battle.net Gateways", REG_MULTI_SZ, kRealm);
    model.Load();
    EXPECT_EQ(Names(model.GetGateways(2)), std::vector<std::string>{"Realm"});
    EXPECT_EQ(Names(model.GetGateways(3)), std::vector<std::string>{"Realm"});
    EXPECT_EQ(model.GetDocument(4).loaded, LoadResult::Missing);
    ASSERT_TRUE(model.Add(2, {L"New", L"new.example", L"0"}).Done());
    ASSERT_TRUE(SaveAsTheWindowDoes().Complete());
    EXPECT_EQ(registry.ValueNames(kConfiguration),
              (std::vector<std::string>{"BATTLE.NET GATEWAYS", "diablo ii battle.net Gateways"}));
    EXPECT_EQ(Stored(kShared), List({"1002", "01"}, {"r.example", "3", "Realm", "new.example", "0", "New"}));

    // A file's value name in any case goes to its list.
    File(L"in.reg", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Battle.net\\Configuration]\r\n"
                    "\"OVERRIDE battle.net GATEWAYS\"=hex(7):31,30,30,30,00,30,30,00,6f,2e,65,78,61,6d,70,6c,65,00,"
                    "31,00,4f,00,00\r\n");
    ASSERT_EQ(Run({L"/import", L"in.reg", L"/game", L"override"}), kExitDone) << output.err;
    EXPECT_EQ(Stored(kOverride), List({"1000", "00"}, {"o.example", "1", "O"}));
}

// Every command on lists 2 to 4, by number and by short name; commands that
// write take Warcraft III's lists unless told otherwise.
TEST_F(ClassicLists, EveryCommandTakesListsTwoToFourByNumberAndShortName) {
    registry.PutValue(GameList(1), REG_MULTI_SZ, List({"6000", "00"}, {"w.example", "1", "War"}));

    // Not stored: /list prints the games' own four and says they are not stored; nothing is created.
    EXPECT_EQ(Run({L"/list", L"/game", L"2"}), kExitDone);
    EXPECT_EQ(output.out, "U.S. West\tuswest.battle.net\t8\r\nU.S. East\tuseast.battle.net\t6\r\n"
                          "Asia\tasia.battle.net\t-9\r\nEurope\teurope.battle.net\t-1\r\n");
    EXPECT_NE(output.err.find("\"StarCraft, Warcraft II and Diablo\" is not stored yet"), std::string::npos)
        << output.err;
    EXPECT_EQ(Run({L"/list", L"/game", L"override"}), kExitDone);
    EXPECT_EQ(output.out, "");
    EXPECT_NE(output.err.find("is not stored, so the games read their own lists"), std::string::npos) << output.err;
    EXPECT_EQ(Run({L"/default", L"/game", L"d2"}), kExitRefused);
    EXPECT_NE(output.err.find("\"Diablo II\" marks no gateway"), std::string::npos) << output.err;
    EXPECT_EQ(Run({L"/export", L"d2.reg", L"/game", L"diablo2"}), kExitRefused);
    EXPECT_NE(output.err.find("Nothing was exported. \"Diablo II\" is not stored yet"), std::string::npos)
        << output.err;
    EXPECT_FALSE(registry.KeyExists(kBattleNet));

    // /add to a list not stored: the games' own four, then the server, marked as an installer marks it.
    EXPECT_EQ(Run({L"/add", L"Realm", L"r.example", L"3", L"/game", L"StarCraft", L"/default"}), kExitDone)
        << output.err;
    EXPECT_EQ(output.out, "\"StarCraft, Warcraft II and Diablo\": added Realm.\r\n"
                          "\"StarCraft, Warcraft II and Diablo\" now starts on Realm.\r\n");
    std::vector<std::string> withRealm = kOfficial;
    withRealm.insert(withRealm.end(), {"r.example", "3", "Realm"});
    EXPECT_EQ(Stored(kShared), List({"1000", "05"}, withRealm));
    EXPECT_EQ(registry.ValueNames(kConfiguration), std::vector<std::string>{"Battle.net gateways"});
    EXPECT_EQ(Run({L"/default", L"/game", L"sc"}), kExitDone);
    EXPECT_EQ(output.out, "Realm\r\n");
    EXPECT_EQ(Run({L"/default", L"Asia", L"/game", L"2"}), kExitDone) << output.err;
    EXPECT_EQ(output.out, "\"StarCraft, Warcraft II and Diablo\" now starts on Asia.\r\n");
    EXPECT_EQ(Stored(kShared), List({"1000", "03"}, withRealm));

    EXPECT_EQ(Run({L"/add", L"Dee", L"d.example", L"0", L"/game", L"3"}), kExitDone) << output.err;
    EXPECT_EQ(Run({L"/add", L"Oh", L"o.example", L"0", L"/game", L"4"}), kExitDone) << output.err;
    EXPECT_EQ(Stored(kOverride), List({"1000", "00"}, {"o.example", "0", "Oh"})) << "the override starts empty";
    EXPECT_EQ(Run({L"/list", L"/game", L"diablo2"}), kExitDone);
    EXPECT_EQ(output.out.substr(output.out.rfind("Europe")), "Europe\teurope.battle.net\t-1\r\nDee\td.example\t0\r\n");
    EXPECT_EQ(output.err, "");

    // Without /game, and with "both", a command writes Warcraft III's lists and no other.
    EXPECT_EQ(Run({L"/add", L"Both", L"b.example", L"1"}), kExitDone) << output.err;
    EXPECT_EQ(Run({L"/remove", L"Both", L"/game", L"both"}), kExitDone) << output.err;
    EXPECT_EQ(output.out, "\"Warcraft III Expansion Beta\": removed 1 gateway named Both.\r\n"
                          "\"Warcraft III\": removed 1 gateway named Both.\r\n");
    EXPECT_EQ(Stored(kOverride), List({"1000", "00"}, {"o.example", "0", "Oh"}));

    // /export of one list, by number or short name; without /game every stored list.
    EXPECT_EQ(Run({L"/export", L"d2.reg", L"/game", L"3"}), kExitDone) << output.err;
    EXPECT_EQ(output.out, "Exported the gateways of \"Diablo II\".\r\n");
    RegFile file = ReadRegFile(files.at(L"d2.reg"), Latin1CodePage());
    ASSERT_EQ(file.keys.size(), 1u);
    ASSERT_EQ(file.keys[0].values.size(), 1u);
    EXPECT_EQ(file.keys[0].values[0].name, L"Diablo II Battle.net gateways");
    EXPECT_EQ(Run({L"/export", L"override.txt", L"/game", L"override"}), kExitDone) << output.err;
    EXPECT_EQ(std::string(files.at(L"override.txt").begin(), files.at(L"override.txt").end()),
              "\xef\xbb\xbfOh\to.example\t0\r\n");
    EXPECT_EQ(Run({L"/export", L"all.reg"}), kExitDone) << output.err;
    EXPECT_EQ(output.err, "");
    file = ReadRegFile(files.at(L"all.reg"), Latin1CodePage());
    ASSERT_EQ(file.keys.size(), 3u) << "Warcraft III's two keys, and the one the classic lists share";
    EXPECT_EQ(file.keys[2].path, L"HKEY_CURRENT_USER\\Software\\Battle.net\\Configuration");
    ASSERT_EQ(file.keys[2].values.size(), 3u);

    // /import of each list's value into the list named: a file of the three, into one.
    registry.DeleteValue(kDiablo2);
    EXPECT_EQ(Run({L"/import", L"all.reg", L"/game", L"d2"}), kExitDone) << output.err;
    EXPECT_EQ(output.out, "Diablo II: 5 gateways added, 0 already there.\r\n");
    EXPECT_EQ(Stored(kDiablo2), List({"1000", "00"}, [] {
                  std::vector<std::string> withDee = kOfficial;
                  withDee.insert(withDee.end(), {"d.example", "0", "Dee"});
                  return withDee;
              }()));
    File(L"two.txt", "Two\tt.example\t2\r\n");
    EXPECT_EQ(Run({L"/import", L"two.txt", L"/game", L"4"}), kExitDone) << output.err;
    EXPECT_EQ(Stored(kOverride), List({"1000", "00"}, {"o.example", "0", "Oh", "t.example", "2", "Two"}));

    EXPECT_EQ(Run({L"/list", L"/game", L"5"}), kExitUsage);
    EXPECT_EQ(Run({L"/add", L"X", L"x.example", L"1", L"/game", L"diablo3"}), kExitUsage);
}

// The games mark only the first 99: /default says why it can't mark another.
TEST_F(ClassicLists, DefaultRefusesAGatewayPastThe99th) {
    std::vector<std::string> gateways;
    for (int i = 1; i <= 100; ++i)
        gateways.insert(gateways.end(), {"g" + std::to_string(i) + ".example", "1", "G" + std::to_string(i)});
    const std::vector<BYTE> stored = List({"1000", "01"}, gateways);
    registry.PutValue(kShared, REG_MULTI_SZ, stored);
    EXPECT_EQ(Run({L"/default", L"G100", L"/game", L"sc"}), kExitRefused);
    EXPECT_NE(output.err.find("\"G100\" is past the 99th gateway"), std::string::npos) << output.err;
    EXPECT_EQ(Stored(kShared), stored);
    EXPECT_EQ(Run({L"/default", L"G99", L"/game", L"sc"}), kExitDone) << output.err;
    EXPECT_EQ(Stored(kShared)->at(5), '9');
    EXPECT_EQ(Stored(kShared)->at(7), 0) << "two digits";
}

// A file into a list that is not stored: the list as the file has it, the
// games' own four only when the file holds them; soft findings are warnings.
TEST_F(ClassicLists, ImportIntoAListNotStoredTakesTheFilesListAsItIs) {
    File(L"in.reg", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Battle.net\\Configuration]\r\n"
                    "\"Battle.net gateways\"=hex(7):31,30,30,31,00,30,31,00,72,2e,65,78,61,6d,70,6c,65,00,33,00,52,"
                    "00,72,2e,65,78,61,6d,70,6c,65,00,33,00,52,00,00\r\n");
    EXPECT_EQ(Run({L"/import", L"in.reg", L"/game", L"2"}), kExitDone) << output.err;
    EXPECT_EQ(output.out, "StarCraft, Warcraft II and Diablo: 1 gateway added, 1 already there.\r\n");
    EXPECT_EQ(Stored(kShared), List({"1001", "01"}, {"r.example", "3", "R"}));

    // A name twice, as a setup script lists one server by host name and by IP: said, and imported.
    File(L"twice.txt", "Realm\tr.example\t3\r\nRealm\t192.0.2.1\t3\r\n");
    EXPECT_EQ(Run({L"/import", L"twice.txt", L"/game", L"d2"}), kExitDone) << output.err;
    EXPECT_NE(output.err.find("line 2, \"Diablo II\": Another gateway of this list is named \"Realm\" too"),
              std::string::npos)
        << output.err;
    EXPECT_NE(output.err.find("Imported all the same, as regedit would."), std::string::npos);
    EXPECT_EQ(Stored(kDiablo2), List({"1000", "00"}, {"r.example", "3", "Realm", "192.0.2.1", "3", "Realm"}));

    // /add keeps refusing what looks wrong without /force: the script's author typed it.
    EXPECT_EQ(Run({L"/add", L"Realm", L"198.51.100.1", L"3", L"/game", L"d2"}), kExitRefused);
    EXPECT_EQ(Run({L"/add", L"Odd", L"o.example", L"abc", L"/game", L"d2"}), kExitRefused);
}

// As a launcher's .reg file does it: the Configuration key deleted first, then
// its list, and a browser's start page besides. Only the gateways merge:
// nothing is deleted, and no other value is written.
TEST_F(ClassicLists, AFileThatDeletesTheKeyAndSetsAStartPageMergesOnlyItsGateways) {
    registry.PutValue(kDiablo2, REG_MULTI_SZ, kRealm);
    registry.PutValue(kConfiguration, "Battle.net Realms", REG_SZ, {'x', 0});
    File(L"launcher.reg",
         "Windows Registry Editor Version 5.00\r\n\r\n"
         "[-HKEY_CURRENT_USER\\Software\\Battle.net\\Configuration]\r\n\r\n"
         "[HKEY_CURRENT_USER\\Software\\Battle.net\\Configuration]\r\n"
         "\"Diablo II Battle.net gateways\"=hex(7):31,30,30,32,00,30,31,00,70,2e,65,78,61,6d,70,6c,65,00,2d,31,00,\\\r\n"
         "  50,72,69,76,61,74,65,00,00\r\n"
         "\"Override Battle.net gateways\"=-\r\n"
         "\"Preferred Realm\"=\"Private\"\r\n\r\n"
         "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main]\r\n"
         "\"Start Page\"=\"http://realm.example/\"\r\n");
    // As a script runs it: no list named, so every list the file holds, as regedit takes it.
    EXPECT_EQ(Run({L"/import", L"launcher.reg"}), kExitDone) << output.err;
    EXPECT_EQ(output.out, "Diablo II: 1 gateway added, 0 already there.\r\n"
                          "The file's other keys and values (4) were ignored.\r\n");
    EXPECT_EQ(Stored(kDiablo2), List({"1002", "01"}, {"r.example", "3", "Realm", "p.example", "-1", "Private"}));
    EXPECT_EQ(registry.ValueNames(kConfiguration),
              (std::vector<std::string>{"Battle.net Realms", "Diablo II Battle.net gateways"}));
    EXPECT_EQ(registry.GetValue(kConfiguration, "Battle.net Realms")->bytes, (std::vector<BYTE>{'x', 0}));
    EXPECT_FALSE(registry.KeyExists("Software\\Microsoft")) << "no browser's start page";

    // The window's import of the same file: the same merge, and the save writes the one list.
    registry.DeleteValue(kDiablo2);
    model.Load();
    const ImportFile read = ReadImportFile(files.at(L"launcher.reg"), Latin1CodePage(), model.Lists());
    ASSERT_TRUE(model.Import(read, model.AllLists()).Merged());
    EXPECT_EQ(EncodeGatewayValue(model.GetGateways(3)), List({"1002", "01"}, {"p.example", "-1", "Private"}))
        << "a list not stored takes the file's list, without the games' own four";
    EXPECT_FALSE(model.IsEdited(4)) << "a deleted value deletes nothing";
    ASSERT_TRUE(SaveAsTheWindowDoes().Complete());
    EXPECT_EQ(registry.ValueNames(kConfiguration),
              (std::vector<std::string>{"Battle.net Realms", "Diablo II Battle.net gateways"}));
    EXPECT_FALSE(registry.KeyExists("Software\\Microsoft"));
}

// A restore never deletes, nor empties the override: a list the backup has
// none of, and that saving never creates unedited, is left as it is.
TEST_F(ClassicLists, ARestoreLeavesAClassicListTheBackupLacks) {
    registry.PutValue(kOverride, REG_MULTI_SZ, kRealm);
    model.Load();
    const std::string backup = Regedit4File(GameList(1).keyPath, {"6000", "00", "b.example", "1", "Backed"}) +
                               "\r\n[HKEY_CURRENT_USER\\Software\\Battle.net\\Configuration]\r\n"
                               "\"Override Battle.net gateways\"=-\r\n";
    std::wstring summary;
    ASSERT_FALSE(model.Restore(ReadImportFile(std::vector<unsigned char>(backup.begin(), backup.end()),
                                              Latin1CodePage(), model.Lists()),
                               summary));
    EXPECT_NE(summary.find(L"\"Override (Diablo, Diablo II, Warcraft II)\": the backup holds no list, and Quenlow "
                           L"never deletes a stored one"),
              std::wstring::npos);
    EXPECT_FALSE(model.IsEdited(4));
    EXPECT_FALSE(model.IsEdited(2)) << "not stored, and not created";
    EXPECT_TRUE(model.IsEdited(1));
    ASSERT_TRUE(SaveAsTheWindowDoes().Complete());
    EXPECT_EQ(Stored(kOverride), kRealm);
    EXPECT_EQ(registry.ValueNames(kConfiguration), std::vector<std::string>{"Override Battle.net gateways"});
}

}  // namespace
