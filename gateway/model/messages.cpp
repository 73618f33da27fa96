/*
 * Keeps the wording of the window's and the command line's messages in one table, and turns a
 * message id with its arguments into a finished string. The table is indexed by the numeric value
 * of Msg, which is proved at compile time, so a lookup needs no search. Text has two forms that
 * share Format: one takes arguments that are strings already, the other a Message whose arguments
 * are Messages too, rendered from the inside out. The helpers after them word labels, counts and
 * system errors. The constant table is the only thing shared, so calls may come in any order.
 */
#include "messages.h"

#include "list_table.h"
#include "timezone_choices.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <array>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// In the order of Msg.
constexpr std::pair<Msg, const wchar_t*> kTexts[] = {
    {Msg::Caption, L"Quenlow"},
    {Msg::NoListsNotice,
     L"No gateways are stored for any game. Under Wine, Quenlow must run in the game's own prefix "
     L"(WINEPREFIX) to see them."},
    {Msg::NoListsNoticeWindows,
     L"No gateways are stored for any game. Start the game once first: it stores its list when it first runs."},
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
    {Msg::PasteTooLarge, L"The gateways up to line %1 come to more than the %2 bytes the game can read."},
    {Msg::GatewayTooLarge, L"This gateway alone would need more than the %1 bytes the game can read."},
    {Msg::NothingCopiedBusy, L"The clipboard is in use by another program, so nothing was copied.\n\nPlease try again in a moment."},
    {Msg::NothingPastedBusy, L"The clipboard is in use by another program, so nothing was pasted.\n\nPlease try again in a moment."},
    {Msg::NothingCopiedBreak,
     L"Nothing was copied.\n\nThe gateway \"%1\" holds a tab, a line break or another control character, "
     L"which would split or change it when pasted. Remove it from the gateway's fields and update it first."},
    {Msg::NothingCopiedLossy,
     L"Nothing was copied.\n\nThe stored list of %1 holds characters that this system's code page cannot show: "
     L"they are shown as \"?\", and would be copied as \"?\"."},
    {Msg::NotAsText,
     L"The gateway \"%1\" holds a control character or text that would not read back the same, so the list "
     L"can't be written as text. Export it as a .reg file, or update the gateway first."},
    {Msg::NotAsTextLossy,
     L"The stored list of %1 holds characters that this system's code page cannot show, so it can't be written as "
     L"text: they would be written as \"?\"."},
    {Msg::AskChanged,
     L"Another program has changed the gateways of %1 since Quenlow opened them.\n\nYes replaces the list that "
     L"the other program saved with the one shown here. No keeps it, and nothing is saved."},
    {Msg::AskUnreadable,
     L"The stored gateways of %1 could not be read, so this window never showed them.\n\nYes replaces them "
     L"with the list shown here. No keeps them, and nothing is saved."},
    {Msg::AskUnreadableSize,
     L"The stored gateways of %1 could not be read (they take %3 bytes; at most %4 can be read), so this "
     L"window never showed them.\n\nYes replaces them with the list shown here. No keeps them, and nothing is "
     L"saved."},
    {Msg::AskNotList,
     L"The stored value of %1 holds no list of gateways that Quenlow can read, so this window never showed "
     L"what it holds.\n\nYes replaces it with the list shown here. No keeps it, and nothing is saved."},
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
     L"the stored gateways of %1 can't be read (they take %3 bytes; the game reads at most %4), and Quenlow "
     L"never replaces what it can't read."},
    {Msg::RefusedNotList,
     L"the stored value of %1 holds no list of gateways that Quenlow can read, and Quenlow never replaces what "
     L"it can't read."},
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
    {Msg::SessionEndBlocked, L"Quenlow has gateway edits that are not saved."},
    {Msg::ChangedElsewhere1, L"Another program changed the stored list of %1. \"Save and Exit\" asks before replacing it."},
    {Msg::ChangedElsewhereN,
     L"Another program changed the stored lists of %1. \"Save and Exit\" asks before replacing them."},
    {Msg::GameAnd, L"%1 and %2"},
    {Msg::NothingExported, L"Nothing was exported."},
    {Msg::NothingImported, L"Nothing was imported."},
    {Msg::NothingRestored, L"Nothing was restored."},
    {Msg::ExportedTo, L"The gateways were exported to %1.\n%2"},
    {Msg::LeftOutOfExport,
     L"%1 was left out: Quenlow can't show its stored list as it is, so the file would not restore it."},
    {Msg::NotABackup, L"This is no backup: backups are .reg files."},
    {Msg::BackupShown,
     L"The lists of the backup are shown now.\n\n%1\nNothing is written until you save, with File > Save or "
     L"\"Save and Exit\"."},
    {Msg::BackupGameCount, L"%1: %2."},
    {Msg::BackupGameEmpty, L"%1: the backup holds no list, so its list is now empty."},
    {Msg::NothingWrittenUntilSave,
     L"%1\nNothing is written until you save, with File > Save or \"Save and Exit\"."},
    {Msg::DropOneFile, L"Nothing was imported.\n\nPlease drop one file at a time."},
    {Msg::ImportTitle, L"Import Gateways"},
    {Msg::ImportFilter,
     L"Gateway lists (*.reg, *.txt)|*.reg;*.txt|Registration files (*.reg)|*.reg|Text files (*.txt)|*.txt|"
     L"All files (*.*)|*.*"},
    {Msg::ExportTitle, L"Export Gateways"},
    {Msg::ExportFilter, L"Registration files (*.reg)|*.reg|Text files (*.txt)|*.txt"},
    {Msg::ExportFileName, L"Gateways.reg"},
    {Msg::RestoreTitle, L"Restore Backup"},
    {Msg::RestoreFilter, L"Registration files (*.reg)|*.reg"},
    {Msg::Gateway1, L"%1 gateway"},
    {Msg::GatewayN, L"%1 gateways"},
    {Msg::AtLine, L"line %1: %2"},
    {Msg::GameReason, L"%1: %2"},
    {Msg::ReasonFieldCount1, L"%1 field, where a gateway is three separated by tabs: name, address and timezone"},
    {Msg::ReasonFieldCountN, L"%1 fields, where a gateway is three separated by tabs: name, address and timezone"},
    {Msg::ReasonEmptyField, L"a gateway with an empty field"},
    {Msg::ReasonCodePage, L"characters that the system's code page can't store"},
    {Msg::ReasonControl, L"a field holds a control character (%1), which no gateway may hold"},
    {Msg::ReasonTooLarge, L"the gateways up to here come to more than the %1 bytes the game reads"},
    {Msg::ImportNotReg, L"not a .reg file, nor a gateway: %1"},
    {Msg::ImportNotUtf16, L"the text is not whole UTF-16 characters"},
    {Msg::ImportCodePage, L"it holds characters that the system's code page can't store"},
    {Msg::ImportListTooLarge, L"the list is %1 bytes, more than the %2 the game reads"},
    {Msg::ImportNotLaidOut, L"the list has an empty field, or is not laid out as a gateway list"},
    {Msg::ImportHeaderControl, L"the list's header strings hold a control character, which the game's lists never hold"},
    {Msg::ImportNotList,
     L"the value holds no list of gateways: a list is text or bytes that begin with its version, such as 1000"},
    {Msg::ImportGrowsPast, L"%1: the list would grow past the %2 bytes the game reads"},
    {Msg::ImportNoRegValue, L"nothing to import: the file holds none of the games' gateway lists"},
    {Msg::ImportNoGateways, L"nothing to import: the file holds no gateways"},
    {Msg::ImportRefused, L"Nothing was imported. %1"},
    {Msg::ImportAdded1, L"%1: %2 gateway added, %3 already there."},
    {Msg::ImportAddedN, L"%1: %2 gateways added, %3 already there."},
    {Msg::ImportIgnored, L"The file's other keys and values (%1) were ignored."},
    {Msg::RegNotRegFile,
     L"not a registry file: it must begin with \"Windows Registry Editor Version 5.00\" or \"REGEDIT4\""},
    {Msg::RegValueBeforeKey, L"a value before the first [key]"},
    {Msg::RegExpectedLine, L"expected a [key], a \"value\"= or @="},
    {Msg::RegKeyUnclosed, L"a key without its closing ]"},
    {Msg::RegAfterKey, L"something after the key's ]"},
    {Msg::RegKeyUnnamed, L"a key without a name"},
    {Msg::RegRootAbbreviated,
     L"a key whose root is abbreviated as %1: regedit takes only the full name, such as HKEY_CURRENT_USER"},
    {Msg::RegUnknownEscape, L"an unknown escape \\%1"},
    {Msg::RegStringUnclosed, L"a string without its closing quote"},
    {Msg::RegNameWithoutEquals, L"a value name without ="},
    {Msg::RegAfterDelete, L"something after =-"},
    {Msg::RegAfterString, L"something after the string's closing quote"},
    {Msg::RegDwordTooLong, L"a dword of more than 8 hex digits"},
    {Msg::RegDwordDigits, L"a dword that is not 1 to 8 hex digits"},
    {Msg::RegHexTypeDigits, L"a hex(type) whose type is not 1 to 8 hex digits"},
    {Msg::RegHexWithoutColon, L"hex without its :"},
    {Msg::RegUnknownValue, L"a value that is not \"text\", dword:, hex: or hex(type):, nor - to delete it"},
    {Msg::RegEndsInHex, L"the file ends inside a hex list continued with \\"},
    {Msg::RegHexBytes, L"a hex list that is not two-digit bytes separated by commas"},
    {Msg::RegEndsInUtf16, L"the file ends inside a UTF-16 character"},
    {Msg::RegUtf16BigEndian, L"the file is UTF-16 big-endian; save it as UTF-16 (little-endian) or UTF-8"},
    {Msg::RegNul, L"a NUL character, which no text holds: is it UTF-16 without its byte-order mark?"},
    {Msg::RegNotUtf8, L"text that is not UTF-8 in a file marked as UTF-8"},
    {Msg::FileTooLarge, L"The file is %1 bytes, more than the %2 that a file of gateways can be."},
    {Msg::ErrorNumber, L"error %1"},
    {Msg::BackupNamesTaken, L"The backup could not be written: every name tried was taken."},
    {Msg::BackupNotCreated, L"The backup %1 could not be created: %2"},
    {Msg::BackupNotWritten, L"The backup %1 could not be written: %2"},
    {Msg::BackupGameUnread, L"The gateways of %1 could not be read for the backup: %2"},
    {Msg::BackupFolderNotCreated, L"The backup folder %1 could not be created: %2"},
    {Msg::FindingDuplicateGateway, L"Another gateway of this list has the same name, address and timezone as %1"},
    {Msg::FindingDuplicateName, L"Another gateway of this list is named %1 too: the game shows both under one name"},
    {Msg::FindingAddressBlanks, L"Address %1 holds blanks: the game can't reach this server"},
    {Msg::FindingAddressNotHost,
     L"Address %1 is not a host name or an IPv4 address (with an optional :port): the game may not reach this "
     L"server"},
    {Msg::FindingAddressOctal,
     L"Address %1 has a part that begins with 0, which Windows reads as an octal number: the game may reach "
     L"another server"},
    {Msg::FindingTimezoneNotWhole, L"Timezone %1 is not a whole number of hours: the game may not list this server"},
    {Msg::FindingTimezoneRange, L"Timezone %1 is outside -14 to 12 hours: the game may not list this server"},
    {Msg::FindingsSeveral, L"%1 may not work in the game: %2."},
    {Msg::FindingAtLine, L"line %1, %2: %3."},
    {Msg::HeldTwice, L"The list now holds %1 twice, with the same address and timezone"},
    {Msg::NothingSelectedUpdate, L"Select the gateway to update in the list first: Update replaces it with the fields."},
    {Msg::NothingSelectedRemove, L"Select the gateway to remove in the list first."},
    {Msg::RevertToStored,
     L"Revert every list to the gateways stored now?\n\nYour changes to them are lost, and can't be undone."},
    {Msg::Added, L"Added \"%1\" at the end of the list."},
    {Msg::Saved, L"Saved the list of %1."},
    {Msg::StatusBytes, L"%1 of %2 bytes"},
    {Msg::StatusUnsaved, L"Unsaved edits"},
    {Msg::StatusDefault, L"The game starts on %1"},
    {Msg::CommandAdded, L"%1: added %2."},
    {Msg::CommandHasAlready, L"%1 has %2 already."},
    {Msg::CommandRemoved, L"%1: removed %2 named %3."},
    {Msg::CommandNoSuchName, L"%1 has no gateway named %2."},
    {Msg::CommandExported, L"Exported the gateways of %1."},
    {Msg::CommandLeftOut,
     L"%1 was left out: Quenlow can't read its stored list as it is, so the file would not restore it."},
    {Msg::CliUsage,
     L"Quenlow edits the Battle.net gateway lists of Warcraft III, StarCraft,\n"
     L"Warcraft II, Diablo and Diablo II.\n"
     L"\n"
     L"Quenlow.exe\n"
     L"    opens the window.\n"
     L"Quenlow.exe /add NAME ADDRESS TIMEZONE [/game LIST|both] [/force] [/default]\n"
     L"    adds the gateway, unless the list has it already.\n"
     L"Quenlow.exe /set NAME ADDRESS TIMEZONE [/game LIST|both] [/force] [/default]\n"
     L"    replaces the first gateway of that name, or adds it.\n"
     L"Quenlow.exe /remove NAME [/game LIST|both]\n"
     L"    removes every gateway of that name.\n"
     L"Quenlow.exe /default NAME [/game LIST|both]\n"
     L"    makes the first gateway of that name the one the game starts on.\n"
     L"Quenlow.exe /default [/game LIST]\n"
     L"    prints the name of the gateway the game starts on.\n"
     L"Quenlow.exe /import FILE [/game LIST|both]\n"
     L"    merges a .reg or text file into the lists, as regedit would take it.\n"
     L"Quenlow.exe /export FILE [/game LIST]\n"
     L"    writes the stored lists to a .reg file; to FILE.txt, one list as /list\n"
     L"    prints it.\n"
     L"Quenlow.exe /list [/game LIST]\n"
     L"    prints a list's gateways, a line each: NAME<TAB>ADDRESS<TAB>TIMEZONE.\n"
     L"Quenlow.exe /check [/game LIST]\n"
     L"    prints what the game will do with a list, a line a finding; without\n"
     L"    /game, every stored list. It exits 1 when there is any.\n"
     L"Quenlow.exe /repair [/game LIST]\n"
     L"    puts right what /check finds that can be without loss, as the window's\n"
     L"    Edit > Repair List does, and saves it with a backup first.\n"
     L"Quenlow.exe /?\n"
     L"    prints this.\n"
     L"\n"
     L"LIST is a list's number or one of its short names, in any case:\n"
     L"%1"
     L"Without /game, and with /game both, the commands that write take %2,\n"
     L"and /import of a .reg file every list it holds; /list, /default without a\n"
     L"name and /export to FILE.txt take %3. A list that is not stored is created\n"
     L"only when a command changes it. While the override list is stored, Diablo,\n"
     L"Diablo II and Warcraft II read it instead of their own.\n"
     L"\n"
     L"TIMEZONE is the game's: whole hours west of Greenwich, from -14 to 12, e.g. 8\n"
     L"for the U.S. west coast and -1 for central Europe. ADDRESS is a host name or\n"
     L"an IPv4 address, with an optional :port. /add and /set refuse a gateway that\n"
     L"looks wrong (such a timezone or address, or a name the list has already,\n"
     L"compared without case) unless /force is given; /import takes a file with such\n"
     L"gateways as regedit would, and says what looks wrong. With /default, /add and\n"
     L"/set also make the gateway the one the game starts on; only the first 99\n"
     L"gateways of a list can be.\n"
     L"\n"
     L"Options may begin with / or -, in any case.\n"
     L"\n"
     L"Output to a console shows as it is. Redirected, it is written in the console's\n"
     L"code page, as cmd's for /f reads it, or with no console in the ANSI code page;\n"
     L"a name that code page can't hold is refused, never printed as \"?\". With /utf8,\n"
     L"which every command takes, it is UTF-8 (no byte-order mark) for other tools:\n"
     L"what /list /utf8 prints, /import takes back unchanged. Lines end in CRLF.\n"
     L"\n"
     L"Exit status:\n"
     L"  0  done, or nothing to do\n"
     L"  1  refused or failed: nothing was written (/remove: no gateway of that name)\n"
     L"     /check: there are findings\n"
     L"  2  a usage error, or a file that can't be read: nothing was written\n"
     L"  3  done, but what it did could not be written to standard output\n"
     L"\n"
     L"Example: Quenlow.exe /set \"Example Realm\" realm.example.org 8 /game starcraft\n"},
    {Msg::CliLine, L"Quenlow: %1\n"},
    {Msg::CliUsageHint, L"%1 Quenlow.exe /? shows the usage."},
    {Msg::CliNotAnOption, L"\"%1\" is not an option."},
    {Msg::CliUnknownOption, L"unknown option \"%1\"."},
    {Msg::CliGameNeedsValue, L"/game needs a list's number or short name, or both."},
    {Msg::CliGameTwice, L"/game is given twice."},
    {Msg::CliOneCommand, L"one command at a time."},
    {Msg::CliNoCommand, L"no command given."},
    {Msg::CliTakesNoGame, L"/%1 takes no /game."},
    {Msg::CliListGame, L"/%1 takes one list: /game and its number or short name."},
    {Msg::CliGameValues, L"/game takes a list's number or short name, or both."},
    {Msg::CliNothingWritten, L"nothing was written: %1"},
    {Msg::CliCantRead, L"can't read %1: %2. Nothing was written."},
    {Msg::CliFileLine, L"%1, line %2: %3. Nothing was written."},
    {Msg::CliFileProblem, L"%1: %2. Nothing was written."},
    {Msg::CliCantWrite, L"can't write %1: %2."},
    {Msg::CliOutputFailed, L"the output could not be written to standard output."},
    {Msg::CliOutOfMemory, L"out of memory; nothing was written."},
    {Msg::CliUnexpected, L"an unexpected error occurred; nothing was written."},
    {Msg::CliBothGames, L"every list"},
    {Msg::CliListUnreadable, L"the stored gateways of %1 can't be read."},
    {Msg::CliListPartial,
     L"only %2 of the stored list of %1 could be read; the rest of the stored value is not listed."},
    {Msg::CliListMissing,
     L"%1 has no stored list of gateways. Under Wine, Quenlow must run in the game's own prefix (WINEPREFIX) to "
     L"see it."},
    {Msg::CliListLossy,
     L"the stored list of %1 holds characters that this system's code page can't show, so none of it is printed: "
     L"they would be printed as \"?\"."},
    {Msg::CliListHeldBack,
     L"the gateway \"%1\" of %2 holds a control character or text that would not read back the same, so the "
     L"list can't be written as text."},
    {Msg::CliReplaced, L"%1: replaced %2."},
    {Msg::CliFinding, L"%1: %2."},
    {Msg::CliForceHint, L"/force writes it all the same."},
    {Msg::CliUseSet, L"/set replaces that gateway; /force adds this one beside it."},
    {Msg::CliTakesNoForce, L"/%1 takes no /force."},
    {Msg::NothingSelectedDefault, L"Select the gateway the game should start on in the list first."},
    {Msg::CliDefaultMarked, L"%1 now starts on %2."},
    {Msg::CliDefaultAlready, L"%1 starts on %2 already."},
    {Msg::CliNoDefault, L"%1 marks no gateway as the one the game starts on."},
    {Msg::CliDefaultWith, L"/default goes on its own, with a name, or after /add or /set, with none."},
    {Msg::LeftOutMissing, L"%1 was left out: it has no stored list of gateways."},
    {Msg::UndoneToStored,
     L"Every change to %1 is undone, and another program changed its stored list meanwhile: the list shown is the "
     L"one stored now."},
    {Msg::CliBusy, L"another Quenlow is busy saving and kept its turn too long; nothing was written. Please try again."},
    {Msg::SaveBusy,
     L"Another Quenlow is busy saving the gateways.\n\nRetry waits for it again. Cancel saves nothing, and the window "
     L"stays open."},
    {Msg::ImportSkipped, L"Lines that can't be read outside the gateway lists (%1) were skipped, as regedit skips them."},
    {Msg::AddedWithFindings, L"Added \"%1\" at the end of the list.\n%2"},
    {Msg::FileNotTaken, L"%1\n\n%2\n%3"},
    {Msg::CliOperandsGateway, L"NAME ADDRESS TIMEZONE"},
    {Msg::CliOperandName, L"NAME"},
    {Msg::CliOperandFile, L"FILE"},
    {Msg::CliNeedsOperands, L"/%1 needs %2."},
    {Msg::CliOperandMissing, L"/%1 needs %2; %3 is missing."},
    {Msg::CliOperandsMissing, L"/%1 needs %2; %3 are missing."},
    {Msg::CliCodePageLacks,
     L"the gateway \"%1\" of %2 holds characters that the code page of standard output (%3) can't hold, so "
     L"nothing is printed; with /utf8 it is printed in UTF-8."},
    {Msg::CliOutputFailedChanged,
     L"the change was made, but what it did could not be written to standard output."},
    {Msg::FindingTimezoneUtc,
     L"Timezone %1 is a UTC offset, which counts hours east of Greenwich: the game counts them west, and writes %1 "
     L"as %2"},
    {Msg::ListOverrideHides,
     L"The override list is stored: Diablo, Diablo II and Warcraft II read it instead of their own lists, and don't "
     L"show this one"},
    {Msg::ListOverrideInUse,
     L"This is the override list: while it is stored, Diablo, Diablo II and Warcraft II read it instead of their own "
     L"lists"},
    {Msg::ListVersionLow,
     L"The list's version %1 is below 1000: the games take it for an old list, delete it and write their own"},
    {Msg::ListVersionNotNumber,
     L"The list's version %1 is not a number: the games take it for an old list, delete it and write their own"},
    {Msg::ListMarkOneCharacter,
     L"The second header %1, which marks the gateway the game starts on, is one character: when a player picks a "
     L"gateway, the game writes two digits over it, and the list runs into the next string"},
    {Msg::ListMarkLong,
     L"The second header %1, which marks the gateway the game starts on, is longer than two characters: when a "
     L"player picks a gateway, the game writes two digits over its start and reads the rest as part of the number"},
    {Msg::ListMarkNotDigits,
     L"The second header %1, which marks the gateway the game starts on, is not a number of two digits: it marks "
     L"no gateway"},
    {Msg::ListMarkPast99,
     L"The second header %1 marks a gateway past the 99th, which the game can't write: when a player picks a "
     L"gateway, the game writes two digits over its start and reads the rest as part of the number"},
    {Msg::ListMarkMissing,
     L"The list has no second header, which marks the gateway the game starts on: the game takes %1 for it and "
     L"reads each gateway's strings out of line"},
    {Msg::ListOverLimit,
     L"The list is %1 bytes, more than the %2 the game reads: the game reads none of it"},
    {Msg::ListCutShort, L"After %1 comes a gateway cut short (%2): the game drops it"},
    {Msg::ListCutShortFatal,
     L"After %1 comes a gateway cut short (%2): Diablo II 1.14 stops with a fatal error, and the other games drop it"},
    {Msg::ListEndsEarly,
     L"The list ends early, at an empty string after %1: the game does not read what follows (%2)"},
    {Msg::ListBeginsEmpty,
     L"The list begins with an empty string: the game does not read what follows (%1)"},
    {Msg::ListNoHeaders, L"The list has no whole header strings, only %1: the game reads no list"},
    {Msg::ListNoEnd, L"The list has no final empty string: Diablo II 1.14 stops with a fatal error"},
    {Msg::ListAddressControl,
     L"its address %1 holds control characters or blanks at either end: the game can't reach the server"},
    {Msg::ListTimezoneControl,
     L"its timezone %1 holds control characters or blanks at either end: the game may not list the server"},
    {Msg::ListFieldsSwapped,
     L"its address %1 is a timezone and its timezone %2 an address, as a launcher writes them: the game can't reach "
     L"the server"},
    {Msg::ListAtGateway, L"Gateway %1 (%2): %3"},
    {Msg::ListAfterGateway, L"gateway %1 (%2)"},
    {Msg::ListAfterHeaders, L"the header strings"},
    {Msg::ListBytes1, L"1 byte"},
    {Msg::ListBytesN, L"%1 bytes"},
    {Msg::ListRepairMakes, L"Repair List makes it %1"},
    {Msg::ListRepairMarkMissing, L"Repair List puts the second header \"00\" before %1"},
    {Msg::ListRepairSwapped, L"Repair List puts them back: address %1, timezone %2"},
    {Msg::ListRepairEnd, L"Repair List adds it"},
    {Msg::ListFindingLine, L"%1."},
    {Msg::ListFindingRepairLine, L"%1. %2."},
    {Msg::ReplaceSelected,
     L"Replace \"%1\" (%2, timezone %3) with \"%4\" (%5, timezone %6)?\n\nThe fields hold another gateway than "
     L"the one selected in the list. No changes nothing."},
    {Msg::FieldsNotSelected, L"%1: not the selected gateway"},
    {Msg::DefaultMark, L"(default)"},
    {Msg::TimezoneCities,
     L"Baker Island|Pago Pago, Niue|Honolulu|Anchorage|Los Angeles, Vancouver|Denver, Phoenix|"
     L"Chicago, Mexico City|New York, Toronto|Halifax, Santo Domingo|S\u00E3o Paulo, Buenos Aires|"
     L"Fernando de Noronha, South Georgia|Azores, Cape Verde|London, Lisbon, Reykjav\u00EDk|Berlin, Paris|"
     L"Athens, Kyiv, Cairo|Moscow, Istanbul|Dubai, Baku|Karachi, Tashkent|Dhaka, Bishkek|Bangkok, Jakarta|"
     L"Beijing, Singapore|Seoul, Tokyo|Sydney, Vladivostok|Noum\u00E9a, Magadan|Auckland, Fiji|Tonga, Samoa|"
     L"Kiritimati"},
    {Msg::TimezoneChoice, L"UTC%1 %2"},
    {Msg::TimezonePickTip, L"The timezone from a UTC offset (Alt+Down)"},
    {Msg::SavedLists, L"Saved the lists of %1."},
    {Msg::SavedNothing, L"Nothing needed saving: the stored lists are the ones shown."},
    {Msg::HelpMissing,
     L"Quenlow's help is README.txt, which comes beside Quenlow.exe in the release zip. It is not in the folder "
     L"Quenlow.exe runs from:\n\n%1\n\nUnpack README.txt from the zip into that folder to open it from here."},
    {Msg::HelpNotOpened, L"README.txt could not be opened (%2). It is here:\n\n%1"},
    {Msg::DefaultPast99,
     L"\"%1\" is past the 99th gateway, and the games can mark only the first 99 as the one they start on: they "
     L"write its number with two digits. Move it up first."},
    {Msg::MarkLostPast99,
     L"%1 now marks no gateway as the one the game starts on: \"%2\" moved past the 99th, and the games can mark "
     L"only the first 99."},
    {Msg::ImportMarkLost,
     L"%1: the gateway the file marks as the one the game starts on is now past the 99th, which the games can't "
     L"mark; the list marks none."},
    {Msg::StatusNotStored, L"Not stored yet"},
    {Msg::BackupGameLeft,
     L"%1: the backup holds no list, and Quenlow never deletes a stored one, so its list is left as it is."},
    {Msg::CliUsageList, L"  %1  %2\n       %3\n"},
    {Msg::CliImportedAnyway, L"Imported all the same, as regedit would."},
    {Msg::NotStoredOfficial,
     L"%1 is not stored yet: these are the games' own four gateways, which they write when they find no list."},
    {Msg::NotStoredEmpty, L"%1 is not stored, so the games read their own lists."},
    {Msg::ImportFieldsOutOfPlace,
     L"the list's strings are out of place: the gateway \"%1\" has an address where its timezone belongs"},
    {Msg::ListNoticeMore, L"... and %1 more: Edit > Check List shows them all."},
    {Msg::ListCheckCaption, L"Check List"},
    {Msg::ListCheckHeading, L"What the game will do with %1:"},
    {Msg::ListCheckClean, L"The game reads %1 as Quenlow shows it: nothing needs repairing."},
    {Msg::ListCheckRepairHint,
     L"Edit > Repair List puts right what it names; Undo takes that back, and nothing is saved until you save."},
    {Msg::ListFindingCount1, L"1 finding"},
    {Msg::ListFindingCountN, L"%1 findings"},
    {Msg::ListRepaired, L"Repaired %1: %2 put right. Undo takes the repair back."},
    {Msg::CliListFinding, L"%1: %2"},
    {Msg::CliCheckClean, L"%1: the game reads it as it is stored."},
    {Msg::CliCheckNotStored, L"%1 has no stored list of gateways: nothing to check."},
    {Msg::CliRepairHint, L"/repair puts right each finding that Repair List would."},
    {Msg::CliRepaired, L"Repaired %1: %2"},
    {Msg::CliNothingToRepair, L"%1: nothing to repair."},
    {Msg::CliRepairLeft, L"%1 has %2 that no repair puts right without loss: /check names them."},
};

// A gap or a slip in the order would give one message another's words.
constexpr bool InOrder() {
    // Lookups take kTexts[id] without comparing the id stored there, so this loop is what ties the
    // two together. With the first two entries swapped, NoListsNotice, whose value is 1, would
    // stand at position 0 and give false. An entry left out in the middle moves those behind it
    // forward by one place, and the first of them fails the test.
    for (std::size_t i = 0; i < std::size(kTexts); ++i)
        if (static_cast<std::size_t>(kTexts[i].first) != i)
            return false;
    // Also reached for a table that stops short of the last message, since only the entries
    // present are compared; the size check below covers that case.
    return true;
}
// Checked while compiling, so a table out of step with Msg is never built. A new message goes into
// the enum and the table at the same position: put into the middle of the enum alone, it raises
// the values after it and this fails.
static_assert(InOrder(), "kTexts follows the order of Msg");
// InOrder proves the entries from the front; this proves that they go as far as CliRepairLeft and
// stop there. Together they make each id up to CliRepairLeft a valid index. Plain, ByteCount and
// SystemError have no entry, so Text(const Message&) must deal with them before it looks in the
// table. When a text is added behind CliRepairLeft, this line has to name the new last one.
static_assert(static_cast<std::size_t>(Msg::CliRepairLeft) + 1 == std::size(kTexts), "every text of Msg has words");

// One city text for each offset of the timezone's drop-down.
constexpr std::size_t CityParts() {
    // Starts at 1 because the bars stand between the texts: a string without a bar is one text,
    // and n bars part n + 1. The list has 26 bars, from Baker Island at UTC-12 to Kiritimati at
    // UTC+14, which gives 27. Commas part the cities of one offset, as in "Berlin, Paris", and are
    // not counted.
    std::size_t parts = 1;
    // The comparison adds 1 for a bar and 0 for another character, up to the terminating null.
    // Finding the text by its Msg value relies on the order proved above.
    for (const wchar_t* c = kTexts[static_cast<std::size_t>(Msg::TimezoneCities)].second; *c; ++c)
        parts += *c == L'|';
    return parts;
}
// The city texts carry no offset of their own, so only their position tells which one they belong
// to, and a missing or extra bar would move those after it. The count catches that, but not two
// texts that changed places: their order, from UTC-12 eastwards to UTC+14, has to be kept by hand.
static_assert(CityParts() == kTimezoneChoiceCount, "a city text for each UTC offset");

// Fills %1 to %9 of `format` with `args` in order.
template <typename Args>
std::wstring Format(std::wstring_view format, const Args& args) {
    // One pass from left to right builds the result, and arguments go into `text`, not back into
    // `format`. A gateway name that holds "%2" itself therefore comes out as it is and isn't taken
    // for a placeholder. `Args` is a std::initializer_list from one Text and a std::vector from
    // the other, so the code keeps to size() and begin(), which both have.
    std::wstring text;
    // The pattern's length is a first guess that saves allocations, not a limit: the string still
    // grows when the arguments are longer than their placeholders.
    text.reserve(format.size());
    for (std::size_t at = 0; at < format.size(); ++at) {
        const wchar_t c = format[at];
        // A percent sign is a placeholder only with a digit from 1 to 9 behind it, and at + 1 is
        // checked first so that a sign at the very end reads nothing past the view. Other signs
        // stay as written: "100%" and "%0" come out unchanged, and "%%" is no escape but gives two
        // signs. One digit is taken, so "%10" is the first argument followed by a 0.
        if (c == L'%' && at + 1 < format.size() && format[at + 1] >= L'1' && format[at + 1] <= L'9') {
            // ++at moves on to the digit and the loop's own step then passes it, so neither
            // character is copied. %1 gives index 0, %3 index 2. The order within a text is free:
            // AskPartial shows its second argument before its first. A number may also come twice,
            // as %1 does in FindingTimezoneUtc.
            const std::size_t arg = static_cast<std::size_t>(format[++at] - L'1');
            // A placeholder without an argument vanishes, and nothing reports it: StatusBytes with
            // "512" alone would read "512 of  bytes". Arguments that no placeholder names are
            // ignored as quietly; AskUnreadableSize, for one, uses %1, %3 and %4 but not %2. So a
            // caller and its text must agree on the number and order of arguments. The argument is
            // reached through begin() because an initializer_list has no operator[].
            if (arg < args.size())
                text += *(args.begin() + static_cast<std::ptrdiff_t>(arg));
            // `c` still holds the percent sign; without this jump it would be appended behind the
            // argument.
            continue;
        }
        text += c;
    }
    return text;
}

}  // namespace

// For arguments that are strings already. The id is used as an index without a check, so it must
// be one with an entry in kTexts: Plain, ByteCount and SystemError have none, and are for the
// other Text. With an empty list the text comes back as it stands, less any placeholders in it.
std::wstring Text(Msg id, std::initializer_list<std::wstring> args) {
    return Format(kTexts[static_cast<std::size_t>(id)].second, args);
}

std::wstring Text(const Message& message) {
    // The three ids with a case of their own carry their content in `text` or `number` instead of
    // in arguments. Each of these cases returns, which matters because the lookup at the end would
    // read outside kTexts with such an id.
    switch (message.id) {
    case Msg::Plain:
        // Given back without a pass through Format, so a name or path that holds "%1" keeps it.
        // That suits text the table has no words for, such as a gateway's name.
        return message.text;
    case Msg::ByteCount: {
        // Only the number is written, without a unit: the texts bring the word themselves, as "%1
        // of %2 bytes" in StatusBytes does. The comma between thousands is fixed and follows no
        // locale, to match the English wording.
        std::wstring digits = std::to_wstring(message.number);
        // Works from the right end to the left, so a comma put in never shifts a place still to
        // come. 1234567 has 7 digits: the first comma goes in at 4 (1234,567), the next at 1
        // (1,234,567), and then `at` is 1 and the loop ends. Stopping at 3 rather than 0 keeps a
        // comma from the front: 123456 gets one, 999 none.
        for (std::size_t at = digits.size(); at > 3; at -= 3)
            digits.insert(at - 3, L",");
        return digits;
    }
    // The Message holds the bare code, which becomes words only here, when it is shown. On Windows
    // they are the system's own and keep their full stop; SystemReason is the form without it.
    case Msg::SystemError:
#ifdef _WIN32
        return SystemMessage(static_cast<unsigned long>(message.number));
#else
        // SystemMessage is defined for Windows alone, so elsewhere the number has to do: 5 gives
        // "error 5". It gets no commas, being a code and not an amount.
        return Text(Msg::ErrorNumber, {std::to_wstring(message.number)});
#endif
    // Ids with an entry in kTexts come this way, so a new text needs no case here. An id that
    // carries something other than arguments does need one, and has no place in the table.
    default:
        break;
    }
    // Format wants finished strings, so they are gathered first. Their order is that of
    // message.args and decides which placeholder each one fills: the first is %1.
    std::vector<std::wstring> args;
    args.reserve(message.args.size());
    // Whatever its id, an argument is complete before it is placed: a ByteCount has its commas and
    // a SystemError its words. ImportListTooLarge with the ByteCounts 5000 and 4000 reads "the
    // list is 5,000 bytes, more than the 4,000 the game reads".
    for (const Message& arg : message.args)
        args.push_back(Text(arg));
    return Format(kTexts[static_cast<std::size_t>(message.id)].second, args);
}

// The quotes hold a label together within a sentence, since one may name several games:
// "StarCraft, Warcraft II and Diablo" would otherwise run into the words around it, above all
// where GameAnd joins two names with "and". The result is for texts with a bare %1, such as Saved.
// Added has quotes around its %1 already and would show two pairs. Quotes inside a label are not
// escaped.
std::wstring Quoted(const ListRow& row) {
    return L"\"" + row.label + L"\"";
}

// Only 1 takes the singular, so an empty list gives "0 gateways". Singular and plural are two
// whole texts in the table, which keeps the wording out of the code. The number is written without
// commas, unlike a ByteCount.
std::wstring GatewayCount(std::size_t count) {
    return Text(count == 1 ? Msg::Gateway1 : Msg::GatewayN, {std::to_wstring(count)});
}


#ifdef _WIN32
// Asks Windows for its words for an error code, and gives them back without the line break that
// ends them. A code that Windows has no text for gives "error" and its number, so there is
// something to show either way. The full stop stays: on an English system code 5 gives "Access is
// denied."
std::wstring SystemMessage(unsigned long error) {
    // Stays null when FormatMessageW fails, which the LocalFree below relies on.
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the buffer and stores its address through the
    // fifth argument. That is why the address of `text` is passed, cast to the type of an ordinary
    // buffer, and why the size 0 is a minimum and not a limit. IGNORE_INSERTS leaves placeholders
    // in the system's texts as they are, since there are no arguments here to fill them. Language
    // 0 lets Windows choose the language.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // A length of 0 means failure, and `text` must not be read then. Otherwise it is the number of
    // characters without the terminating null. The string copies them, which has to happen before
    // the buffer is freed.
    std::wstring message = length ? std::wstring(text, length) : Text(Msg::ErrorNumber, {std::to_wstring(error)});
    // The system allocated the buffer, so it goes back through LocalFree and not through delete or
    // free. After a failure the pointer is null, which LocalFree accepts.
    LocalFree(text);
    // Trims from the end up to the first other character: "Access is denied.\r\n" loses two. Line
    // breaks inside a longer text stay. empty() is asked first because back() is undefined on an
    // empty string; a text of nothing but blanks and line breaks ends up empty, a case
    // SystemReason looks for.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return message;
}
#endif

// Takes the way through a Message instead of calling std::to_wstring, so a size handed over as a
// string is written by the same code as one nested in a Message, and its form can be changed in
// one place.
std::wstring Bytes(std::size_t count) {
    return Text(Message::Bytes(count));
}

// Words an error as part of a sentence, for texts that go on after it. NotSavedKeyFailed, for one,
// ends in "(%2).", where the system's own stop would give "(Access is denied.)." The parameter is
// a long because that is what the registry functions of Windows return. In a build for another
// system the result is the number alone, such as "error 5".
std::wstring SystemReason(long error) {
#ifdef _WIN32
    // FormatMessageW takes an unsigned code, hence the cast; the bits stay the same.
    std::wstring text = SystemMessage(static_cast<unsigned long>(error));
    // Finds the stop at the very end because SystemMessage has already trimmed the line break
    // behind it. One stop is taken off, no more.
    if (!text.empty() && text.back() == L'.')
        text.pop_back();
    // Empty here means that the system's text held nothing but blanks and perhaps a stop; the
    // number below then says more than an empty pair of brackets. A code without a system text
    // doesn't need that fallback: SystemMessage has already made it "error" and the number, which
    // is returned as it is.
    if (!text.empty())
        return text;
#endif
    // Shared by both builds: elsewhere it is the whole function, on Windows the last resort for an
    // empty text.
    return Text(Msg::ErrorNumber, {std::to_wstring(error)});
}
