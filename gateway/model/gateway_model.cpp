// The model's core: loading, what the lists show, following changes made
// elsewhere, the close rule, and the save with what it says.

#include "gateway_model.h"

#include "default_gateway.h"
#include "gateway_gate.h"
#include "gateway_value.h"
#include "messages.h"
#include "save_plan.h"

#include <algorithm>
#include <utility>

// m_docs and m_history get one entry for each row of the table, so a list's index nGame is valid
// in both from the start, before Load has read anything.
GatewayModel::GatewayModel(CodePage codePage, SaveLock& lock, const ListTable& lists)
    : m_codePage(std::move(codePage)),
      m_lock(lock),
      m_lists(lists),
      m_docs(static_cast<std::size_t>(lists.Count())),
      m_history(static_cast<std::size_t>(lists.Count())) {}

// Replaces every document at once, so unsaved edits are gone afterwards. The undo history goes
// with them, list by list: its steps belong to the documents just replaced.
void GatewayModel::Load() {
    m_docs = LoadDocuments(m_lists, m_codePage);
    for (int nGame = 0; nGame < m_lists.Count(); ++nGame)
        m_history.Forget(nGame);
}

bool GatewayModel::Fits(int nGame, std::size_t size) const {
    // The leading :: is needed. A plain Fits here would find this member, which takes an index and
    // not a ListRow, and hide the free function.
    return ::Fits(List(nGame), size);
}

bool GatewayModel::IsModified() const {
    return std::any_of(m_docs.begin(), m_docs.end(), [](const GameDocument& document) { return document.edited; });
}

int GatewayModel::StartGame() const {
    // Almost no install has the Expansion Beta: its empty list would hide the game's.
    const auto stored = std::find_if(m_docs.begin(), m_docs.end(), [](const GameDocument& document) {
        // Anything but Missing counts as stored, so a list that could be read only in part is
        // chosen too.
        return document.loaded != LoadResult::Missing;
    });
    // The documents stand in the table's order, so the distance from the first is the list's
    // index. With nothing stored the first row is taken.
    return stored == m_docs.end() ? 0 : static_cast<int>(stored - m_docs.begin());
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
    // Two parts are always there, and up to two more follow. A list with a marked gateway that is
    // edited but not stored gives four: count, bytes, default, unsaved. The last two texts exclude
    // each other, so "not stored" gives way to "unsaved".
    std::vector<std::wstring> parts{
        GatewayCount(list.m_gateways.size()),
        Text(Msg::StatusBytes, {Bytes(EncodedGatewaySize(list)), Bytes(Limit(nGame))})};
    // A part with nothing to say is left out, not shown empty; the one that comes and goes most is last.
    if (marked)
        parts.push_back(
            Text(Msg::StatusDefault, {L"\"" + ToWide(list.GetGateway(static_cast<int>(*marked)).m_strName) + L"\""}));
    // A list saving writes unedited is stored at the next save anyway.
    if (IsEdited(nGame))
        parts.push_back(Text(Msg::StatusUnsaved));
    else if (GetDocument(nGame).loaded == LoadResult::Missing && !WrittenUnedited(List(nGame).missing))
        parts.push_back(Text(Msg::StatusNotStored));
    return parts;
}

std::wstring GatewayModel::NotStoredNotice(int nGame) const {
    // The override test comes first, so an override row gets its own text whatever its missing
    // start is.
    const ListRow& row = List(nGame);
    // Only the override's absence means something to the games: they read their own lists.
    if (row.isOverride)
        return Text(Msg::NotStoredEmpty, {Quoted(row)});
    if (row.missing == MissingStart::OfficialGateways)
        return Text(Msg::NotStoredOfficial, {Quoted(row)});
    return Text(Msg::CliListMissing, {Quoted(row)});
}

std::wstring GatewayModel::ListNotice(int nGame) const {
    return List(nGame).isOverride ? Text(Msg::ListOverrideInUse) + L"." : std::wstring();
}

bool GatewayModel::HoldsGateway(const GatewayFields& fields) const {
    // Lists hold ANSI text, so the fields are converted before they are compared. A field the code
    // page can't hold can't be in a list, and the answer is no without a search.
    const std::optional<std::string> name = m_codePage.toAnsi(fields.name);
    const std::optional<std::string> address = m_codePage.toAnsi(fields.address);
    const std::optional<std::string> timezone = m_codePage.toAnsi(fields.timezone);
    if (!name || !address || !timezone)
        return false;
    // CGateway takes the timezone before the address, unlike the order of the conversions above.
    // All three are strings, so swapping them would still compile and just never match.
    const CGateway gateway{*name, *timezone, *address};
    for (int nGame = 0; nGame < m_lists.Count(); ++nGame)
        if (FindGateway(nGame, gateway) >= 0)
            return true;
    return false;
}

bool GatewayModel::HasTypedGateway(const GatewayFields& fields, bool typed) const {
    if (!typed || (fields.name.empty() && fields.address.empty() && fields.timezone.empty()))
        return false;
    // Text that some list holds already is not lost with the window. Text that can't be converted
    // counts as typed work, because HoldsGateway says no to it.
    return !HoldsGateway(fields);
}

bool GatewayModel::LosesWork(const GatewayFields& fields, bool typed) const {
    return IsModified() || HasTypedGateway(fields, typed);
}

int GatewayModel::FindGateway(int nGame, const CGateway& gateway) const {
    const std::vector<CGateway>& list = GetGateways(nGame).m_gateways;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const CGateway& held) { return SameGateway(held, gateway); });
    // The first match wins when a list holds the same gateway twice; -1 means none.
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

int GatewayModel::FindNamed(int nGame, std::string_view name) const {
    const std::vector<CGateway>& list = GetGateways(nGame).m_gateways;
    // Compares names only, so a gateway with another address or timezone still matches. The code
    // page goes along because the names are ANSI bytes.
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const CGateway& held) { return SameName(held.m_strName, name, m_codePage); });
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

FollowResult GatewayModel::FollowStoredValues(int nShown, int selected) {
    FollowResult result;
    const CGameGateways& shown = GetGateways(nShown);
    // A copy, taken before the loop: following a changed value can replace the list that `shown`
    // refers to, and the gateway is needed afterwards to find its new row. An index outside the
    // list, such as -1 for no selection, gives no gateway.
    const std::optional<CGateway> gateway =
        selected >= 0 && selected < shown.GetGatewayCount() ? std::optional<CGateway>(shown.GetGateway(selected))
                                                             : std::nullopt;
    std::wstring games;  // edited here and changed elsewhere; one changed back is no longer in question
    int count = 0;
    result.changes.assign(static_cast<std::size_t>(m_lists.Count()), StoredChange::None);
    for (int nGame = 0; nGame < m_lists.Count(); ++nGame) {
        const ListRow& row = List(nGame);
        result.changes[nGame] =
            FollowStoredValue(DocumentAt(m_docs, nGame), ReadStoredValue(row.location, m_codePage), row, m_codePage);
        // What undo would bring back belongs to a value no longer stored.
        if (result.changes[nGame] == StoredChange::Followed)
            m_history.Forget(nGame);
        if (result.changes[nGame] == StoredChange::ChangedElsewhere) {
            // count++ gives the count before this list: the first name stands alone, and each
            // later one is joined to the text so far. With three lists the second join takes the
            // first join's whole text as its first part.
            games = count++ ? Text(Msg::GameAnd, {games, Quoted(row)}) : Quoted(row);
        }
    }
    if (count > 0)
        result.notice = Text(count > 1 ? Msg::ChangedElsewhereN : Msg::ChangedElsewhere1, {games});
    result.selected = selected;
    // Only a followed list can have moved its rows; otherwise the index stays as given. If row 4
    // was selected and its gateway now stands at row 2, the result is 2. If it is no longer in the
    // list, the result is -1 and selectionGone is set, which it is not when nothing was selected.
    if (result.changes[nShown] == StoredChange::Followed) {
        result.selected = gateway ? FindGateway(nShown, *gateway) : -1;
        result.selectionGone = gateway && result.selected < 0;
    }
    return result;
}

SaveReport GatewayModel::Save(SaveQuestions& questions, const SaveOptions& options) {
    SaveReport report = SaveDocuments(m_lists, m_codePage, m_docs, questions, options, m_lock);
    // Only a list that was written loses its undo steps. One that was declined or failed keeps
    // them, as its edits are still open.
    for (int nGame = 0; nGame < m_lists.Count(); ++nGame)
        if (report.games[nGame].status == SaveStatus::Written)
            m_history.Forget(nGame);
    return report;
}

std::size_t GatewayModel::GatewaysRead(const StoredValue& value) const {
    // Decoded into a list of its own, so counting what a stored value holds leaves the documents
    // alone.
    CGameGateways list;
    DecodeStoredValue(value, list, m_codePage);
    return list.m_gateways.size();
}

std::wstring GatewayModel::Question(SavePlan plan, int nGame, const StoredValue& now) const {
    return WordsOf(plan, List(nGame), now, GatewaysRead(now)).question;
}

namespace {

// Why an edited list was not saved, naming it; empty when its own No or another list's failure says it.
std::wstring NotSavedText(const ListRow& row, const GameSaveReport& game) {
    const std::wstring name = Quoted(row);
    switch (game.reason) {
    case NotSavedReason::TooLarge:
        return Text(Msg::NotSavedTooLarge, {name, Bytes(game.valueSize), Bytes(row.valueLimit)});
    case NotSavedReason::KeyFailed:
        return Text(Msg::NotSavedKeyFailed, {name, SystemReason(game.error)});
    case NotSavedReason::WriteFailed:
        return Text(Msg::NotSavedWriteFailed, {name, SystemReason(game.error)});
    case NotSavedReason::Refused:
        return Text(Msg::NotSavedRefused, {name});
    case NotSavedReason::KeptChanging:
        return Text(Msg::NotSavedKeptChanging, {name});
    case NotSavedReason::Busy:
        return Text(Msg::NotSavedBusy, {name});
    // Declined and OtherGame end here, as does a list with no reason at all. AddLine drops the
    // empty text, so they leave no blank line.
    default:
        return {};
    }
}

void AddLine(std::wstring& text, const std::wstring& line) {
    // The break goes before a line and not after it, so the text neither starts nor ends with one.
    if (!line.empty())
        text += (text.empty() ? L"" : L"\n") + line;
}

}  // namespace

std::wstring GatewayModel::DescribeSave(const SaveReport& report) const {
    if (report.Complete())
        return {};
    std::wstring reasons;
    bool failed = false, putBack = false, stuck = false;
    for (int nGame = 0; nGame < m_lists.Count(); ++nGame) {
        const GameSaveReport& game = report.games[nGame];
        // These two are taken before unedited lists are skipped: a save can write such a list as
        // well, and then has to put it back.
        putBack = putBack || game.putBack;
        stuck = stuck || game.putBackError != ERROR_SUCCESS;
        if (!game.edited)
            continue;
        AddLine(reasons, NotSavedText(List(nGame), game));
        // A No to one list leaves the others unsaved as OtherGame. If those are the only reasons,
        // failed stays false and nothing is said.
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
    // Every list is named here, edited or not, so the player can see which ones hold what was
    // shown and which hold what was stored before.
    for (int nGame = 0; nGame < m_lists.Count(); ++nGame) {
        const GameSaveReport& game = report.games[nGame];
        AddLine(holds, game.putBackError != ERROR_SUCCESS
                           ? Text(Msg::NowHoldsShown, {Quoted(List(nGame)), SystemReason(game.putBackError)})
                           : Text(Msg::NowHoldsStored, {Quoted(List(nGame))}));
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
    for (int nGame = 0; nGame < m_lists.Count(); ++nGame) {
        const GameSaveReport& game = report.games[nGame];
        // Unlike DescribeSave, a declined list is explained here, with the refusal that belongs to
        // its plan and to the value found at the save.
        AddLine(text, game.reason == NotSavedReason::Declined
                          ? WordsOf(game.plan, List(nGame), game.now, GatewaysRead(game.now)).refusal
                          : NotSavedText(List(nGame), game));
    }
    AddLine(text, report.refusal);
    return text;
}

std::wstring GatewayModel::DescribeSaved(const SaveReport& report) const {
    std::vector<std::wstring> games;
    for (int nGame = 0; nGame < static_cast<int>(report.games.size()); ++nGame) {
        const GameSaveReport& game = report.games[nGame];
        // A list written unedited over the same bytes changed nothing the player would name.
        if (game.status == SaveStatus::Written && (game.edited || !game.now.Exists()))
            games.push_back(Quoted(List(nGame)));
    }
    if (games.empty())
        return Text(Msg::SavedNothing);
    std::wstring named = games.back();
    // Built from the end backwards. With A, B and C, named starts as C, B is joined to it by
    // GameAnd, and A goes in front with a comma. The test i-- > 0 lets the unsigned index stop at
    // 0, and a single name skips the loop.
    for (std::size_t i = games.size() - 1; i-- > 0;)
        named = i + 2 == games.size() ? Text(Msg::GameAnd, {games[i], named}) : games[i] + L", " + named;
    return Text(games.size() == 1 ? Msg::Saved : Msg::SavedLists, {named});
}

std::optional<std::wstring> GatewayModel::Unwritable(int nGame) const {
    // Planned as a save of an edit would be, against the value as it was read.
    const GameDocument& document = GetDocument(nGame);
    // The value as read is passed both as the one seen and as the one there now, so the plan rests
    // on the value itself and not on a change since. Nothing is read from the registry or written.
    const SavePlan plan = PlanSave(List(nGame), document.loaded, document.seen, document.seen, true, {});
    if (IsQuestion(plan) && plan != SavePlan::AskChanged)
        return WordsOf(plan, List(nGame), document.seen, GatewaysRead(document.seen)).refusal;
    return std::nullopt;
}
