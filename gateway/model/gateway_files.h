#pragma once
// Gateway lists in files: importing .reg and text files by merging them into
// the lists of the table, and the contents that exporting writes.

#include "gateway_checks.h"
#include "gateways.h"
#include "list_table.h"
#include "reg_file.h"

#include <string>
#include <vector>

// What a file holds for one list.
struct ImportedList {
    bool present = false;
    CGameGateways list;    // the file's header strings (the defaults for a text file) and gateways
    std::wstring problem;  // why it can't be taken, when it can't (a check of Paste failed)
    int repeated = 0;     // a text file's lines left out as repeats of an earlier one
    std::vector<int> lines;  // where the file holds each gateway
};

struct ImportFile {
    bool isReg = false;
    // A .reg file's list for each row of the table; a text file's gateways are in `text`.
    std::vector<ImportedList> games;
    ImportedList text;
    int ignored = 0;  // keys and values of a .reg file besides the lists' values
    int skipped = 0;  // value lines of a .reg file that can't be read, none of them a list's value
};

// Tells a .reg file from a text file in the copy format by its first line.
// Throws RegFileError, with the line, for a file that can't be read, and for
// a list's value that can't be; other value lines are skipped.
ImportFile ReadImportFile(const std::vector<unsigned char>& bytes, const CodePage& codePage, const ListTable& lists);

struct GameMerge {
    bool offered = false;  // the file had a list for this one
    int added = 0;
    int already = 0;  // the file's gateways that the list held already
    std::vector<int> lines;  // the file's line of each gateway added, in the order appended
    bool markLost = false;   // the file's mark would have marked a gateway past the 99th: none is marked
};

struct MergeResult {
    std::wstring refusal;  // why nothing was merged; empty when it was
    std::vector<GameMerge> games;  // one a row
    int ignored = 0;
    // What the soft checks found with the gateways added (GatewayModel::Import fills it).
    std::vector<GatewayFindings> findings;
    int skipped = 0;
    bool Merged() const { return refusal.empty(); }
};

// Merges the file into the given lists (null: leave that one alone), one a
// row of `table`; a text file's gateways go into each given list. `stored[g]`
// says whether list g has a value in the registry: one that has none takes the
// file's header strings. All or nothing: on a refusal no list is changed.
MergeResult MergeImport(const ImportFile& file, const ListTable& table, const std::vector<CGameGateways*>& lists,
                        const std::vector<bool>& stored);

// A summary for the player, one line a list, lines ended by "\n".
std::wstring DescribeMerge(const MergeResult& result, const ListTable& table);

// The given lists' values (null: left out), one a row of `table`, as saving
// writes them (REG_MULTI_SZ, the encoded bytes), as a .reg file.
std::vector<unsigned char> ExportRegFile(const std::vector<const CGameGateways*>& lists, const ListTable& table,
                                         const CodePage& codePage);
// One list's gateways in the copy format, UTF-8 with a byte-order mark.
std::vector<unsigned char> ExportTextFile(const CGameGateways& list, const CodePage& codePage);
