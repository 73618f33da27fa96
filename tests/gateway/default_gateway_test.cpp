// The gateway the game starts on: the second header string read as a position,
// kept on its gateway through every change, and written only when it moved.

#include "default_gateway.h"
#include "first_lists.h"
#include "gateway_files.h"
#include "gateway_model.h"
#include "gateway_value.h"
#include "latin1_code_page.h"
#include "registry_sandbox.h"
#include "stored_values.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The letter tells the original position: C is the third, L the twelfth. One character per name
// limits the count to 26.
std::vector<std::string> NamesUpTo(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(std::string(1, static_cast<char>('A' + i)));
    return names;
}

// Builds the list in memory through AppendGateway, with the address made from the name, so that
// gateways with different names also differ in address.
CGameGateways ListOf(const std::string& header2, const std::vector<std::string>& names) {
    CGameGateways list{"1001", header2, {}};
    for (const std::string& name : names)
        list.AppendGateway({name, "1", name + ".example"});
    return list;
}

// Turns the mark into a name, so that the tests check which gateway is marked and not merely a
// number. "none" stands for no mark, so no test gateway may bear that name.
std::string MarkedName(const CGameGateways& list) {
    const std::optional<std::size_t> marked = MarkedGateway(list);
    return marked ? list.m_gateways[*marked].m_strName : "none";
}

TEST(MarkedGateway, OnlyAWholeDecimalNumberWithinTheListMarks) {
    const struct {
        const char* header;
        int count;
        const char* marked;
    } cases[] = {
        {"01", 5, "A"},     {"03", 5, "C"},   {"3", 5, "C"},   {"05", 5, "E"},
        {"00", 5, "none"},  {"0", 5, "none"}, {"06", 5, "none"}, {"99", 5, "none"},
        {"1A", 5, "none"},  {"-1", 5, "none"}, {"+3", 5, "none"}, {" 3", 5, "none"},
        {"3 ", 5, "none"},  {"", 5, "none"},  {"01", 0, "none"},
        // Leading zeros are part of a whole decimal number: 0012 is 12.
        {"0012", 12, "L"},  {"0012", 11, "none"},
        {"99999999999999999999999", 5, "none"},
    };
    // The header counts from 1 and MarkedGateway from 0: 03 is index 2, which is C. Zero and
    // numbers past the end mark nothing, and neither do signs, blanks or trailing letters. The row
    // of nines must not wrap round into a valid position.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " of " + std::to_string(c.count));
        EXPECT_EQ(MarkedName(ListOf(c.header, NamesUpTo(c.count))), c.marked);
    }
}

TEST(MarkedGateway, IsWrittenOnlyWhenWhatItMarksChanges) {
    const struct {
        const char* header;
        // Counted from 0, while the header counts from 1: index 11 is written as 12. Without a
        // value, no gateway is to be marked.
        std::optional<std::size_t> mark;
        const char* after;
    } cases[] = {
        {"03", 2, "03"},     {"0003", 2, "0003"}, {"3", 2, "3"},     // the same gateway: its spelling stays
        {"03", 0, "01"},     {"1A", 4, "05"},     {"00", 11, "12"},  // two digits
        {"03", std::nullopt, "00"},                                  // the marked one went
        {"1A", std::nullopt, "1A"}, {"-1", std::nullopt, "-1"},      // marks none and stays so: bytes kept
        {"99", std::nullopt, "99"}, {"", std::nullopt, ""},
        {"12", std::nullopt, "00"},  // would mark the twelfth otherwise
    };
    // Every list here has twelve gateways. With no mark wanted, 12 has to become 00 because it
    // would point at the last one, while 99 points past the end already and keeps its bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        CGameGateways list = ListOf(c.header, NamesUpTo(12));
        MarkGateway(list, c.mark);
        EXPECT_EQ(list.m_strHeader2, c.after);
        // Reading the header back must give the very mark that was asked for, also where the bytes
        // were left alone.
        EXPECT_EQ(MarkedGateway(list), c.mark);
    }
}

// The games write two digits over the mark: Quenlow writes no other, and
// leaves none where two digits can't reach.
TEST(MarkedGateway, IsWrittenWithExactlyTwoDigitsAndNeverPastThe99th) {
    std::vector<std::string> names;
    for (int i = 0; i < 120; ++i)
        names.push_back("G" + std::to_string(i + 1));
    const struct {
        const char* header;
        std::optional<std::size_t> mark;
        const char* after;
        bool marked;
    } cases[] = {
        {"00", 98, "99", true},  {"00", 99, "00", false}, {"05", 119, "00", false},
        {"100", 99, "100", true},  // stored so and not moved: its spelling stays
        {"100", 98, "99", true},   {"00", 8, "09", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " to " + std::to_string(c.mark.value_or(0)));
        CGameGateways list = ListOf(c.header, names);
        // The return value says whether the mark asked for is in place. Index 98 is written as 99,
        // but index 99 would need three digits, so the header becomes 00 and the call gives false.
        // A stored 100 already marks index 99, needs no write and gives true.
        EXPECT_EQ(MarkGateway(list, c.mark), c.marked);
        EXPECT_EQ(list.m_strHeader2, c.after);
        EXPECT_EQ(MarkedGateway(list), c.marked ? c.mark : std::nullopt);
    }
    CGameGateways list = ListOf("99", names);
    // The marked gateway goes from index 98 to index 99, which two digits can't express. The mark
    // is dropped, and false reports the loss.
    EXPECT_FALSE(KeepMark(list, 98, 99)) << "carried past the 99th";
    EXPECT_EQ(list.m_strHeader2, "00");
    // Nothing was marked before and nothing is marked after, so no mark is lost and the answer is
    // true.
    EXPECT_TRUE(KeepMark(list, std::nullopt, std::nullopt));
    EXPECT_TRUE(Markable(98));
    EXPECT_FALSE(Markable(99));
}

// The value as it lies in the registry: two header strings, then three strings per gateway in the
// order address, "1", name. This is the reverse of the order in which ListOf gives them.
std::vector<BYTE> Stored(const std::string& header2, const std::vector<std::string>& names) {
    std::vector<std::string> strings{"1001", header2};
    for (const std::string& name : names)
        strings.insert(strings.end(), {name + ".example", "1", name});
    return MultiString(strings);
}

std::vector<std::string> Names(const CGameGateways& list) {
    std::vector<std::string> names;
    for (const CGateway& gateway : list.m_gateways)
        names.push_back(gateway.m_strName);
    return names;
}

// Works on game 1 throughout, which the messages call Warcraft III. The registry is declared
// before the model, so it is set up first and torn down last.
class DefaultGateway : public testing::Test {
protected:
    RegistrySandbox registry;
    GatewayModel model{Latin1CodePage()};

    // Puts the list into the registry and has the model read it from there, so the edits start
    // from a stored list. The tests call it before they touch the model, and again for a fresh
    // start.
    void Load(const std::string& header2, const std::vector<std::string>& names) {
        registry.PutValue(GameList(1), REG_MULTI_SZ, Stored(header2, names));
        model.Load();
    }
    // The same reading as MarkedName, but taken through the model's own DefaultGateway.
    std::string Marked() const {
        const std::optional<std::size_t> marked = model.DefaultGateway(1);
        return marked ? model.GetGateways(1).m_gateways[*marked].m_strName : "none";
    }
};

// An import file with just its text part filled in. The header 00 marks nothing, so the names are
// all it brings to the merge.
ImportFile TextFile(const std::vector<std::string>& names) {
    ImportFile file;
    file.text.present = true;
    file.text.list = ListOf("00", names);
    return file;
}

// Each edit, from a list of A to E; the mark must stay on its gateway and the
// number follow it, or the header keep its bytes when nothing moved.
TEST_F(DefaultGateway, StaysOnItsGatewayThroughEveryEdit) {
    using Edit = std::function<bool(GatewayModel&)>;
    // The edits count gateways from 0 and the headers from 1. Moving C from index 2 to index 1
    // therefore turns 03 into 02. Where the number has to change it is written with two digits,
    // whatever its old spelling: removing B turns 0004 into 03.
    const struct {
        const char* what;
        const char* header;
        Edit edit;
        const char* after;
        // Checked apart from the header, since a right number on a wrongly ordered list would
        // still mark the wrong gateway.
        const char* marked;
        std::vector<std::string> names;
    } cases[] = {
        {"move the marked one up", "03", [](GatewayModel& m) { return m.Move(1, 2, -1); }, "02", "C",
         {"A", "C", "B", "D", "E"}},
        {"move the marked one down", "03", [](GatewayModel& m) { return m.Move(1, 2, 1); }, "04", "C",
         {"A", "B", "D", "C", "E"}},
        {"move the one above it down", "03", [](GatewayModel& m) { return m.Move(1, 1, 1); }, "02", "C",
         {"A", "C", "B", "D", "E"}},
        {"move others", "03", [](GatewayModel& m) { return m.Move(1, 3, 1); }, "03", "C",
         {"A", "B", "C", "E", "D"}},
        {"move the marked one to the top", "03", [](GatewayModel& m) { return m.MoveTo(1, 2, 0); }, "01", "C",
         {"C", "A", "B", "D", "E"}},
        {"move the marked one to the bottom", "03", [](GatewayModel& m) { return m.MoveTo(1, 2, 4); }, "05", "C",
         {"A", "B", "D", "E", "C"}},
        {"move one above it to the bottom", "03", [](GatewayModel& m) { return m.MoveTo(1, 0, 4); }, "02", "C",
         {"B", "C", "D", "E", "A"}},
        {"move one below it to the top", "03", [](GatewayModel& m) { return m.MoveTo(1, 4, 0); }, "04", "C",
         {"E", "A", "B", "C", "D"}},
        {"move one below it to the bottom", "03", [](GatewayModel& m) { return m.MoveTo(1, 3, 4); }, "03", "C",
         {"A", "B", "C", "E", "D"}},
        {"remove one before", "03", [](GatewayModel& m) { return m.Remove(1, 0).Done(); }, "02", "C",
         {"B", "C", "D", "E"}},
        {"remove the marked one", "03", [](GatewayModel& m) { return m.Remove(1, 2).Done(); }, "00", "none",
         {"A", "B", "D", "E"}},
        {"remove one after", "03", [](GatewayModel& m) { return m.Remove(1, 4).Done(); }, "03", "C",
         {"A", "B", "C", "D"}},
        {"remove the last, marked", "05", [](GatewayModel& m) { return m.Remove(1, 4).Done(); }, "00", "none",
         {"A", "B", "C", "D"}},
        {"remove by name before", "0004", [](GatewayModel& m) { return m.RemoveNamed(1, L"B") == 1; }, "03", "D",
         {"A", "C", "D", "E"}},
        {"remove by name the marked one", "03", [](GatewayModel& m) { return m.RemoveNamed(1, L"C") == 1; }, "00",
         "none", {"A", "B", "D", "E"}},
        {"update the marked one", "03",
         [](GatewayModel& m) { return m.Update(1, 2, {L"New", L"new.example", L"2"}).Done(); }, "03", "New",
         {"A", "B", "New", "D", "E"}},
        {"add", "03", [](GatewayModel& m) { return m.Add(1, {L"F", L"f.example", L"1"}).Done(); }, "03", "C",
         {"A", "B", "C", "D", "E", "F"}},
        {"paste", "03", [](GatewayModel& m) { return m.Paste(1, L"F\tf.example\t1\nG\tg.example\t1").Done(); },
         "03", "C", {"A", "B", "C", "D", "E", "F", "G"}},
        {"import a text file", "03",
         [](GatewayModel& m) { return m.Import(TextFile({"A", "F"}), First<bool>({false, true})).Merged(); },
         "03", "C", {"A", "B", "C", "D", "E", "F"}},
        {"Use by Default", "03", [](GatewayModel& m) { return m.SetDefaultGateway(1, 4).Done(); }, "05", "E",
         {"A", "B", "C", "D", "E"}},
        // A header that marks none keeps its bytes, unless the player picks a gateway.
        {"00, remove", "00", [](GatewayModel& m) { return m.Remove(1, 0).Done(); }, "00", "none",
         {"B", "C", "D", "E"}},
        {"1A, remove", "1A", [](GatewayModel& m) { return m.Remove(1, 0).Done(); }, "1A", "none",
         {"B", "C", "D", "E"}},
        {"-1, move", "-1", [](GatewayModel& m) { return m.Move(1, 0, 1); }, "-1", "none",
         {"B", "A", "C", "D", "E"}},
        {"00, move to the top", "00", [](GatewayModel& m) { return m.MoveTo(1, 4, 0); }, "00", "none",
         {"E", "A", "B", "C", "D"}},
        {"99, add", "99", [](GatewayModel& m) { return m.Add(1, {L"F", L"f.example", L"1"}).Done(); }, "99", "none",
         {"A", "B", "C", "D", "E", "F"}},
        {"1A, Use by Default", "1A", [](GatewayModel& m) { return m.SetDefaultGateway(1, 0).Done(); }, "01", "A",
         {"A", "B", "C", "D", "E"}},
        // Past the end, until an edit would bring the number within the list.
        {"07, paste two", "07",
         [](GatewayModel& m) { return m.Paste(1, L"F\tf.example\t1\nG\tg.example\t1").Done(); }, "00", "none",
         {"A", "B", "C", "D", "E", "F", "G"}},
    };
    const std::vector<std::string> five{"A", "B", "C", "D", "E"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Loads the five gateways anew, so that no case sees the edits of the one before. A header
        // of 07 lies past their end; pasting two more would make it mark G, which nobody chose, so
        // it has to become 00.
        Load(c.header, five);
        ASSERT_TRUE(c.edit(model));
        // Where the mark didn't move, this demands the same bytes and not just the same number.
        EXPECT_EQ(model.GetGateways(1).m_strHeader2, c.after);
        EXPECT_EQ(Marked(), c.marked);
        EXPECT_EQ(Names(model.GetGateways(1)), c.names);
        EXPECT_EQ(model.GetGateways(1).m_strHeader1, "1001");
        // Undo brings back the header with the list, redo the edit's.
        ASSERT_TRUE(model.Undo(1));
        // Undo has to bring back the original spelling as well, 0004 and not 04, so the header
        // must be kept along with the list.
        EXPECT_EQ(model.GetGateways(1).m_strHeader2, c.header);
        ASSERT_TRUE(model.Redo(1));
        EXPECT_EQ(model.GetGateways(1).m_strHeader2, c.after);
    }
}

TEST_F(DefaultGateway, ALongNumberFollowsItsGateway) {
    // 0012 is 12: the twelfth of twelve; past the end of eleven.
    Load("0012", NamesUpTo(12));
    EXPECT_EQ(Marked(), "L");
    ASSERT_TRUE(model.Remove(1, 0).Done());
    // L moves from twelfth to eleventh place when A goes, and the new number is written without
    // the old leading zeros.
    EXPECT_EQ(model.GetGateways(1).m_strHeader2, "11");
    EXPECT_EQ(Marked(), "L");

    Load("0012", NamesUpTo(11));
    EXPECT_EQ(Marked(), "none");
    ASSERT_TRUE(model.Remove(1, 0).Done());
    // Ten gateways are left and 12 still lies past the end, so there is no reason to touch the
    // bytes.
    EXPECT_EQ(model.GetGateways(1).m_strHeader2, "0012");
}

TEST_F(DefaultGateway, UseByDefaultIsAnEditThatIsSaved) {
    Load("01", {"A", "B", "C"});
    // Three gateways have the indexes 0 to 2, so 3 is just past the end. Both this and -1 must be
    // turned down without an edit, as the checks for changes further down show.
    EXPECT_EQ(model.SetDefaultGateway(1, 3).problem, EditResult::Problem::NoGateway);
    EXPECT_EQ(model.SetDefaultGateway(1, -1).problem, EditResult::Problem::NoGateway);
    // The marked one again: nothing changes, nothing to ask about at closing.
    ASSERT_TRUE(model.SetDefaultGateway(1, 0).Done());
    EXPECT_FALSE(model.IsModified());
    EXPECT_FALSE(model.CanUndo(1));

    ASSERT_TRUE(model.SetDefaultGateway(1, 2).Done());
    EXPECT_TRUE(model.IsModified());
    struct Never : SaveQuestions {
        bool Replace(SavePlan, int, const StoredValue&) override { return false; }
    } never;
    ASSERT_TRUE(model.Save(never).Complete());
    // Compares the whole stored value: the header went from 01 to 03 and the gateways kept their
    // order and strings.
    EXPECT_EQ(registry.GetValue(GameList(1))->bytes, Stored("03", {"A", "B", "C"}));
}

TEST_F(DefaultGateway, NoGatewayPastThe99thIsMarkedAndAnEditThatCarriesItThereSaysSo) {
    std::vector<std::string> names;
    // 101 gateways leave two places past the 99th, enough for a single step down and for a move to
    // the bottom.
    for (int i = 0; i < 101; ++i)
        names.push_back("G" + std::to_string(i + 1));
    Load("99", names);
    EXPECT_EQ(Marked(), "G99");
    // Index 99 is G100. The request is refused outright instead of clearing the present mark, so
    // the model stays unmodified.
    const EditResult refused = model.SetDefaultGateway(1, 99);
    EXPECT_EQ(refused.problem, EditResult::Problem::NotMarkable);
    EXPECT_NE(refused.message.find(L"\"G100\" is past the 99th gateway"), std::wstring::npos);
    EXPECT_FALSE(model.IsModified());

    std::wstring notice;
    // Swaps G1 and G2, far above the marked G99, so there is nothing to tell the player.
    ASSERT_TRUE(model.Move(1, 0, 1, &notice));
    EXPECT_EQ(notice, L"") << "moving others says nothing";
    EXPECT_EQ(model.GetGateways(1).m_strHeader2, "99");
    // G99 goes from index 98 to 99, the 100th place. The move still succeeds; what gives way is
    // the mark, and the notice says so.
    ASSERT_TRUE(model.Move(1, 98, 1, &notice));
    EXPECT_EQ(model.GetGateways(1).m_strHeader2, "00");
    EXPECT_EQ(Marked(), "none");
    EXPECT_NE(notice.find(L"\"Warcraft III\" now marks no gateway"), std::wstring::npos);
    EXPECT_NE(notice.find(L"\"G99\" moved past the 99th"), std::wstring::npos);
    // Restores the mark together with the order, which the next move needs to lose it again.
    ASSERT_TRUE(model.Undo(1));
    EXPECT_EQ(model.GetGateways(1).m_strHeader2, "99");
    ASSERT_TRUE(model.MoveTo(1, 98, 100, &notice)) << "Move to Bottom";
    EXPECT_EQ(model.GetGateways(1).m_strHeader2, "00");
    EXPECT_NE(notice.find(L"\"G99\" moved past the 99th"), std::wstring::npos);
    // G99 returns to a place that two digits can reach, but its mark is gone already and does not
    // come back. The notice still held the last warning, so finding it empty shows that the call
    // clears it.
    ASSERT_TRUE(model.MoveTo(1, 100, 0, &notice));
    EXPECT_EQ(notice, L"");
}

TEST(MergeImportMark, AFileMarkThatLandsPastThe99thLeavesNoneAndSaysSo) {
    ImportFile file;
    // One entry per game in the table, of which just game 1 is filled in.
    file.isReg = true;
    file.games.resize(static_cast<std::size_t>(ListTable::Games().Count()));
    file.games[1].present = true;
    file.games[1].list = ListOf("02", {"F", "G"});
    std::vector<std::string> names;
    // With 98 gateways there already, F lands in 99th place and G, which the file marks, in 100th.
    // That is one too far for two digits.
    for (int i = 0; i < 98; ++i)
        names.push_back("N" + std::to_string(i));
    CGameGateways list = ListOf("00", names);
    // The null pointers stand for games without a list to merge into. The false at index 1 says
    // that game 1 has no stored list, the case in which the file's mark is taken over.
    const MergeResult result = MergeImport(file, ListTable::Games(), {nullptr, &list, nullptr, nullptr, nullptr},
                                           {true, false, true, true, true});
    ASSERT_TRUE(result.Merged());
    // The merge itself still counts as done. The lost mark is reported on the side, and
    // DescribeMerge turns it into words.
    EXPECT_TRUE(result.games[1].markLost);
    EXPECT_EQ(list.m_strHeader2, "00");
    EXPECT_NE(DescribeMerge(result, ListTable::Games()).find(L"Warcraft III: the gateway the file marks"),
              std::wstring::npos);
}

TEST(MergeImportMark, KeepsTheListsMarkOrTakesTheFilesWhereItLands) {
    ImportFile file;
    file.isReg = true;
    file.games.resize(static_cast<std::size_t>(ListTable::Games().Count()));
    file.games[1].present = true;
    file.games[1].list = ListOf("02", {"F", "G"});
    const struct {
        const char* what;
        // Decides whose mark wins: a stored list keeps its own header, even one that marks
        // nothing, while a list that was never stored takes the file's.
        bool stored;
        CGameGateways list;
        const char* header;
        const char* marked;
    } cases[] = {
        {"a stored list keeps its own", true, ListOf("02", {"A", "B"}), "02", "B"},
        {"a stored list that marks none keeps its bytes", true, ListOf("1A", {"A"}), "1A", "none"},
        {"no stored list: the file's header as it is", false, ListOf("00", {}), "02", "G"},
        {"no stored list, gateways added first: the file's gateway where it lands", false,
         ListOf("00", {"A"}), "03", "G"},
        {"no stored list, the file's gateway there already", false, ListOf("00", {"G", "A"}), "01", "G"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The merge writes through a pointer, so it needs a copy of the constant case.
        CGameGateways list = c.list;
        ASSERT_TRUE(MergeImport(file, ListTable::Games(), First<CGameGateways*>({nullptr, &list}),
                                First<bool>({true, c.stored}))
                        .Merged());
        // The file marks G as its second gateway, but the number has to follow G into the merged
        // list. After A and F it is third, giving 03; where G stood first already, it gives 01.
        EXPECT_EQ(list.m_strHeader2, c.header);
        EXPECT_EQ(MarkedName(list), c.marked);
    }
}

}  // namespace
