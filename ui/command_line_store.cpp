#include "command_line_store.h"

#include "gateway_value.h"

#include <vector>

Documents LoadDocuments() {
    Documents documents;
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        GameDocument& document = documents[nGame];
        document.loaded = LoadGateways(nGame, document.gateways, document.seen);
    }
    return documents;
}

SaveReport SaveDocuments(Documents& documents, SaveQuestions& questions, const BeforeWrite& beforeWrite) {
    SaveReport report;
    std::array<std::vector<unsigned char>, kGameCount> values;
    std::array<const std::vector<unsigned char>*, kGameCount> toWrite{};
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        const GameDocument& document = documents[nGame];
        if (!document.edited)
            continue;
        values[nGame] = EncodeGatewayValue(document.gateways);
        const StoredValue now = ReadStoredValue(nGame);
        const SavePlan plan = PlanSave(document.loaded, document.seen, now, true, values[nGame].size());
        const std::string game = std::string("\"") + GetGameInfo(nGame).displayName + "\"";
        if (plan == SavePlan::TooLarge) {
            report.problem = "the gateways of " + game + " would need " + std::to_string(values[nGame].size()) +
                             " bytes, but the game reads at most " + std::to_string(kGatewayValueLimit) + ".";
            return report;
        }
        if (plan != SavePlan::Write && !questions.AskReplace(nGame, plan, now))
            return report;
        toWrite[nGame] = &values[nGame];
    }
    if (beforeWrite)
        beforeWrite();
    const SaveOutcome outcome = SaveGames(toWrite);
    if (outcome.failedGame >= 0) {
        report.problem = std::string("the registry refused the gateways of \"") +
                         GetGameInfo(outcome.failedGame).displayName + "\" (error " + std::to_string(outcome.error) +
                         ").";
        return report;
    }
    report.saved = true;
    return report;
}

void KeepBackup() {}

ImportSummary ImportFile(const std::wstring&, Documents&, const std::array<bool, kGameCount>&) {
    throw UnreadableFile("importing files is not in this build yet.");
}

void ExportFile(const std::wstring&, const Documents&) {
    throw UnreadableFile("exporting files is not in this build yet.");
}
