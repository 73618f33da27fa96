#pragma once
// STAND-INS for what the command line takes from the gateway library: the
// backup, and .reg files with the import merge. They have the names and
// shapes of the real ones being built beside this, and go when those are in:
// this file and its .cpp are deleted and command_line.cpp includes backup.h
// and gateway_files.h.

#include "gateways.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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
