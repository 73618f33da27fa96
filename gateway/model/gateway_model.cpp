#include "gateway_model.h"

#include "default_gateway.h"
#include "gateway_checks.h"
#include "gateway_gate.h"
#include "gateway_text.h"
#include "gateway_value.h"
#include "messages.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace {

// Each step keeps a copy of a list of up to 10,000 bytes.
constexpr std::size_t kUndoSteps = 200;

EditResult Refused(EditResult::Problem problem, std::wstring message, GatewayField field = GatewayField::Name) {
    EditResult result;
    result.problem = problem;
    result.field = field;
    result.message = std::move(message);
    return result;
}

const Msg kFieldLabels[] = {Msg::FieldName, Msg::FieldAddress, Msg::FieldTimezone};

EditResult FieldProblem(EditResult::Problem problem, GatewayField field, Msg text) {
    return Refused(problem, Text(text, {Text(kFieldLabels[static_cast<int>(field)])}), field);
}

std::wstring PasteProblem(const GatewayTextParse& parse) {
    const std::wstring line = std::to_wstring(parse.line);
    switch (parse.problem) {
    case GatewayTextParse::Problem::FieldCount:
        return Text(parse.fields == 1 ? Msg::PasteFieldCount1 : Msg::PasteFieldCountN,
                    {line, std::to_wstring(parse.fields)});
    case GatewayTextParse::Problem::EmptyField:
        return Text(Msg::PasteEmptyField, {line});
    case GatewayTextParse::Problem::Control:
        return Text(Msg::PasteControl, {line});
    case GatewayTextParse::Problem::TooLarge:
        return Text(Msg::PasteTooLarge, {line, Bytes(kGatewayValueLimit)}) + L"\n\n" + Text(Msg::TooLargeHint);
    default:
        return Text(Msg::PasteCodePage, {line});
    }
}

// A value read whole that still can't be read holds no list Quenlow can read.
bool IsNoList(const StoredValue& value) {
    CGameGateways list;
    return value.Exists() && value.bytes.size() <= kGatewayReadArea &&
           DecodeStoredValue(value, list) == LoadResult::Unreadable;
}

std::size_t GatewayCountIn(const StoredValue& value) {
    CGameGateways list;
    DecodeStoredValue(value, list);
    return list.m_gateways.size();
}

// The gateway with these texts nearest to `around`, or -1.
int NearestSame(const std::vector<CGateway>& list, const CGateway& gateway, int around) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (SameGateway(list[static_cast<std::size_t>(i)], gateway) &&
            (best < 0 || std::abs(i - around) < std::abs(best - around)))
            best = i;
    return best;
}

}  // namespace

GatewayModel::GatewayModel(CodePage codePage, SaveLock& lock) : m_codePage(std::move(codePage)), m_lock(lock) {}

void GatewayModel::Load() {
    m_docs = LoadDocuments();
    for (int nGame = 0; nGame < kGameCount; ++nGame)
        Forget(nGame);
}

std::size_t GatewayModel::CheckedGame(int nGame) {
    if (nGame < 0 || nGame >= kGameCount)
        throw std::out_of_range("no game " + std::to_string(nGame));
    return static_cast<std::size_t>(nGame);
}

void GatewayModel::Forget(int nGame) {
    History& history = m_history[CheckedGame(nGame)];
    history.undo.clear();
    history.redo.clear();
}

bool GatewayModel::Step(int nGame, std::vector<Snapshot>& from, std::vector<Snapshot>& to, bool undo,
                        int* selected, std::wstring* notice) {
    if (notice)
        notice->clear();
    if (from.empty())
        return false;
    GameDocument& document = DocumentAt(m_docs, nGame);
    Snapshot& step = from.back();
    const int placeNow = undo ? step.after : step.before;
    const int placeThen = undo ? step.before : step.after;
    std::optional<CGateway> followed;
    if (selected && *selected >= 0 && *selected < document.gateways.GetGatewayCount() && *selected != placeNow)
        followed = document.gateways.GetGateway(*selected);
    to.push_back({document.gateways, document.edited, step.before, step.after});
    document.gateways = std::move(step.gateways);
    document.edited = step.edited;
    from.pop_back();
    if (selected && *selected >= 0) {
        if (!followed) {
            *selected = placeNow == *selected ? placeThen : -1;
        } else {
            // Any other gateway by its texts: of equal ones, the nearest to where it stood.
            *selected = NearestSame(document.gateways.m_gateways, *followed, *selected);
        }
    }
    // Unedited again: a change made elsewhere meanwhile is what the list shows now, as for any unedited list.
    if (!document.edited) {
        const std::optional<CGateway> shown =
            selected && *selected >= 0 ? std::optional<CGateway>(document.gateways.GetGateway(*selected))
                                       : std::nullopt;
        if (FollowStoredValue(document, ReadStoredValue(nGame)) == StoredChange::Followed) {
            Forget(nGame);
            if (notice)
                *notice = Text(Msg::UndoneToStored, {Quoted(nGame)});
            if (shown)
                *selected = NearestSame(document.gateways.m_gateways, *shown, *selected);
        }
    }
    return true;
}

bool GatewayModel::Undo(int nGame, int* selected, std::wstring* notice) {
    History& history = m_history[CheckedGame(nGame)];
    return Step(nGame, history.undo, history.redo, true, selected, notice);
}

bool GatewayModel::Redo(int nGame, int* selected, std::wstring* notice) {
    History& history = m_history[CheckedGame(nGame)];
    return Step(nGame, history.redo, history.undo, false, selected, notice);
}

void GatewayModel::Touched(int nGame, int before, int after) {
    Snapshot& step = m_history[CheckedGame(nGame)].undo.back();
    step.before = before;
    step.after = after;
}

bool GatewayModel::IsModified() const {
    return std::any_of(m_docs.begin(), m_docs.end(), [](const GameDocument& document) { return document.edited; });
}

int GatewayModel::StartGame() const {
    // Almost no install has the Expansion Beta: its empty list would hide the game's.
    return GetDocument(0).loaded == LoadResult::Missing && GetDocument(1).loaded != LoadResult::Missing ? 1 : 0;
}

bool GatewayModel::NothingStored() const {
    return std::all_of(m_docs.begin(), m_docs.end(),
                       [](const GameDocument& document) { return document.loaded == LoadResult::Missing; });
}

std::wstring GatewayModel::NoListsNotice(bool underWine) {
    return Text(underWine ? Msg::NoListsNotice : Msg::NoListsNoticeWindows);
}

std::vector<std::wstring> GatewayModel::StatusParts(int nGame) const {
    const CGameGateways& list = GetGateways(nGame);
    const std::optional<std::size_t> marked = MarkedGateway(list);
    std::vector<std::wstring> parts{
        GatewayCount(list.m_gateways.size()),
        Text(Msg::StatusBytes, {Bytes(EncodedGatewaySize(list)), Bytes(kGatewayValueLimit)})};
    // A part with nothing to say is left out, not shown empty; the one that comes and goes most is last.
    if (marked)
        parts.push_back(
            Text(Msg::StatusDefault, {L"\"" + ToWide(list.GetGateway(static_cast<int>(*marked)).m_strName) + L"\""}));
    if (IsEdited(nGame))
        parts.push_back(Text(Msg::StatusUnsaved));
    return parts;
}

EditResult GatewayModel::ReadFields(const GatewayFields& fields, CGateway& gateway) const {
    const GateVerdict verdict = AdmitGateway({fields.name, fields.address, fields.timezone}, m_codePage.toAnsi, gateway);
    const GatewayField field = static_cast<GatewayField>(verdict.field);
    switch (verdict.problem) {
    case GateVerdict::Problem::None:
        return {};
    case GateVerdict::Problem::Empty:
        return FieldProblem(EditResult::Problem::EmptyField, field, Msg::FieldEmpty);
    case GateVerdict::Problem::Control:
        return FieldProblem(EditResult::Problem::ControlField, field, Msg::FieldControl);
    case GateVerdict::Problem::CodePage:
        return FieldProblem(EditResult::Problem::CodePageField, field, Msg::FieldCodePage);
    default:
        return Refused(EditResult::Problem::TooLarge, Text(Msg::GatewayTooLarge, {Bytes(kGatewayValueLimit)}));
    }
}

bool GatewayModel::HoldsGateway(const GatewayFields& fields) const {
    const std::optional<std::string> name = m_codePage.toAnsi(fields.name);
    const std::optional<std::string> address = m_codePage.toAnsi(fields.address);
    const std::optional<std::string> timezone = m_codePage.toAnsi(fields.timezone);
    if (!name || !address || !timezone)
        return false;
    const CGateway gateway{*name, *timezone, *address};
    for (int nGame = 0; nGame < kGameCount; ++nGame)
        if (FindGateway(nGame, gateway) >= 0)
            return true;
    return false;
}

int GatewayModel::FindGateway(int nGame, const CGateway& gateway) const {
    const std::vector<CGateway>& list = GetGateways(nGame).m_gateways;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const CGateway& held) { return SameGateway(held, gateway); });
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

int GatewayModel::FindNamed(int nGame, std::string_view name) const {
    const std::vector<CGateway>& list = GetGateways(nGame).m_gateways;
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const CGateway& held) { return SameName(held.m_strName, name, m_codePage); });
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

CGameGateways& GatewayModel::Change(int nGame) {
    GameDocument& document = DocumentAt(m_docs, nGame);
    History& history = m_history[CheckedGame(nGame)];
    history.undo.push_back({document.gateways, document.edited});
    // A key held down repeats a move thousands of times: the oldest steps go.
    if (history.undo.size() > kUndoSteps)
        history.undo.erase(history.undo.begin());
    history.redo.clear();
    document.edited = true;
    return document.gateways;
}

std::wstring GatewayModel::Findings(const CGateway& gateway, int nGame, int replacing) const {
    std::wstring text;
    for (const Finding& finding : CheckGateway(gateway, GetGateways(nGame).m_gateways, replacing, m_codePage)) {
        // Kept on purpose, as the seed's Add keeps it: the player learns what the list now holds.
        const std::wstring said = finding.kind == FindingKind::DuplicateGateway && replacing < 0
                                      ? Text(Msg::HeldTwice, {L"\"" + ToWide(gateway.m_strName) + L"\""})
                                      : DescribeFinding(finding, m_codePage);
        // One line each: a notice that wraps mid-finding is hard to read.
        text += (text.empty() ? L"" : L"\n") + said + L".";
    }
    return text;
}

EditResult GatewayModel::CheckSize(int nGame, std::size_t size) const {
    if (size <= kGatewayValueLimit)
        return {};
    return Refused(EditResult::Problem::TooLarge,
                   Text(Msg::TooLarge, {Quoted(nGame), Bytes(size), Bytes(kGatewayValueLimit)}) + L"\n\n" +
                       Text(Msg::TooLargeHint));
}

EditResult GatewayModel::Add(int nGame, const GatewayFields& fields) {
    CGateway gateway;
    if (EditResult result = ReadFields(fields, gateway); !result.Done())
        return result;
    if (EditResult result = CheckSize(nGame, EncodedGatewaySize(GetGateways(nGame)) + EncodedGatewaySize(gateway));
        !result.Done())
        return result;
    EditResult done;
    done.findings = Findings(gateway, nGame, -1);
    CGameGateways& changed = Change(nGame);
    const std::optional<std::size_t> mark = MarkedGateway(changed);
    changed.AppendGateway(std::move(gateway));
    // A number past the end would mark the new gateway.
    KeepMark(changed, mark, mark);
    Touched(nGame, -1, GetGateways(nGame).GetGatewayCount() - 1);
    return done;
}

EditResult GatewayModel::Update(int nGame, int index, const GatewayFields& fields) {
    // The fields are looked at before the selection, as the seed's Update does.
    CGateway gateway;
    if (EditResult result = ReadFields(fields, gateway); !result.Done())
        return result;
    const CGameGateways& list = GetGateways(nGame);
    if (index < 0 || index >= list.GetGatewayCount())
        return Refused(EditResult::Problem::NoGateway, Text(Msg::NothingSelectedUpdate));
    const std::size_t size =
        EncodedGatewaySize(list) - EncodedGatewaySize(list.m_gateways[static_cast<std::size_t>(index)]) +
        EncodedGatewaySize(gateway);
    if (EditResult result = CheckSize(nGame, size); !result.Done())
        return result;
    EditResult done;
    done.findings = Findings(gateway, nGame, index);
    CGameGateways& changed = Change(nGame);
    const std::optional<std::size_t> mark = MarkedGateway(changed);
    changed.RemoveGateway(index);
    changed.InsertGateway(index, std::move(gateway));
    KeepMark(changed, mark, mark);
    Touched(nGame, index, index);
    return done;
}

EditResult GatewayModel::Remove(int nGame, int index) {
    if (index < 0 || index >= GetGateways(nGame).GetGatewayCount())
        return Refused(EditResult::Problem::NoGateway, Text(Msg::NothingSelectedRemove));
    CGameGateways& changed = Change(nGame);
    const std::optional<std::size_t> mark = MarkedGateway(changed);
    changed.RemoveGateway(index);
    const std::size_t gone = static_cast<std::size_t>(index);
    KeepMark(changed, mark,
             !mark || *mark == gone ? std::nullopt : std::optional<std::size_t>(*mark > gone ? *mark - 1 : *mark));
    Touched(nGame, index, -1);
    return {};
}

int GatewayModel::RemoveNamed(int nGame, std::wstring_view name) {
    const std::optional<std::string> ansi = m_codePage.toAnsi(name);
    if (!ansi)
        return 0;
    const auto named = [&](const CGateway& g) { return SameName(g.m_strName, *ansi, m_codePage); };
    const std::vector<CGateway>& list = GetGateways(nGame).m_gateways;
    const auto count = std::count_if(list.begin(), list.end(), named);
    if (count == 0)
        return 0;
    CGameGateways& changed = Change(nGame);
    const std::optional<std::size_t> mark = MarkedGateway(changed);
    // Where the marked gateway goes: back by the removed ones before it.
    std::optional<std::size_t> after;
    if (mark && !named(changed.m_gateways[*mark])) {
        const auto begin = changed.m_gateways.begin();
        after = *mark - static_cast<std::size_t>(std::count_if(begin, begin + static_cast<std::ptrdiff_t>(*mark), named));
    }
    std::erase_if(changed.m_gateways, named);
    KeepMark(changed, mark, after);
    return static_cast<int>(count);
}

bool GatewayModel::Move(int nGame, int index, int offset) {
    const int target = index + offset;
    const int count = GetGateways(nGame).GetGatewayCount();
    if (index < 0 || index >= count || target < 0 || target >= count || offset == 0)
        return false;
    CGameGateways& changed = Change(nGame);
    const std::optional<std::size_t> mark = MarkedGateway(changed);
    changed.SwapGateways(index, target);
    const std::size_t from = static_cast<std::size_t>(index), to = static_cast<std::size_t>(target);
    KeepMark(changed, mark, !mark ? mark : *mark == from ? to : *mark == to ? from : mark);
    Touched(nGame, index, target);
    return true;
}

bool GatewayModel::MoveTo(int nGame, int index, int target) {
    const int count = GetGateways(nGame).GetGatewayCount();
    if (index < 0 || index >= count || target < 0 || target >= count || index == target)
        return false;
    CGameGateways& changed = Change(nGame);
    const std::optional<std::size_t> mark = MarkedGateway(changed);
    const auto at = [&](int i) { return changed.m_gateways.begin() + i; };
    // Moves the records, copying none: nothing can fail half-way.
    if (index < target)
        std::rotate(at(index), at(index + 1), at(target + 1));
    else
        std::rotate(at(target), at(index), at(index + 1));
    std::optional<std::size_t> after = mark;
    if (mark) {
        const int marked = static_cast<int>(*mark);
        const int place = marked == index                                 ? target
                          : index < target && marked > index && marked <= target ? marked - 1
                          : target < index && marked >= target && marked < index ? marked + 1
                                                                                   : marked;
        after = static_cast<std::size_t>(place);
    }
    KeepMark(changed, mark, after);
    Touched(nGame, index, target);
    return true;
}

EditResult GatewayModel::Paste(int nGame, std::wstring_view text) {
    // Read only as far as the list has room, as an import is: a huge clipboard is never converted whole.
    const std::size_t held = EncodedGatewaySize(GetGateways(nGame));
    GatewayTextParse parse =
        ParseGatewayText(text, m_codePage.toAnsi, held < kGatewayValueLimit ? kGatewayValueLimit - held : 0);
    if (parse.problem != GatewayTextParse::Problem::None)
        return Refused(parse.problem == GatewayTextParse::Problem::TooLarge ? EditResult::Problem::TooLarge
                                                                            : EditResult::Problem::BadText,
                       Text(Msg::NothingPasted) + L"\n\n" + PasteProblem(parse));
    if (parse.gateways.empty())
        return Refused(EditResult::Problem::NothingToPaste, {});
    // Room first: moving records into it cannot fail, so the list takes all or none.
    std::vector<CGateway>& list = DocumentAt(m_docs, nGame).gateways.m_gateways;
    list.reserve(list.size() + parse.gateways.size());
    const int first = static_cast<int>(list.size());
    CGameGateways& changed = Change(nGame);
    const std::optional<std::size_t> mark = MarkedGateway(changed);
    for (CGateway& gateway : parse.gateways)
        changed.AppendGateway(std::move(gateway));
    KeepMark(changed, mark, mark);
    EditResult done;
    done.findings = DescribeFindings(CheckAdded(nGame, first, parse.lines));
    return done;
}

std::optional<std::size_t> GatewayModel::DefaultGateway(int nGame) const {
    return MarkedGateway(GetGateways(nGame));
}

EditResult GatewayModel::SetDefaultGateway(int nGame, int index) {
    if (index < 0 || index >= GetGateways(nGame).GetGatewayCount())
        return Refused(EditResult::Problem::NoGateway, Text(Msg::NothingSelectedDefault));
    const std::size_t chosen = static_cast<std::size_t>(index);
    if (DefaultGateway(nGame) != chosen)
        MarkGateway(Change(nGame), chosen);
    return {};
}

std::vector<GatewayFindings> GatewayModel::CheckAdded(int nGame, int first, const std::vector<int>& lines) const {
    std::vector<GatewayFindings> found;
    const std::vector<CGateway>& list = GetGateways(nGame).m_gateways;
    for (int index = first; index < static_cast<int>(list.size()); ++index) {
        const CGateway& gateway = list[static_cast<std::size_t>(index)];
        // As if added one by one: a duplicate of a gateway added after it is the later one's finding.
        std::vector<Finding> findings = CheckGateway(gateway, list, index, m_codePage);
        std::erase_if(findings, [&](const Finding& finding) { return finding.other > index; });
        if (findings.empty())
            continue;
        const std::size_t nth = static_cast<std::size_t>(index - first);
        found.push_back({nGame, nth < lines.size() ? lines[nth] : 0, gateway.m_strName, std::move(findings)});
    }
    return found;
}

std::wstring GatewayModel::DescribeFindings(const std::vector<GatewayFindings>& found) const {
    if (found.empty())
        return {};
    if (found.size() == 1) {
        std::wstring text;
        for (const Finding& finding : found.front().findings)
            text += (text.empty() ? L"" : L"\n") + DescribeFinding(finding, m_codePage) + L".";
        return text;
    }
    std::wstring names;
    for (const GatewayFindings& gateway : found)
        names += (names.empty() ? L"\"" : L", \"") + ToWide(gateway.name) + L"\"";
    return Text(Msg::FindingsSeveral, {GatewayCount(found.size()), names});
}

std::wstring GatewayModel::DescribeFindingsByLine(const std::vector<GatewayFindings>& found) const {
    std::wstring text;
    for (const GatewayFindings& gateway : found)
        for (const Finding& finding : gateway.findings)
            text += (text.empty() ? L"" : L" ") +
                    Text(Msg::FindingAtLine, {std::to_wstring(gateway.line), Quoted(gateway.game),
                                              DescribeFinding(finding, m_codePage)});
    return text;
}

std::optional<std::wstring> GatewayModel::HeldBack(const std::vector<CGateway>& gateways) const {
    // Refused rather than escaped: the text stays what players pass around, read the same everywhere.
    const auto broken = std::find_if(gateways.begin(), gateways.end(),
                                     [&](const CGateway& g) { return !LetOut(g, m_codePage).Admitted(); });
    if (broken == gateways.end())
        return std::nullopt;
    std::wstring name = ToWide(broken->m_strName);
    std::replace_if(name.begin(), name.end(), IsControlCharacter, L' ');
    return name;
}

std::optional<std::wstring> GatewayModel::CopyProblem(const std::vector<CGateway>& gateways) const {
    if (const std::optional<std::wstring> name = HeldBack(gateways))
        return Text(Msg::NothingCopiedBreak, {*name});
    return std::nullopt;
}

MergeResult GatewayModel::Import(const ImportFile& file, const GameSet& games) {
    std::array<CGameGateways, kGameCount> lists{GetGateways(0), GetGateways(1)};
    std::array<CGameGateways*, kGameCount> into{};
    std::array<bool, kGameCount> stored{};
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        if (games[nGame])
            into[nGame] = &lists[nGame];
        stored[nGame] = GetDocument(nGame).loaded != LoadResult::Missing;
    }
    MergeResult result = MergeImport(file, into, stored);
    if (!result.Merged())
        return result;
    std::array<int, kGameCount> first{};
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        first[nGame] = static_cast<int>(lists[nGame].m_gateways.size()) - result.games[nGame].added;
        if (EncodeGatewayValue(lists[nGame]) != EncodeGatewayValue(GetGateways(nGame)))
            Change(nGame) = std::move(lists[nGame]);
    }
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        std::vector<GatewayFindings> found = CheckAdded(nGame, first[nGame], result.games[nGame].lines);
        result.findings.insert(result.findings.end(), std::make_move_iterator(found.begin()),
                               std::make_move_iterator(found.end()));
    }
    return result;
}

std::optional<std::wstring> GatewayModel::Restore(const ImportFile& file, std::wstring& summary) {
    if (!file.isReg)
        return Text(Msg::NotABackup);
    std::array<CGameGateways, kGameCount> lists;
    summary.clear();
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        const ImportedList& game = file.games[nGame];
        if (!game.problem.empty())
            return Quoted(nGame) + L": " + ToWide(game.problem);
        if (game.present) {
            lists[nGame] = game.list;
            summary += Text(Msg::BackupGameCount, {Quoted(nGame), GatewayCount(game.list.m_gateways.size())}) + L"\n";
        } else {
            // As a save of a list that was never stored writes it.
            lists[nGame].m_strHeader1 = kDefaultHeader1;
            lists[nGame].m_strHeader2 = kDefaultHeader2;
            summary += Text(Msg::BackupGameEmpty, {Quoted(nGame)}) + L"\n";
        }
    }
    for (int nGame = 0; nGame < kGameCount; ++nGame)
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
    return document.edited || PlanSave(document.loaded, document.seen, document.seen, false,
                                       EncodeGatewayValue(document.gateways)) != SavePlan::Keep;
}

ExportResult GatewayModel::Export(ExportFormat format, int nShown) const {
    ExportResult result;
    std::array<const CGameGateways*, kGameCount> lists{};
    int considered = 0, missing = 0;
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        if (format == ExportFormat::Text && nGame != nShown)
            continue;
        ++considered;
        if (CanExport(nGame)) {
            lists[nGame] = &GetGateways(nGame);
            continue;
        }
        result.leftOut[nGame] = true;
        result.missing[nGame] = NothingToExport(GetDocument(nGame));
        missing += result.missing[nGame];
        result.notice += (result.notice.empty() ? L"" : L"\n") +
                         Text(result.missing[nGame] ? Msg::LeftOutMissing : Msg::LeftOutOfExport, {Quoted(nGame)});
    }
    if (!lists[0] && !lists[1]) {
        // Nothing stored anywhere is most often Quenlow run outside the game's prefix.
        if (missing == considered)
            result.refusal = considered > 1 ? Text(Msg::NoListsNotice) : Text(Msg::CliListMissing, {Quoted(nShown)});
        else
            result.refusal = std::move(result.notice);
        result.notice.clear();
        return result;
    }
    // Text must read back as the same gateways; a .reg file keeps any bytes.
    if (format == ExportFormat::Text)
        if (const std::optional<std::wstring> name = HeldBack(lists[nShown]->m_gateways)) {
            result.refusal = Text(Msg::NotAsText, {*name});
            return result;
        }
    result.bytes = format == ExportFormat::Text ? ExportTextFile(*lists[nShown], m_codePage)
                                                : ExportRegFile(lists, m_codePage);
    return result;
}

FollowResult GatewayModel::FollowStoredValues(int nShown, int selected) {
    FollowResult result;
    const CGameGateways& shown = GetGateways(nShown);
    const std::optional<CGateway> gateway =
        selected >= 0 && selected < shown.GetGatewayCount() ? std::optional<CGateway>(shown.GetGateway(selected))
                                                             : std::nullopt;
    std::wstring games;  // edited here and changed elsewhere; one changed back is no longer in question
    int count = 0;
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        result.changes[nGame] = FollowStoredValue(DocumentAt(m_docs, nGame), ReadStoredValue(nGame));
        // What undo would bring back belongs to a value no longer stored.
        if (result.changes[nGame] == StoredChange::Followed)
            Forget(nGame);
        if (result.changes[nGame] == StoredChange::ChangedElsewhere) {
            games = count++ ? Text(Msg::GameAnd, {games, Quoted(nGame)}) : Quoted(nGame);
        }
    }
    if (count > 0)
        result.notice = Text(count > 1 ? Msg::ChangedElsewhereN : Msg::ChangedElsewhere1, {games});
    result.selected = selected;
    if (result.changes[nShown] == StoredChange::Followed) {
        result.selected = gateway ? FindGateway(nShown, *gateway) : -1;
        result.selectionGone = gateway && result.selected < 0;
    }
    return result;
}

SaveReport GatewayModel::Save(SaveQuestions& questions, const SaveOptions& options) {
    SaveReport report = SaveDocuments(m_docs, questions, options, m_lock);
    for (int nGame = 0; nGame < kGameCount; ++nGame)
        if (report.games[nGame].status == SaveStatus::Written)
            Forget(nGame);
    return report;
}

std::wstring GatewayModel::Question(SavePlan plan, int nGame, const StoredValue& now) const {
    switch (plan) {
    case SavePlan::AskChanged:
        return Text(Msg::AskChanged, {Quoted(nGame)});
    case SavePlan::AskUnreadable:
        if (IsNoList(now))
            return Text(Msg::AskNotList, {Quoted(nGame)});
        return now.Exists() ? Text(Msg::AskUnreadableSize,
                                   {Quoted(nGame), Bytes(now.bytes.size()), Bytes(kGatewayValueLimit)})
                            : Text(Msg::AskUnreadable, {Quoted(nGame)});
    case SavePlan::AskPartial:
        return Text(Msg::AskPartial, {Quoted(nGame), GatewayCount(GatewayCountIn(now))});
    default:
        return Text(Msg::AskLossy, {Quoted(nGame)});
    }
}

namespace {

// Why an edited game was not saved, naming it; empty when its own No or another game's failure says it.
std::wstring NotSavedText(int nGame, const GameSaveReport& game) {
    switch (game.reason) {
    case NotSavedReason::TooLarge:
        return Text(Msg::NotSavedTooLarge, {Quoted(nGame), Bytes(game.valueSize), Bytes(kGatewayValueLimit)});
    case NotSavedReason::KeyFailed:
        return Text(Msg::NotSavedKeyFailed, {Quoted(nGame), SystemReason(game.error)});
    case NotSavedReason::WriteFailed:
        return Text(Msg::NotSavedWriteFailed, {Quoted(nGame), SystemReason(game.error)});
    case NotSavedReason::Refused:
        return Text(Msg::NotSavedRefused, {Quoted(nGame)});
    case NotSavedReason::KeptChanging:
        return Text(Msg::NotSavedKeptChanging, {Quoted(nGame)});
    case NotSavedReason::Busy:
        return Text(Msg::NotSavedBusy, {Quoted(nGame)});
    default:
        return {};
    }
}

std::wstring DeclinedText(int nGame, SavePlan plan, const StoredValue& now) {
    switch (plan) {
    case SavePlan::AskChanged:
        return Text(Msg::RefusedChanged, {Quoted(nGame)});
    case SavePlan::AskUnreadable:
        if (IsNoList(now))
            return Text(Msg::RefusedNotList, {Quoted(nGame)});
        return now.Exists() ? Text(Msg::RefusedUnreadableSize,
                                   {Quoted(nGame), Bytes(now.bytes.size()), Bytes(kGatewayValueLimit)})
                            : Text(Msg::RefusedUnreadable, {Quoted(nGame)});
    case SavePlan::AskPartial:
        return Text(Msg::RefusedPartial, {Quoted(nGame), GatewayCount(GatewayCountIn(now))});
    default:
        return Text(Msg::RefusedLossy, {Quoted(nGame)});
    }
}

void AddLine(std::wstring& text, const std::wstring& line) {
    if (!line.empty())
        text += (text.empty() ? L"" : L"\n") + line;
}

}  // namespace

std::wstring GatewayModel::DescribeSave(const SaveReport& report) const {
    if (report.Complete())
        return {};
    std::wstring reasons;
    bool failed = false, putBack = false, stuck = false;
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        const GameSaveReport& game = report.games[nGame];
        putBack = putBack || game.putBack;
        stuck = stuck || game.putBackError != ERROR_SUCCESS;
        if (!game.edited)
            continue;
        AddLine(reasons, NotSavedText(nGame, game));
        failed = failed || (game.status != SaveStatus::Written && game.reason != NotSavedReason::Declined &&
                            game.reason != NotSavedReason::OtherGame);
    }
    // After the player's own No the question has said it all.
    if (!failed)
        return {};
    AddLine(reasons, report.refusal);
    if (!stuck)
        return Text(putBack ? Msg::NothingChanged : Msg::NothingSaved) + L"\n\n" + reasons + L"\n\n" +
               Text(Msg::StillOpen);
    // Which game holds what, exactly, and where the values before the save are.
    std::wstring holds;
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        const GameSaveReport& game = report.games[nGame];
        AddLine(holds, game.putBackError != ERROR_SUCCESS
                           ? Text(Msg::NowHoldsShown, {Quoted(nGame), SystemReason(game.putBackError)})
                           : Text(Msg::NowHoldsStored, {Quoted(nGame)}));
    }
    return Text(Msg::PutBackFailed) + L"\n" + holds + L"\n\n" + reasons + L"\n\n" +
           (report.backup.empty() ? Text(Msg::BackupNone) : Text(Msg::BackupAt, {report.backup}));
}

std::wstring GatewayModel::DescribeRefusal(const SaveReport& report) const {
    // Something was written after all: the player must know exactly what.
    if (std::any_of(report.games.begin(), report.games.end(),
                    [](const GameSaveReport& game) { return game.putBackError != ERROR_SUCCESS; }))
        return DescribeSave(report);
    std::wstring text;
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        const GameSaveReport& game = report.games[nGame];
        AddLine(text, game.reason == NotSavedReason::Declined ? DeclinedText(nGame, game.plan, game.now)
                                                              : NotSavedText(nGame, game));
    }
    AddLine(text, report.refusal);
    return text;
}

std::wstring GatewayModel::DescribeSaved(const SaveReport& report) {
    std::vector<std::wstring> games;
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        const GameSaveReport& game = report.games[nGame];
        // A list written unedited over the same bytes changed nothing the player would name.
        if (game.status == SaveStatus::Written && (game.edited || !game.now.Exists()))
            games.push_back(Quoted(nGame));
    }
    if (games.empty())
        return Text(Msg::SavedNothing);
    std::wstring named = games.back();
    for (std::size_t i = games.size() - 1; i-- > 0;)
        named = i + 2 == games.size() ? Text(Msg::GameAnd, {games[i], named}) : games[i] + L", " + named;
    return Text(games.size() == 1 ? Msg::Saved : Msg::SavedLists, {named});
}

std::optional<std::wstring> GatewayModel::Unwritable(int nGame) const {
    // Planned as a save of an edit would be, against the value as it was read.
    const GameDocument& document = GetDocument(nGame);
    const SavePlan plan = PlanSave(document.loaded, document.seen, document.seen, true, {});
    if (plan == SavePlan::AskUnreadable || plan == SavePlan::AskPartial || plan == SavePlan::AskLossy)
        return DeclinedText(nGame, plan, document.seen);
    return std::nullopt;
}
