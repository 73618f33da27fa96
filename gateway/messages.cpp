/*
 * Turns message ids into the English wording users read, with the variable parts filled in. The
 * wording lives in one table whose row number equals the id's numeric value, so a lookup is plain
 * indexing, and compile-time checks guard the order. Text picks a row and replaces its
 * placeholders; the helpers after it prepare strings to serve as arguments, such as quoted game
 * names and system reasons. Callers must pass arguments in the order that the row's numbers
 * expect, since nothing checks their count or meaning.
 */
#include "messages.h"

#include "gateway_text.h"
#include "gateways.h"

#ifdef _WIN32
#include "file_io.h"
#endif

#include <array>
#include <iterator>
#include <utility>

namespace {

// In the order of Msg.
constexpr std::pair<Msg, const wchar_t*> kTexts[] = {
    {Msg::Caption, L"Quenlow"},
    {Msg::NoListsNotice,
     L"No gateways are stored for either game. Under Wine, Quenlow must run in the game's own prefix "
     L"(WINEPREFIX) to see them."},
    {Msg::FieldName, L"Name"},
    {Msg::FieldAddress, L"Address"},
    {Msg::FieldTimezone, L"Timezone"},
    {Msg::FieldEmpty, L"The %1 field is empty. Each gateway needs a name, an address and a timezone."},
    {Msg::FieldControl,
     L"The %1 field holds a tab, a line break or another control character, which no gateway may hold: it "
     L"would split the gateway when it is copied and pasted.\n\nPlease remove it."},
    {Msg::FieldCodePage,
     L"The %1 field holds characters that this system's code page cannot store; the game would show them as "
     L"\"?\".\n\nPlease use other characters."},
    {Msg::TooLarge, L"The gateways of %1 would need %2 bytes, but the game can read at most %3 bytes."},
    {Msg::TooLargeHint, L"Remove or shorten some gateways first."},
    {Msg::NothingPasted, L"Nothing was pasted."},
    {Msg::PasteFieldCount1, L"Line %1 has %2 field. Each line needs three, separated by tabs: name, address and timezone."},
    {Msg::PasteFieldCountN,
     L"Line %1 has %2 fields. Each line needs three, separated by tabs: name, address and timezone."},
    {Msg::PasteEmptyField, L"Line %1 has an empty field. Each gateway needs a name, an address and a timezone."},
    {Msg::PasteCodePage, L"Line %1 holds characters that this system's code page cannot store."},
    {Msg::PasteControl, L"Line %1 holds a control character, which no gateway may hold."},
    {Msg::ClipboardBusy, L"The clipboard is in use by another program, so %1.\n\nPlease try again in a moment."},
    {Msg::NothingCopiedBusy, L"nothing was copied"},
    {Msg::NothingPastedBusy, L"nothing was pasted"},
    {Msg::NothingCopiedBreak,
     L"Nothing was copied.\n\nThe gateway \"%1\" holds a tab or a line break, which would split it when "
     L"pasted. Remove it from the gateway's fields and update it first."},
    {Msg::AskChanged,
     L"Another program has changed the gateways of %1 since Quenlow opened them.\n\nYes replaces the list that "
     L"the other program saved with the one shown here. No keeps it, and nothing is saved."},
    {Msg::AskUnreadable,
     L"The stored gateways of %1 could not be read, so this window never showed them.\n\nYes replaces them "
     L"with the list shown here. No keeps them, and nothing is saved."},
    {Msg::AskUnreadableSize,
     L"The stored gateways of %1 could not be read (they take %2 bytes; at most %3 can be read), so this "
     L"window never showed them.\n\nYes replaces them with the list shown here. No keeps them, and nothing is "
     L"saved."},
    {Msg::AskLossy,
     L"The stored gateways of %1 hold characters that this system's code page cannot show; saving your "
     L"changes turns them into \"?\".\n\nYes saves the list shown here, with \"?\" in their place. No keeps "
     L"the stored list, and nothing is saved."},
    {Msg::AskPartial,
     L"Only %2 of the stored list of %1 could be read: the rest of the stored value is laid out in a way "
     L"Quenlow cannot read, and this window never showed it.\n\nYes replaces the whole stored value with the "
     L"list shown here, and the rest of it is lost. No keeps it, and nothing is saved."},
    {Msg::RefusedChanged, L"another program changed the gateways of %1 meanwhile; run it again."},
    {Msg::RefusedUnreadable,
     L"the stored gateways of %1 can't be read, and Quenlow never replaces what it can't read."},
    {Msg::RefusedUnreadableSize,
     L"the stored gateways of %1 can't be read (they take %2 bytes; the game reads at most %3), and Quenlow "
     L"never replaces what it can't read."},
    {Msg::RefusedLossy,
     L"the stored gateways of %1 hold characters that this system's code page can't store; writing them "
     L"would turn those into \"?\"."},
    {Msg::RefusedPartial,
     L"only %2 of the stored list of %1 could be read; writing would lose the rest of the stored value."},
    {Msg::NotSavedTooLarge, L"%1 was not saved: its gateways would need %2 bytes, but the game can read at most %3."},
    {Msg::NotSavedKeyFailed, L"%1 was not saved: its registry key could not be opened or created (%2)."},
    {Msg::NotSavedWriteFailed, L"%1 was not saved: its gateways could not be written (%2)."},
    {Msg::NotSavedRefused,
     L"%1 was not saved: no backup of the stored gateways could be kept, and Quenlow writes nothing without "
     L"one."},
    {Msg::NotSavedKeptChanging, L"%1 was not saved: another program kept changing the stored gateways while Quenlow saved."},
    {Msg::NotSavedBusy, L"%1 was not saved: another Quenlow kept saving for too long; please try again."},
    {Msg::NotSavedNoBackupFolder, L"The system names no application-data folder to keep the backup in."},
    {Msg::NotSavedNoBackup, L"No backup could be kept: %1"},
    {Msg::NothingSaved, L"Nothing was saved."},
    {Msg::NothingChanged, L"Nothing was changed: the stored lists are as they were before this save."},
    {Msg::StillOpen, L"Your unsaved changes are still open in this window."},
    {Msg::PutBackFailed,
     L"The save failed half-way, and what it had written could not all be put back. The stored lists are now:"},
    {Msg::NowHoldsShown, L"%1 holds the list shown here; what was stored before could not be put back (%2)."},
    {Msg::NowHoldsStored, L"%1 holds its list as it was before this save."},
    {Msg::BackupAt, L"The lists as they were before this save are in the backup %1."},
    {Msg::BackupNone, L"No backup was kept."},
    {Msg::DiscardChanges, L"Discard Changes?"},
    {Msg::ClosingCaption, L"Closing..."},
    {Msg::TypedGatewayNotAdded,
     L"The fields hold a gateway that was not added: \"%1\".\n\nYes adds it to %2 and saves. No saves without "
     L"it. Cancel goes back, and nothing is saved."},
    {Msg::ChangedElsewhere1, L"Another program changed the stored list of %1. \"Save and Exit\" asks before replacing it."},
    {Msg::ChangedElsewhereN,
     L"Another program changed the stored lists of %1. \"Save and Exit\" asks before replacing them."},
    {Msg::GameAnd, L"%1 and %2"},
    {Msg::NothingExported, L"Nothing was exported."},
    {Msg::NothingImported, L"Nothing was imported."},
    {Msg::NothingRestored, L"Nothing was restored."},
    {Msg::ExportedTo, L"The gateways were exported to %1."},
    {Msg::LeftOutOfExport,
     L"%1 was left out: Quenlow can't show its stored list as it is, so the file would not restore it."},
    {Msg::NotABackup, L"This is no backup: backups are .reg files."},
    {Msg::BackupShown, L"The lists of the backup are shown now."},
    {Msg::BackupGameCount, L"%1: %2."},
    {Msg::BackupGameEmpty, L"%1: the backup holds no list, so its list is now empty."},
    {Msg::NothingWrittenUntilSave, L"Nothing is written until \"Save and Exit\"."},
    {Msg::DropOneFile, L"Nothing was imported.\n\nPlease drop one file at a time."},
    {Msg::Gateway1, L"%1 gateway"},
    {Msg::GatewayN, L"%1 gateways"},
    {Msg::FindingDuplicateGateway, L"Another gateway of this list has the same name, address and timezone as %1"},
    {Msg::FindingDuplicateName, L"Another gateway of this list is named %1 too: the game shows both under one name"},
    {Msg::FindingAddressBlanks, L"Address %1 holds blanks: the game can't reach this server"},
    {Msg::FindingAddressNotHost,
     L"Address %1 is not a host name or an IPv4 address (with an optional :port): the game may not reach this "
     L"server"},
    {Msg::FindingTimezoneNotWhole, L"Timezone %1 is not a whole number of hours: the game may not list this server"},
    {Msg::FindingTimezoneRange, L"Timezone %1 is outside -14 to 12 hours: the game may not list this server"},
    {Msg::HeldTwice, L"The list now holds %1 twice, with the same address and timezone"},
    {Msg::NothingSelectedUpdate, L"Select the gateway to update in the list first: Update replaces it with the fields."},
    {Msg::NothingSelectedRemove, L"Select the gateway to remove in the list first."},
    {Msg::RevertToStored,
     L"Revert both lists to the gateways stored now?\n\nYour changes to them are lost, and can't be undone."},
    {Msg::CommandAdded, L"%1: added %2."},
    {Msg::CommandHasAlready, L"%1 has %2 already."},
    {Msg::CommandRemoved, L"%1: removed %2 named %3."},
    {Msg::CommandNoSuchName, L"%1 has no gateway named %2."},
    {Msg::CommandExported, L"Exported the gateways of %1."},
    {Msg::CommandLeftOut,
     L"%1 was left out: Quenlow can't read its stored list as it is, so the file would not restore it."},
};

// A gap or a slip in the order would give one message another's words.
constexpr bool InOrder() {
    // Row 0 must hold the Msg whose value is 0, row 1 the one whose value is 1, and so on. Two
    // swapped rows, a repeated row or a gap in the middle make some id differ from its position.
    // Rows missing at the end pass here, because the loop sees only those that exist.
    for (std::size_t i = 0; i < std::size(kTexts); ++i)
        if (static_cast<std::size_t>(kTexts[i].first) != i)
            return false;
    return true;
}
static_assert(InOrder(), "kTexts follows the order of Msg");
// Catches what the order check can't: rows missing at the end. An enumerator appended to Msg needs
// both a row and its name on this line in place of CommandLeftOut; without them, looking it up
// would read past the table.
static_assert(static_cast<std::size_t>(Msg::CommandLeftOut) + 1 == std::size(kTexts), "every Msg has a text");

}  // namespace

// Walks the row once, copying characters and putting the first argument where it says %1, the
// second for %2, up to %9. The number chooses the argument, not the place, so a row may use them
// out of order, as AskPartial does with %2 before %1. Arguments are appended without being scanned
// again, so a gateway named "50%1" comes out as typed.
std::wstring Text(Msg id, std::initializer_list<std::wstring> args) {
    const std::wstring_view format = kTexts[static_cast<std::size_t>(id)].second;
    std::wstring text;
    text.reserve(format.size());
    for (std::size_t at = 0; at < format.size(); ++at) {
        const wchar_t c = format[at];
        // A placeholder is % and one digit from 1 to 9. Anything else stays literal: %0, a %
        // before a letter, or a % at the very end, where the length test prevents reading past the
        // text. %% is no escape and gives both signs. %12 means argument 1 followed by a 2.
        if (c == L'%' && at + 1 < format.size() && format[at + 1] >= L'1' && format[at + 1] <= L'9') {
            // ++at steps onto the digit, and the loop's own increment then passes it. The digit 1
            // gives index 0.
            const std::size_t arg = static_cast<std::size_t>(format[++at] - L'1');
            // A number without an argument adds nothing: GameAnd with only "X" gives "X and ".
            if (arg < args.size())
                text += *(args.begin() + arg);
            continue;
        }
        text += c;
    }
    return text;
}

// Each char is widened to one wchar_t without code page conversion, which is right for ASCII names
// only. The quotes are part of the result, so a row that takes it needs none of its own.
std::wstring Quoted(int nGame) {
    const std::string_view name = GetGameInfo(nGame).displayName;
    return L"\"" + std::wstring(name.begin(), name.end()) + L"\"";
}

// Only one takes the singular row: 0 gives "0 gateways", 1 gives "1 gateway". Digits aren't
// grouped here, so 1200 gives "1200 gateways".
std::wstring GatewayCount(std::size_t count) {
    return Text(count == 1 ? Msg::Gateway1 : Msg::GatewayN, {std::to_wstring(count)});
}

// Returns the number alone, so the row has to supply the word: 10000 gives "10,000", which
// TooLarge follows with "bytes". Digits and commas are ASCII, so widening char by char is enough.
std::wstring Bytes(std::size_t count) {
    const std::string digits = ByteCount(count);
    return std::wstring(digits.begin(), digits.end());
}

// Prefers the system's wording and falls back to the number, so the result is never empty and can
// stand in a row's brackets, as in "could not be written (%2)". Builds without _WIN32 have only
// the number.
std::wstring SystemReason(long error) {
#ifdef _WIN32
    std::wstring text = SystemMessage(static_cast<DWORD>(error));
    // The row brings its own punctuation, so one closing full stop is dropped: "Access is denied."
    // becomes "Access is denied". The emptiness test comes first because back() on an empty string
    // is undefined.
    if (!text.empty() && text.back() == L'.')
        text.pop_back();
    // Tested again after the cut: a text of just "." is empty by now and falls through to the
    // number.
    if (!text.empty())
        return text;
#endif
    // Code 5 gives "error 5".
    return L"error " + std::to_wstring(error);
}
