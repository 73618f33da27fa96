// The edits: the one check of a gateway's fields, each change to a list, the
// default mark through them, and undo and redo.

#include "gateway_model.h"

#include "default_gateway.h"
#include "gateway_checks.h"
#include "gateway_gate.h"
#include "gateway_text.h"
#include "gateway_value.h"
#include "messages.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// A problem that isn't about one field, such as nothing selected or a full list, leaves `field` at
// Name, where it means nothing: `problem` has to be looked at first.
EditResult Refused(EditResult::Problem problem, std::wstring message, GatewayField field = GatewayField::Name) {
    EditResult result;
    result.problem = problem;
    result.field = field;
    result.message = std::move(message);
    return result;
}

// Indexed by the number of a GatewayField, so the order here must stay that of the enum: name,
// address, timezone.
const Msg kFieldLabels[] = {Msg::FieldName, Msg::FieldAddress, Msg::FieldTimezone};

// `text` must be a message with one place to fill, which takes the field's label.
EditResult FieldProblem(EditResult::Problem problem, GatewayField field, Msg text) {
    return Refused(problem, Text(text, {Text(kFieldLabels[static_cast<int>(field)])}), field);
}

// `limit` is the whole limit of the list, not the room left in it, because the message names the
// limit. Called only for a parse that has a problem; what the cases don't name is worded as a code
// page problem.
std::wstring PasteProblem(const GatewayTextParse& parse, std::size_t limit) {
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
        return Text(Msg::PasteTooLarge, {line, Bytes(limit)}) + L"\n\n" + Text(Msg::TooLargeHint);
    default:
        return Text(Msg::PasteCodePage, {line});
    }
}

// The gateway with these texts nearest to `around`, or -1.
int NearestSame(const std::vector<CGateway>& list, const CGateway& gateway, int around) {
    // The comparison is strict, so of two equally near the lower index wins: with the same texts
    // at 2 and 6 and `around` 4, both are 2 away and 2 is kept.
    int best = -1;
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (SameGateway(list[static_cast<std::size_t>(i)], gateway) &&
            (best < 0 || std::abs(i - around) < std::abs(best - around)))
            best = i;
    return best;
}

}  // namespace

// Add and Update both come through here, so a gateway is held to the same rules whether new or
// changed. `gateway` is to be used only when the result is Done.
EditResult GatewayModel::ReadFields(const GatewayFields& fields, CGateway& gateway) const {
    const GateVerdict verdict = AdmitGateway({fields.name, fields.address, fields.timezone}, m_codePage, gateway);
    // The cast holds only while the gate numbers its fields as GatewayField does, in the order the
    // three texts are passed above.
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
        // Size concerns the three texts together, so no field is named.
        return Refused(EditResult::Problem::TooLarge, Text(Msg::GatewayTooLarge, {Bytes(kGatewayReadArea)}));
    }
}

// The way to a list that may be changed: it records an undo step first, while the document still
// has its old `edited` flag, so that undo can bring back an unedited document. Call it only once
// an edit is sure to happen, since the call alone leaves a step behind and marks the list edited.
CGameGateways& GatewayModel::Change(int nGame) {
    GameDocument& document = DocumentAt(m_docs, nGame);
    m_history.Record(nGame, document);
    document.edited = true;
    return document.gateways;
}

// Call it before the list changes: `replacing` is an index in the list as it stands, or -1 for a
// gateway being added. Called after an append, it would compare the new gateway with itself.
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

// `size` is the encoded size of the whole list as it would be after the edit, not the size of what
// is added.
EditResult GatewayModel::CheckSize(int nGame, std::size_t size) const {
    if (Fits(nGame, size))
        return {};
    return Refused(EditResult::Problem::TooLarge,
                   Text(Msg::TooLarge, {Quoted(List(nGame)), Bytes(size), Bytes(Limit(nGame))}) + L"\n\n" +
                       Text(Msg::TooLargeHint));
}

// Fields, size and findings come before Change, so a refusal leaves the list, its `edited` flag
// and the undo steps as they were.
EditResult GatewayModel::Add(int nGame, const GatewayFields& fields) {
    CGateway gateway;
    if (EditResult result = ReadFields(fields, gateway); !result.Done())
        return result;
    // The size after the append is worked out without building the list: 300 bytes held and a
    // gateway of 40 are checked as 340.
    if (EditResult result = CheckSize(nGame, EncodedGatewaySize(GetGateways(nGame)) + EncodedGatewaySize(gateway));
        !result.Done())
        return result;
    EditResult done;
    // Has to precede the append, which moves the texts out of `gateway`.
    done.findings = Findings(gateway, nGame, -1);
    CGameGateways& changed = Change(nGame);
    const std::optional<std::size_t> mark = MarkedGateway(changed);
    changed.AppendGateway(std::move(gateway));
    // A number past the end would mark the new gateway.
    KeepMark(changed, mark, mark);
    // Touched tells the step that Change recorded where the gateway was and where it is now, so
    // that Step can move the selection. -1 stands for not in the list: here, before the add.
    m_history.Touched(nGame, -1, GetGateways(nGame).GetGatewayCount() - 1);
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
    // The old gateway's bytes go out before the new ones come in: 500 held, 60 replaced by 75,
    // gives 515. The subtraction can't wrap, as the list's size includes the gateway taken off.
    const std::size_t size =
        EncodedGatewaySize(list) - EncodedGatewaySize(list.m_gateways[static_cast<std::size_t>(index)]) +
        EncodedGatewaySize(gateway);
    if (EditResult result = CheckSize(nGame, size); !result.Done())
        return result;
    EditResult done;
    // With `index` given, the new texts aren't compared with the gateway they replace, so saving a
    // gateway unchanged doesn't report it as its own duplicate.
    done.findings = Findings(gateway, nGame, index);
    CGameGateways& changed = Change(nGame);
    const std::optional<std::size_t> mark = MarkedGateway(changed);
    // Taken out and put back at the same index, so the gateways after it end where they were. The
    // mark is then restored to its old place, even when it was on the gateway replaced.
    changed.RemoveGateway(index);
    changed.InsertGateway(index, std::move(gateway));
    KeepMark(changed, mark, mark);
    m_history.Touched(nGame, index, index);
    return done;
}

EditResult GatewayModel::Remove(int nGame, int index) {
    if (index < 0 || index >= GetGateways(nGame).GetGatewayCount())
        return Refused(EditResult::Problem::NoGateway, Text(Msg::NothingSelectedRemove));
    CGameGateways& changed = Change(nGame);
    const std::optional<std::size_t> mark = MarkedGateway(changed);
    changed.RemoveGateway(index);
    const std::size_t gone = static_cast<std::size_t>(index);
    // The mark follows its gateway, not its number. With the mark at 5, removing 2 puts it at 4,
    // removing 7 leaves it at 5, and removing 5 itself leaves no gateway marked.
    KeepMark(changed, mark,
             !mark || *mark == gone ? std::nullopt : std::optional<std::size_t>(*mark > gone ? *mark - 1 : *mark));
    m_history.Touched(nGame, index, -1);
    return {};
}

// Removes all gateways of that name as one undo step and returns how many went. A name the code
// page can't express matches no stored name, so the answer is 0.
int GatewayModel::RemoveNamed(int nGame, std::wstring_view name) {
    const std::optional<std::string> ansi = m_codePage.toAnsi(name);
    if (!ansi)
        return 0;
    const auto named = [&](const CGateway& g) { return SameName(g.m_strName, *ansi, m_codePage); };
    const std::vector<CGateway>& list = GetGateways(nGame).m_gateways;
    // Counted before Change, so that a name not found leaves no undo step and no edited list.
    const auto count = std::count_if(list.begin(), list.end(), named);
    if (count == 0)
        return 0;
    CGameGateways& changed = Change(nGame);
    const std::optional<std::size_t> mark = MarkedGateway(changed);
    // Where the marked gateway goes: back by the removed ones before it.
    std::optional<std::size_t> after;
    // When the marked gateway is itself removed, `after` stays empty and the mark goes with it.
    if (mark && !named(changed.m_gateways[*mark])) {
        const auto begin = changed.m_gateways.begin();
        // With the mark at 5 and matches at 1, 3 and 7, two stood before it and it goes to 3. This
        // must be counted before the erase, while `*mark` still points at the marked gateway.
        after = *mark -
                static_cast<std::size_t>(std::count_if(begin, begin + static_cast<std::ptrdiff_t>(*mark), named));
    }
    std::erase_if(changed.m_gateways, named);
    KeepMark(changed, mark, after);
    return static_cast<int>(count);
}

// Swaps two gateways, so with an offset above 1 those between them stay put; MoveTo shifts them
// instead. `notice` may be null, and is emptied at once so that no earlier text remains when
// nothing moves.
bool GatewayModel::Move(int nGame, int index, int offset, std::wstring* notice) {
    if (notice)
        notice->clear();
    const int target = index + offset;
    const int count = GetGateways(nGame).GetGatewayCount();
    // A move past either end, or by nothing, is turned down before Change and leaves no undo step.
    if (index < 0 || index >= count || target < 0 || target >= count || offset == 0)
        return false;
    CGameGateways& changed = Change(nGame);
    const std::optional<std::size_t> mark = MarkedGateway(changed);
    changed.SwapGateways(index, target);
    const std::size_t from = static_cast<std::size_t>(index), to = static_cast<std::size_t>(target);
    // The mark goes along with its gateway. Swapping 4 and 5 takes a mark at 4 to 5 and a mark at
    // 5 to 4; at any other place it stays.
    const std::optional<std::size_t> after = !mark ? mark : *mark == from ? to : *mark == to ? from : mark;
    // The swap stands even when the mark can't be kept at its new place; the notice then tells the
    // player. The name is read at `*after`, where the marked gateway is now.
    if (!KeepMark(changed, mark, after) && notice)
        *notice = Text(Msg::MarkLostPast99, {Quoted(List(nGame)), ToWide(changed.m_gateways[*after].m_strName)});
    m_history.Touched(nGame, index, target);
    return true;
}

// Takes one gateway to `target` and shifts those between by one place, keeping their order. Both
// indexes are places in the list, so `target` is where the gateway ends up, not a gap before it.
bool GatewayModel::MoveTo(int nGame, int index, int target, std::wstring* notice) {
    if (notice)
        notice->clear();
    const int count = GetGateways(nGame).GetGatewayCount();
    if (index < 0 || index >= count || target < 0 || target >= count || index == target)
        return false;
    CGameGateways& changed = Change(nGame);
    const std::optional<std::size_t> mark = MarkedGateway(changed);
    // Turns an index into an iterator. One past the last gateway is allowed, as a rotation needs
    // that for its end.
    const auto at = [&](int i) { return changed.m_gateways.begin() + i; };
    // Moves the records, copying none: nothing can fail half-way.
    if (index < target)
        std::rotate(at(index), at(index + 1), at(target + 1));
    else
        std::rotate(at(target), at(index), at(index + 1));
    std::optional<std::size_t> after = mark;
    if (mark) {
        const int marked = static_cast<int>(*mark);
        // Follows the marked gateway through the rotation. Moving 1 to 4 takes a mark at 1 to 4, a
        // mark at 3 to 2 and a mark at 4 to 3, and leaves one at 5. Moving 4 to 1 takes a mark at
        // 1 to 2 and a mark at 3 to 4.
        const int place = marked == index                                 ? target
                          : index < target && marked > index && marked <= target ? marked - 1
                          : target < index && marked >= target && marked < index ? marked + 1
                                                                                   : marked;
        after = static_cast<std::size_t>(place);
    }
    if (!KeepMark(changed, mark, after) && notice)
        *notice = Text(Msg::MarkLostPast99, {Quoted(List(nGame)), ToWide(changed.m_gateways[*after].m_strName)});
    m_history.Touched(nGame, index, target);
    return true;
}

EditResult GatewayModel::Paste(int nGame, std::wstring_view text) {
    // Read only as far as the list has room, as an import is: a huge clipboard is never converted whole.
    const std::size_t held = EncodedGatewaySize(GetGateways(nGame));
    // The room is what the limit leaves. A list already past its limit gets 0, because the
    // unsigned subtraction would wrap to a huge room: 1000 less 1200, for instance.
    GatewayTextParse parse = ParseGatewayText(text, m_codePage, Fits(nGame, held) ? Limit(nGame) - held : 0);
    if (parse.problem != GatewayTextParse::Problem::None)
        return Refused(parse.problem == GatewayTextParse::Problem::TooLarge ? EditResult::Problem::TooLarge
                                                                            : EditResult::Problem::BadText,
                       Text(Msg::NothingPasted) + L"\n\n" + PasteProblem(parse, Limit(nGame)));
    // No message goes with this one; the caller has only the problem to tell it by.
    if (parse.gateways.empty())
        return Refused(EditResult::Problem::NothingToPaste, {});
    // Room first: moving records into it cannot fail, so the list takes all or none.
    std::vector<CGateway>& list = DocumentAt(m_docs, nGame).gateways.m_gateways;
    // Comes before Change too: if the memory can't be had, no undo step is recorded and the list
    // isn't marked edited.
    list.reserve(list.size() + parse.gateways.size());
    // Taken before the append, as it is how CheckAdded knows the pasted gateways from those held
    // before.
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

// Worked out from the list at each call, so an edit that shifts gateways has to put the mark back
// with KeepMark.
std::optional<std::size_t> GatewayModel::DefaultGateway(int nGame) const {
    return MarkedGateway(GetGateways(nGame));
}

EditResult GatewayModel::SetDefaultGateway(int nGame, int index) {
    if (index < 0 || index >= GetGateways(nGame).GetGatewayCount())
        return Refused(EditResult::Problem::NoGateway, Text(Msg::NothingSelectedDefault));
    const std::size_t chosen = static_cast<std::size_t>(index);
    // Marking the gateway that is marked already succeeds without an undo step and without making
    // the list edited.
    if (DefaultGateway(nGame) == chosen)
        return {};
    // Asked before Change, so a place that can't carry the mark is refused with nothing recorded.
    if (!Markable(chosen))
        return Refused(EditResult::Problem::NotMarkable,
                       Text(Msg::DefaultPast99, {ToWide(GetGateways(nGame).m_gateways[chosen].m_strName)}));
    MarkGateway(Change(nGame), chosen);
    return {};
}

// Looks at the gateways from `first` to the end, which must be in the list already. `lines` runs
// beside them, one line number for each; where it is shorter, the line is given as 0.
std::vector<GatewayFindings> GatewayModel::CheckAdded(int nGame, int first, const std::vector<int>& lines) const {
    std::vector<GatewayFindings> found;
    const std::vector<CGateway>& list = GetGateways(nGame).m_gateways;
    for (int index = first; index < static_cast<int>(list.size()); ++index) {
        const CGateway& gateway = list[static_cast<std::size_t>(index)];
        // As if added one by one: a duplicate of a gateway added after it is the later one's finding.
        std::vector<Finding> findings = CheckGateway(gateway, list, index, m_codePage);
        // With equal gateways added at 3 and 4, the finding of 3 that points to 4 is dropped and
        // the one of 4 that points to 3 stays, so the pair is told once.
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
    // One gateway gets its findings in full, one a line. With more, only their number and names
    // are given, which keeps the notice short after a large paste.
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

// Names the line and the list with each finding, since `found` may hold gateways of several lists,
// and joins them with spaces into one running text.
std::wstring GatewayModel::DescribeFindingsByLine(const std::vector<GatewayFindings>& found) const {
    std::wstring text;
    for (const GatewayFindings& gateway : found)
        for (const Finding& finding : gateway.findings)
            text += (text.empty() ? L"" : L" ") +
                    Text(Msg::FindingAtLine, {std::to_wstring(gateway.line), Quoted(List(gateway.game)),
                                              DescribeFinding(finding, m_codePage)});
    return text;
}

// Undo and redo in one. `selected` may be null; otherwise it holds the selected index going in and
// the same gateway's index coming out, or -1 when that gateway is no longer there. False means
// there was no step to take, and the selection is then unchanged.
bool GatewayModel::Step(int nGame, bool undo, int* selected, std::wstring* notice) {
    if (notice)
        notice->clear();
    GameDocument& document = DocumentAt(m_docs, nGame);
    // A copy, because the step replaces the list and the index may then point at another gateway.
    std::optional<CGateway> followed;
    if (selected && *selected >= 0 && *selected < document.gateways.GetGatewayCount())
        followed = document.gateways.GetGateway(*selected);
    int placeNow = -1, placeThen = -1;
    if (!m_history.Step(nGame, undo, document, placeNow, placeThen))
        return false;
    // placeNow is where the step's gateway stood before this call and placeThen where it is after.
    // Undoing a move from 2 to 3 gives 3 and 2, so a selection at 3 goes to 2; undoing an add
    // gives -1 as the second, and the selection is cleared.
    if (selected && *selected >= 0) {
        // The gateway the step was about by its place.
        if (!followed || placeNow == *selected) {
            *selected = placeNow == *selected ? placeThen : -1;
        } else {
            // Any other gateway by its texts: of equal ones, the nearest to where it stood.
            *selected = NearestSame(document.gateways.m_gateways, *followed, *selected);
        }
    }
    // Unedited again: a change made elsewhere meanwhile is what the list shows now, as for any unedited list.
    if (!document.edited) {
        // Copied again after the step, for the same reason: following the stored value may replace
        // the whole list.
        const std::optional<CGateway> shown =
            selected && *selected >= 0 ? std::optional<CGateway>(document.gateways.GetGateway(*selected))
                                       : std::nullopt;
        const ListRow& row = List(nGame);
        // The registry is read afresh here. If the value is still the one last seen, the list and
        // its steps are left alone.
        if (FollowStoredValue(document, ReadStoredValue(row.location, m_codePage), row, m_codePage) ==
            StoredChange::Followed) {
            // The steps belong to the list just replaced; taking one now would bring back a list
            // from before the outside change.
            m_history.Forget(nGame);
            if (notice)
                *notice = Text(Msg::UndoneToStored, {Quoted(row)});
            if (shown)
                *selected = NearestSame(document.gateways.m_gateways, *shown, *selected);
        }
    }
    return true;
}

bool GatewayModel::Undo(int nGame, int* selected, std::wstring* notice) {
    return Step(nGame, true, selected, notice);
}

bool GatewayModel::Redo(int nGame, int* selected, std::wstring* notice) {
    return Step(nGame, false, selected, notice);
}
