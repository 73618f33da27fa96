// STAND-INS: see command_line_store.h. Loading and saving are the store's own
// calls without the real save's re-read and re-plan; no backup is kept; .reg
// and text files are refused as unreadable.
#include "command_line_store.h"

#include "gateway_value.h"

Documents LoadDocuments() {
    Documents documents;
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        GameDocument& document = documents[nGame];
        document.loaded = LoadGateways(nGame, document.gateways, document.seen);
    }
    return documents;
}

bool SaveReport::Complete() const {
    for (const GameSaveReport& game : games)
        if (game.edited && game.status != SaveStatus::Written)
            return false;
    return true;
}

SaveReport SaveDocuments(Documents& documents, SaveQuestions& questions, const BeforeWrite& beforeWrite) {
    SaveReport report;
    std::array<std::vector<unsigned char>, kGameCount> values;
    std::array<const std::vector<unsigned char>*, kGameCount> toWrite{};
    StoredValues now;
    const auto stop = [&](int nGame, NotSavedReason why) {
        for (GameSaveReport& game : report.games)
            if (game.edited) {
                game.status = SaveStatus::NotSaved;
                game.reason = NotSavedReason::OtherGame;
            }
        if (nGame >= 0)
            report.games[nGame].reason = why;
        return report;
    };
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        const GameDocument& document = documents[nGame];
        GameSaveReport& game = report.games[nGame];
        game.edited = document.edited;
        if (!document.edited)
            continue;
        values[nGame] = EncodeGatewayValue(document.gateways);
        game.valueSize = values[nGame].size();
        game.now = now[nGame] = ReadStoredValue(nGame);
        game.plan = PlanSave(document.loaded, document.seen, game.now, true, game.valueSize);
        if (game.plan == SavePlan::TooLarge)
            return stop(nGame, NotSavedReason::TooLarge);
        if (game.plan != SavePlan::Write && !questions.Replace(game.plan, nGame, game.now))
            return stop(nGame, NotSavedReason::Declined);
        toWrite[nGame] = &values[nGame];
    }
    if (beforeWrite) {
        if (std::optional<std::string> refusal = beforeWrite(now)) {
            report.refusal = std::move(*refusal);
            return stop(-1, NotSavedReason::Refused);
        }
    }
    const SaveOutcome outcome = SaveGames(toWrite);
    if (outcome.failedGame >= 0) {
        report.games[outcome.failedGame].error = outcome.error;
        return stop(outcome.failedGame, outcome.keyFailed ? NotSavedReason::KeyFailed : NotSavedReason::WriteFailed);
    }
    for (int nGame = 0; nGame < kGameCount; ++nGame)
        if (toWrite[nGame])
            report.games[nGame].status = SaveStatus::Written;
    return report;
}

std::optional<std::wstring> KeepBackup() {
    return std::nullopt;
}

RegFileError::RegFileError(int line, const std::string& reason)
    : std::runtime_error(reason), m_line(line), m_reason(reason) {}

ImportFile ReadImportFile(const std::vector<unsigned char>&, const CodePage&) {
    throw RegFileError(0, "this build of Quenlow can't import files yet");
}

MergeResult MergeImport(const ImportFile&, const std::array<CGameGateways*, kGameCount>&,
                        const std::array<bool, kGameCount>&) {
    return MergeResult{"this build of Quenlow can't import files yet", {}, 0};
}

std::string DescribeMerge(const MergeResult&) {
    return std::string();
}

std::vector<unsigned char> ExportRegFile(const std::array<const CGameGateways*, kGameCount>&, const CodePage&) {
    throw std::runtime_error("this build of Quenlow can't export files yet");
}
