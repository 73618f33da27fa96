#pragma once
// The gateway lists of the table of lists as the window and the command line
// see them, and every rule about them: what is loaded, which texts a gateway
// may hold, the changes, imports, restores and exports, and the save. A front
// end converts text, shows, asks and prints; what it shows and asks comes from
// here, worded by messages.h.

#include "code_page.h"
#include "edit_history.h"
#include "gateway_doc.h"
#include "gateway_files.h"
#include "gateways.h"
#include "list_check.h"
#include "list_table.h"
#include "message.h"
#include "save_lock.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A gateway's fields as typed, pasted or given on the command line.
struct GatewayFields {
    std::wstring name;
    std::wstring address;
    std::wstring timezone;
};

enum class GatewayField { Name, Address, Timezone };

// What became of a change asked of the model.
struct EditResult {
    enum class Problem {
        None,
        EmptyField,      // `field` is empty
        ControlField,    // `field` holds a NUL, a tab, a line break or another control character
        CodePageField,   // `field` holds characters the code page can't
        TooLarge,        // the list's value would pass what the game reads
        NoGateway,       // the index is no gateway of the list (nothing selected)
        BadText,         // a pasted line can't be taken: `message` names it
        NothingToPaste,  // the text holds no gateway
        NotMarkable,     // the gateway is past the 99th, which the games can't mark
    };
    Problem problem = Problem::None;
    GatewayField field = GatewayField::Name;  // for the field problems
    std::wstring message;                     // why not, for the player; empty when done
    // Done, but what looks wrong with the gateway added or updated (the soft
    // checks), for the notice line; empty when nothing does.
    std::wstring findings;

    bool Done() const { return problem == Problem::None; }
};

// What File > Export and /export write, and what they leave out.
struct ExportResult {
    std::vector<unsigned char> bytes;  // the file's contents; empty when nothing can be exported
    GameSet held;                      // lists the file holds
    GameSet leftOut;                   // lists whose stored value the file could not restore, or that have none
    GameSet missing;                   // of those, the lists with no stored value
    std::wstring refusal;              // why nothing is exported
    std::wstring notice;               // what was left out, one line a game
};

enum class ExportFormat {
    Reg,   // every list, as a .reg file
    Text,  // one list, in the copy format
};

// The one rule for both front ends: ".txt", in any case, is text; anything else a .reg file.
ExportFormat ExportFormatFor(std::wstring_view path);

// A file's bytes, or why it can't be read: the system's files, or a test's.
using FileReader = std::function<std::optional<Message>(const std::wstring& path, std::vector<unsigned char>& bytes)>;

// A file read for an import or a restore, or why it can't be taken.
struct ImportRead {
    std::optional<ImportFile> file;  // what it holds; nothing when it can't be taken
    bool opened = true;              // false: its bytes could not be read at all
    int line = 0;                    // where it can't be read, from 1; 0: the file as a whole
    std::wstring reason;             // why not: the system's words, or what is wrong there
    std::wstring problem;            // the same with its line, as the window tells it
};

// Why gateways of a list may not leave as text, when they may not.
struct TextHeldBack {
    bool lossy = false;               // the stored list holds text the code page can't show
    std::optional<std::wstring> name;  // else the first gateway that would not come back the same,
                                       // control characters as blanks
    bool Held() const { return lossy || name.has_value(); }
};

// Gateways put on the clipboard: both forms, or why nothing is.
struct CopyText {
    std::wstring refusal;  // why not; empty when they may leave as text
    std::wstring text;     // the copy format, in UTF-16
    std::string ansi;      // the same as the code page's bytes
};

// What a check of the stored values found.
struct FollowResult {
    std::vector<StoredChange> changes;  // one a row
    // For the notice line: the edited games changed elsewhere; empty when there are none.
    std::wstring notice;
    // The shown game's selection afterwards: the selected gateway where it is
    // now, found by its texts, or -1.
    int selected = -1;
    // A gateway was selected and is gone: the fields hold what the list no longer shows.
    bool selectionGone = false;
};

// What a repair of a list put right.
struct RepairResult {
    std::vector<ListFinding> repaired;  // the findings it put right, as the check gave them
    bool Done() const { return !repaired.empty(); }
};

class GatewayModel {
public:
    // `lists` must outlive the model.
    explicit GatewayModel(CodePage codePage, SaveLock& lock = QuenlowSaveLock(),
                          const ListTable& lists = ListTable::Games());

    // Every list from the registry, as stored now; any edits, and their undo, are forgotten.
    // Also "Revert to Stored".
    void Load();

    const ListTable& Lists() const { return m_lists; }
    const ListRow& List(int nGame) const { return m_lists.Row(nGame); }
    // One flag a list, all of them `in`.
    GameSet AllLists(bool in = true) const { return GameSet(static_cast<std::size_t>(m_lists.Count()), in); }
    // The code page of every text here; the window and the clipboard take it from here too.
    const CodePage& GetCodePage() const { return m_codePage; }
    // The most bytes a list's value may take: what its game reads.
    std::size_t Limit(int nGame) const { return List(nGame).valueLimit; }

    const Documents& GetDocuments() const { return m_docs; }
    const GameDocument& GetDocument(int nGame) const { return DocumentAt(m_docs, nGame); }
    const CGameGateways& GetGateways(int nGame) const { return GetDocument(nGame).gateways; }
    bool IsEdited(int nGame) const { return GetDocument(nGame).edited; }
    bool IsModified() const;
    // The list to show first: the first that is stored, or the first of all.
    int StartGame() const;
    // No list is stored (or Quenlow runs outside the game's Wine prefix).
    bool NothingStored() const;
    // What the window says then; only under Wine does it speak of prefixes.
    static std::wstring NoListsNotice(bool underWine);
    // The status bar's parts for a game, in order: its gateways, the bytes its
    // value takes of what the game reads, the gateway the game starts on when
    // one is marked, and its unsaved edits when it has any, or else that it is
    // not stored yet when saving writes it only once it is edited.
    std::vector<std::wstring> StatusParts(int nGame) const;
    // What is said of a list that is not stored, as it is shown or listed.
    std::wstring NotStoredNotice(int nGame) const;
    // What the window says when the list is shown: for the override, what it
    // does to the other lists; empty for the others.
    std::wstring ListNotice(int nGame) const;

    // The one check of a gateway's texts, from whatever source: each field in
    // the code page, not empty and free of control characters. The first
    // field that fails, in the order Name, Address, Timezone, is named.
    EditResult ReadFields(const GatewayFields& fields, CGateway& gateway) const;
    // The fields hold the texts of a gateway of any list.
    bool HoldsGateway(const GatewayFields& fields) const;
    // The fields, changed by the player since the program last filled them
    // (`typed`), hold texts that are no gateway of any list.
    bool HasTypedGateway(const GatewayFields& fields, bool typed) const;
    // The close rule: closing without saving loses edits, or a gateway typed and not added.
    bool LosesWork(const GatewayFields& fields, bool typed) const;
    // The first gateway of the game with these three texts, or -1.
    int FindGateway(int nGame, const CGateway& gateway) const;
    // The first gateway of the game with this name, or -1: the one /set replaces.
    int FindNamed(int nGame, std::string_view name) const;
    // A gateway's text as the player reads it.
    std::wstring ToWide(std::string_view text) const { return m_codePage.toWide(text); }

    // Each change takes all or nothing, and marks the game edited when it changed.
    EditResult Add(int nGame, const GatewayFields& fields);
    EditResult Update(int nGame, int index, const GatewayFields& fields);
    EditResult Remove(int nGame, int index);
    // Every gateway of that name; how many went.
    int RemoveNamed(int nGame, std::wstring_view name);
    // With the gateway `offset` places away; false when either is no gateway.
    // `notice`, when given, says when that took the marked gateway past the
    // 99th, so that the list marks none now (and is cleared otherwise).
    bool Move(int nGame, int index, int offset, std::wstring* notice = nullptr);
    // To place `target`, the gateways between moving up or down by one (Move
    // to Top and to Bottom); false when either is no gateway, or they are one.
    // `notice` as for Move.
    bool MoveTo(int nGame, int index, int target, std::wstring* notice = nullptr);
    // The copy format's lines, appended.
    EditResult Paste(int nGame, std::wstring_view text);
    // The gateway the game starts on, kept on that gateway through every change above.
    std::optional<std::size_t> DefaultGateway(int nGame) const;
    // "Use by Default": marks the gateway, an edit like the others; marking the marked one changes nothing.
    // A gateway past the 99th is refused (NotMarkable).
    EditResult SetDefaultGateway(int nGame, int index);
    // The copy format of the given gateways of a list, or why it can't be.
    CopyText Copy(int nGame, const std::vector<CGateway>& gateways) const;
    // The one rule for what may leave as text, as Copy, /list, /default and a
    // text export let it out: nothing of a list whose stored value holds text
    // the code page can't show, which would leave as "?"; and no gateway that
    // would not come back the same (a break would split it).
    TextHeldBack HeldBack(int nGame, const std::vector<CGateway>& gateways) const;

    // The soft checks of several gateways taken at once, for the notice line:
    // one gateway's findings in full, or how many look wrong and which.
    std::wstring DescribeFindings(const std::vector<GatewayFindings>& found) const;
    // Each finding on its own, naming the line and the game: what a command refuses on.
    std::wstring DescribeFindingsByLine(const std::vector<GatewayFindings>& found) const;

    // The list check (list_check.h), for the window and /check alike. A list
    // not edited is checked on its stored bytes, an edited one as it would be
    // stored; one neither stored nor edited has no findings. Its rules come
    // from its row; the override's, from whether the override list is stored
    // or will be by the save.
    ListRules Rules(int nGame) const;
    std::vector<ListFinding> ListFindings(int nGame) const;
    // Repair List can act on it: Edit > Repair List is greyed otherwise.
    bool CanRepair(int nGame) const;
    // Repair List and /repair: an edit like any other, undone by Undo; nothing
    // when nothing is repairable. A list read in part whose repair holds every
    // stored string counts as read whole from then on, so that it may be saved.
    RepairResult Repair(int nGame);
    // The notice line's words for a list shown: one line a finding, the first
    // few, and how many more; for a list without findings, its ListNotice.
    std::wstring FindingsNotice(int nGame) const;
    // Edit > Check List's box: every finding of the list, or that there is none.
    std::wstring DescribeListCheck(int nGame) const;
    // What the notice line says after Repair List: what it did, and what is left.
    std::wstring DescribeRepaired(int nGame, const RepairResult& result) const;

    // Undo and redo of every change to a list, kept per list (edit_history.h).
    bool CanUndo(int nGame) const { return m_history.CanUndo(nGame); }
    bool CanRedo(int nGame) const { return m_history.CanRedo(nGame); }
    // `selected`, when given, is the selected gateway's index before, and is
    // set to that gateway's index afterwards (-1 when it is gone): the
    // gateway the step changed by its place, any other by its texts.
    // A step that leaves the game unedited after another program changed its
    // stored value meanwhile shows what is stored now, as an unedited game
    // would; `notice` then says so (and is cleared otherwise).
    bool Undo(int nGame, int* selected = nullptr, std::wstring* notice = nullptr);
    bool Redo(int nGame, int* selected = nullptr, std::wstring* notice = nullptr);

    // Reads an import or a backup and checks it, or says why it can't be taken.
    ImportRead ReadImport(const std::wstring& path, const FileReader& read) const;
    // Merges a file into the chosen lists: a .reg file's lists go to their
    // rows, a text file's gateways into each chosen list. A list that is not
    // stored, nor edited, becomes the file's list as the file holds it. On a
    // refusal nothing changed; otherwise `findings` holds what the soft checks
    // found with the gateways added: warnings, as regedit takes the file.
    MergeResult Import(const ImportFile& file, const GameSet& games);
    // The lists an import goes into when none is named: every list a .reg
    // file holds, and a text file's gateways into `forText`.
    GameSet ImportLists(const ImportFile& file, const GameSet& forText) const;
    // The same as File > Import takes a file: a .reg file's lists into their
    // rows, a text file's gateways into the list shown.
    MergeResult ImportShown(const ImportFile& file, int nShown);
    // Every list becomes the backup's; `summary` says what each now holds. A
    // list that saving never creates unedited, and that the backup has none
    // of, is left as it is: nothing deletes a stored list. The refusal, when
    // nothing changed.
    std::optional<std::wstring> Restore(const ImportFile& file, std::wstring& summary);

    // The one rule for what may be exported: a list the file would restore as
    // it is stored or edited. An unedited list shown only in part, or whose
    // stored text the code page can't hold, is left out; so is an unedited
    // list with no stored value, which the file would otherwise create.
    bool CanExport(int nGame) const;
    // A .reg file holds the lists of `games` (none: every list), a text file the list `nShown`.
    ExportResult Export(ExportFormat format, int nShown, const std::optional<GameSet>& games = std::nullopt) const;

    // Compares every stored value with what the documents have seen: an
    // unedited list takes the new value, an edited one is named in `notice`.
    // `nShown` and `selected` are the game shown and its selected gateway.
    FollowResult FollowStoredValues(int nShown, int selected);

    // Holds the save's turn across a load and a save, so that no other
    // Quenlow writes in between: what a command does.
    SaveTurn TakeSaveTurn() { return SaveTurn(m_lock); }
    // Questions first (the window asks, a command answers No); then, holding
    // the turn, the backup, the last read and the writes. All or nothing: a
    // failed write puts back what this save wrote before it.
    SaveReport Save(SaveQuestions& questions, const SaveOptions& options = {});
    // What the player is told after a save that did not write every edited
    // game; empty when the only reason is the player's own No.
    std::wstring DescribeSave(const SaveReport& report) const;
    // What the window's notice says after a save that wrote every edited game:
    // the lists it wrote, edited or created.
    std::wstring DescribeSaved(const SaveReport& report) const;
    // Why a command's save wrote nothing, one reason a line; declined questions included.
    std::wstring DescribeRefusal(const SaveReport& report) const;
    // The window's question about a list before its stored value is replaced.
    std::wstring Question(SavePlan plan, int nGame, const StoredValue& now) const;
    // Whether a list's value of `size` bytes is one its game reads whole.
    bool Fits(int nGame, std::size_t size) const;
    // Why no change of this game could be saved where no one is asked (its
    // stored list can't be read, was read in part, or is lossy); nothing when one could.
    std::optional<std::wstring> Unwritable(int nGame) const;

    // The game's list, about to be changed in place: the game counts as
    // edited, and Undo brings back the list as it was. What every command above goes through.
    CGameGateways& Change(int nGame);

private:
    EditResult CheckSize(int nGame, std::size_t size) const;
    std::wstring Findings(const CGateway& gateway, int nGame, int replacing) const;
    // The soft checks of the gateways from `first` on, which `lines` of a text or file held.
    std::vector<GatewayFindings> CheckAdded(int nGame, int first, const std::vector<int>& lines) const;
    bool Step(int nGame, bool undo, int* selected, std::wstring* notice);
    // How many gateways a list shows of a stored value.
    std::size_t GatewaysRead(const StoredValue& value) const;

    CodePage m_codePage;
    SaveLock& m_lock;
    const ListTable& m_lists;
    Documents m_docs;
    EditHistory m_history;
};
