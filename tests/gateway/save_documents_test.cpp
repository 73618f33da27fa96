// The save of both games, every situation a row: what is stored at load, the
// edits, what other programs do meanwhile (also while a question is open),
// registry faults, the answers, and what each game ends up holding.

#include "gateway_doc.h"
#include "gateway_value.h"
#include "latin1_code_page.h"
#include "registry_sandbox.h"
#include "registry_standin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using registry_standin::Operation;

// A stored value, or none.
struct Value {
    // When false, type and bytes carry no meaning: Put deletes the value, and the final check
    // looks only at whether one is stored.
    bool exists = false;
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};

Value Multi(std::vector<BYTE> bytes) {
    return {true, REG_MULTI_SZ, std::move(bytes)};
}
Value Binary(std::vector<BYTE> bytes) {
    return {true, REG_BINARY, std::move(bytes)};
}
const Value kMissing{};

const std::vector<BYTE> kAlpha = MultiString({"6000", "00", "alpha.example", "1", "Alpha"});
// kAlpha plus the entry that an edit appends. The stored order is host, time zone, name, while
// CGateway takes name, time zone, host, so a change to the gateway added in the test body has to
// be repeated here and in kDefaultsMine.
const std::vector<BYTE> kAlphaMine =
    MultiString({"6000", "00", "alpha.example", "1", "Alpha", "mine.example", "-3", "Mine"});
// The two headers without an entry: what a missing value of the first two lists becomes when a
// save creates it.
const std::vector<BYTE> kDefaults = MultiString({"6000", "00"});
const std::vector<BYTE> kDefaultsMine = MultiString({"6000", "00", "mine.example", "-3", "Mine"});
const std::vector<BYTE> kTheirs = MultiString({"6000", "00", "theirs.example", "2", "Theirs"});
const std::vector<BYTE> kLater = MultiString({"6000", "00", "later.example", "4", "Later"});
// As another tool may write it: the decoder stops at Xray's empty timezone.
const std::vector<BYTE> kPartial = MultiString({"6000", "00", "alpha.example", "1", "Alpha", "xray.example", "",
                                                "Xray", "bravo.example", "2", "Bravo", "charlie.example", "3",
                                                "Charlie"});
// The host alone fills the whole read area, so the value as a whole cannot fit and the list counts
// as unreadable at load.
const std::vector<BYTE> kLarge = MultiString({"6000", "00", std::string(kGatewayReadArea, 'x'), "0", "Large"});

// Overfill adds the same entry as Add first and then goes on appending until the encoded list
// passes the size limit.
enum class Edit { None, Add, Overfill };

// The answer to one question, and what another program writes while it is open.
struct Reply {
    bool replace;
    // The rewrite happens after the question has been shown the old value and before the answer
    // returns, so the answer is already out of date when the save receives it.
    int rewrite = -1;             // the game rewritten meanwhile, -1: none
    std::optional<Value> with{};  // what it is rewritten with; none: a new value at every question
};

struct Expect {
    SaveStatus status;
    NotSavedReason reason;
    Value stored;  // afterwards
};

// Each of these holds one entry a list, from list 0 on; lists past its end
// are missing, unedited, untouched and left missing.
struct Row {
    // The rows fill these fields by position, so a field inserted in the middle shifts the entries
    // after it. New ones belong at the end, with a default.
    const char* name;
    std::vector<Value> atLoad;
    std::vector<Edit> edit;
    // Two kinds of nothing: std::nullopt leaves the list alone, while an entry holding kMissing
    // deletes the stored value.
    std::vector<std::optional<Value>> meanwhile;  // written elsewhere before the save
    std::vector<Reply> replies;                   // the last one answers any further question
    // The whole sequence is compared, so an empty list means that no question may be asked.
    std::vector<std::pair<int, SavePlan>> asked;
    std::vector<Expect> expect;
    std::vector<bool> denyWrite{};  // its key refuses writing
    std::optional<Operation> fail{};           // fails once, after `failAfter` calls that succeed
    // With SetValue, 0 fails the first write and 1 lets one write through and fails the second,
    // which is how the rows reach the putting back.
    int failAfter = 0;
    const wchar_t* refusal = nullptr;  // the hook's
    // Written elsewhere while the first backup is taken: game, value.
    std::optional<std::pair<int, Value>> duringBackup{};
    int backups = -1;  // calls of the hook; -1: one when the save got to its writes
    // Used with DeleteValue to make the putting back fail: a value that the save created then
    // cannot be removed and stays written.
    std::optional<Operation> failToo{};  // fails once as well
};

class TableQuestions : public SaveQuestions {
public:
    TableQuestions(const Row& row, RegistrySandbox& registry) : m_row(row), m_registry(registry) {}

    bool Replace(SavePlan plan, int nGame, const StoredValue& now) override {
        // Recorded first, so that asked.size() is the number of this question, counted from 1, in
        // the lines below.
        asked.emplace_back(nGame, plan);
        EXPECT_TRUE(now.Same(ReadStoredValue(GameList(nGame), Latin1CodePage())))
            << "asked about the value as it stands";
        // The last reply serves all further questions: with two replies, the third question gives
        // min(3, 2) - 1 = 1, the second reply. In a row without replies the index wraps round and
        // at() throws, so a question nobody expected cannot pass unnoticed.
        const Reply& reply = m_row.replies.at(std::min(asked.size(), m_row.replies.size()) - 1);
        if (reply.rewrite >= 0) {
            // Numbering the name by the question makes each rewrite differ from the one before, so
            // the value never settles.
            const Value with = reply.with ? *reply.with
                                          : Multi(MultiString({"6000", "00", "x.example", "0",
                                                               "Version " + std::to_string(asked.size())}));
            m_registry.PutValue(GameList(reply.rewrite), with.type, with.bytes);
        }
        return reply.replace;
    }

    std::vector<std::pair<int, SavePlan>> asked;

private:
    const Row& m_row;
    RegistrySandbox& m_registry;
};

const ListTable& kGames = ListTable::Games();

// The row's entry for list `nGame`, or what a list past its end has.
template <typename T>
T Nth(const std::vector<T>& entries, int nGame, T otherwise) {
    // T is deduced from both the vector and the fallback, so the two must agree exactly. That is
    // why the caller passes std::optional<Value>() for meanwhile and not std::nullopt.
    return static_cast<std::size_t>(nGame) < entries.size() ? entries[static_cast<std::size_t>(nGame)] : otherwise;
}

void Put(RegistrySandbox& registry, int nGame, const Value& value) {
    if (value.exists)
        registry.PutValue(GameList(nGame), value.type, value.bytes);
    else
        registry.DeleteValue(GameList(nGame));
}

// A written list is expected as REG_MULTI_SZ whatever type it had before.
Expect Saved(const std::vector<BYTE>& bytes) {
    return {SaveStatus::Written, NotSavedReason::None, Multi(bytes)};
}
// Says that the save did not write the list; the value given may still be one that another program
// put there in the meantime.
Expect Left(const Value& stored) {
    return {SaveStatus::LeftAsStored, NotSavedReason::None, stored};
}
Expect NotSaved(NotSavedReason reason, const Value& stored) {
    return {SaveStatus::NotSaved, reason, stored};
}

// To read a row, take the one about an answer for one version: question 1 is about game 0 and gets
// Yes; question 2 is about game 1 and gets Yes, but kLater is stored meanwhile, so question 3 asks
// about game 1 again. Only that last Yes counts, and both games end as kAlphaMine. In the row that
// keeps changing, question 16 stores "Version 16", and the save gives up with that value in place.
const Row kRows[] = {
    // Nothing edited.
    {"unedited multi-strings are rewritten byte for byte; a list of another type keeps its type",
     {Binary(kAlpha), Multi(kTheirs)}, {Edit::None, Edit::None}, {}, {}, {},
     {Left(Binary(kAlpha)), Saved(kTheirs)}},
    {"an edited list of another type is written as a multi-string",
     {Binary(kAlpha), Multi(kTheirs)}, {Edit::Add, Edit::None}, {}, {}, {},
     {Saved(kAlphaMine), Saved(kTheirs)}},
    {"missing values are created, defaults and all",
     {kMissing, kMissing}, {Edit::None, Edit::None}, {}, {}, {},
     {Saved(kDefaults), Saved(kDefaults)}},
    {"an untouched value that decodes only in part stays exactly as stored",
     {Multi(kPartial), Multi(kAlpha)}, {Edit::None, Edit::Add}, {}, {}, {},
     {Left(Multi(kPartial)), Saved(kAlphaMine)}},
    {"an untouched value changed elsewhere stays",
     {Multi(kAlpha), Multi(kAlpha)}, {Edit::None, Edit::Add}, {Multi(kTheirs)}, {}, {},
     {Left(Multi(kTheirs)), Saved(kAlphaMine)}},
    {"an untouched value deleted elsewhere stays deleted",
     {Multi(kAlpha), Multi(kAlpha)}, {Edit::None, Edit::None}, {kMissing}, {}, {},
     {Left(kMissing), Saved(kAlpha)}},
    {"an untouched value too large to read stays",
     {Multi(kLarge), kMissing}, {Edit::None, Edit::Add}, {}, {}, {},
     {Left(Multi(kLarge)), Saved(kDefaultsMine)}},
    {"an untouched key that refuses writing leaves the edited game's save alone",
     {Multi(kAlpha), Multi(kAlpha)}, {Edit::None, Edit::Add}, {}, {}, {},
     {Left(Multi(kAlpha)), Saved(kAlphaMine)}, {true, false}},
    {"an untouched write that fails leaves the edited game's save alone",
     {Binary(kAlpha), Multi(kAlpha)}, {Edit::None, Edit::Add}, {}, {}, {},
     {Left(Binary(kAlpha)), Saved(kAlphaMine)}, {}, Operation::SetValue, 1},

    // Edited, with a question.
    {"changed elsewhere and answered Yes",
     {Multi(kAlpha), Multi(kAlpha)}, {Edit::None, Edit::Add}, {std::nullopt, Multi(kTheirs)}, {{true}},
     {{1, SavePlan::AskChanged}}, {Saved(kAlpha), Saved(kAlphaMine)}, {}},
    {"changed elsewhere and answered No: nothing is written",
     {Binary(kAlpha), Multi(kAlpha)}, {Edit::None, Edit::Add}, {std::nullopt, Multi(kTheirs)}, {{false}},
     {{1, SavePlan::AskChanged}}, {Left(Binary(kAlpha)), NotSaved(NotSavedReason::Declined, Multi(kTheirs))}},
    {"deleted elsewhere and answered Yes",
     {kMissing, Multi(kAlpha)}, {Edit::None, Edit::Add}, {std::nullopt, kMissing}, {{true}},
     {{1, SavePlan::AskChanged}}, {Saved(kDefaults), Saved(kAlphaMine)}},
    {"unreadable at load and answered Yes",
     {kMissing, Multi(kLarge)}, {Edit::None, Edit::Add}, {}, {{true}},
     {{1, SavePlan::AskUnreadable}}, {Saved(kDefaults), Saved(kDefaultsMine)}},
    {"the asked value rewritten while the question is open is asked about again",
     {Multi(kAlpha), Multi(kAlpha)}, {Edit::None, Edit::Add}, {std::nullopt, Multi(kTheirs)},
     {{true, 1, Multi(kLater)}, {false}}, {{1, SavePlan::AskChanged}, {1, SavePlan::AskChanged}},
     {Left(Multi(kAlpha)), NotSaved(NotSavedReason::Declined, Multi(kLater))}},
    {"the asked value rewritten while the question is open, Yes twice",
     {Multi(kAlpha), Multi(kAlpha)}, {Edit::None, Edit::Add}, {std::nullopt, Multi(kTheirs)},
     {{true, 1, Multi(kLater)}, {true}}, {{1, SavePlan::AskChanged}, {1, SavePlan::AskChanged}},
     {Saved(kAlpha), Saved(kAlphaMine)}},
    {"the untouched value rewritten while a question is open stays",
     {Multi(kAlpha), Multi(kAlpha)}, {Edit::None, Edit::Add}, {std::nullopt, Multi(kTheirs)},
     {{true, 0, Multi(kLater)}}, {{1, SavePlan::AskChanged}},
     {Left(Multi(kLater)), Saved(kAlphaMine)}},
    {"the untouched value rewritten to the same bytes of another type while a question is open keeps that type",
     {Multi(kAlpha), Multi(kAlpha)}, {Edit::None, Edit::Add}, {std::nullopt, Multi(kTheirs)},
     {{true, 0, Binary(kAlpha)}}, {{1, SavePlan::AskChanged}},
     {Left(Binary(kAlpha)), Saved(kAlphaMine)}},
    {"an answer about one version is not taken for another",
     {Multi(kAlpha), Multi(kAlpha)}, {Edit::Add, Edit::Add}, {Multi(kTheirs), Multi(kTheirs)},
     {{true}, {true, 1, Multi(kLater)}, {true}},
     {{0, SavePlan::AskChanged}, {1, SavePlan::AskChanged}, {1, SavePlan::AskChanged}},
     {Saved(kAlphaMine), Saved(kAlphaMine)}},
    {"a value that changes at every question stops the save",
     {Multi(kAlpha), Multi(kAlpha)}, {Edit::None, Edit::Add}, {std::nullopt, Multi(kTheirs)},
     {{true, 1}}, std::vector<std::pair<int, SavePlan>>(16, {1, SavePlan::AskChanged}),
     {Left(Multi(kAlpha)), NotSaved(NotSavedReason::KeptChanging,
                                    Multi(MultiString({"6000", "00", "x.example", "0", "Version 16"})))}},

    // Edited games that can't be saved stop every edited game, and only those.
    {"too large: not written, nothing asked",
     {Multi(kAlpha), Multi(kAlpha)}, {Edit::Add, Edit::Overfill}, {Multi(kTheirs)}, {}, {},
     {NotSaved(NotSavedReason::OtherGame, Multi(kTheirs)), NotSaved(NotSavedReason::TooLarge, Multi(kAlpha))}},
    {"No about one edited game saves neither",
     {Multi(kAlpha), Multi(kAlpha)}, {Edit::Add, Edit::Add}, {std::nullopt, Multi(kTheirs)}, {{false}},
     {{1, SavePlan::AskChanged}},
     {NotSaved(NotSavedReason::OtherGame, Multi(kAlpha)), NotSaved(NotSavedReason::Declined, Multi(kTheirs))}},
    {"an edited key that refuses writing saves no edited game",
     {Multi(kAlpha), Multi(kAlpha)}, {Edit::Add, Edit::Add}, {}, {}, {},
     {NotSaved(NotSavedReason::OtherGame, Multi(kAlpha)), NotSaved(NotSavedReason::KeyFailed, Multi(kAlpha))},
     {false, true}},
    {"an edited key that can't be created",
     {kMissing, Multi(kAlpha)}, {Edit::Add, Edit::None}, {}, {}, {},
     {NotSaved(NotSavedReason::KeyFailed, kMissing), Left(Multi(kAlpha))}, {}, Operation::CreateKey},
    {"the first edited write fails: nothing is written",
     {Multi(kAlpha), Binary(kAlpha)}, {Edit::Add, Edit::Add}, {}, {}, {},
     {NotSaved(NotSavedReason::WriteFailed, Multi(kAlpha)), NotSaved(NotSavedReason::OtherGame, Binary(kAlpha))},
     {}, Operation::SetValue, 0},
    {"the second edited write fails: the first is put back as it was read",
     {Multi(kAlpha), Binary(kAlpha)}, {Edit::Add, Edit::Add}, {}, {}, {},
     {NotSaved(NotSavedReason::OtherGame, Multi(kAlpha)), NotSaved(NotSavedReason::WriteFailed, Binary(kAlpha))},
     {}, Operation::SetValue, 1},
    {"the second edited write fails: a value the first created is deleted again",
     {kMissing, Binary(kAlpha)}, {Edit::Add, Edit::Add}, {}, {}, {},
     {NotSaved(NotSavedReason::OtherGame, kMissing), NotSaved(NotSavedReason::WriteFailed, Binary(kAlpha))},
     {}, Operation::SetValue, 1},
    {"the second edited write fails and the first can't be put back: it stays written",
     {kMissing, Binary(kAlpha)}, {Edit::Add, Edit::Add}, {}, {}, {},
     {Saved(kDefaultsMine), NotSaved(NotSavedReason::WriteFailed, Binary(kAlpha))},
     {}, Operation::SetValue, 1, nullptr, std::nullopt, -1, Operation::DeleteValue},
    {"the hook's refusal writes nothing",
     {Binary(kAlpha), Multi(kAlpha)}, {Edit::None, Edit::Add}, {}, {}, {},
     {Left(Binary(kAlpha)), NotSaved(NotSavedReason::Refused, Multi(kAlpha))}, {}, std::nullopt, 0,
     L"the backup could not be written"},
    // The backup comes before the final read: a change meanwhile is planned, and backed up, again.
    {"the untouched value rewritten while the backup is taken stays, and is backed up again",
     {Multi(kAlpha), Multi(kAlpha)}, {Edit::None, Edit::Add}, {}, {}, {},
     {Left(Multi(kTheirs)), Saved(kAlphaMine)}, {}, std::nullopt, 0, nullptr,
     std::pair<int, Value>{0, Multi(kTheirs)}, 2},
    {"the edited value rewritten while the backup is taken is asked about, and backed up again",
     {Multi(kAlpha), Multi(kAlpha)}, {Edit::None, Edit::Add}, {}, {{true}}, {{1, SavePlan::AskChanged}},
     {Saved(kAlpha), Saved(kAlphaMine)}, {}, std::nullopt, 0, nullptr, std::pair<int, Value>{1, Multi(kTheirs)}, 2},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Row.
// Without it a failing row would be printed as raw bytes instead of by its name.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

class SaveDocumentsTest : public testing::TestWithParam<Row> {
protected:
    // The fixture is built anew for each row, so no row sees values that another one stored.
    RegistrySandbox registry;
};

TEST_P(SaveDocumentsTest, EachGameEndsAsTheRowSays) {
    const Row& row = GetParam();
    for (int nGame = 0; nGame < kGames.Count(); ++nGame)
        Put(registry, nGame, Nth(row.atLoad, nGame, kMissing));
    // Loaded before the edits and before the other program's writes, so each document remembers
    // the value from load time and the save can tell that it has changed since.
    Documents documents = LoadDocuments(kGames, Latin1CodePage());
    for (int nGame = 0; nGame < kGames.Count(); ++nGame) {
        GameDocument& document = DocumentAt(documents, nGame);
        const Edit edit = Nth(row.edit, nGame, Edit::None);
        if (edit == Edit::None)
            continue;
        document.edited = true;
        document.gateways.AppendGateway(CGateway{"Mine", "-3", "mine.example"});
        // Checked after each append, so the list ends just past the limit. For a plain Add the
        // first half of the condition is false and nothing more is appended.
        while (edit == Edit::Overfill && EncodedGatewaySize(document.gateways) <= kGatewayValueLimit)
            document.gateways.AppendGateway(CGateway{std::string(100, 'n'), "0", "overfill.example"});
    }
    // Copied after the edits, because a document that is not written must keep its edited state,
    // not the one it was loaded with.
    const Documents before = documents;
    for (int nGame = 0; nGame < kGames.Count(); ++nGame)
        if (const std::optional<Value> meanwhile = Nth(row.meanwhile, nGame, std::optional<Value>()))
            Put(registry, nGame, *meanwhile);
    for (int nGame = 0; nGame < kGames.Count(); ++nGame)
        if (Nth(row.denyWrite, nGame, false))
            registry_standin::DenyWrite(GameList(nGame).keyPath);
    // The faults are armed after the set-up, so that they are spent on the save and not on storing
    // or loading the row's values.
    if (row.fail)
        registry_standin::FailNext(*row.fail, ERROR_ACCESS_DENIED, row.failAfter);
    if (row.failToo)
        registry_standin::FailNext(*row.failToo, ERROR_ACCESS_DENIED);

    TableQuestions questions(row, registry);
    int hookCalls = 0;
    std::size_t hookFrom = 0, hookTo = 0;  // the last hook's own reads, in the stand-in's calls
    SaveOptions options;
    options.backup = [&](const StoredValues& about, const std::vector<BackupList>& lists) -> BackupKept {
        ++hookCalls;
        hookFrom = registry_standin::Calls().size();
        // EXPECT and not ASSERT throughout the hook: a failing ASSERT returns without a value,
        // which a lambda that returns BackupKept does not allow.
        EXPECT_EQ(lists.size(), static_cast<std::size_t>(kGames.Count())) << "the backup holds every list";
        for (int nGame = 0; nGame < kGames.Count(); ++nGame) {
            EXPECT_TRUE(about[nGame].Same(ReadStoredValue(GameList(nGame), Latin1CodePage())))
                << "the hook sees what is stored, game " << nGame;
            EXPECT_EQ(lists[nGame].location.keyPath, GameList(nGame).keyPath);
            EXPECT_EQ(lists[nGame].label, kGames.Row(nGame).label);
        }
        hookTo = registry_standin::Calls().size();
        // Only the first call changes something. The save has to notice it in its final read, plan
        // again and call the hook a second time, which then finds the new value and lets the save
        // finish.
        if (row.duringBackup && hookCalls == 1)
            Put(registry, row.duringBackup->first, row.duringBackup->second);
        if (row.refusal)
            return {L"", row.refusal};
        return {L"backup.reg", std::nullopt};
    };
    // Marks where the save begins in the log, so that the calls made by the set-up and by loading
    // are left out of the order checks.
    const std::size_t callsBefore = registry_standin::Calls().size();
    const SaveReport report = SaveDocuments(kGames, Latin1CodePage(), documents, questions, options, QuenlowSaveLock());

    EXPECT_EQ(questions.asked, row.asked);
    EXPECT_EQ(registry_standin::OpenKeyCount(), 0) << "a key was left open";
    bool complete = true;
    ASSERT_EQ(report.games.size(), static_cast<std::size_t>(kGames.Count()));
    for (int nGame = 0; nGame < kGames.Count(); ++nGame) {
        // Lists beyond the row's entries must still be missing afterwards, which shows that the
        // save created nothing there.
        const Expect expect = Nth(row.expect, nGame, Left(kMissing));
        const GameSaveReport& game = report.games[nGame];
        SCOPED_TRACE("game " + std::to_string(nGame));
        EXPECT_EQ(game.edited, Nth(row.edit, nGame, Edit::None) != Edit::None);
        EXPECT_EQ(game.status, expect.status);
        EXPECT_EQ(game.reason, expect.reason);
        const auto stored = registry.GetValue(GameList(nGame));
        ASSERT_EQ(stored.has_value(), expect.stored.exists);
        if (stored) {
            EXPECT_EQ(stored->type, expect.stored.type);
            EXPECT_EQ(stored->bytes, expect.stored.bytes);
        }
        // A written document now knows its value as stored; any other stays as it was.
        const GameDocument& document = documents[nGame];
        // The document must now match the registry, so that a further save starts from the value
        // just written. A list that was not written keeps its edited flag and its old seen value,
        // so the edit is still pending.
        if (game.status == SaveStatus::Written) {
            EXPECT_FALSE(document.edited);
            EXPECT_EQ(document.loaded, LoadResult::Loaded);
            EXPECT_TRUE(document.seen.Same(ReadStoredValue(GameList(nGame), Latin1CodePage())));
        } else {
            EXPECT_EQ(document.edited, before[nGame].edited);
            EXPECT_TRUE(document.seen.Same(before[nGame].seen));
        }
        if (game.reason == NotSavedReason::KeyFailed || game.reason == NotSavedReason::WriteFailed) {
            EXPECT_EQ(game.error, ERROR_ACCESS_DENIED);
        }
        // Written and then put back, or written and stuck there: the report says which.
        EXPECT_EQ(game.putBackError, row.failToo && game.status == SaveStatus::Written ? ERROR_ACCESS_DENIED
                                                                                       : ERROR_SUCCESS);
        // True only for the first of two edited writes when the second failed. With failAfter at 0
        // the other game was never written, so there was nothing to put back.
        EXPECT_EQ(game.putBack, row.fail == Operation::SetValue && row.failAfter == 1 && !row.failToo &&
                                    game.reason == NotSavedReason::OtherGame);
        // Only edited games count: an untouched list that was left as stored does not make the
        // save incomplete.
        complete = complete && (!game.edited || game.status == SaveStatus::Written);
    }
    EXPECT_EQ(report.Complete(), complete);
    EXPECT_EQ(report.refusal, row.refusal ? row.refusal : L"");

    // The backup comes first, then the final read, and nothing but the
    // writes after that: the values the writes replace are those backed up.
    std::vector<Operation> calls(registry_standin::Calls().begin() + static_cast<long>(callsBefore),
                                 registry_standin::Calls().end());
    const auto firstWrite = std::find(calls.begin(), calls.end(), Operation::SetValue);
    // Where the row gives no number, one call is expected if the save reached a write or the hook
    // refused, and none otherwise. A list that is too large or a No therefore has to stop the save
    // before a backup is taken.
    EXPECT_EQ(hookCalls, row.backups >= 0 ? row.backups : firstWrite != calls.end() || row.refusal ? 1 : 0);
    if (firstWrite == calls.end())
        return;
    ASSERT_GT(hookCalls, 0) << "written without a backup";
    // The log positions count from the start of the test and calls from the start of the save,
    // hence the subtraction: with callsBefore at 40 and hookTo at 55, the search starts at the
    // save's call 15.
    const auto afterHook = calls.begin() + static_cast<long>(hookTo - callsBefore);
    EXPECT_LE(calls.begin() + static_cast<long>(hookFrom - callsBefore), firstWrite) << "written before the backup";
    const auto finalRead = std::find(afterHook, firstWrite, Operation::QueryValue);
    ASSERT_NE(finalRead, firstWrite) << "no read between the backup and the writes";
    // A key that is missing is read as far as its opening.
    const auto lastRead = std::find_if(calls.rbegin(), calls.rend(), [](Operation op) {
        return op == Operation::QueryValue || op == Operation::OpenKey;
    });
    // DeleteValue is allowed for putting back a value that did not exist before. Creating a key is
    // not, so keys needed for writing have to be ready before the final read.
    for (auto call = calls.rbegin(); call != lastRead; ++call)
        EXPECT_TRUE(*call == Operation::SetValue || *call == Operation::DeleteValue || *call == Operation::CloseKey)
            << "call " << static_cast<int>(*call) << " after the final read";
}

// Each row becomes a test of its own, so one failing situation does not keep the others from
// running.
INSTANTIATE_TEST_SUITE_P(Situations, SaveDocumentsTest, testing::ValuesIn(kRows));

TEST(Documents, AnIndexOutsideTheGameTableIsAFault) {
    Documents documents(static_cast<std::size_t>(kGames.Count()));
    EXPECT_NO_THROW(DocumentAt(documents, kGames.Count() - 1));
    // The two nearest indices outside the table, one on each side. The negative one has to be
    // refused as well and not wrap round to some valid entry.
    for (int nGame : {-1, kGames.Count()})
        EXPECT_THROW(DocumentAt(documents, nGame), std::out_of_range) << nGame;
}

}  // namespace
