// What comes in from files and goes out as files or text: reading and
// checking an import, the merge, a backup's restore, exports and Copy.

#include "gateway_model.h"

#include "gateway_gate.h"
#include "gateway_text.h"
#include "gateway_value.h"
#include "messages.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

ImportRead GatewayModel::ReadImport(const std::wstring& path, const FileReader& read) const {
    ImportRead result;
    std::vector<unsigned char> bytes;
    if (const std::optional<Message> problem = read(path, bytes)) {
        result.opened = false;
        result.reason = Text(*problem);
        result.problem = result.reason;
        return result;
    }
    try {
        result.file = ReadImportFile(bytes, m_codePage, m_lists);
    } catch (const RegFileError& error) {
        result.line = error.Line();
        result.reason = Text(error.Reason());
        result.problem = Text(error.Described());
    }
    return result;
}

MergeResult GatewayModel::Import(const ImportFile& file, const GameSet& games) {
    const std::size_t count = static_cast<std::size_t>(m_lists.Count());
    if (games.size() != count)
        throw std::invalid_argument("an import takes one choice a list");
    std::vector<CGameGateways> lists;
    std::vector<CGameGateways*> into(count);
    std::vector<bool> stored(count);
    for (int nGame = 0; nGame < m_lists.Count(); ++nGame) {
        const GameDocument& document = GetDocument(nGame);
        stored[nGame] = document.loaded != LoadResult::Missing;
        // What a list not stored shows until it is edited is no gateway of the
        // player's: it takes the file's list as regedit would, and nothing else.
        CGameGateways start = document.gateways;
        if (!stored[nGame] && !document.edited)
            start.m_gateways.clear();
        lists.push_back(std::move(start));
    }
    for (int nGame = 0; nGame < m_lists.Count(); ++nGame)
        if (games[static_cast<std::size_t>(nGame)])
            into[nGame] = &lists[nGame];
    MergeResult result = MergeImport(file, m_lists, into, stored);
    if (!result.Merged())
        return result;
    std::vector<int> first(count);
    for (int nGame = 0; nGame < m_lists.Count(); ++nGame) {
        first[nGame] = static_cast<int>(lists[nGame].m_gateways.size()) - result.games[nGame].added;
        if (result.games[nGame].offered && EncodeGatewayValue(lists[nGame]) != EncodeGatewayValue(GetGateways(nGame)))
            Change(nGame) = std::move(lists[nGame]);
    }
    for (int nGame = 0; nGame < m_lists.Count(); ++nGame) {
        std::vector<GatewayFindings> found = CheckAdded(nGame, first[nGame], result.games[nGame].lines);
        result.findings.insert(result.findings.end(), std::make_move_iterator(found.begin()),
                               std::make_move_iterator(found.end()));
    }
    return result;
}

GameSet GatewayModel::ImportLists(const ImportFile& file, const GameSet& forText) const {
    // A .reg file names its lists, and regedit takes each of them.
    return file.isReg ? AllLists(true) : forText;
}

MergeResult GatewayModel::ImportShown(const ImportFile& file, int nShown) {
    GameSet shown = AllLists(false);
    shown.at(static_cast<std::size_t>(nShown)) = true;
    return Import(file, ImportLists(file, shown));
}

std::optional<std::wstring> GatewayModel::Restore(const ImportFile& file, std::wstring& summary) {
    if (!file.isReg)
        return Text(Msg::NotABackup);
    std::vector<CGameGateways> lists(static_cast<std::size_t>(m_lists.Count()));
    summary.clear();
    for (int nGame = 0; nGame < m_lists.Count(); ++nGame) {
        const ListRow& row = List(nGame);
        const ImportedList& game = file.games.at(static_cast<std::size_t>(nGame));
        if (!game.problem.empty())
            return Text(Msg::GameReason, {Quoted(row), game.problem});
        if (game.present) {
            lists[nGame] = game.list;
            summary += Text(Msg::BackupGameCount, {Quoted(row), GatewayCount(game.list.m_gateways.size())}) + L"\n";
        } else if (!WrittenUnedited(row.missing)) {
            // Its start would be written over what is stored, and an empty override would hide every list.
            lists[nGame] = GetGateways(nGame);
            if (GetDocument(nGame).loaded != LoadResult::Missing)
                summary += Text(Msg::BackupGameLeft, {Quoted(row)}) + L"\n";
        } else {
            // As a list that was never stored starts.
            lists[nGame] = StartingList(row.missing);
            summary += Text(Msg::BackupGameEmpty, {Quoted(row)}) + L"\n";
        }
    }
    for (int nGame = 0; nGame < m_lists.Count(); ++nGame)
        if (EncodeGatewayValue(lists[nGame]) != EncodeGatewayValue(GetGateways(nGame)))
            Change(nGame) = std::move(lists[nGame]);
    return std::nullopt;
}

ExportFormat ExportFormatFor(std::wstring_view path) {
    constexpr std::wstring_view kText = L".txt";
    if (path.size() <= kText.size())
        return ExportFormat::Reg;
    const std::wstring_view end = path.substr(path.size() - kText.size());
    const bool text = std::equal(end.begin(), end.end(), kText.begin(), [](wchar_t a, wchar_t b) {
        return (a >= L'A' && a <= L'Z' ? static_cast<wchar_t>(a - L'A' + L'a') : a) == b;
    });
    return text ? ExportFormat::Text : ExportFormat::Reg;
}

namespace {

// A game the player has not touched and that has no stored list: a file of it would create an empty one.
bool NothingToExport(const GameDocument& document) {
    return !document.edited && document.loaded == LoadResult::Missing;
}

}  // namespace

bool GatewayModel::CanExport(int nGame) const {
    // As the save would write it: a list it would leave as stored is one the file could not restore.
    const GameDocument& document = GetDocument(nGame);
    if (NothingToExport(document))
        return false;
    // Of any type: the file restores the same list, as a multi-string.
    StoredValue seen = document.seen;
    seen.type = REG_MULTI_SZ;
    return document.edited ||
           PlanSave(List(nGame), document.loaded, seen, seen, false, EncodeGatewayValue(document.gateways)) !=
               SavePlan::Keep;
}

ExportResult GatewayModel::Export(ExportFormat format, int nShown, const std::optional<GameSet>& games) const {
    ExportResult result;
    const std::size_t count = static_cast<std::size_t>(m_lists.Count());
    std::vector<const CGameGateways*> lists(count);
    result.held.assign(count, false);
    result.leftOut.assign(count, false);
    result.missing.assign(count, false);
    int considered = 0, missing = 0;
    for (int nGame = 0; nGame < m_lists.Count(); ++nGame) {
        if (format == ExportFormat::Text ? nGame != nShown : games && !games->at(static_cast<std::size_t>(nGame)))
            continue;
        // Most players have no such list: one not asked for by name is no news.
        const bool named = format == ExportFormat::Text || games.has_value();
        if (!named && NothingToExport(GetDocument(nGame)) && !WrittenUnedited(List(nGame).missing))
            continue;
        ++considered;
        if (CanExport(nGame)) {
            lists[nGame] = &GetGateways(nGame);
            result.held[nGame] = true;
            continue;
        }
        result.leftOut[nGame] = true;
        result.missing[nGame] = NothingToExport(GetDocument(nGame));
        missing += result.missing[nGame];
        result.notice += (result.notice.empty() ? L"" : L"\n") +
                         Text(result.missing[nGame] ? Msg::LeftOutMissing : Msg::LeftOutOfExport,
                              {Quoted(List(nGame))});
    }
    if (std::none_of(lists.begin(), lists.end(), [](const CGameGateways* list) { return list != nullptr; })) {
        // Nothing stored anywhere is most often Quenlow run outside the game's prefix.
        if (missing == considered)
            result.refusal =
                considered > 1 ? Text(Msg::NoListsNotice) : NotStoredNotice(nShown);
        else
            result.refusal = std::move(result.notice);
        result.notice.clear();
        return result;
    }
    // Text must read back as the same gateways; a .reg file keeps any bytes.
    if (format == ExportFormat::Text)
        if (const TextHeldBack held = HeldBack(nShown, lists[nShown]->m_gateways); held.Held()) {
            result.refusal = held.lossy ? Text(Msg::NotAsTextLossy, {Quoted(List(nShown))})
                                        : Text(Msg::NotAsText, {*held.name});
            return result;
        }
    result.bytes = format == ExportFormat::Text ? ExportTextFile(*lists[nShown], m_codePage)
                                                : ExportRegFile(lists, m_lists, m_codePage);
    return result;
}

TextHeldBack GatewayModel::HeldBack(int nGame, const std::vector<CGateway>& gateways) const {
    TextHeldBack held;
    // Its ANSI bytes hold "?" where the stored text has other characters.
    held.lossy = GetDocument(nGame).seen.lossy;
    if (held.lossy)
        return held;
    // Refused rather than escaped: the text stays what players pass around, read the same everywhere.
    const auto broken = std::find_if(gateways.begin(), gateways.end(),
                                     [&](const CGateway& g) { return !LetOut(g, m_codePage).Admitted(); });
    if (broken == gateways.end())
        return held;
    std::wstring name = ToWide(broken->m_strName);
    std::replace_if(name.begin(), name.end(), IsControlCharacter, L' ');
    held.name = std::move(name);
    return held;
}

CopyText GatewayModel::Copy(int nGame, const std::vector<CGateway>& gateways) const {
    CopyText copy;
    if (const TextHeldBack held = HeldBack(nGame, gateways); held.Held()) {
        copy.refusal = held.lossy ? Text(Msg::NothingCopiedLossy, {Quoted(List(nGame))})
                                  : Text(Msg::NothingCopiedBreak, {*held.name});
        return copy;
    }
    copy.ansi = GatewaysToText(gateways);
    copy.text = ToWide(copy.ansi);
    return copy;
}
