#pragma once
// Each list as this program knows it, and the save of all of them: it acts
// only on values it has just read, asks before it replaces anything the player
// has not seen, and leaves a list that was not edited as it is stored.

#include "backup.h"
#include "gateway_store.h"
#include "gateways.h"
#include "list_table.h"
#include "save_lock.h"
#include "save_plan.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct GameDocument {
    CGameGateways gateways;  // the list shown
    // Until its load has finished a game counts as unreadable, so that it is never written unseen.
    // Partial becomes Loaded when a repair puts every stored string in the list shown.
    LoadResult loaded = LoadResult::Unreadable;
    StoredValue seen;     // the stored value as loaded, or as last written here
    bool edited = false;  // changed here since then
};

// One a row of the table of lists, in its order.
using Documents = std::vector<GameDocument>;
using StoredValues = std::vector<StoredValue>;
// Which rows a command or a save concerns, one flag a row.
using GameSet = std::vector<bool>;

// Every list of the table, loaded from the registry; one not stored starts as its row says.
Documents LoadDocuments(const ListTable& lists, const CodePage& codePage);

// The document of a row; any other index is a fault of the caller: std::out_of_range.
GameDocument& DocumentAt(Documents& documents, int nGame);
const GameDocument& DocumentAt(const Documents& documents, int nGame);

enum class StoredChange {
    None,              // the value is the one the document has seen
    Followed,          // not edited here: the document now holds the new value
    ChangedElsewhere,  // edited here: the document is left as it is, and the save will ask
};

// What another program's change to the stored value means for a document. A
// list not edited here takes `now` as loading would (list, load result,
// seen), so that the save compares against it.
StoredChange FollowStoredValue(GameDocument& document, const StoredValue& now, const ListRow& row,
                               const CodePage& codePage);

// How the save asks the player. It asks only about an edited game, and only
// for the plans AskChanged, AskUnreadable, AskPartial and AskLossy; `now` is the stored
// value the question is about.
class SaveQuestions {
public:
    virtual ~SaveQuestions() = default;
    // True: the list shown replaces `now`. False keeps `now`, and nothing is saved.
    virtual bool Replace(SavePlan plan, int nGame, const StoredValue& now) = 0;
};

// The backup before the writes: where it was kept, or why none could be.
// Called with every list's value as last read, and where each is stored,
// right before the final read (and again when that read finds a change).
using BeforeWrite = std::function<BackupKept(const StoredValues& about, const std::vector<BackupList>& lists)>;

// Which lists a save may write.
struct SaveOptions {
    std::optional<GameSet> games;  // none: every list
    // Also (re)writes the given games that were not edited, where that loses
    // nothing: a missing value is created. The window does; a command writes
    // the games it changed and no other.
    bool rewriteUntouched = true;
    BeforeWrite backup;
};

enum class SaveStatus {
    Written,       // the list's value is stored now
    LeftAsStored,  // not edited here, and left exactly as stored: see `plan` and `error`
    NotSaved,      // edited here and not written: see `reason`
};

enum class NotSavedReason {
    None,
    TooLarge,     // its value would exceed what the game reads (`valueSize`)
    Declined,     // the player kept the stored value (`plan` says what was asked)
    KeyFailed,    // its key could not be opened or created (`error`)
    WriteFailed,  // the write failed (`error`)
    OtherGame,    // another edited game could not be saved, so none was written
    Refused,      // the BeforeWrite hook refused (SaveReport::refusal)
    KeptChanging, // the stored values changed at every read
    Busy,         // another Quenlow held the save's turn too long
};

struct GameSaveReport {
    bool edited = false;  // meant to change: the only games a player is told about
    SaveStatus status = SaveStatus::LeftAsStored;
    NotSavedReason reason = NotSavedReason::None;
    // The plan as last made; for a game left as stored, Keep, or Write when its key or write failed.
    SavePlan plan = SavePlan::Keep;
    LONG error = ERROR_SUCCESS;  // the registry's code, for KeyFailed and WriteFailed, and for an
                                 // untouched game whose key or write failed
    std::size_t valueSize = 0;   // of the list's encoding
    StoredValue now;             // the stored value the save acted on
    // Written, then put back as `now` when a later write failed.
    bool putBack = false;
    // Written, and putting it back failed with this code: it holds the list shown.
    LONG putBackError = ERROR_SUCCESS;
};

struct SaveReport {
    std::vector<GameSaveReport> games;  // one a row
    std::wstring refusal;  // the hook's reason, when it refused
    std::wstring backup;   // where the last backup was kept

    // Every edited game was written.
    bool Complete() const;
};

// Saves the lists that `options` gives. Questions come first; after the last
// answer the save's turn is taken and every value is read again, and the
// save is planned again on any change. Keys are opened and the backup kept
// before that last read, and the writes follow it at once. An edited list
// that can't be saved stops the save of every edited list, and a failed write
// puts back what the save wrote before it; an untouched list never stops it.
// Written documents are updated: seen = what was written, edited = false.
// `documents` and `options.games` hold one entry a row of `lists`.
SaveReport SaveDocuments(const ListTable& lists, const CodePage& codePage, Documents& documents,
                         SaveQuestions& questions, const SaveOptions& options = {}, SaveLock& lock = QuenlowSaveLock());
