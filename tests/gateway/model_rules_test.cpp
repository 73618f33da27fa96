// The rules both front ends take from the model alone: reading an import,
// where its gateways go, the close rule, the words of each question the save
// asks, and a list's own limit.

#include "gateway_model.h"
#include "gateway_value.h"
#include "latin1_code_page.h"
#include "registry_sandbox.h"
#include "said.h"
#include "stored_values.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Drives GatewayModel as a front end would, with registry values put in a sandbox and import files
// held in memory. A test fills the sandbox first and then calls Load(), because the model works on
// what it loaded; imports go through Read(), whose result is handed to ImportShown(). The later
// tests compare the words of the save's questions with WordsOf(), and give the model a table of
// its own to see that a limit belongs to one row.
const std::vector<BYTE> kAlpha = MultiString({"6000", "00", "alpha.example", "1", "Alpha"});

class ModelRules : public testing::Test {
protected:
    // Declared before the model, so it is constructed first and destroyed last.
    RegistrySandbox registry;
    GatewayModel model{Latin1CodePage()};
    // File contents by name, standing in for the disk. A name not entered here before Read() is a
    // file that can't be opened.
    std::map<std::wstring, std::string> files;

    ImportRead Read(const std::wstring& path) const {
        // The callback's contract: fill bytes and return nullopt on success, or return the message
        // that says why the file could not be opened. The model does the parsing and checking
        // after that.
        return model.ReadImport(path, [this](const std::wstring& name, std::vector<unsigned char>& bytes)
                                          -> std::optional<Message> {
            const auto file = files.find(name);
            if (file == files.end())
                return Message(L"The system cannot find the file specified.");
            bytes.assign(file->second.begin(), file->second.end());
            return std::nullopt;
        });
    }
};

TEST_F(ModelRules, AnImportIsReadAndCheckedInOneCall) {
    files[L"servers.txt"] = "Gamma\tg.example\t1\r\n";
    files[L"broken.txt"] = "Gamma\tg.example\t1\r\nDelta\td.example\r\n";
    // Just the byte-order mark of big-endian UTF-16, with no text after it: the mark alone is
    // enough for the refusal.
    files[L"big-endian.reg"] = "\xFE\xFF";

    const ImportRead good = Read(L"servers.txt");
    ASSERT_TRUE(good.file);
    EXPECT_FALSE(good.file->isReg);
    EXPECT_EQ(good.problem, L"");

    const ImportRead missing = Read(L"none.reg");
    EXPECT_FALSE(missing.file);
    EXPECT_FALSE(missing.opened);
    // The callback's own message comes through unchanged, and opened stays false to tell this from
    // a file that opened but could not be read.
    EXPECT_EQ(missing.reason, L"The system cannot find the file specified.");

    const ImportRead broken = Read(L"broken.txt");
    EXPECT_FALSE(broken.file);
    EXPECT_TRUE(broken.opened);
    EXPECT_EQ(broken.line, 2);
    EXPECT_NE(Said(broken.reason).find("not a .reg file"), std::string::npos) << Said(broken.reason);
    // rfind from position 0 is a "starts with" test: problem is the reason with its line put in
    // front.
    EXPECT_EQ(broken.problem.rfind(L"line 2: ", 0), 0u) << Said(broken.problem);

    const ImportRead whole = Read(L"big-endian.reg");
    EXPECT_FALSE(whole.file);
    EXPECT_EQ(whole.line, 0) << "the file as a whole";
    EXPECT_EQ(whole.problem, whole.reason);
    EXPECT_NE(Said(whole.reason).find("big-endian"), std::string::npos);
}

// File > Import: a text file's gateways go into the list shown, a .reg
// file's lists into their own rows.
TEST_F(ModelRules, AnImportTakenAsTheWindowTakesItGoesWhereTheModelSays) {
    // Both lists start with one gateway, so the counts below show where an import landed.
    registry.PutValue(GameList(0), REG_MULTI_SZ, kAlpha);
    registry.PutValue(GameList(1), REG_MULTI_SZ, kAlpha);
    files[L"text.txt"] = "Gamma\tg.example\t1\r\n";
    files[L"both.reg"] = Regedit4File(GameList(0).keyPath, {"6000", "00", "d.example", "4", "Delta"});
    model.Load();

    ASSERT_TRUE(model.ImportShown(*Read(L"text.txt").file, 1).Merged());
    EXPECT_FALSE(model.IsEdited(0));
    ASSERT_TRUE(model.IsEdited(1));
    EXPECT_EQ(model.GetGateways(1).m_gateways.back().m_strName, "Gamma");

    ASSERT_TRUE(model.ImportShown(*Read(L"both.reg").file, 1).Merged());
    ASSERT_TRUE(model.IsEdited(0)) << "a .reg file's list goes to its own row, whichever is shown";
    EXPECT_EQ(model.GetGateways(0).m_gateways.back().m_strName, "Delta");
    // Alpha and the Gamma of the text import. A count of 3 would mean that Delta had gone into the
    // list shown as well.
    EXPECT_EQ(model.GetGateways(1).GetGatewayCount(), 2);
}

// Closing without saving loses edits, or a gateway typed and not added; one
// the lists hold already is nothing to lose.
TEST_F(ModelRules, TheCloseRule) {
    registry.PutValue(GameList(0), REG_MULTI_SZ, kAlpha);
    model.Load();
    // The three fields are name, address and timezone. held matches the gateway in kAlpha, and
    // typed has only a name, which is already enough to lose.
    const GatewayFields none{}, held{L"Alpha", L"alpha.example", L"1"}, typed{L"New", L"", L""};
    const struct {
        const char* what;
        GatewayFields fields;
        bool typedByThePlayer;
        bool loses;
    } cases[] = {
        {"empty fields", none, true, false},
        {"a gateway shown, filled by the program", typed, false, false},
        {"a gateway the lists hold", held, true, false},
        {"a gateway typed and not added, fields half filled", typed, true, true},
    };
    // With no edit made yet, LosesWork depends on the fields alone, so both calls must agree. The
    // edit below makes it true even with empty fields.
    for (const auto& c : cases) {
        EXPECT_EQ(model.HasTypedGateway(c.fields, c.typedByThePlayer), c.loses) << c.what;
        EXPECT_EQ(model.LosesWork(c.fields, c.typedByThePlayer), c.loses) << c.what;
    }
    ASSERT_TRUE(model.Add(1, {L"Beta", L"b.example", L"2"}).Done());
    EXPECT_TRUE(model.LosesWork(none, false)) << "an edit not saved";
}

// One table words each question and its refusal, the list named in both.
TEST_F(ModelRules, EachQuestionOfTheSaveHasItsRefusal) {
    const StoredValue missing{};
    StoredValue oversized;
    oversized.error = ERROR_SUCCESS;
    oversized.type = REG_MULTI_SZ;
    oversized.bytes.assign(12345, 'x');
    StoredValue partial;
    partial.error = ERROR_SUCCESS;
    partial.type = REG_MULTI_SZ;
    // The empty string stands where the second gateway's timezone belongs. In a REG_MULTI_SZ an
    // empty string ends the list, so only "A" is whole before it, and the question speaks of 1
    // gateway.
    partial.bytes = MultiString({"6000", "00", "a.example", "1", "A", "x.example", "", "X", "b.example", "2", "B"});
    const struct {
        SavePlan plan;
        const StoredValue& now;
        const char* question;
        const char* refusal;
    } cases[] = {
        {SavePlan::AskChanged, partial, "Another program has changed the gateways of \"Warcraft III\"",
         "another program changed the gateways of \"Warcraft III\" meanwhile"},
        {SavePlan::AskUnreadable, missing, "could not be read, so this window never showed them",
         "the stored gateways of \"Warcraft III\" can't be read, and Quenlow never"},
        {SavePlan::AskUnreadable, oversized, "(they take 12,345 bytes; at most 10,000 can be read)",
         "(they take 12,345 bytes; the game reads at most 10,000)"},
        {SavePlan::AskNotList, partial, "holds no list of gateways that Quenlow can read",
         "holds no list of gateways that Quenlow can read, and Quenlow never"},
        {SavePlan::AskLossy, partial, "turns them into \"?\"", "would turn those into \"?\""},
        {SavePlan::AskPartial, partial, "Only 1 gateway of the stored list of \"Warcraft III\" could be read",
         "only 1 gateway of the stored list of \"Warcraft III\" could be read"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(IsQuestion(c.plan));
        const PlanWords words = WordsOf(c.plan, model.List(1), c.now, 1);
        EXPECT_NE(Said(words.question).find(c.question), std::string::npos) << Said(words.question);
        EXPECT_NE(Said(words.refusal).find(c.refusal), std::string::npos) << Said(words.refusal);
        // The model must ask in exactly the words of the table, so a front end needs none of its
        // own.
        EXPECT_EQ(model.Question(c.plan, 1, c.now), words.question);
    }
    for (SavePlan plan : {SavePlan::Write, SavePlan::Keep, SavePlan::TooLarge})
        EXPECT_FALSE(IsQuestion(plan));
}

// A row with a smaller limit: every check of the size takes the row's.
TEST(ModelLimit, EachListIsHeldToItsOwnRowsLimit) {
    // A copy of the games' rows with only row 1 changed, so row 0 can show that the small limit
    // does not spread.
    std::vector<ListRow> rows(ListTable::Games().begin(), ListTable::Games().end());
    rows[1].valueLimit = 40;
    const ListTable lists(std::move(rows), 1);
    RegistrySandbox registry;
    GatewayModel model(Latin1CodePage(), QuenlowSaveLock(), lists);
    model.Load();
    EXPECT_EQ(model.Limit(1), 40u);
    // A list not stored starts with its two header strings: "6000" and "00" take 5 and 3 bytes
    // with their NULs, and the NUL that ends the list makes 9.
    EXPECT_EQ(model.StatusParts(1)[1], L"9 of 40 bytes");
    ASSERT_TRUE(model.Add(1, {L"Alpha", L"a.example", L"1"}).Done());  // 9 + 18 bytes
    // Another 18 bytes, for "b.example", "2" and "Bravo" with their NULs: 27 + 18 = 45, over the
    // 40 allowed.
    const EditResult refused = model.Add(1, {L"Bravo", L"b.example", L"2"});
    EXPECT_EQ(refused.problem, EditResult::Problem::TooLarge);
    EXPECT_NE(Said(refused.message).find("would need 45 bytes, but the game can read at most 40"), std::string::npos)
        << Said(refused.message);
    // Pasting the same gateway as text meets the same limit as adding it by its fields.
    EXPECT_EQ(model.Paste(1, L"Bravo\tb.example\t2").problem, EditResult::Problem::TooLarge);
    ASSERT_TRUE(model.Add(0, {L"Bravo", L"b.example", L"2"}).Done()) << "the other row keeps its own";
    // One byte over row 1's limit, and far below row 0's.
    EXPECT_FALSE(model.Fits(1, 41));
    EXPECT_TRUE(model.Fits(0, 41));
}

}  // namespace
