#include "gateway_doc.h"

#include "gateway_value.h"
#include "messages.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Rounds of re-reading before a value that keeps changing stops the save.
constexpr int kMaxRounds = 16;

StoredValues ReadAll(const ListTable& lists, const CodePage& codePage) {
    StoredValues values;
    for (const ListRow& row : lists)
        values.push_back(ReadStoredValue(row.location, codePage));
    return values;
}

bool SameValues(const StoredValues& a, const StoredValues& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const StoredValue& x, const StoredValue& y) { return x.Same(y); });
}

// An answer holds for the version of the value it was given about, and no other.
struct Answer {
    int nGame;
    SavePlan plan;
    StoredValue about;
    bool replace;
};

// `why` for every edited game that has no reason of its own yet; untouched games stay as stored.
SaveReport Stop(SaveReport& report, NotSavedReason why) {
    for (GameSaveReport& game : report.games) {
        if (!game.edited || game.status == SaveStatus::Written)
            continue;
        game.status = SaveStatus::NotSaved;
        if (game.reason == NotSavedReason::None)
            game.reason = why;
    }
    return report;
}

SaveReport Stop(SaveReport& report, int nGame, NotSavedReason why) {
    report.games[nGame].reason = why;
    return Stop(report, NotSavedReason::OtherGame);
}

}  // namespace

Documents LoadDocuments(const ListTable& lists, const CodePage& codePage) {
    Documents documents(static_cast<std::size_t>(lists.Count()));
    for (int nGame = 0; nGame < lists.Count(); ++nGame) {
        GameDocument& document = documents[static_cast<std::size_t>(nGame)];
        const ListRow& row = lists.Row(nGame);
        document.gateways = StartingList(row.missing);
        document.loaded = LoadGateways(row.location, document.gateways, document.seen, codePage);
    }
    return documents;
}

GameDocument& DocumentAt(Documents& documents, int nGame) {
    if (nGame < 0 || static_cast<std::size_t>(nGame) >= documents.size())
        throw std::out_of_range("no game " + std::to_string(nGame));
    return documents[static_cast<std::size_t>(nGame)];
}

const GameDocument& DocumentAt(const Documents& documents, int nGame) {
    return DocumentAt(const_cast<Documents&>(documents), nGame);
}

StoredChange FollowStoredValue(GameDocument& document, const StoredValue& now, const ListRow& row,
                               const CodePage& codePage) {
    if (document.seen.Same(now))
        return StoredChange::None;
    if (document.edited)
        return StoredChange::ChangedElsewhere;
    // Built apart, so that a failure leaves the document as it was.
    GameDocument followed;
    followed.gateways = StartingList(row.missing);
    followed.loaded = DecodeStoredValue(now, followed.gateways, codePage);
    followed.seen = now;
    document = std::move(followed);
    return StoredChange::Followed;
}

bool SaveReport::Complete() const {
    for (const GameSaveReport& game : games)
        if (game.edited && game.status != SaveStatus::Written)
            return false;
    return true;
}

SaveReport SaveDocuments(const ListTable& lists, const CodePage& codePage, Documents& documents,
                         SaveQuestions& questions, const SaveOptions& options, SaveLock& lock) {
    const std::size_t count = static_cast<std::size_t>(lists.Count());
    if (documents.size() != count || (options.games && options.games->size() != count))
        throw std::invalid_argument("a save takes one document and one choice a list");
    const GameSet games = options.games.value_or(GameSet(count, true));
    const int nGames = lists.Count();
    SaveReport report;
    report.games.resize(count);
    std::vector<std::vector<unsigned char>> values(count);
    std::vector<bool> mayWrite(count);
    for (int nGame = 0; nGame < nGames; ++nGame) {
        const GameDocument& document = documents[nGame];
        values[nGame] = EncodeGatewayValue(document.gateways);
        report.games[nGame].edited = games[nGame] && document.edited;
        report.games[nGame].valueSize = values[nGame].size();
        mayWrite[nGame] = games[nGame] && (document.edited || options.rewriteUntouched);
    }

    std::vector<Answer> answers;
    std::vector<std::optional<ListKey>> keys(count);
    std::optional<SaveTurn> turn;
    StoredValues basis = ReadAll(lists, codePage);
    for (int round = 0;; ++round) {
        turn.reset();
        if (round == kMaxRounds)
            return Stop(report, NotSavedReason::KeptChanging);
        for (int nGame = 0; nGame < nGames; ++nGame) {
            const GameDocument& document = documents[nGame];
            GameSaveReport& game = report.games[nGame];
            game.now = basis[nGame];
            game.error = ERROR_SUCCESS;
            game.plan = mayWrite[nGame] ? PlanSave(lists.Row(nGame), document.loaded, document.seen, basis[nGame],
                                                   document.edited, values[nGame])
                                        : SavePlan::Keep;
            if (game.plan == SavePlan::TooLarge)
                game.reason = NotSavedReason::TooLarge;
        }
        // Nothing to ask while a game can't be saved anyway.
        for (const GameSaveReport& game : report.games)
            if (game.reason == NotSavedReason::TooLarge)
                return Stop(report, NotSavedReason::OtherGame);

        // One question at a time, each about the value as it stands: a box
        // left open gives other programs time to write.
        bool asked = false;
        for (int nGame = 0; nGame < nGames && !asked; ++nGame) {
            const SavePlan plan = report.games[nGame].plan;
            if (!IsQuestion(plan))
                continue;
            const auto given = std::find_if(answers.begin(), answers.end(), [&](const Answer& answer) {
                return answer.nGame == nGame && answer.plan == plan && answer.about.Same(basis[nGame]);
            });
            bool replace;
            if (given != answers.end()) {
                replace = given->replace;
            } else {
                replace = questions.Replace(plan, nGame, basis[nGame]);
                answers.push_back({nGame, plan, basis[nGame], replace});
                asked = true;
            }
            if (!replace)
                return Stop(report, nGame, NotSavedReason::Declined);
        }
        if (asked) {
            basis = ReadAll(lists, codePage);
            continue;
        }

        // No other Quenlow writes from here to the last write; the read below
        // catches anyone else.
        turn.emplace(lock);
        if (!turn->Held()) {
            turn.reset();
            return Stop(report, NotSavedReason::Busy);
        }
        // Keys first, so that the last read is followed by nothing but the writes.
        for (int nGame = 0; nGame < nGames; ++nGame) {
            GameSaveReport& game = report.games[nGame];
            keys[nGame].reset();
            if (game.plan == SavePlan::Keep)
                continue;
            keys[nGame].emplace(lists.Row(nGame).location);
            if (const LONG error = keys[nGame]->Error(); error != ERROR_SUCCESS) {
                game.error = error;
                keys[nGame].reset();
                if (game.edited)
                    return Stop(report, nGame, NotSavedReason::KeyFailed);
            }
        }
        // The backup holds the values as read so far; the final read then
        // shows that nothing changed since, and the writes follow at once.
        const bool writes = std::any_of(keys.begin(), keys.end(), [](const auto& key) { return key.has_value(); });
        if (options.backup && writes) {
            BackupKept backup = options.backup(basis, lists.Backups());
            if (backup.problem) {
                report.refusal = Text(*backup.problem);
                return Stop(report, NotSavedReason::Refused);
            }
            report.backup = std::move(backup.where);
        }
        StoredValues last = ReadAll(lists, codePage);
        if (SameValues(last, basis))
            break;
        basis = std::move(last);
    }

    // The edited games first: a failure there leaves the untouched ones alone too.
    // Room first: between the writes nothing may fail but a write, which is put back.
    std::vector<int> written;
    written.reserve(count);
    bool failed = false;
    for (bool edited : {true, false}) {
        for (int nGame = 0; nGame < nGames && !failed; ++nGame) {
            GameSaveReport& game = report.games[nGame];
            if (game.edited != edited || !keys[nGame])
                continue;
            if (const LONG error = keys[nGame]->Write(values[nGame]); error != ERROR_SUCCESS) {
                game.error = error;
                if (!edited)
                    continue;
                // All or nothing: what this save wrote goes back to what it replaced.
                for (int back : written) {
                    GameSaveReport& undone = report.games[back];
                    undone.putBackError = keys[back]->PutBack(basis[back]);
                    if (undone.putBackError == ERROR_SUCCESS) {
                        undone.putBack = true;
                        undone.status = undone.edited ? SaveStatus::NotSaved : SaveStatus::LeftAsStored;
                    }
                }
                Stop(report, nGame, NotSavedReason::WriteFailed);
                failed = true;
                break;
            }
            game.status = SaveStatus::Written;
            written.push_back(nGame);
        }
    }
    for (int nGame : written) {
        GameSaveReport& game = report.games[nGame];
        if (game.status != SaveStatus::Written)
            continue;
        GameDocument& document = documents[nGame];
        document.seen = StoredValue{ERROR_SUCCESS, REG_MULTI_SZ, std::move(values[nGame]), false};
        document.loaded = LoadResult::Loaded;
        document.edited = false;
    }
    return report;
}
