// The model both front ends drive: the one check of a gateway's fields, the
// changes, what may be exported, and what a save writes, asks and says.

#include "gateway_model.h"
#include "gateway_value.h"
#include "first_lists.h"
#include "latin1_code_page.h"
#include "registry_sandbox.h"
#include "registry_standin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using registry_standin::Operation;
using Problem = EditResult::Problem;

const std::vector<BYTE> kAlpha = MultiString({"6000", "00", "alpha.example", "1", "Alpha"});
// As another tool may write it: the decoder stops at Xray's empty timezone.
const std::vector<BYTE> kPartial = MultiString(
    {"6000", "00", "alpha.example", "1", "Alpha", "xray.example", "", "Xray", "bravo.example", "2", "Bravo"});

const GatewayFields kNew{L"New", L"new.example", L"0"};

std::vector<std::string> Names(const CGameGateways& list) {
    std::vector<std::string> names;
    for (const CGateway& gateway : list.m_gateways)
        names.push_back(gateway.m_strName);
    return names;
}

class Model : public testing::Test {
protected:
    RegistrySandbox registry;
    GatewayModel model{Latin1CodePage()};

    void Put(int nGame, const std::vector<BYTE>& bytes, DWORD type = REG_MULTI_SZ) {
        registry.PutValue(GameList(nGame), type, bytes);
    }
    std::optional<RawValue> Stored(int nGame) const {
        return registry.GetValue(GameList(nGame));
    }
};

// No one there to ask, as on the command line; the questions are recorded.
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

struct FieldCase {
    const char* name;
    GatewayFields fields;
    Problem problem;
    GatewayField field;
};
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class FieldCheck : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldCheck, RefusesTheFirstBadFieldAndTakesGoodOnes) {
    const FieldCase& c = GetParam();
    RegistrySandbox registry;
    GatewayModel model(Latin1CodePage());
    model.Load();
    CGateway gateway{"kept", "kept", "kept"};
    const EditResult result = model.ReadFields(c.fields, gateway);
    EXPECT_EQ(result.problem, c.problem);
    if (c.problem == Problem::None) {
        EXPECT_TRUE(result.message.empty());
        EXPECT_EQ(model.ToWide(gateway.m_strName), c.fields.name);
        EXPECT_EQ(model.ToWide(gateway.m_strAddress), c.fields.address);
        EXPECT_EQ(model.ToWide(gateway.m_strTimezone), c.fields.timezone);
        return;
    }
    EXPECT_EQ(result.field, c.field);
    EXPECT_EQ(gateway.m_strName, "kept") << "a refused read leaves the gateway alone";
    const std::wstring label[] = {L"Name", L"Address", L"Timezone"};
    EXPECT_NE(result.message.find(L"The " + label[static_cast<int>(c.field)] + L" field"), std::wstring::npos)
        << "the message names the field";
    // Add and Update take the same check: nothing changes.
    EXPECT_EQ(model.Add(1, c.fields).problem, c.problem);
    EXPECT_EQ(model.GetGateways(1).GetGatewayCount(), 0);
    EXPECT_FALSE(model.IsModified());
}

using namespace std::string_literals;
INSTANTIATE_TEST_SUITE_P(
    Sources, FieldCheck,
    testing::Values(
        FieldCase{"plain texts, blanks and all", {L" Name ", L"a.example:6112", L"-1"}, Problem::None, {}},
        FieldCase{"Latin-1 letters", {L"\u00c9quipe", L"e.example", L"1"}, Problem::None, {}},
        FieldCase{"all empty: the name first", {L"", L"", L""}, Problem::EmptyField, GatewayField::Name},
        FieldCase{"the address empty", {L"N", L"", L"1"}, Problem::EmptyField, GatewayField::Address},
        FieldCase{"the timezone empty", {L"N", L"a", L""}, Problem::EmptyField, GatewayField::Timezone},
        FieldCase{"a tab", {L"Gamma\tLand", L"g.example", L"1"}, Problem::ControlField, GatewayField::Name},
        FieldCase{"a NUL", {L"N", L"a\0b"s, L"1"}, Problem::ControlField, GatewayField::Address},
        FieldCase{"a carriage return", {L"N", L"a", L"1\r"}, Problem::ControlField, GatewayField::Timezone},
        FieldCase{"a line feed", {L"N\nM", L"a", L"1"}, Problem::ControlField, GatewayField::Name},
        FieldCase{"another C0 control", {L"N", L"a\x01", L"1"}, Problem::ControlField, GatewayField::Address},
        FieldCase{"DEL", {L"N\x7f", L"a", L"1"}, Problem::ControlField, GatewayField::Name},
        FieldCase{"a C1 control", {L"N", L"a", L"\x85"}, Problem::ControlField, GatewayField::Timezone},
        FieldCase{"outside the code page", {L"N", L"\u0141\u00f3d\u017a", L"1"}, Problem::CodePageField,
                  GatewayField::Address},
        FieldCase{"the first bad field is named", {L"N", L"a\tb", L""}, Problem::ControlField,
                  GatewayField::Address}));

TEST_F(Model, ChangesStopAtTheLimitAndTakeAllOrNothing) {
    model.Load();
    // A name that leaves room for exactly one byte less than a further gateway needs.
    CGameGateways& list = model.Change(1);
    list.AppendGateway({std::string(kGatewayValueLimit - EncodedGatewaySize(list) - 20, 'x'), "0", "a"});
    const std::size_t room = kGatewayValueLimit - EncodedGatewaySize(model.GetGateways(1));
    const GatewayFields fits{std::wstring(room - 3 - 2, L'n'), L"a", L"0"};
    const GatewayFields past{std::wstring(room - 3 - 1, L'n'), L"a", L"0"};

    const EditResult refused = model.Add(1, past);
    EXPECT_EQ(refused.problem, Problem::TooLarge);
    EXPECT_NE(refused.message.find(L"10,001 bytes"), std::wstring::npos) << std::string(refused.message.begin(), refused.message.end());
    EXPECT_EQ(model.GetGateways(1).GetGatewayCount(), 1);
    ASSERT_TRUE(model.Add(1, fits).Done());
    EXPECT_EQ(EncodedGatewaySize(model.GetGateways(1)), kGatewayValueLimit);
    // An update may grow a gateway only within the limit too.
    EXPECT_EQ(model.Update(1, 1, past).problem, Problem::TooLarge);
    EXPECT_TRUE(model.Update(1, 1, fits).Done());

    // A paste that would pass the limit adds none of its lines.
    EXPECT_EQ(model.Paste(1, L"A\ta\t1\r\n").problem, Problem::TooLarge);
    EXPECT_EQ(model.GetGateways(1).GetGatewayCount(), 2);
}

TEST_F(Model, PasteRefusesAControlCharacterNamingItsLine) {
    model.Load();
    const EditResult result = model.Paste(0, L"West\tw.example\t-8\r\nNa\0me\tn.example\t2\r\n"s);
    EXPECT_EQ(result.problem, Problem::BadText);
    EXPECT_NE(result.message.find(L"Line 2 "), std::wstring::npos);
    EXPECT_EQ(model.GetGateways(0).GetGatewayCount(), 0);
    EXPECT_FALSE(model.IsModified());
    EXPECT_TRUE(model.Paste(0, L"West\tw.example\t-8\nEast\te.example\t-1").Done());
    EXPECT_EQ(Names(model.GetGateways(0)), (std::vector<std::string>{"West", "East"}));
}

TEST_F(Model, CopyRefusesOnlyGatewaysThatWouldNotPasteBack) {
    const std::vector<CGateway> letters{{"\xC9lite \xA7", "1", "e.example"}, {"caf\xE9", "-9", "j.example"}};
    const CopyText copied = model.Copy(0, letters);
    EXPECT_EQ(copied.refusal, L"");
    EXPECT_EQ(copied.ansi, "\xC9lite \xA7\te.example\t1\r\ncaf\xE9\tj.example\t-9\r\n");
    EXPECT_EQ(copied.text, L"\xC9lite \xA7\te.example\t1\r\ncaf\xE9\tj.example\t-9\r\n") << "in the model's code page";

    // In Latin-1 byte 0x81 is the C1 control U+0081, which Paste refuses as it refuses a tab.
    for (const char* name : {"Tab\tbed", "Tab\x81" "bed"}) {
        const std::vector<CGateway> broken{{"Good", "1", "g.example"}, {name, "1", "t.example"}};
        const CopyText copied = model.Copy(0, broken);
        EXPECT_NE(copied.refusal.find(L"\"Tab bed\""), std::wstring::npos) << name;
        EXPECT_EQ(copied.ansi, "") << "nothing goes on the clipboard";
    }
}

TEST_F(Model, AnIndexThatIsNoGatewayChangesNothing) {
    Put(1, kAlpha);
    model.Load();
    // The fields are looked at before the selection.
    EXPECT_EQ(model.Update(1, -1, {L"", L"a", L"1"}).problem, Problem::EmptyField);
    EXPECT_EQ(model.Update(1, -1, kNew).problem, Problem::NoGateway);
    EXPECT_EQ(model.Remove(1, 1).problem, Problem::NoGateway);
    EXPECT_FALSE(model.Move(1, 0, -1));
    EXPECT_FALSE(model.Move(1, 0, 1));
    EXPECT_FALSE(model.MoveTo(1, 0, 0)) << "already there";
    EXPECT_FALSE(model.MoveTo(1, 0, 1));
    EXPECT_FALSE(model.MoveTo(1, -1, 0));
    EXPECT_FALSE(model.IsModified());
}

// A list that decoded only in part is never replaced unasked: the window asks,
// with No the default; a command, which answers No, writes nothing and says why.
TEST_F(Model, AnEditedListShownOnlyInPartIsAskedAboutBeforeItIsReplaced) {
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Yes" : "No");
        Put(0, kAlpha);
        Put(1, kPartial);
        model.Load();
        EXPECT_EQ(model.GetDocument(1).loaded, LoadResult::Partial);
        EXPECT_EQ(Names(model.GetGateways(1)), (std::vector<std::string>{"Alpha"}));
        ASSERT_TRUE(model.Add(1, kNew).Done());

        const std::wstring question = model.Question(SavePlan::AskPartial, 1, model.GetDocument(1).seen);
        EXPECT_NE(question.find(L"Only 1 gateway of the stored list of \"Warcraft III\""), std::wstring::npos);
        EXPECT_NE(question.find(L"the rest of it is lost"), std::wstring::npos);

        AnswerAlways answers(replace);
        const SaveReport report = model.Save(answers);
        EXPECT_EQ(answers.asked, (std::vector<std::pair<int, SavePlan>>{{1, SavePlan::AskPartial}}));
        ASSERT_TRUE(Stored(1));
        if (replace) {
            EXPECT_TRUE(report.Complete());
            EXPECT_EQ(Stored(1)->bytes, MultiString({"6000", "00", "alpha.example", "1", "Alpha", "new.example", "0", "New"}));
            continue;
        }
        EXPECT_FALSE(report.Complete());
        EXPECT_EQ(Stored(1)->bytes, kPartial);
        const std::wstring why = model.DescribeRefusal(report);
        EXPECT_EQ(why, L"only 1 gateway of the stored list of \"Warcraft III\" could be read; writing would lose the "
                       L"rest of the stored value.");
        EXPECT_TRUE(model.DescribeSave(report).empty()) << "the window's question said it all";
    }
}

TEST_F(Model, ExportLeavesOutWhatItCouldNotRestore) {
    Put(0, kAlpha);
    Put(1, kPartial);
    model.Load();
    EXPECT_TRUE(model.CanExport(0));
    EXPECT_FALSE(model.CanExport(1));
    const ExportResult reg = model.Export(ExportFormat::Reg, 1);
    EXPECT_FALSE(reg.bytes.empty());
    EXPECT_EQ(reg.leftOut, First<bool>({false, true})) << "a list not stored is no news, and left out silently";
    EXPECT_NE(reg.notice.find(L"\"Warcraft III\" was left out"), std::wstring::npos);
    const ExportResult text = model.Export(ExportFormat::Text, 1);
    EXPECT_TRUE(text.bytes.empty());
    EXPECT_NE(text.refusal.find(L"\"Warcraft III\" was left out"), std::wstring::npos);
    // Edited, the list is the player's own: it is exported.
    ASSERT_TRUE(model.Add(1, kNew).Done());
    EXPECT_TRUE(model.CanExport(1));
    EXPECT_EQ(model.Export(ExportFormat::Reg, 1).leftOut, First<bool>({false, false}));
}

struct FollowCase {
    const char* name;
    bool edited;
    int selected;
    std::vector<std::string> theirs;  // names of the list stored elsewhere
    StoredChange change;
    int selectedAfterwards;
    bool gone;
};

std::vector<BYTE> ValueOf(const std::vector<std::string>& names) {
    std::vector<std::string> strings{"6000", "00"};
    for (const std::string& name : names)
        strings.insert(strings.end(), {name + ".example", "1", name});
    return MultiString(strings);
}

// After the list follows a change made elsewhere, the selection follows the
// selected gateway, found by its texts.
TEST_F(Model, TheSelectionFollowsItsGatewayByItsTexts) {
    const FollowCase cases[] = {
        {"moved", false, 1, {"Charlie", "Bravo"}, StoredChange::Followed, 1, false},
        {"moved to the top", false, 2, {"Charlie", "Alpha"}, StoredChange::Followed, 0, false},
        {"gone", false, 1, {"Alpha", "Charlie", "Delta"}, StoredChange::Followed, -1, true},
        {"nothing selected", false, -1, {"Alpha"}, StoredChange::Followed, -1, false},
        {"edited here: the list stays", true, 1, {"Delta"}, StoredChange::ChangedElsewhere, 1, false},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Put(0, ValueOf({"Alpha", "Bravo", "Charlie"}));
        model.Load();
        if (c.edited)
            ASSERT_TRUE(model.Add(0, kNew).Done());
        Put(0, ValueOf(c.theirs));
        const FollowResult result = model.FollowStoredValues(0, c.selected);
        EXPECT_EQ(result.changes[0], c.change);
        EXPECT_EQ(result.changes[1], StoredChange::None);
        EXPECT_EQ(result.selected, c.selectedAfterwards);
        EXPECT_EQ(result.selectionGone, c.gone);
        EXPECT_EQ(result.notice.empty(), !c.edited);
    }
}

// Each kind of change is undone and redone on its own game; undoing the
// last change leaves the game as loaded, not edited.
TEST_F(Model, UndoAndRedoTakeBackEachKindOfChange) {
    ImportFile text;
    text.text.present = true;
    text.text.list.AppendGateway({"Gamma", "3", "g.example"});
    ImportFile backup;
    backup.isReg = true;
    backup.games.resize(static_cast<std::size_t>(ListTable::Games().Count()));
    backup.games[0].present = true;  // the same as game 0 will be: only game 1 changes
    backup.games[0].list = {"6000", "00", {{"Alpha", "1", "alpha.example"}, {"New", "0", "new.example"}}};
    backup.games[1].present = true;
    backup.games[1].list = {"7000", "01", {{"Delta", "4", "d.example"}}};

    const struct {
        const char* name;
        std::function<bool(GatewayModel&)> change;
    } changes[] = {
        {"add", [](GatewayModel& m) { return m.Add(1, kNew).Done(); }},
        {"update", [](GatewayModel& m) { return m.Update(1, 0, kNew).Done(); }},
        {"remove", [](GatewayModel& m) { return m.Remove(1, 1).Done(); }},
        {"remove by name", [](GatewayModel& m) { return m.RemoveNamed(1, L"Bravo") == 1; }},
        {"move", [](GatewayModel& m) { return m.Move(1, 0, 1); }},
        {"move to the bottom", [](GatewayModel& m) { return m.MoveTo(1, 0, 1); }},
        {"paste", [](GatewayModel& m) { return m.Paste(1, L"P\tp.example\t1\r\nQ\tq.example\t2").Done(); }},
        {"import", [&](GatewayModel& m) { return m.Import(text, First<bool>({false, true})).Merged(); }},
        {"restore", [&](GatewayModel& m) {
             std::wstring summary;
             return !m.Restore(backup, summary);
         }},
    };
    const std::vector<BYTE> stored = ValueOf({"Alpha", "Bravo"});
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        Put(0, kAlpha);
        Put(1, stored);
        model.Load();
        EXPECT_FALSE(model.CanUndo(1));
        ASSERT_TRUE(model.Add(0, kNew).Done());  // the other game's change stays through all of it
        ASSERT_TRUE(c.change(model));
        const std::vector<BYTE> changed = EncodeGatewayValue(model.GetGateways(1));
        ASSERT_NE(changed, stored);

        ASSERT_TRUE(model.CanUndo(1));
        EXPECT_FALSE(model.CanRedo(1));
        EXPECT_TRUE(model.Undo(1));
        EXPECT_EQ(EncodeGatewayValue(model.GetGateways(1)), stored);
        EXPECT_FALSE(model.IsEdited(1)) << "back as loaded";
        EXPECT_FALSE(model.CanUndo(1));
        EXPECT_FALSE(model.Undo(1));
        EXPECT_TRUE(model.Redo(1));
        EXPECT_EQ(EncodeGatewayValue(model.GetGateways(1)), changed);
        EXPECT_TRUE(model.IsEdited(1));
        EXPECT_FALSE(model.Redo(1));
        EXPECT_EQ(Names(model.GetGateways(0)), (std::vector<std::string>{"Alpha", "New"}));
        EXPECT_TRUE(model.IsEdited(0));
    }
}

TEST_F(Model, UndoEndsAtASaveALoadAndAListThatFollowsAChangeElsewhere) {
    Put(0, kAlpha);
    Put(1, kAlpha);
    model.Load();
    // A new change after an undo leaves nothing to redo.
    ASSERT_TRUE(model.Add(1, kNew).Done());
    ASSERT_TRUE(model.Undo(1));
    ASSERT_TRUE(model.Remove(1, 0).Done());
    EXPECT_FALSE(model.CanRedo(1));

    AnswerAlways answers(true);
    ASSERT_TRUE(model.Save(answers).Complete());
    EXPECT_FALSE(model.CanUndo(1));

    ASSERT_TRUE(model.Add(0, kNew).Done());
    ASSERT_TRUE(model.Undo(0));  // game 0 unedited again, with a redo
    Put(0, ValueOf({"Theirs"}));
    EXPECT_EQ(model.FollowStoredValues(0, -1).changes[0], StoredChange::Followed);
    EXPECT_FALSE(model.CanRedo(0));

    ASSERT_TRUE(model.Add(1, kNew).Done());
    model.Load();
    EXPECT_FALSE(model.CanUndo(1));
    EXPECT_FALSE(model.IsModified());
}

// Every edit undone after another program changed the stored list: the list
// is the one stored now, as an unedited list's is, and the notice says so.
TEST_F(Model, UndoingEveryEditAfterAChangeElsewhereShowsWhatIsStoredNow) {
    Put(1, ValueOf({"Alpha", "Beta"}));
    model.Load();
    ASSERT_TRUE(model.Add(1, {L"X", L"x.example", L"1"}).Done());
    Put(1, ValueOf({"Ext", "Alpha", "Beta"}));
    ASSERT_EQ(model.FollowStoredValues(1, -1).changes[1], StoredChange::ChangedElsewhere);

    std::wstring notice = L"left from before";
    int selected = 1;  // Beta, which the list stored now holds one place further down
    ASSERT_TRUE(model.Undo(1, &selected, &notice));
    EXPECT_EQ(Names(model.GetGateways(1)), (std::vector<std::string>{"Ext", "Alpha", "Beta"}));
    EXPECT_EQ(selected, 2);
    EXPECT_FALSE(model.IsEdited(1));
    EXPECT_FALSE(model.CanRedo(1)) << "a redo would bring back an edit of a list no longer stored";
    EXPECT_EQ(notice, L"Every change to \"Warcraft III\" is undone, and another program changed its stored list "
                      L"meanwhile: the list shown is the one stored now.");
    // Saved as it is, it writes nothing new: it is what is stored.
    AnswerAlways answers(false);
    EXPECT_TRUE(model.Save(answers).Complete());
    EXPECT_TRUE(answers.asked.empty());
    EXPECT_EQ(Stored(1)->bytes, ValueOf({"Ext", "Alpha", "Beta"}));

    // Without a change elsewhere an undo is only an undo, and an Update that changes no text still counts.
    ASSERT_TRUE(model.Update(1, 0, {L"Alpha", L"Alpha.example", L"1"}).Done());
    ASSERT_TRUE(model.Add(1, kNew).Done());
    ASSERT_TRUE(model.Undo(1, nullptr, &notice));
    EXPECT_EQ(notice, L"");
    EXPECT_TRUE(model.IsEdited(1));
    ASSERT_TRUE(model.Undo(1, nullptr, &notice));
    EXPECT_FALSE(model.IsEdited(1));
    EXPECT_TRUE(model.CanRedo(1));
    EXPECT_EQ(notice, L"");
}

// A move repeated by a key held down keeps only the latest steps, so that memory stays bounded.
TEST_F(Model, UndoKeepsTheLatestTwoHundredSteps) {
    Put(1, ValueOf({"Alpha", "Bravo"}));
    model.Load();
    for (int i = 0; i < 250; ++i)
        ASSERT_TRUE(model.Move(1, i % 2, i % 2 ? -1 : 1));
    int undone = 0;
    while (model.Undo(1))
        ++undone;
    EXPECT_EQ(undone, 200);
    EXPECT_TRUE(model.IsEdited(1)) << "the first steps are gone, so the list still counts as edited";
}

struct UndoSelectionCase {
    const char* name;
    std::function<bool(GatewayModel&)> change;
    int selectedAfterChange;  // as the window leaves it
    int selectedAfterUndo;
    int selectedAfterRedo;
};

// Undo and Redo keep the selected gateway selected: the one a change was
// about by its place, any other by its texts.
TEST_F(Model, TheSelectionFollowsItsGatewayThroughUndoAndRedo) {
    const UndoSelectionCase cases[] = {
        // Kalimdor (row 4) moved up, then undone: Kalimdor, not Northrend, stays selected.
        {"move up", [](GatewayModel& m) { return m.Move(1, 3, -1); }, 2, 3, 2},
        {"move down", [](GatewayModel& m) { return m.Move(1, 0, 1); }, 1, 0, 1},
        {"another moved past it", [](GatewayModel& m) { return m.Move(1, 3, -1); }, 3, 2, 3},
        {"updated", [](GatewayModel& m) { return m.Update(1, 1, kNew).Done(); }, 1, 1, 1},
        {"added while another is selected", [](GatewayModel& m) { return m.Add(1, kNew).Done(); }, 2, 2, 2},
        {"added and selected", [](GatewayModel& m) { return m.Add(1, kNew).Done(); }, 4, -1, -1},
        {"one before it removed", [](GatewayModel& m) { return m.Remove(1, 0).Done(); }, 1, 2, 1},
        {"nothing selected", [](GatewayModel& m) { return m.Move(1, 0, 1); }, -1, -1, -1},
        {"moved to the top", [](GatewayModel& m) { return m.MoveTo(1, 3, 0); }, 0, 3, 0},
        {"moved to the bottom", [](GatewayModel& m) { return m.MoveTo(1, 0, 3); }, 3, 0, 3},
        // Northrend (row 3) moves up a row as Azeroth goes to the bottom, and back.
        {"another moved past it to the bottom", [](GatewayModel& m) { return m.MoveTo(1, 0, 3); }, 1, 2, 1},
    };
    for (const UndoSelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Put(1, ValueOf({"Azeroth", "Lordaeron", "Northrend", "Kalimdor"}));
        model.Load();
        ASSERT_TRUE(c.change(model));
        int selected = c.selectedAfterChange;
        ASSERT_TRUE(model.Undo(1, &selected));
        EXPECT_EQ(selected, c.selectedAfterUndo) << "after Undo";
        ASSERT_TRUE(model.Redo(1, &selected));
        EXPECT_EQ(selected, c.selectedAfterRedo) << "after Redo";
    }
}

// Of two equal gateways, the one nearest to the selected place is kept.
TEST_F(Model, OfEqualGatewaysTheNearestStaysSelected) {
    Put(1, ValueOf({"Twin", "Other", "Twin", "Last"}));
    model.Load();
    ASSERT_TRUE(model.Move(1, 3, -1));  // Twin, Other, Last, Twin
    int selected = 3;
    ASSERT_TRUE(model.Undo(1, &selected));
    EXPECT_EQ(selected, 2);
}

TEST(ModelTexts, TheEmptyListNoticeSpeaksOfWineOnlyUnderWine) {
    EXPECT_NE(GatewayModel::NoListsNotice(true).find(L"WINEPREFIX"), std::wstring::npos);
    const std::wstring windows = GatewayModel::NoListsNotice(false);
    EXPECT_EQ(windows.find(L"Wine"), std::wstring::npos);
    EXPECT_NE(windows.find(L"Start the game once"), std::wstring::npos);
}

// The status bar counts the shown game's gateways and bytes, marks its unsaved
// edits until a save, and names the gateway the game starts on.
TEST_F(Model, StatusPartsCountTheGameAndMarkItsUnsavedEdits) {
    Put(1, ValueOf({"Alpha", "Bravo"}));
    Put(0, kAlpha);
    model.Load();
    const std::size_t bytes = EncodeGatewayValue(model.GetGateways(1)).size();
    // A part with nothing to say is left out.
    const std::wstring count2 = L"2 gateways", bytes2 = std::to_wstring(bytes) + L" of 10,000 bytes";
    EXPECT_EQ(model.StatusParts(1), (std::vector<std::wstring>{count2, bytes2}));
    ASSERT_TRUE(model.Remove(1, 0).Done());
    const std::vector<std::wstring> edited = model.StatusParts(1);
    ASSERT_EQ(edited.size(), 3u);
    EXPECT_EQ(edited[0], L"1 gateway");
    EXPECT_EQ(edited[2], L"Unsaved edits");
    EXPECT_EQ(model.StatusParts(0).size(), 2u) << "the other game is not edited";
    AnswerAlways answers(true);
    ASSERT_TRUE(model.Save(answers).Complete());
    EXPECT_EQ(model.StatusParts(1).size(), 2u);

    ASSERT_TRUE(model.SetDefaultGateway(1, 0).Done());
    EXPECT_EQ(model.StatusParts(1), (std::vector<std::wstring>{L"1 gateway", model.StatusParts(1)[1],
                                                               L"The game starts on \"Bravo\"", L"Unsaved edits"}));
    ASSERT_TRUE(model.Add(1, {L"Charlie", L"c.example", L"1"}).Done());
    ASSERT_TRUE(model.Move(1, 1, -1));
    EXPECT_EQ(model.StatusParts(1)[2], L"The game starts on \"Bravo\"") << "the mark stays on its gateway";
    ASSERT_TRUE(model.Remove(1, 1).Done());
    EXPECT_EQ(model.StatusParts(1).back(), L"Unsaved edits") << "none is marked";
    EXPECT_EQ(model.StatusParts(1).size(), 3u);
}

// After Add or Update, what looks wrong is said; the gateway is kept all the same.
TEST_F(Model, AddAndUpdateSayWhatLooksWrong) {
    Put(1, kAlpha);
    model.Load();
    // Updating a gateway with its own texts repeats nothing.
    EXPECT_EQ(model.Update(1, 0, {L"Alpha", L"alpha.example", L"1"}).findings, L"");
    const EditResult utc = model.Add(1, {L"Zulu", L"z.example", L"UTC+1"});
    ASSERT_TRUE(utc.Done());
    EXPECT_EQ(utc.findings, L"Timezone \"UTC+1\" is a UTC offset, which counts hours east of Greenwich: the game "
                            L"counts them west, and writes \"UTC+1\" as \"-1\".");
    // One line a finding.
    const EditResult two = model.Add(1, {L"Yankee", L"y example", L"7.5"});
    EXPECT_EQ(two.findings, L"Address \"y example\" holds blanks: the game can't reach this server.\nTimezone \"7.5\" "
                            L"is not a whole number of hours: the game may not list this server.");
    EXPECT_NE(model.Update(1, 0, {L"Zulu", L"z.example", L"-1"}).findings.find(L"is named \"Zulu\" too"),
              std::wstring::npos);
    const EditResult twice = model.Add(1, {L"Zulu", L"z.example", L"-1"});
    ASSERT_TRUE(twice.Done());
    EXPECT_EQ(twice.findings.rfind(L"The list now holds \"Zulu\" twice, with the same address and timezone", 0), 0u)
        << std::string(twice.findings.begin(), twice.findings.end());
    EXPECT_EQ(model.GetGateways(1).GetGatewayCount(), 4);
}

// A paste and an import say the same on the notice line: one gateway's
// findings in full, or how many look wrong and which; what they took is kept.
TEST_F(Model, PasteAndImportSayWhatLooksWrong) {
    Put(1, kAlpha);
    model.Load();
    const EditResult one = model.Paste(1, L"Odd\tnot an address\t1\r\nFine\tf.example\t2");
    ASSERT_TRUE(one.Done());
    EXPECT_EQ(one.findings, L"Address \"not an address\" holds blanks: the game can't reach this server.");

    const EditResult several = model.Paste(1, L"ALPHA\ta2.example\t1\r\nGood\tg.example\t1\r\nOct\t010.0.0.1\t1");
    ASSERT_TRUE(several.Done());
    EXPECT_EQ(several.findings, L"2 gateways may not work in the game: \"ALPHA\", \"Oct\".");

    const std::string text = "Late\tl.example\tUTC\r\nLater\tl2.example\t+25\r\n";
    const MergeResult merged =
        model.Import(ReadImportFile(std::vector<unsigned char>(text.begin(), text.end()), Latin1CodePage(),
                                    model.Lists()),
                     First<bool>({false, true}));
    ASSERT_TRUE(merged.Merged());
    ASSERT_EQ(merged.findings.size(), 2u);
    EXPECT_EQ(merged.findings[1].line, 2);
    EXPECT_EQ(model.DescribeFindings(merged.findings), L"2 gateways may not work in the game: \"Late\", \"Later\".");
    EXPECT_EQ(model.GetGateways(1).GetGatewayCount(), 8);
}

// A paste reads only as far as the list has room: a huge clipboard is not converted whole.
TEST(ModelPaste, StopsAtTheLimitWithoutConvertingTheRest) {
    RegistrySandbox registry;
    int conversions = 0;
    CodePage counting = Latin1CodePage();
    counting.toAnsi = [&, toAnsi = counting.toAnsi](std::wstring_view text) {
        ++conversions;
        return toAnsi(text);
    };
    GatewayModel model(counting);
    model.Load();
    std::wstring text;
    for (int i = 0; i < 20000; ++i)
        text += L"Gateway " + std::to_wstring(i) + L"\tg.example\t1\r\n";
    EXPECT_EQ(model.Paste(1, text).problem, Problem::TooLarge);
    EXPECT_EQ(model.GetGateways(1).GetGatewayCount(), 0);
    // About 25 bytes a gateway: some 400 of the 20,000 lines fit, three fields each.
    EXPECT_LT(conversions, 3 * 1000);
}

// A value that holds no list (a type that holds no text, no version first,
// headers with control characters) is asked about before it is replaced, No
// the answer a command gives, as one too large to read is.
TEST_F(Model, AValueThatHoldsNoListIsAskedAboutBeforeItIsReplaced) {
    struct Case {
        const char* what;
        DWORD type;
        std::vector<BYTE> bytes;
    };
    const Case cases[] = {
        {"a number", REG_DWORD, {5, 0, 0, 0}},
        {"a DWORD of 0", REG_DWORD, {0, 0, 0, 0}},
        {"a DWORD whose bytes read as two header strings", REG_DWORD, {0x31, 0x00, 0x32, 0x00}},
        {"a string", REG_SZ, {'h', 'e', 'l', 'l', 'o', 0}},
        {"a string hello, world", REG_SZ, {'h', 'e', 'l', 'l', 'o', 0, 'w', 'o', 'r', 'l', 'd', 0}},
        {"a string of one NUL", REG_SZ, {0}},
        {"no bytes", REG_BINARY, {}},
        {"headers with control characters", REG_MULTI_SZ, MultiString({"\x01\x07hdr", "\x1b", "a.example", "1", "A"})},
        {"a C1 control in a header", REG_MULTI_SZ, MultiString({"6000", "\x85", "a.example", "1", "A"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(1, c.bytes, c.type);
        model.Load();
        EXPECT_EQ(model.GetDocument(1).loaded, LoadResult::NotList);
        ASSERT_TRUE(model.Add(1, kNew).Done());
        EXPECT_EQ(model.Question(SavePlan::AskNotList, 1, model.GetDocument(1).seen),
                  L"The stored value of \"Warcraft III\" holds no list of gateways that Quenlow can read, so this "
                  L"window never showed what it holds.\n\nYes replaces it with the list shown here. No keeps it, and "
                  L"nothing is saved.");
        AnswerAlways no(false);
        const SaveReport report = model.Save(no);
        EXPECT_EQ(no.asked, (std::vector<std::pair<int, SavePlan>>{{1, SavePlan::AskNotList}}));
        ASSERT_TRUE(Stored(1));
        EXPECT_EQ(Stored(1)->type, c.type);
        EXPECT_EQ(Stored(1)->bytes, c.bytes);
        EXPECT_NE(model.DescribeRefusal(report).find(L"holds no list of gateways"), std::wstring::npos);
    }
}

struct ScopeCase {
    const char* name;
    GameSet games;
    bool rewriteUntouched;
    bool game0Created;
    const wchar_t* saved;  // what the window's notice says of it
};

// A command writes the games it changed; the window's save also creates a missing value.
TEST_F(Model, ASaveWritesOnlyTheGamesItMay) {
    const ScopeCase cases[] = {
        {"the window", {true, true, true, true, true}, true, true,
         L"Saved the lists of \"Warcraft III Expansion Beta\" and \"Warcraft III\"."},
        {"a command for game 1", {false, true, false, false, false}, false, false, L"Saved the list of \"Warcraft III\"."},
        {"a command for both, game 0 unchanged", {true, true, false, false, false}, false, false, L"Saved the list of \"Warcraft III\"."},
    };
    for (const ScopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        registry.DeleteValue(GameList(0));
        Put(1, kAlpha);
        model.Load();
        ASSERT_TRUE(model.Add(1, kNew).Done());
        AnswerAlways answers(false);
        SaveOptions options;
        options.games = First<bool>({c.games[0], c.games[1]});
        options.rewriteUntouched = c.rewriteUntouched;
        const SaveReport report = model.Save(answers, options);
        EXPECT_TRUE(report.Complete());
        EXPECT_EQ(model.DescribeSaved(report), c.saved);
        EXPECT_EQ(Stored(0).has_value(), c.game0Created);
        EXPECT_EQ(Names(model.GetGateways(1)), (std::vector<std::string>{"Alpha", "New"}));
        EXPECT_FALSE(model.IsEdited(1));
    }
}

// The window rewrites an unedited list over its own bytes; the notice names only the lists that changed.
TEST_F(Model, TheSavesNoticeNamesTheListsItChanged) {
    Put(0, kAlpha);
    Put(1, kAlpha);
    model.Load();
    AnswerAlways answers(false);
    ASSERT_TRUE(model.Add(1, kNew).Done());
    SaveReport report = model.Save(answers);
    ASSERT_EQ(report.games[0].status, SaveStatus::Written);
    EXPECT_EQ(model.DescribeSaved(report), L"Saved the list of \"Warcraft III\".");
    report = model.Save(answers);
    EXPECT_EQ(model.DescribeSaved(report), L"Nothing needed saving: the stored lists are the ones shown.");
    ASSERT_TRUE(model.Remove(0, 0).Done());
    ASSERT_TRUE(model.Remove(1, 0).Done());
    report = model.Save(answers);
    EXPECT_EQ(model.DescribeSaved(report),
              L"Saved the lists of \"Warcraft III Expansion Beta\" and \"Warcraft III\".");
}

// After a failed write the player learns that nothing changed, or, when
// putting back failed too, exactly what each game holds and where the backup is.
TEST_F(Model, AFailedWriteIsToldAsNothingChangedOrWhatEachGameNowHolds) {
    for (const bool putBackFails : {false, true}) {
        SCOPED_TRACE(putBackFails ? "put back fails" : "put back");
        registry.DeleteValue(GameList(0));
        Put(1, kAlpha, REG_BINARY);
        model.Load();
        ASSERT_TRUE(model.Add(0, kNew).Done());
        ASSERT_TRUE(model.Add(1, kNew).Done());
        registry_standin::FailNext(Operation::SetValue, ERROR_ACCESS_DENIED, 1);
        if (putBackFails)
            registry_standin::FailNext(Operation::DeleteValue, ERROR_ACCESS_DENIED);
        AnswerAlways answers(true);
        SaveOptions options;
        options.backup = [](const StoredValues&, const std::vector<BackupList>&) {
            return BackupKept{L"C:\\Backups\\before.reg", std::nullopt};
        };
        const SaveReport report = model.Save(answers, options);
        EXPECT_FALSE(report.Complete());
        const std::wstring told = model.DescribeSave(report);
        EXPECT_EQ(Stored(1)->bytes, kAlpha);
        if (!putBackFails) {
            EXPECT_FALSE(Stored(0));
            EXPECT_EQ(told.rfind(L"Nothing was changed", 0), 0u) << std::string(told.begin(), told.end());
            EXPECT_NE(told.find(L"\"Warcraft III\" was not saved: its gateways could not be written"),
                      std::wstring::npos);
            EXPECT_TRUE(model.IsEdited(0));
            EXPECT_TRUE(model.IsEdited(1));
            continue;
        }
        ASSERT_TRUE(Stored(0));
        for (const std::wstring& line :
             {std::wstring(L"\"Warcraft III Expansion Beta\" holds the list shown here"), std::wstring(L"\"Warcraft III\" holds its list as it was before this save."),
              std::wstring(L"C:\\Backups\\before.reg")})
            EXPECT_NE(told.find(line), std::wstring::npos) << std::string(line.begin(), line.end());
        EXPECT_EQ(model.DescribeRefusal(report), told) << "a command says the same";
        // The game that holds the shown list is saved as far as the window is concerned.
        EXPECT_FALSE(model.IsEdited(0));
        EXPECT_TRUE(model.IsEdited(1));
    }
}

// A lock that records when the turn was taken and given back, among the registry calls.
class RecordingLock : public SaveLock {
public:
    bool Lock() override {
        lockedAt = registry_standin::Calls().size();
        return grant;
    }
    void Unlock() override { unlockedAt = registry_standin::Calls().size(); }

    bool grant = true;
    std::size_t lockedAt = 0, unlockedAt = 0;
};

TEST(ModelSaveTurn, IsHeldFromTheLastReadToTheLastWrite) {
    RegistrySandbox registry;
    registry.PutValue(GameList(1), REG_MULTI_SZ, kAlpha);
    RecordingLock lock;
    GatewayModel model(Latin1CodePage(), lock);
    model.Load();
    ASSERT_TRUE(model.Add(1, kNew).Done());
    const std::size_t before = registry_standin::Calls().size();
    AnswerAlways answers(true);
    ASSERT_TRUE(model.Save(answers).Complete());

    const std::vector<Operation>& calls = registry_standin::Calls();
    ASSERT_GT(lock.lockedAt, before);
    ASSERT_GE(lock.unlockedAt, lock.lockedAt);
    const auto first = calls.begin() + static_cast<long>(before);
    const auto locked = calls.begin() + static_cast<long>(lock.lockedAt);
    const auto unlocked = calls.begin() + static_cast<long>(lock.unlockedAt);
    EXPECT_NE(std::find(locked, unlocked, Operation::QueryValue), unlocked) << "no read while the turn was held";
    EXPECT_EQ(std::find(first, locked, Operation::SetValue), locked) << "written before the turn";
    EXPECT_EQ(std::find(unlocked, calls.end(), Operation::SetValue), calls.end()) << "written after the turn";
}

TEST(ModelSaveTurn, NotComingInTimeWritesNothing) {
    RegistrySandbox registry;
    registry.PutValue(GameList(1), REG_MULTI_SZ, kAlpha);
    RecordingLock lock;
    lock.grant = false;
    GatewayModel model(Latin1CodePage(), lock);
    model.Load();
    ASSERT_TRUE(model.Add(1, kNew).Done());
    AnswerAlways answers(true);
    const SaveReport report = model.Save(answers);
    EXPECT_EQ(report.games[1].reason, NotSavedReason::Busy);
    EXPECT_EQ(registry.GetValue(GameList(1))->bytes, kAlpha);
    EXPECT_NE(model.DescribeRefusal(report).find(L"another Quenlow"), std::wstring::npos);
}

// A command holds the turn across its load and its save: the save takes it again
// on the same thread, and another thread's save waits until it is given back.
TEST(ModelSaveTurn, ASecondSaveWaitsForTheTurn) {
    RegistrySandbox registry;
    GatewayModel model(Latin1CodePage());
    std::optional<SaveTurn> held;
    held.emplace(QuenlowSaveLock());
    ASSERT_TRUE(held->Held());
    {
        // Taken again by the thread that holds it.
        SaveTurn again = model.TakeSaveTurn();
        EXPECT_TRUE(again.Held());
    }
    std::atomic<bool> tried{false}, saved{false};
    std::thread other([&] {
        tried = true;
        SaveTurn turn(QuenlowSaveLock());
        saved = turn.Held();
    });
    while (!tried)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(saved) << "the other thread took a turn that was held";
    held.reset();
    other.join();
    EXPECT_TRUE(saved);
}

}  // namespace
