// A table of lists with two rows of its own, given here and nowhere else: the
// model, the command line, the save and the files walk them as they walk the
// games' rows. The second shares the first's key under another value.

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

#include <map>
#include <string>
#include <vector>

namespace {

// Both rows use one registry key path and differ only in the value name, so code that finds a row
// by its key alone would confuse them.
const ListLocation kThird{"Software\\Quenlow Tests\\Third Game", "Third Gateways"};
const ListLocation kFourth{"Software\\Quenlow Tests\\Third Game", "Fourth Gateways"};

// The games' rows, then two more (5 and 6): neither written unasked, nor taken by a command without /game.
ListTable MoreLists() {
    // Copying the rows that Games() gives keeps their numbers 0 to 4, so the two rows pushed
    // afterwards become lists 5 and 6. The tests use those numbers directly, and they shift if the
    // games' table grows.
    std::vector<ListRow> rows(ListTable::Games().begin(), ListTable::Games().end());
    // The two added rows differ in MissingStart so that one table covers both ways a list that is
    // not stored can begin.
    rows.push_back({L"Third Game", kThird, {L"third"}, MissingStart::OfficialGateways, kGatewayValueLimit, false});
    rows.push_back({L"Fourth Game", kFourth, {L"fourth"}, MissingStart::Empty, kGatewayValueLimit, false});
    return ListTable(std::move(rows), 1);
}

// Two header strings come first, then three strings for each gateway in the order address, zone,
// name. Here "t.example", "3", "Tee" is one gateway, which /list prints name first.
const std::vector<BYTE> kThirdStored = MultiString({"1000", "01", "t.example", "3", "Tee"});
const std::vector<BYTE> kGame1 = MultiString({"6000", "00", "a.example", "1", "Alpha"});

class ThirdList : public testing::Test {
protected:
    const ListTable lists = MoreLists();
    RegistrySandbox registry;
    MemoryFiles files;
    MemorySink output;

    // Runs one command against the fixture's table, files and registry. Clearing the output first
    // means that an assertion sees the last command's text alone, while files and registry values
    // carry over, so one test can export and then import.
    int Run(std::vector<std::wstring> args) {
        output = {};
        CommandSystem system = InMemory(files);
        system.lists = &lists;
        return RunCommand(args, system, output);
    }
    // Reads the registry directly instead of asking the model, so a test checks what was really
    // written. An empty optional means that the value does not exist, which differs from a value
    // that is stored without bytes. The value's type is dropped.
    std::optional<std::vector<BYTE>> Stored(const ListLocation& list) const {
        const std::optional<RawValue> value = registry.GetValue(list);
        return value ? std::optional<std::vector<BYTE>>(value->bytes) : std::nullopt;
    }
};

TEST_F(ThirdList, TheModelLoadsEditsAndSavesEveryRow) {
    registry.PutValue(kThird, REG_MULTI_SZ, kThirdStored);
    GatewayModel model(Latin1CodePage(), OwnSaveTurn(), lists);
    model.Load();
    // Five games' rows and the two added ones make 7, so the valid indexes are 0 to 6 and
    // GetDocument(7) below has to throw.
    ASSERT_EQ(model.GetDocuments().size(), 7u);
    EXPECT_EQ(model.GetDocument(5).loaded, LoadResult::Loaded);
    EXPECT_EQ(model.GetGateways(5).m_gateways.at(0).m_strName, "Tee");
    // Not stored: it shows how its row says such a list starts.
    EXPECT_EQ(model.GetDocument(6).loaded, LoadResult::Missing);
    EXPECT_EQ(model.GetGateways(6).m_strHeader1, "1000");
    // Row 5 alone was put into the registry, so the search for a starting list has to pass the
    // missing lists 0 to 4.
    EXPECT_EQ(model.StartGame(), 5) << "the first list that is stored";
    EXPECT_THROW(model.GetDocument(7), std::out_of_range);

    // The fields go in as name, address, zone but are stored as address, zone, name, as the
    // expected bytes after the save show.
    ASSERT_TRUE(model.Add(5, {L"New", L"new.example", L"0"}).Done());
    EXPECT_TRUE(model.IsEdited(5));
    EXPECT_FALSE(model.IsEdited(1));
    EXPECT_TRUE(model.Undo(5));
    EXPECT_FALSE(model.IsEdited(5));
    // The undo took the first addition back, so the gateway is added again to give the save a
    // change to write in row 5.
    ASSERT_TRUE(model.Add(5, {L"New", L"new.example", L"0"}).Done());

    // The save plans every row: lists 0 and 1 are created as the seed's rule
    // says, row 5 is written, row 6 is not created unedited.
    AnswerNo questions;
    SaveOptions options;
    std::size_t backedUp = 0;
    // Stands in for writing the backup file and reports it as kept. The count starts at 0, so the
    // later comparison with 7 also fails if the save never calls this.
    options.backup = [&](const StoredValues& about, const std::vector<BackupList>& backups) {
        backedUp = backups.size();
        EXPECT_EQ(about.size(), 7u);
        EXPECT_EQ(backups.at(6).location.valueName, kFourth.valueName);
        return BackupKept{L"backup.reg", std::nullopt};
    };
    const SaveReport report = model.Save(questions, options);
    EXPECT_TRUE(questions.asked.empty());
    ASSERT_EQ(report.games.size(), 7u);
    EXPECT_TRUE(report.Complete());
    EXPECT_EQ(backedUp, 7u) << "the backup holds every row's value";
    EXPECT_EQ(report.games[5].status, SaveStatus::Written);
    EXPECT_EQ(report.games[6].status, SaveStatus::LeftAsStored);
    EXPECT_EQ(report.games[6].plan, SavePlan::Keep);
    EXPECT_EQ(Stored(kThird), MultiString({"1000", "01", "t.example", "3", "Tee", "new.example", "0", "New"}));
    EXPECT_FALSE(Stored(kFourth)) << "a list that starts empty is never created unedited";
    EXPECT_EQ(Stored(GameList(0)), MultiString({"6000", "00"}));
}

TEST_F(ThirdList, ASaveAsksAboutTheThirdRowAsAboutAnyOther) {
    registry.PutValue(kThird, REG_MULTI_SZ, kThirdStored);
    GatewayModel model(Latin1CodePage(), OwnSaveTurn(), lists);
    model.Load();
    ASSERT_TRUE(model.Add(5, {L"New", L"new.example", L"0"}).Done());
    // Changes the stored value after the model has loaded it. The bytes no longer match what the
    // edit was based on, so the save has to ask before it overwrites them.
    registry.PutValue(kThird, REG_MULTI_SZ, kGame1);
    AnswerNo questions;
    const SaveReport report = model.Save(questions);
    EXPECT_EQ(questions.asked, (std::vector<std::pair<int, SavePlan>>{{5, SavePlan::AskChanged}}));
    EXPECT_EQ(report.games[5].reason, NotSavedReason::Declined);
    // The refused question leaves the other writer's bytes in place, and the gateway added in the
    // model does not reach the registry.
    EXPECT_EQ(Stored(kThird), kGame1);
    EXPECT_NE(model.Question(SavePlan::AskChanged, 5, report.games[5].now).find(L"\"Third Game\""),
              std::wstring::npos);
}

TEST_F(ThirdList, TheCommandLineNamesItByNumberAndShortName) {
    registry.PutValue(kThird, REG_MULTI_SZ, kThirdStored);
    registry.PutValue(GameList(1), REG_MULTI_SZ, kGame1);

    EXPECT_EQ(Run({L"/list", L"/game", L"5"}), kExitDone);
    EXPECT_EQ(output.out, "Tee\tt.example\t3\r\n");
    // The table holds the short name as "third", so the capitals check that /game ignores case.
    EXPECT_EQ(Run({L"/default", L"/game", L"THIRD"}), kExitDone);
    EXPECT_EQ(output.out, "Tee\r\n");

    EXPECT_EQ(Run({L"/add", L"Gamma", L"g.example", L"1", L"/game", L"third"}), kExitDone) << output.err;
    EXPECT_EQ(output.out, "\"Third Game\": added Gamma.\r\n");
    // The new gateway is appended after the stored one, and both header strings stay as they were.
    EXPECT_EQ(Stored(kThird), MultiString({"1000", "01", "t.example", "3", "Tee", "g.example", "1", "Gamma"}));
    EXPECT_EQ(Stored(GameList(1)), kGame1);
    EXPECT_FALSE(Stored(GameList(0))) << "a command writes the lists it names, no other";

    // Without /game, a command takes the rows written by default, and no other.
    EXPECT_EQ(Run({L"/add", L"Delta", L"d.example", L"2"}), kExitDone) << output.err;
    EXPECT_NE(output.out.find("\"Warcraft III\": added Delta."), std::string::npos);
    EXPECT_EQ(output.out.find("Third Game"), std::string::npos) << output.out;
    EXPECT_FALSE(Stored(kFourth));

    // Row 6 is not stored: listing it says so, and nothing is created.
    EXPECT_EQ(Run({L"/list", L"/game", L"6"}), kExitDone);
    EXPECT_NE(output.err.find("\"Fourth Game\" has no stored list"), std::string::npos) << output.err;
    EXPECT_FALSE(Stored(kFourth));

    // The last row is 6 and no row has the short name "fifth", so both commands end as usage
    // errors instead of falling back to another list.
    EXPECT_EQ(Run({L"/list", L"/game", L"7"}), kExitUsage);
    EXPECT_EQ(Run({L"/add", L"Gamma", L"g.example", L"1", L"/game", L"fifth"}), kExitUsage);
}

TEST_F(ThirdList, FilesCarryEveryRowAndRowsThatShareAKeyShareItsLines) {
    registry.PutValue(kThird, REG_MULTI_SZ, kThirdStored);
    registry.PutValue(kFourth, REG_MULTI_SZ, MultiString({"1000", "00", "f.example", "4", "Eff"}));
    ASSERT_EQ(Run({L"/export", L"all.reg"}), kExitDone) << output.err;
    const RegFile file = ReadRegFile(files.at(L"all.reg"), Latin1CodePage());
    ASSERT_EQ(file.keys.size(), 1u) << "only the shared key of rows 5 and 6 holds a stored list";
    EXPECT_EQ(file.keys[0].path, RegPath(kThird));
    ASSERT_EQ(file.keys[0].values.size(), 2u);
    // The values appear in the order of the table's rows: 5, then 6.
    EXPECT_EQ(file.keys[0].values[0].name, L"Third Gateways");
    EXPECT_EQ(file.keys[0].values[1].name, L"Fourth Gateways");

    // Imported back, each value goes to its own row, by name, in any case.
    registry.DeleteValue(kThird);
    registry.DeleteValue(kFourth);
    // The file is put together by hand so that the value name can differ in case from the table's
    // "Fourth Gateways".
    std::string reg = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quenlow Tests\\Third Game]\r\n";
    // Regedit4File supplies a complete file for the fourth list. The text from its first '='
    // onward is the encoded data, which is joined to the differently written name, so the test
    // need not spell out the hex bytes.
    const std::string fourth = Regedit4File(kFourth.keyPath, {"1000", "00", "f.example", "4", "Eff"});
    reg += "\"FOURTH gateways\"" + fourth.substr(fourth.find('='));
    files[L"in.reg"] = std::vector<unsigned char>(reg.begin(), reg.end());
    ASSERT_EQ(Run({L"/import", L"in.reg", L"/game", L"fourth"}), kExitDone) << output.err;
    EXPECT_EQ(output.out, "Fourth Game: 1 gateway added, 0 already there.\r\n");
    EXPECT_EQ(Stored(kFourth), MultiString({"1000", "00", "f.example", "4", "Eff"}));
    // The shared key is in the imported file, but it has no value for row 5, so that row must stay
    // absent.
    EXPECT_FALSE(Stored(kThird));
}

}  // namespace
