#pragma once
// STAND-INS for what the command line takes from the gateway library: the
// games' documents and their one save, the backup, and .reg files with the
// import merge. They have the names and shapes of the real ones being built
// beside this, and go when those are in: this file and its .cpp are deleted
// and command_line.cpp includes gateway_doc.h, backup.h and gateway_files.h.

#include "gateway_store.h"
#include "gateways.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct GameDocument {
    CGameGateways gateways;
    LoadResult loaded = LoadResult::Unreadable;
    StoredValue seen;
    bool edited = false;
};
using Documents = std::array<GameDocument, kGameCount>;
using StoredValues = std::array<StoredValue, kGameCount>;

Documents LoadDocuments();

class SaveQuestions {
public:
    virtual ~SaveQuestions() = default;
    virtual bool Replace(SavePlan plan, int nGame, const StoredValue& now) = 0;
};

using BeforeWrite = std::function<std::optional<std::string>(const StoredValues& about)>;

enum class SaveStatus { Written, LeftAsStored, NotSaved };
enum class NotSavedReason { None, TooLarge, Declined, KeyFailed, WriteFailed, OtherGame, Refused, KeptChanging };

struct GameSaveReport {
    bool edited = false;
    SaveStatus status = SaveStatus::LeftAsStored;
    NotSavedReason reason = NotSavedReason::None;
    SavePlan plan = SavePlan::Keep;
    LONG error = ERROR_SUCCESS;
    std::size_t valueSize = 0;
    StoredValue now;
};

struct SaveReport {
    std::array<GameSaveReport, kGameCount> games;
    std::string refusal;
    bool Complete() const;
};

SaveReport SaveDocuments(Documents& documents, SaveQuestions& questions, const BeforeWrite& beforeWrite = {});

std::optional<std::wstring> KeepBackup();

struct CodePage {
    std::function<std::optional<std::string>(std::wstring_view)> toAnsi;
    std::function<std::wstring(std::string_view)> toWide;
};

class RegFileError : public std::runtime_error {
public:
    RegFileError(int line, const std::string& reason);
    int Line() const { return m_line; }
    const std::string& Reason() const { return m_reason; }

private:
    int m_line;
    std::string m_reason;
};

struct ImportedList {
    bool present = false;
    CGameGateways list;
    std::string problem;
};

struct ImportFile {
    bool isReg = false;
    std::array<ImportedList, kGameCount> games;
    ImportedList text;
    int ignored = 0;
};

ImportFile ReadImportFile(const std::vector<unsigned char>& bytes, const CodePage& codePage);

struct GameMerge {
    bool offered = false;
    int added = 0;
    int already = 0;
};

struct MergeResult {
    std::string refusal;
    std::array<GameMerge, kGameCount> games{};
    int ignored = 0;
    bool Merged() const { return refusal.empty(); }
};

MergeResult MergeImport(const ImportFile& file, const std::array<CGameGateways*, kGameCount>& lists,
                        const std::array<bool, kGameCount>& stored);
std::string DescribeMerge(const MergeResult& result);
std::vector<unsigned char> ExportRegFile(const std::array<const CGameGateways*, kGameCount>& lists,
                                         const CodePage& codePage);
