// The list check of each list as the model holds it, and Repair List: what
// the window's notice, Check List and /check say, and the repair both make.

#include "gateway_model.h"

#include "messages.h"

#include <algorithm>
#include <utility>

namespace {

// The notice line grows the window for each line it holds: the rest is in Check List.
constexpr std::size_t kNoticeFindings = 2;

std::wstring FindingCount(std::size_t count) {
    return count == 1 ? Text(Msg::ListFindingCount1) : Text(Msg::ListFindingCountN, {std::to_wstring(count)});
}

}  // namespace

ListRules GatewayModel::Rules(int nGame) const {
    const ListRow& row = List(nGame);
    ListRules rules;
    rules.checkVersion = row.checkVersion;
    rules.readByDiablo2 = row.readByDiablo2;
    rules.overrideRole = row.isOverride      ? OverrideRole::Override
                         : row.readsOverride ? OverrideRole::ReadFirst
                                             : OverrideRole::None;
    rules.readLimit = row.valueLimit;
    // Quenlow never deletes a value: an override edited here is stored by the save.
    for (int other = 0; other < m_lists.Count(); ++other) {
        const GameDocument& document = GetDocument(other);
        if (List(other).isOverride && (document.seen.Exists() || document.edited))
            rules.overrideStored = true;
    }
    return rules;
}

std::vector<ListFinding> GatewayModel::ListFindings(int nGame) const {
    const GameDocument& document = GetDocument(nGame);
    if (document.edited)
        return CheckList(document.gateways, Rules(nGame), m_codePage);
    if (!document.seen.Exists())
        return {};
    std::vector<ListFinding> findings = CheckList(document.seen.bytes, Rules(nGame), m_codePage);
    // Its bytes carry "?" for text the code page can't hold: a repair would write them.
    if (document.seen.lossy)
        for (ListFinding& finding : findings) {
            finding.repairable = false;
            finding.repair.clear();
        }
    return findings;
}

bool GatewayModel::CanRepair(int nGame) const {
    return AnyRepairable(ListFindings(nGame));
}

RepairResult GatewayModel::Repair(int nGame) {
    std::vector<ListFinding> findings = ListFindings(nGame);
    if (!AnyRepairable(findings))
        return {};
    const GameDocument& document = GetDocument(nGame);
    std::optional<ListRepair> repair = document.edited
                                           ? RepairList(document.gateways, Rules(nGame), m_codePage)
                                           : RepairList(document.seen.bytes, Rules(nGame), m_codePage);
    if (!repair)
        return {};
    // Only a repair of the stored bytes themselves shows what the load could not;
    // an edit of a list read in part has already left the rest behind.
    const bool whole = !document.edited && document.loaded == LoadResult::Partial && repair->keepsAll;
    Change(nGame) = std::move(repair->list);
    if (whole)
        DocumentAt(m_docs, nGame).loaded = LoadResult::Loaded;
    RepairResult result;
    std::copy_if(findings.begin(), findings.end(), std::back_inserter(result.repaired),
                 [](const ListFinding& finding) { return finding.repairable; });
    return result;
}

std::wstring GatewayModel::FindingsNotice(int nGame) const {
    const std::vector<ListFinding> findings = ListFindings(nGame);
    if (findings.empty())
        return ListNotice(nGame);
    std::wstring text;
    for (std::size_t at = 0; at < findings.size() && at < kNoticeFindings; ++at)
        text += (text.empty() ? L"" : L"\n") + DescribeListFinding(findings[at]);
    if (findings.size() > kNoticeFindings)
        text += L"\n" + Text(Msg::ListNoticeMore, {std::to_wstring(findings.size() - kNoticeFindings)});
    return text;
}

std::wstring GatewayModel::DescribeListCheck(int nGame) const {
    const std::vector<ListFinding> findings = ListFindings(nGame);
    const std::wstring name = Quoted(List(nGame));
    if (findings.empty())
        return Text(Msg::ListCheckClean, {name});
    std::wstring text = Text(Msg::ListCheckHeading, {name});
    for (const ListFinding& finding : findings)
        text += L"\n\n" + DescribeListFinding(finding);
    if (AnyRepairable(findings))
        text += L"\n\n" + Text(Msg::ListCheckRepairHint);
    return text;
}

std::wstring GatewayModel::DescribeRepaired(int nGame, const RepairResult& result) const {
    std::wstring text = Text(Msg::ListRepaired, {Quoted(List(nGame)), FindingCount(result.repaired.size())});
    if (const std::wstring left = FindingsNotice(nGame); !left.empty())
        text += L"\n" + left;
    return text;
}
