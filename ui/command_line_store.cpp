// STAND-INS: see command_line_store.h. No backup is kept; .reg and text
// files are refused as unreadable.
#include "command_line_store.h"

std::optional<std::wstring> KeepBackup() {
    return std::nullopt;
}

// The reason goes to both what() and Reason(), so a handler for std::exception still gets it; the
// line number is in neither.
RegFileError::RegFileError(int line, const std::string& reason)
    : std::runtime_error(reason), m_line(line), m_reason(reason) {}

ImportFile ReadImportFile(const std::vector<unsigned char>&, const CodePage&) {
    throw RegFileError(0, "this build of Quenlow can't import files yet");
}

MergeResult MergeImport(const ImportFile&, const std::array<CGameGateways*, kGameCount>&,
                        const std::array<bool, kGameCount>&) {
    // The non-empty refusal makes Merged() false; the lists are untouched and the counts stay
    // zero.
    return MergeResult{"this build of Quenlow can't import files yet", {}, 0};
}

std::string DescribeMerge(const MergeResult&) {
    return std::string();
}

std::vector<unsigned char> ExportRegFile(const std::array<const CGameGateways*, kGameCount>&, const CodePage&) {
    // Not a RegFileError: a handler for that type alone lets this through.
    throw std::runtime_error("this build of Quenlow can't export files yet");
}
