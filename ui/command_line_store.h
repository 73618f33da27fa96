#pragma once
// What the command line needs of the gateway data: both games as documents,
// the one save over both, the backup, and .reg import and export.
// STAND-INS: these keep the shapes of the document, save and .reg work being
// built beside this and are replaced by them; only this file and its .cpp change then.

#include "gateway_store.h"
#include "gateways.h"

#include <array>
#include <functional>
#include <stdexcept>
#include <string>

// One game as the program knows it: its list, how it loaded, the stored value as seen, whether edited.
struct GameDocument {
    CGameGateways gateways;
    LoadResult loaded = LoadResult::Unreadable;
    StoredValue seen;
    bool edited = false;
};
using Documents = std::array<GameDocument, kGameCount>;

Documents LoadDocuments();

// The save asks before it replaces what it should not replace silently; a
// command line answers No and says why.
class SaveQuestions {
public:
    virtual ~SaveQuestions() = default;
    virtual bool AskReplace(int nGame, SavePlan plan, const StoredValue& now) = 0;
};

// Runs right before anything is written; the backup.
using BeforeWrite = std::function<void()>;

struct SaveReport {
    bool saved = false;   // every edited game was written
    std::string problem;  // why nothing was written, when it wasn't
};

// Writes the edited games, or none of them.
SaveReport SaveDocuments(Documents& documents, SaveQuestions& questions, const BeforeWrite& beforeWrite = {});

// Keeps a backup of both games as stored.
void KeepBackup();

// A file the command line could not read, with where and why.
class UnreadableFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ImportSummary {
    std::string text;  // what each game gets, for the user
};
// Merges a .reg or copy-format file into the documents of the chosen games, all or nothing.
ImportSummary ImportFile(const std::wstring& path, Documents& documents, const std::array<bool, kGameCount>& games);
// Writes both games' lists as the .reg file File > Export writes.
void ExportFile(const std::wstring& path, const Documents& documents);
