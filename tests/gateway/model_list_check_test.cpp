// The list check as the model gives it to both front ends: rules from the
// table of lists, the override taken from the override's own document, and
// Repair List as an edit like any other, which nothing makes unasked.

#include "check_lists.h"
#include "gateway_model.h"
#include "latin1_code_page.h"
#include "own_save_turn.h"
#include "reg_file.h"
#include "registry_sandbox.h"
#include "stored_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWar3 = 1, kClassic = 2, kSecond = 3, kOverride = 4;

// As a Nix package for StarCraft writes it: a one-character mark string.
const std::vector<BYTE> kMarkOne = MultiString({"6000", "1", "a.example", "-1", "Alpha"});
const std::vector<BYTE> kMarkOneRepaired = MultiString({"6000", "01", "a.example", "-1", "Alpha"});
// The same package's other list: "1001", then address, timezone and name, no mark at all.
const std::vector<BYTE> kNoMark = MultiString({"1001", "play.example.net", "-1", "Example"});
const std::vector<BYTE> kNoMarkRepaired = MultiString({"1001", "00", "play.example.net", "-1", "Example"});
// A Wine helper's version, and strings after the last gateway that form none.
const std::vector<BYTE> kCutShort = MultiString({"100", "00", "a.example", "-1", "Alpha", "b.example", "1"});
const std::vector<BYTE> kClean = MultiString({"1000", "00", "a.example", "-1", "Alpha"});

std::vector<ListFindingCode> Codes(const std::vector<ListFinding>& findings) {
    std::vector<ListFindingCode> codes;
    for (const ListFinding& finding : findings)
        codes.push_back(finding.code);
    return codes;
}

class AnswerAlways : public SaveQuestions {
public:
    explicit AnswerAlways(bool replace) : m_replace(replace) {}
    bool Replace(SavePlan plan, int nGame, const StoredValue&) override {
        asked.emplace_back(nGame, plan);
        return m_replace;
    }
    std::vector<std::pair<int, SavePlan>> asked;

private:
    bool m_replace;
};

class ModelCheck : public testing::Test {
protected:
    const ListTable lists = CheckLists();
    RegistrySandbox registry;
    GatewayModel model{Latin1CodePage(), OwnSaveTurn(), lists};

    void Put(int nGame, const std::vector<BYTE>& bytes) {
        registry.PutValue(lists.Row(nGame).location, REG_MULTI_SZ, bytes);
    }
    std::optional<std::vector<BYTE>> Stored(int nGame) const {
        const std::optional<RawValue> value = registry.GetValue(lists.Row(nGame).location);
        return value ? std::optional<std::vector<BYTE>>(value->bytes) : std::nullopt;
    }
};

TEST_F(ModelCheck, RulesComeFromTheTableAndTheOverridesDocument) {
    Put(kWar3, MultiString({"100", "00", "a.example", "-1", "Alpha"}));
    Put(kClassic, MultiString({"100", "00", "a.example", "-1", "Alpha"}));
    Put(kSecond, kClean);
    model.Load();
    // Warcraft III takes any version; the classic games replace a low one.
    EXPECT_TRUE(model.ListFindings(kWar3).empty());
    EXPECT_EQ(Codes(model.ListFindings(kClassic)), std::vector{ListFindingCode::VersionLow});
    EXPECT_TRUE(model.ListFindings(kSecond).empty());
    EXPECT_TRUE(model.ListFindings(kOverride).empty()) << "a list neither stored nor edited has none";

    // An override edited here is stored by the save: it hides the lists that read it first, at once.
    ASSERT_TRUE(model.Add(kOverride, {L"Hidden", L"h.example", L"-1"}).Done());
    EXPECT_EQ(Codes(model.ListFindings(kSecond)), std::vector{ListFindingCode::OverrideHides});
    EXPECT_EQ(Codes(model.ListFindings(kOverride)), std::vector{ListFindingCode::OverrideInUse});
    EXPECT_TRUE(model.ListFindings(kWar3).empty()) << "Warcraft III never reads the override";
    ASSERT_TRUE(model.Undo(kOverride));
    EXPECT_TRUE(model.ListFindings(kSecond).empty());

    Put(kOverride, kClean);
    model.Load();
    EXPECT_EQ(Codes(model.ListFindings(kClassic)),
              (std::vector{ListFindingCode::OverrideHides, ListFindingCode::VersionLow}));
    EXPECT_FALSE(model.ListFindings(kClassic)[0].repairable) << "an override the player may want is told";
    EXPECT_TRUE(model.ListFindings(kClassic)[1].repairable);
}

// The games' own rows: Warcraft III's two at the defaults, then what the classic games do.
TEST(ListCheckRules, TheGamesRowsCarryTheirGamesRules) {
    const GatewayModel games(Latin1CodePage());
    const struct {
        bool checkVersion, readByDiablo2;
        OverrideRole role;
    } expected[] = {{false, false, OverrideRole::None},
                    {false, false, OverrideRole::None},
                    {true, false, OverrideRole::ReadFirst},
                    {true, true, OverrideRole::ReadFirst},
                    {true, true, OverrideRole::Override}};
    ASSERT_EQ(games.Lists().Count(), 5);
    for (int nGame = 0; nGame < 5; ++nGame) {
        const ListRules rules = games.Rules(nGame);
        EXPECT_EQ(rules.checkVersion, expected[nGame].checkVersion) << nGame;
        EXPECT_EQ(rules.readByDiablo2, expected[nGame].readByDiablo2) << nGame;
        EXPECT_EQ(rules.overrideRole, expected[nGame].role) << nGame;
        EXPECT_EQ(rules.readLimit, kGatewayValueLimit) << nGame;
    }
}

TEST_F(ModelCheck, RepairIsAnEditThatUndoTakesBackAndClosingAsksAbout) {
    Put(kWar3, kMarkOne);
    model.Load();
    ASSERT_TRUE(model.CanRepair(kWar3));
    EXPECT_FALSE(model.CanRepair(0)) << "list 0 is stored as it started: nothing to repair";
    EXPECT_FALSE(model.Repair(0).Done());
    EXPECT_FALSE(model.IsModified());

    const RepairResult repair = model.Repair(kWar3);
    ASSERT_EQ(Codes(repair.repaired), std::vector{ListFindingCode::MarkOneCharacter});
    EXPECT_EQ(model.GetGateways(kWar3).m_strHeader2, "01") << "the same gateway stays marked";
    EXPECT_TRUE(model.IsEdited(kWar3));
    EXPECT_TRUE(model.LosesWork({}, false)) << "closing asks";
    EXPECT_TRUE(model.ListFindings(kWar3).empty());
    EXPECT_FALSE(model.CanRepair(kWar3));
    EXPECT_NE(model.DescribeRepaired(kWar3, repair).find(L"\"Warcraft III\": 1 finding"), std::wstring::npos);

    ASSERT_TRUE(model.Undo(kWar3));
    EXPECT_FALSE(model.IsModified());
    EXPECT_EQ(model.GetGateways(kWar3).m_strHeader2, "1");
    EXPECT_TRUE(model.CanRepair(kWar3));
    ASSERT_TRUE(model.Redo(kWar3));
    EXPECT_EQ(model.GetGateways(kWar3).m_strHeader2, "01");

    AnswerAlways questions(false);
    SaveOptions options;
    options.rewriteUntouched = false;
    EXPECT_TRUE(model.Save(questions, options).Complete());
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(Stored(kWar3), kMarkOneRepaired);
    EXPECT_TRUE(model.ListFindings(kWar3).empty()) << "checked on the bytes written";
    EXPECT_FALSE(model.CanUndo(kWar3));
}

// Shown, saved without edits, exported or backed up: a list with findings keeps its bytes.
TEST_F(ModelCheck, NothingIsRepairedUnasked) {
    const std::vector<BYTE> lineFeed = MultiString({"6000", "1", "45.231.215.141\n", "-1", "Alpha"});
    Put(kWar3, lineFeed);
    Put(kClassic, kCutShort);
    model.Load();
    ASSERT_TRUE(model.CanRepair(kWar3));
    ASSERT_FALSE(model.ListFindings(kClassic).empty());
    EXPECT_FALSE(model.FindingsNotice(kWar3).empty());
    EXPECT_NE(model.DescribeListCheck(kWar3).find(L"45.231.215.141"), std::wstring::npos);
    EXPECT_FALSE(model.IsModified()) << "checking is no edit";

    const ExportResult exported = model.Export(ExportFormat::Reg, kWar3);
    ASSERT_TRUE(exported.refusal.empty());
    const RegFile file = ReadRegFile(exported.bytes, Latin1CodePage());
    std::optional<std::vector<unsigned char>> data;
    for (const RegKey& key : file.keys)
        for (const RegValue& value : key.values)
            if (value.name == L"Battle.net Gateways" && key.path.ends_with(L"\\Warcraft III"))
                data = value.data;
    ASSERT_TRUE(data);
    const std::string stored(lineFeed.begin(), lineFeed.end());
    EXPECT_EQ(*data, ToUtf16Bytes(Latin1CodePage().toWide(stored))) << "exported as stored";

    // A save of every list, untouched ones rewritten where that loses nothing, and its backup.
    AnswerAlways questions(true);
    SaveOptions options;
    std::optional<std::vector<unsigned char>> backedUp;
    options.backup = [&](const StoredValues& about, const std::vector<BackupList>&) {
        backedUp = about[kWar3].bytes;
        return BackupKept{L"backup.reg", std::nullopt};
    };
    const SaveReport report = model.Save(questions, options);
    EXPECT_TRUE(report.Complete());
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(backedUp, lineFeed);
    EXPECT_EQ(Stored(kWar3), lineFeed);
    EXPECT_EQ(Stored(kClassic), kCutShort);
    EXPECT_TRUE(model.CanRepair(kWar3)) << "still there to be repaired when asked";
}

// The list the load read in part, and put whole by its repair, is saved
// without the partial question: the player asked for it, and nothing is lost.
TEST_F(ModelCheck, ARepairThatKeepsEveryStringIsSavedWithoutThePartialQuestion) {
    Put(kClassic, kNoMark);
    model.Load();
    ASSERT_EQ(model.GetDocument(kClassic).loaded, LoadResult::Partial);
    ASSERT_TRUE(model.Unwritable(kClassic)) << "a command could not save it before the repair";
    ASSERT_TRUE(model.Repair(kClassic).Done());
    EXPECT_EQ(model.GetDocument(kClassic).loaded, LoadResult::Loaded);
    EXPECT_FALSE(model.Unwritable(kClassic));
    ASSERT_EQ(model.GetGateways(kClassic).m_gateways.size(), 1u);
    EXPECT_EQ(model.GetGateways(kClassic).m_gateways[0].m_strAddress, "play.example.net");

    // Undone, it is the list read in part again: an edit of that one asks.
    ASSERT_TRUE(model.Undo(kClassic));
    EXPECT_EQ(model.GetDocument(kClassic).loaded, LoadResult::Partial);
    ASSERT_TRUE(model.Add(kClassic, {L"New", L"new.example", L"0"}).Done());
    AnswerAlways no(false);
    EXPECT_FALSE(model.Save(no).Complete());
    EXPECT_EQ(no.asked, (std::vector<std::pair<int, SavePlan>>{{kClassic, SavePlan::AskPartial}}));
    EXPECT_EQ(Stored(kClassic), kNoMark);

    ASSERT_TRUE(model.Undo(kClassic));
    ASSERT_TRUE(model.Repair(kClassic).Done());
    AnswerAlways questions(false);
    const SaveReport report = model.Save(questions);
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(report.games[kClassic].plan, SavePlan::Write);
    EXPECT_EQ(report.games[kClassic].status, SaveStatus::Written);
    EXPECT_EQ(Stored(kClassic), kNoMarkRepaired);
    EXPECT_TRUE(model.ListFindings(kClassic).empty());
}

// A repair of a list whose strings don't all form gateways would cut it: the save still asks.
TEST_F(ModelCheck, ARepairThatDropsStringsStillAsksBeforeTheSave) {
    Put(kClassic, kCutShort);
    model.Load();
    ASSERT_EQ(model.GetDocument(kClassic).loaded, LoadResult::Partial);
    ASSERT_TRUE(model.Repair(kClassic).Done());
    EXPECT_EQ(model.GetGateways(kClassic).m_strHeader1, "1000");
    EXPECT_EQ(model.GetDocument(kClassic).loaded, LoadResult::Partial);
    EXPECT_EQ(Codes(model.ListFindings(kClassic)), std::vector<ListFindingCode>{}) << "what the save would write";
    AnswerAlways no(false);
    EXPECT_FALSE(model.Save(no).Complete());
    EXPECT_EQ(no.asked, (std::vector<std::pair<int, SavePlan>>{{kClassic, SavePlan::AskPartial}}));
    EXPECT_EQ(Stored(kClassic), kCutShort);
}

// Text the code page can't hold is "?" in the list's bytes: repairing would write that.
TEST_F(ModelCheck, ALossyListIsNotRepaired) {
    registry.PutWideValue(lists.Row(kWar3).location, REG_MULTI_SZ,
                          std::wstring(L"6000\0" L"1\0" L"a.example\0" L"-1\0" L"\u0100lpha\0\0", 27));
    model.Load();
    ASSERT_TRUE(model.GetDocument(kWar3).seen.lossy);
    EXPECT_EQ(Codes(model.ListFindings(kWar3)), std::vector{ListFindingCode::MarkOneCharacter});
    EXPECT_FALSE(model.CanRepair(kWar3));
    EXPECT_FALSE(model.Repair(kWar3).Done());
    EXPECT_FALSE(model.IsModified());
}

}  // namespace
