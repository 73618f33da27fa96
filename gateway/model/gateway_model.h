#pragma once
// Both games' gateway lists as the window and the command line see them, and
// every rule about them: what is loaded, which texts a gateway may hold, the
// changes, imports, restores and exports, and the save. A front end converts
// text, shows, asks and prints; what it shows and asks comes from here, worded
// by messages.h.

#include "code_page.h"
#include "gateway_doc.h"
#include "gateway_files.h"
#include "gateways.h"
#include "save_lock.h"

#include <array>
#include <cstddef>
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
    GameSet leftOut{};                 // games whose stored list the file could not restore, or that have none
    GameSet missing{};                 // of those, the games with no stored list
    std::wstring refusal;              // why nothing is exported
    std::wstring notice;               // what was left out, one line a game
};

enum class ExportFormat {
    Reg,   // both games, as a .reg file
    Text,  // one game, in the copy format
};

// The one rule for both front ends: ".txt", in any case, is text; anything else a .reg file.
ExportFormat ExportFormatFor(std::wstring_view path);

// What a check of the stored values found.
struct FollowResult {
    std::array<StoredChange, kGameCount> changes{};
    // For the notice line: the edited games changed elsewhere; empty when there are none.
    std::wstring notice;
    // The shown game's selection afterwards: the selected gateway where it is
    // now, found by its texts, or -1.
    int selected = -1;
    // A gateway was selected and is gone: the fields hold what the list no longer shows.
    bool selectionGone = false;
};

class GatewayModel {
public:
    explicit GatewayModel(CodePage codePage, SaveLock& lock = QuenlowSaveLock());

    // Both games from the registry, as stored now; any edits, and their undo, are forgotten.
    // Also "Revert to Stored".
    void Load();

    const Documents& GetDocuments() const { return m_docs; }
    const GameDocument& GetDocument(int nGame) const { return DocumentAt(m_docs, nGame); }
    const CGameGateways& GetGateways(int nGame) const { return GetDocument(nGame).gateways; }
    bool IsEdited(int nGame) const { return GetDocument(nGame).edited; }
    bool IsModified() const;
    // The game to show first: the Expansion Beta, unless only Warcraft III has a stored list.
    int StartGame() const;
    // Neither game has a stored list (or Quenlow runs outside the game's Wine prefix).
    bool NothingStored() const;
    // What the window says then; only under Wine does it speak of prefixes.
    static std::wstring NoListsNotice(bool underWine);
    // The status bar's parts for a game, in order: its gateways, the bytes its
    // value takes of what the game reads, the gateway the game starts on when
    // one is marked, and its unsaved edits when it has any.
    std::vector<std::wstring> StatusParts(int nGame) const;

    // The one check of a gateway's texts, from whatever source: each field in
    // the code page, not empty and free of control characters. The first
    // field that fails, in the order Name, Address, Timezone, is named.
    EditResult ReadFields(const GatewayFields& fields, CGateway& gateway) const;
    // The fields hold the texts of a gateway of either game.
    bool HoldsGateway(const GatewayFields& fields) const;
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
    bool Move(int nGame, int index, int offset);
    // To place `target`, the gateways between moving up or down by one (Move
    // to Top and to Bottom); false when either is no gateway, or they are one.
    bool MoveTo(int nGame, int index, int target);
    // The copy format's lines, appended.
    EditResult Paste(int nGame, std::wstring_view text);
    // The gateway the game starts on, kept on that gateway through every change above.
    std::optional<std::size_t> DefaultGateway(int nGame) const;
    // "Use by Default": marks the gateway, an edit like the others; marking the marked one changes nothing.
    EditResult SetDefaultGateway(int nGame, int index);
    // The copy format of the given gateways, or why it can't be: a text with a break would split.
    std::optional<std::wstring> CopyProblem(const std::vector<CGateway>& gateways) const;
    // The name (control characters as blanks) of the first gateway that may not
    // leave as text, as Copy, /list and a text export let them out; nothing when all may.
    std::optional<std::wstring> HeldBack(const std::vector<CGateway>& gateways) const;

    // The soft checks of several gateways taken at once, for the notice line:
    // one gateway's findings in full, or how many look wrong and which.
    std::wstring DescribeFindings(const std::vector<GatewayFindings>& found) const;
    // Each finding on its own, naming the line and the game: what a command refuses on.
    std::wstring DescribeFindingsByLine(const std::vector<GatewayFindings>& found) const;

    // Undo and redo of every change to a game's list, kept per game: they
    // end at a save, at a load, and for a list that follows a change made elsewhere.
    bool CanUndo(int nGame) const { return !m_history[CheckedGame(nGame)].undo.empty(); }
    bool CanRedo(int nGame) const { return !m_history[CheckedGame(nGame)].redo.empty(); }
    // `selected`, when given, is the selected gateway's index before, and is
    // set to that gateway's index afterwards (-1 when it is gone): the
    // gateway the step changed by its place, any other by its texts.
    // A step that leaves the game unedited after another program changed its
    // stored value meanwhile shows what is stored now, as an unedited game
    // would; `notice` then says so (and is cleared otherwise).
    bool Undo(int nGame, int* selected = nullptr, std::wstring* notice = nullptr);
    bool Redo(int nGame, int* selected = nullptr, std::wstring* notice = nullptr);

    // Merges a file into the chosen games: a .reg file's lists go to their
    // games, a text file's gateways into each chosen game. On a refusal
    // nothing changed; otherwise `findings` holds what the soft checks found
    // with the gateways added.
    MergeResult Import(const ImportFile& file, const GameSet& games);
    // Both lists become the backup's; `summary` says what each now holds. The
    // refusal, when nothing changed.
    std::optional<std::wstring> Restore(const ImportFile& file, std::wstring& summary);

    // The one rule for what may be exported: a list the file would restore as
    // it is stored or edited. An unedited list shown only in part, or whose
    // stored text the code page can't hold, is left out; so is an unedited
    // game with no stored list, which the file would otherwise create empty.
    bool CanExport(int nGame) const;
    ExportResult Export(ExportFormat format, int nShown) const;

    // Compares both stored values with what the documents have seen: an
    // unedited game takes the new value, an edited one is named in `notice`.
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
    static std::wstring DescribeSaved(const SaveReport& report);
    // Why a command's save wrote nothing, one reason a line; declined questions included.
    std::wstring DescribeRefusal(const SaveReport& report) const;
    // The window's question about a game before its stored value is replaced.
    std::wstring Question(SavePlan plan, int nGame, const StoredValue& now) const;
    // Why no change of this game could be saved where no one is asked (its
    // stored list can't be read, was read in part, or is lossy); nothing when one could.
    std::optional<std::wstring> Unwritable(int nGame) const;

    // The game's list, about to be changed in place: the game counts as
    // edited, and Undo brings back the list as it was. What every command above goes through.
    CGameGateways& Change(int nGame);

private:
    // A list as it was, and whether it counted as edited then.
    // `before` and `after` place the gateway the change was about in the list
    // before and after it; -1 where there was none (an added one, a removed one, a paste).
    struct Snapshot {
        CGameGateways gateways;
        bool edited;
        int before = -1;
        int after = -1;
    };
    struct History {
        std::vector<Snapshot> undo, redo;
    };

    static std::size_t CheckedGame(int nGame);
    EditResult CheckSize(int nGame, std::size_t size) const;
    std::wstring Findings(const CGateway& gateway, int nGame, int replacing) const;
    // The soft checks of the gateways from `first` on, which `lines` of a text or file held.
    std::vector<GatewayFindings> CheckAdded(int nGame, int first, const std::vector<int>& lines) const;
    void Forget(int nGame);
    bool Step(int nGame, std::vector<Snapshot>& from, std::vector<Snapshot>& to, bool undo, int* selected,
              std::wstring* notice);
    // Which gateway the change just made was about.
    void Touched(int nGame, int before, int after);

    CodePage m_codePage;
    SaveLock& m_lock;
    Documents m_docs;
    std::array<History, kGameCount> m_history;
};
