#pragma once
// What the program tells the player, as a code with its arguments. The layers
// below the model say which text they mean and fill it; the model's one table
// of texts (messages.cpp) words it, so that a translation changes that table
// and nothing else.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

enum class Msg {
    Caption,
    NoListsNotice,
    NoListsNoticeWindows,
    // Fields: %1 the field's label.
    FieldName,
    FieldAddress,
    FieldTimezone,
    FieldEmpty,
    FieldControl,
    FieldCodePage,
    // %1 the game, %2 the bytes needed, %3 the limit.
    TooLarge,
    TooLargeHint,
    // Paste: %1 the line, %2 the field count.
    NothingPasted,
    PasteFieldCount1,
    PasteFieldCountN,
    PasteEmptyField,
    PasteCodePage,
    PasteControl,
    PasteTooLarge,
    GatewayTooLarge,
    // The clipboard was held by another program.
    NothingCopiedBusy,
    NothingPastedBusy,
    NothingCopiedBreak,
    NothingCopiedLossy,
    NotAsText,
    NotAsTextLossy,
    // Save questions, the window's: %1 the game.
    AskChanged,
    AskUnreadable,
    AskUnreadableSize,
    AskNotList,
    AskLossy,
    AskPartial,
    // The same refused where no one can be asked.
    RefusedChanged,
    RefusedUnreadable,
    RefusedUnreadableSize,
    RefusedNotList,
    RefusedLossy,
    RefusedPartial,
    // Why an edited game was not saved: %1 the game, %2 the system's reason or a size.
    NotSavedTooLarge,
    NotSavedKeyFailed,
    NotSavedWriteFailed,
    NotSavedRefused,
    NotSavedKeptChanging,
    NotSavedBusy,
    NotSavedNoBackupFolder,
    NotSavedNoBackup,
    NothingSaved,
    NothingChanged,
    StillOpen,
    // After a failed write that could not be undone.
    PutBackFailed,
    NowHoldsShown,
    NowHoldsStored,
    BackupAt,
    BackupNone,
    // Closing.
    DiscardChanges,
    ClosingCaption,
    TypedGatewayNotAdded,
    // What Windows shows while the window holds up logging off or shutting down.
    SessionEndBlocked,
    // Changes made elsewhere.
    ChangedElsewhere1,
    ChangedElsewhereN,
    GameAnd,
    // Files.
    NothingExported,
    NothingImported,
    NothingRestored,
    ExportedTo,  // %1 the file, %2 what was left out
    LeftOutOfExport,
    NotABackup,
    BackupShown,  // %1 what each game's list holds
    BackupGameCount,
    BackupGameEmpty,
    NothingWrittenUntilSave,  // %1 what was imported
    DropOneFile,
    // The file dialogs; a filter's parts are separated by "|".
    ImportTitle,
    ImportFilter,
    ExportTitle,
    ExportFilter,
    ExportFileName,
    RestoreTitle,
    RestoreFilter,
    // Counts.
    Gateway1,
    GatewayN,
    // Files and their reasons.
    AtLine,  // %1 the line, %2 what is wrong there
    GameReason,  // %1 the game, %2 what is wrong with its list
    ReasonFieldCount1,
    ReasonFieldCountN,
    ReasonEmptyField,
    ReasonCodePage,
    ReasonControl,
    ReasonTooLarge,
    ImportNotReg,
    ImportNotUtf16,
    ImportCodePage,
    ImportListTooLarge,
    ImportNotLaidOut,
    ImportHeaderControl,
    ImportNotList,
    ImportGrowsPast,
    ImportNoRegValue,
    ImportNoGateways,
    ImportRefused,
    ImportAdded1,
    ImportAddedN,
    ImportIgnored,
    RegNotRegFile,
    RegValueBeforeKey,
    RegExpectedLine,
    RegKeyUnclosed,
    RegAfterKey,
    RegKeyUnnamed,
    RegRootAbbreviated,
    RegUnknownEscape,
    RegStringUnclosed,
    RegNameWithoutEquals,
    RegAfterDelete,
    RegAfterString,
    RegDwordTooLong,
    RegDwordDigits,
    RegHexTypeDigits,
    RegHexWithoutColon,
    RegUnknownValue,
    RegEndsInHex,
    RegHexBytes,
    RegEndsInUtf16,
    RegUtf16BigEndian,
    RegNul,
    RegNotUtf8,
    // The files and backups the program reads and writes: %1 a path or a game, %2 the system's reason.
    FileTooLarge,
    ErrorNumber,
    BackupNamesTaken,
    BackupNotCreated,
    BackupNotWritten,
    BackupGameUnread,
    BackupFolderNotCreated,
    // Soft checks of a gateway: %1 the field, quoted.
    FindingDuplicateGateway,
    FindingDuplicateName,
    FindingAddressBlanks,
    FindingAddressNotHost,
    FindingAddressOctal,
    FindingTimezoneNotWhole,
    FindingTimezoneRange,
    FindingsSeveral,
    FindingAtLine,
    // The window's notice line.
    HeldTwice,
    NothingSelectedUpdate,
    NothingSelectedRemove,
    RevertToStored,
    Added,  // %1 the name
    Saved,  // %1 the game written
    // The status bar: %1 the bytes the shown list takes, %2 what the game reads.
    StatusBytes,
    StatusUnsaved,
    StatusDefault,
    // The command line's save.
    CommandAdded,
    CommandHasAlready,
    CommandRemoved,
    CommandNoSuchName,
    CommandExported,
    CommandLeftOut,
    // The command line's own: usage, its errors, files and output.
    CliUsage,
    CliLine,  // %1 what is said, on standard error
    CliUsageHint,
    CliNotAnOption,
    CliUnknownOption,
    CliGameNeedsValue,
    CliGameTwice,
    CliOneCommand,
    CliNoCommand,
    CliTakesNoGame,
    CliListGame,
    CliGameValues,
    CliNothingWritten,
    CliCantRead,
    CliFileLine,
    CliFileProblem,
    CliCantWrite,
    CliOutputFailed,
    CliOutOfMemory,
    CliUnexpected,
    CliBothGames,
    CliListUnreadable,
    CliListPartial,
    CliListMissing,
    CliListLossy,
    CliListHeldBack,
    CliReplaced,
    CliFinding,
    CliForceHint,
    CliUseSet,
    CliTakesNoForce,
    // The gateway the game starts on: %1 the game, %2 the gateway's name.
    NothingSelectedDefault,
    CliDefaultMarked,
    CliDefaultAlready,
    CliNoDefault,
    CliDefaultWith,
    // %1 the game.
    LeftOutMissing,
    UndoneToStored,
    // The save's turn did not come.
    CliBusy,
    SaveBusy,
    // %1 how many lines.
    ImportSkipped,
    // The window's.
    AddedWithFindings,  // %1 the name, %2 what the checks found
    FileNotTaken,       // %1 what did not happen, %2 the file, %3 why
    // What a command takes, as the usage names it: %1 the command, %2 all it
    // takes, %3 what is missing.
    CliOperandsGateway,
    CliOperandName,
    CliOperandFile,
    CliNeedsOperands,
    CliOperandMissing,
    CliOperandsMissing,
    // %1 a gateway's name, %2 the game, %3 the code page.
    CliCodePageLacks,
    CliOutputFailedChanged,
    // Soft check: %1 the timezone, %2 the game's number for it.
    FindingTimezoneUtc,
    // The check of a stored list: what the game does with it. %1 the text concerned, quoted.
    ListOverrideHides,
    ListOverrideInUse,
    ListVersionLow,
    ListVersionNotNumber,
    ListMarkOneCharacter,
    ListMarkLong,
    ListMarkNotDigits,
    ListMarkPast99,
    ListMarkMissing,
    ListOverLimit,     // %1 the bytes, %2 the limit
    ListCutShort,      // %1 what comes before, %2 the strings
    ListCutShortFatal,
    ListEndsEarly,     // %1 the string before, %2 how many bytes follow
    ListBeginsEmpty,   // %1 how many bytes follow
    ListNoHeaders,
    ListNoEnd,
    ListAddressControl,
    ListTimezoneControl,
    ListFieldsSwapped,  // %1 the address, %2 the timezone
    ListAtGateway,      // %1 the number, %2 the name, %3 the finding
    ListAfterGateway,   // %1 the number, %2 the name
    ListAfterHeaders,
    ListBytes1,
    ListBytesN,  // %1 how many
    // What Repair List makes of it: %1 the text as repaired.
    ListRepairMakes,
    ListRepairMarkMissing,
    ListRepairSwapped,  // %1 the address, %2 the timezone
    ListRepairEnd,
    // A finding as one line: %1 the finding, %2 the repair.
    ListFindingLine,
    ListFindingRepairLine,
    // Update over fields that hold another gateway: %1 to %3 the selected one's
    // name, address and timezone, %4 to %6 the fields'.
    ReplaceSelected,
    FieldsNotSelected,  // the fields' frame then: %1 its own caption
    // After the marked gateway's name, in its row and in the row's text for screen readers.
    DefaultMark,
    // The timezone's drop-down: the cities of UTC-12 to UTC+14, separated by "|";
    // an entry, %1 the offset ("+1", "-5"), %2 its cities.
    TimezoneCities,
    TimezoneChoice,
    TimezonePickTip,
    // File > Save: %1 the games written.
    SavedLists,
    SavedNothing,
    // Help: %1 where README.txt should be, %2 why it could not be opened.
    HelpMissing,
    HelpNotOpened,
    // The mark's two digits: %1 the game, %2 the gateway's name.
    DefaultPast99,
    MarkLostPast99,
    ImportMarkLost,
    // A list not stored.
    StatusNotStored,
    // %1 the game.
    BackupGameLeft,
    // /?'s lists: %1 the number, %2 the label, %3 the short names.
    CliUsageList,
    CliImportedAnyway,
    // %1 the game.
    NotStoredOfficial,
    NotStoredEmpty,
    // %1 the gateway's name.
    ImportFieldsOutOfPlace,
    // The list check in the window: the notice line's last line, %1 how many
    // more findings; the Check List box, %1 the list.
    ListNoticeMore,
    ListCheckCaption,
    ListCheckHeading,
    ListCheckClean,
    ListCheckRepairHint,
    ListFindingCount1,
    ListFindingCountN,  // %1 how many
    ListRepaired,       // %1 the list, %2 how many findings
    // /check and /repair: %1 the list, %2 a finding as one line.
    CliListFinding,
    CliCheckClean,
    CliCheckNotStored,
    CliRepairHint,
    CliRepaired,
    CliNothingToRepair,
    CliRepairLeft,  // %1 the list, %2 how many findings
    // Not texts of the table: what a Message carries besides, worded by the model.
    Plain,        // Message::text as it stands: a path, a name, a number
    ByteCount,    // Message::number as players read a count of bytes: 10,000
    SystemError,  // the system's words for the error code Message::number
};

struct Message {
    Msg id = Msg::Plain;
    std::vector<Message> args;  // fill %1 to %9, in order
    std::wstring text;          // of Plain
    unsigned long long number = 0;  // of ByteCount and SystemError

    Message() = default;
    Message(Msg said, std::vector<Message> with = {}) : id(said), args(std::move(with)) {}
    Message(std::wstring plain) : text(std::move(plain)) {}
    Message(const wchar_t* plain) : text(plain) {}

    static Message Bytes(unsigned long long count) {
        Message message(Msg::ByteCount);
        message.number = count;
        return message;
    }
    static Message System(unsigned long error) {
        Message message(Msg::SystemError);
        message.number = error;
        return message;
    }
};
