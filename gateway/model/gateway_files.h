#pragma once
// Gateway lists in files: importing .reg and text files by merging them into
// the games' lists, and the contents that exporting writes.

#include "gateway_checks.h"
#include "gateways.h"
#include "reg_file.h"

#include <array>
#include <string>
#include <vector>

// What a file holds for one game.
struct ImportedList {
    bool present = false;
    CGameGateways list;   // the file's header strings (the defaults for a text file) and gateways
    std::string problem;  // why it can't be taken, when it can't (a check of Paste failed)
    int repeated = 0;     // a text file's lines left out as repeats of an earlier one
    std::vector<int> lines;  // where the file holds each gateway
};

struct ImportFile {
    bool isReg = false;
    // A .reg file's list for each game; a text file's gateways are in `text`.
    std::array<ImportedList, kGameCount> games;
    ImportedList text;
    int ignored = 0;  // keys and values of a .reg file besides the two gateway values
};

// Tells a .reg file from a text file in the copy format by its first line.
// Throws RegFileError, with the line, for a file that can't be read.
ImportFile ReadImportFile(const std::vector<unsigned char>& bytes, const CodePage& codePage);

struct GameMerge {
    bool offered = false;  // the file had a list for this game
    int added = 0;
    int already = 0;  // the file's gateways that the list held already
    std::vector<int> lines;  // the file's line of each gateway added, in the order appended
};

struct MergeResult {
    std::string refusal;  // why nothing was merged; empty when it was
    std::array<GameMerge, kGameCount> games{};
    int ignored = 0;
    // What the soft checks found with the gateways added (GatewayModel::Import fills it).
    std::vector<GatewayFindings> findings;
    bool Merged() const { return refusal.empty(); }
};

// Merges the file into the given games' lists (null: leave that game alone);
// a text file's gateways go into each given list. `stored[g]` says whether game
// g has a list in the registry: one that has none takes the file's header
// strings. All or nothing: on a refusal no list is changed.
MergeResult MergeImport(const ImportFile& file, const std::array<CGameGateways*, kGameCount>& lists,
                        const std::array<bool, kGameCount>& stored);

// A summary for the player, one line a game, lines ended by "\n".
std::string DescribeMerge(const MergeResult& result);

// Both games' values as saving writes them (REG_MULTI_SZ, the encoded bytes),
// as a .reg file.
std::vector<unsigned char> ExportRegFile(const std::array<const CGameGateways*, kGameCount>& lists,
                                         const CodePage& codePage);
// One game's gateways in the copy format, UTF-8 with a byte-order mark.
std::vector<unsigned char> ExportTextFile(const CGameGateways& list, const CodePage& codePage);

// The full path of a game's key, as .reg files name it.
std::wstring GameRegPath(int nGame);
