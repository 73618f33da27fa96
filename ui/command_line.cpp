/*
 * Carries out gateway commands given on the command line, without a window. RunCommandLine splits
 * the raw line, drops the program name and passes the rest to RunCommand, which parses it into a
 * Command and calls the function for its kind. Commands that change lists load both games'
 * documents, edit them in memory, mark them `edited` and go through Save. Failures travel as
 * exceptions, which RunCommand turns into a message and an exit status. Text is gathered in a
 * CommandOutput and written to the standard handles or the parent's console at the very end.
 */
#include "command_line.h"

#include "ansi_text.h"
#include "backup.h"
#include "gateway_doc.h"
#include "gateway_files.h"
#include "gateway_text.h"
#include "gateway_value.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

// Not built from kCommands: a command changed in that table, or a default changed in Games, must
// be changed here too.
const char kUsage[] =
    "Quenlow edits the Battle.net gateway lists of Warcraft III.\n"
    "\n"
    "Quenlow.exe                                 opens the window\n"
    "Quenlow.exe /add NAME ADDRESS TIMEZONE [/game 0|1|both]\n"
    "                                            adds the gateway, unless the game has it already\n"
    "Quenlow.exe /remove NAME [/game 0|1|both]   removes every gateway with that name\n"
    "Quenlow.exe /import FILE [/game 0|1|both]   merges a .reg or text file into the lists\n"
    "Quenlow.exe /export FILE                    writes both lists to a .reg file\n"
    "Quenlow.exe /list [/game 0|1]               prints a game's gateways: Name<TAB>Address<TAB>Timezone\n"
    "Quenlow.exe /?                              prints this\n"
    "\n"
    "Game 0 is \"Warcraft III Expansion Beta\", game 1 \"Warcraft III\"; the commands that\n"
    "write take both unless told otherwise, /list takes game 1. Options may begin with\n"
    "/ or -, in any case.\n"
    "\n"
    "Exit status: 0 done or nothing to do, 1 refused (nothing was written),\n"
    "2 a usage error or a file that can't be read.\n";

// A command line that can't be understood. The exception types are told apart in RunCommand: this
// one gives kExitUsage and a pointer to /?, UnreadableFile the same status without that hint, and
// Refusal gives kExitRefused.
class UsageError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The save refused, or the merge did: nothing was written.
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file the command line was given that can't be read.
class UnreadableFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Kind { Add, Remove, Import, Export, List, Help };

// `name` is in lower case and has no leading / or -, because Parse strips and lowers what was
// typed before it compares. `operands` is the exact number of arguments that follow the option,
// and `takesGame` says whether /game may go with it.
struct CommandInfo {
    const wchar_t* name;
    Kind kind;
    std::size_t operands;
    bool takesGame;
};
const CommandInfo kCommands[] = {
    {L"add", Kind::Add, 3, true},       {L"remove", Kind::Remove, 1, true}, {L"import", Kind::Import, 1, true},
    {L"export", Kind::Export, 1, false}, {L"list", Kind::List, 0, true},    {L"?", Kind::Help, 0, false},
};

using GameSet = std::array<bool, kGameCount>;

// `info` points into kCommands, which lives as long as the process, so copies stay valid; Parse
// never returns it null. `game` holds the lowered word after /game, still unchecked: Games does
// that.
struct Command {
    const CommandInfo* info = nullptr;
    std::vector<std::wstring> operands;
    std::optional<std::wstring> game;
};

std::string Narrow(std::wstring_view text) {
    // Only for echoing what the user typed into a message: "?" is fine there.
    std::string narrow;
    const std::optional<std::string> ansi = ToAnsiLossless(text);
    if (ansi)
        return *ansi;
    // Each UTF-16 unit from 0x80 up becomes one "?", so a character stored as a surrogate pair
    // shows as two.
    for (wchar_t c : text)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

// Folds A to Z only, which is enough for option names and the words of /game and does not depend
// on the locale.
std::wstring Lower(std::wstring_view text) {
    std::wstring lower(text);
    for (wchar_t& c : lower)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return lower;
}

// A lone "/" or "-" is not an option, since no name would follow it.
bool IsOption(std::wstring_view arg) {
    return arg.size() > 1 && (arg[0] == L'/' || arg[0] == L'-');
}

// Walks the arguments once; each option consumes its own operands. In /add -x host 0 /game 1, /add
// at index 0 takes elements 1 to 3 and moves `at` to 3, the loop steps to 4, and /game takes
// element 5. /game may stand before or after the command, so whether the two fit is checked after
// the loop.
Command Parse(const std::vector<std::wstring>& args) {
    Command command;
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::wstring& arg = args[at];
        if (!IsOption(arg))
            throw UsageError("\"" + Narrow(arg) + "\" is not an option.");
        const std::wstring name = Lower(arg.substr(1));
        if (name == L"game") {
            if (at + 1 >= args.size())
                throw UsageError("/game needs 0, 1 or both.");
            if (command.game)
                throw UsageError("/game is given twice.");
            command.game = Lower(args[++at]);
            continue;
        }
        const auto info = std::find_if(std::begin(kCommands), std::end(kCommands),
                                       [&](const CommandInfo& c) { return name == c.name; });
        if (info == std::end(kCommands))
            throw UsageError("unknown option \"" + Narrow(arg) + "\".");
        // The usage, whatever else is asked.
        if (info->kind == Kind::Help)
            return Command{info, {}, {}};
        if (command.info)
            throw UsageError("one command at a time.");
        command.info = info;
        // Operands are taken as they stand, so that a name may begin with "-".
        if (args.size() - at - 1 < info->operands)
            throw UsageError("/" + Narrow(info->name) + " needs " + std::to_string(info->operands) +
                             (info->operands == 1 ? " argument." : " arguments."));
        // The count was checked just above, so the range ends inside `args`. An operand that looks
        // like an option is not treated as one: in /add a b /? the timezone is "/?".
        command.operands.assign(args.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                args.begin() + static_cast<std::ptrdiff_t>(at + 1 + info->operands));
        at += info->operands;
    }
    if (!command.info)
        throw UsageError("no command given.");
    if (command.game && !command.info->takesGame)
        throw UsageError("/" + Narrow(command.info->name) + " takes no /game.");
    return command;
}

// Turns the word after /game into flags indexed by game. `listing` changes the default from both
// games to game 1 and rules out "both", so List gets exactly one true flag.
GameSet Games(const Command& command, bool listing) {
    const std::wstring game = command.game.value_or(listing ? L"1" : L"both");
    if (game == L"0")
        return {true, false};
    if (game == L"1")
        return {false, true};
    if (game == L"both" && !listing)
        return {true, true};
    throw UsageError(listing ? "/list takes /game 0 or /game 1." : "/game takes 0, 1 or both.");
}

std::string Quoted(int nGame) {
    return std::string("\"") + GetGameInfo(nGame).displayName + "\"";
}

// A gateway's text in the code page, or a refusal naming what can't be held there.
std::string ToGatewayText(const std::wstring& text, const char* what) {
    // Add and Remove convert their operands before they load any document, so a failure here has
    // touched nothing. It is a Refusal, exit status 1, not a usage error.
    if (text.empty())
        throw Refusal(std::string("the ") + what + " is empty.");
    std::optional<std::string> ansi = ToAnsiLossless(text);
    if (!ansi)
        throw Refusal(std::string("the ") + what + " holds characters that this system's code page can't store.");
    if (IsEmptyText(*ansi))
        throw Refusal(std::string("the ") + what + " is empty.");
    return std::move(*ansi);
}

// No one is there to ask: every question is answered No, and the report says why.
class AnswerNo : public SaveQuestions {
public:
    bool Replace(SavePlan, int, const StoredValue&) override { return false; }
};

// Chooses the sentence by the plan whose question AnswerNo turned down. A plan without a case of
// its own gets the code page explanation, so a new kind of question needs a case here.
std::string DeclinedText(int nGame, const GameSaveReport& game) {
    switch (game.plan) {
    case SavePlan::AskChanged:
        return "another program changed the gateways of " + Quoted(nGame) + " meanwhile; run it again.";
    case SavePlan::AskPartial:
        return "only a part of the stored gateways of " + Quoted(nGame) +
               " could be read; writing would lose the rest of the stored value.";
    case SavePlan::AskUnreadable:
        // The size in brackets is given only if a value is stored; otherwise there is nothing to
        // measure.
        return "the stored gateways of " + Quoted(nGame) + " can't be read" +
               (game.now.Exists() ? " (they take " + ByteCount(game.now.bytes.size()) + " bytes; the game reads at most " +
                                        ByteCount(kGatewayValueLimit) + ")"
                                  : std::string()) +
               ", and Quenlow never replaces what it can't read.";
    default:
        return "the stored gateways of " + Quoted(nGame) +
               " hold characters that this system's code page can't store; writing them would turn those into \"?\".";
    }
}

// Why the save wrote nothing, one reason a line.
std::string NotSavedText(const SaveReport& report) {
    std::string text;
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        const GameSaveReport& game = report.games[nGame];
        std::string why;
        switch (game.reason) {
        case NotSavedReason::TooLarge:
            why = "the gateways of " + Quoted(nGame) + " would need " + ByteCount(game.valueSize) +
                  " bytes, but the game reads at most " + ByteCount(kGatewayValueLimit) + ".";
            break;
        case NotSavedReason::Declined:
            why = DeclinedText(nGame, game);
            break;
        case NotSavedReason::KeyFailed:
            why = "the registry key of " + Quoted(nGame) + " could not be opened or created (error " +
                  std::to_string(game.error) + ").";
            break;
        case NotSavedReason::WriteFailed:
            why = "the gateways of " + Quoted(nGame) + " could not be written (error " + std::to_string(game.error) +
                  ").";
            break;
        case NotSavedReason::KeptChanging:
            why = "the stored gateways of " + Quoted(nGame) + " kept changing while Quenlow saved; run it again.";
            break;
        default:
            break;
        }
        // A reason without a case leaves `why` empty and adds no line. The line break goes in only
        // before a second or later reason, so the text never starts or ends with one.
        if (!why.empty())
            text += (text.empty() ? "" : "\n") + why;
    }
    if (!report.refusal.empty())
        text += (text.empty() ? "" : "\n") + Narrow(report.refusal);
    return text;
}

void Save(Documents& documents, const GameSet& games) {
    // Nothing to do: no backup, no write.
    if (std::none_of(documents.begin(), documents.end(), [](const GameDocument& d) { return d.edited; }))
        return;
    AnswerNo answers;
    SaveOptions options;
    options.games = games;
    options.rewriteUntouched = false;
    // KeepBackup returns a problem text on failure and nothing on success. A problem goes into the
    // second field of the BackupKept, while the empty result reports none. The stored values
    // passed in are not used.
    options.backup = [](const StoredValues&) -> BackupKept {
        if (const std::optional<std::wstring> problem = KeepBackup())
            return {L"", L"no backup could be kept: " + *problem};
        return {};
    };
    // Throwing on an incomplete report keeps ChangeGames and Import from reaching the lines that
    // print their success text. A normal return means saved, or nothing to save.
    const SaveReport report = SaveDocuments(documents, answers, options, QuenlowSaveLock());
    if (!report.Complete())
        throw Refusal(NotSavedText(report));
}

// Loads both games, lets `change` edit each chosen one and say what it did,
// then saves; what was said is printed only once it is saved.
template <typename Change>
int ChangeGames(const Command& command, CommandOutput& output, Change change) {
    // The word after /game is checked before anything is loaded.
    const GameSet games = Games(command, false);
    Documents documents = LoadDocuments();
    // `change` returns the rest of a sentence that starts with the quoted game name, including its
    // own leading space or colon, as in " has Foo already." or ": added Foo."
    std::string said;
    for (int nGame = 0; nGame < kGameCount; ++nGame)
        if (games[nGame])
            said += Quoted(nGame) + change(documents[nGame]) + "\n";
    Save(documents, games);
    output.out += said;
    return kExitDone;
}

int Add(const Command& command, CommandOutput& output) {
    CGateway gateway;
    gateway.m_strName = ToGatewayText(command.operands[0], "name");
    gateway.m_strAddress = ToGatewayText(command.operands[1], "address");
    gateway.m_strTimezone = ToGatewayText(command.operands[2], "timezone");
    return ChangeGames(command, output, [&](GameDocument& document) {
        const auto& list = document.gateways.m_gateways;
        // A gateway that SameGateway matches does not set `edited`. If no document is edited, Save
        // returns without a backup or a write, and the command still ends with kExitDone.
        if (std::any_of(list.begin(), list.end(), [&](const CGateway& g) { return SameGateway(g, gateway); }))
            return " has " + gateway.m_strName + " already.";
        document.gateways.AppendGateway(gateway);
        document.edited = true;
        return ": added " + gateway.m_strName + ".";
    });
}

// The typed name is converted to code page text before it is compared with the stored names, so a
// name the code page can't hold is refused rather than reported as not found.
int Remove(const Command& command, CommandOutput& output) {
    const std::string name = ToGatewayText(command.operands[0], "name");
    return ChangeGames(command, output, [&](GameDocument& document) {
        // Takes out every match, not just the first; the count decides both the wording and
        // whether the document is edited. Zero matches is no error.
        const auto removed =
            std::erase_if(document.gateways.m_gateways, [&](const CGateway& g) { return g.m_strName == name; });
        if (removed == 0)
            return " has no gateway named " + name + ".";
        document.edited = true;
        return ": removed " + std::to_string(removed) + (removed == 1 ? " gateway" : " gateways") + " named " + name +
               ".";
    });
}

// Pairs the narrowing that yields nothing when a character doesn't fit with the widening for the
// way back; Import and Export hand both on.
CodePage SystemCodePage() {
    return CodePage{ToAnsiLossless, ToWide};
}

std::vector<unsigned char> ReadWholeFile(const std::wstring& path) {
    // FILE_SHARE_READ lets others read along, but the open fails while another program has the
    // file open for writing.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw UnreadableFile("can't open " + Narrow(path) + " (error " + std::to_string(GetLastError()) + ").");
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    DWORD read = 0;
    BOOL ok;
    // A successful read of 0 bytes marks the end of the file. A failed read ends the loop too, and
    // `ok` tells the two apart. A file of 100000 bytes arrives as 65536, then 34464, then 0.
    while ((ok = ReadFile(file, buffer, sizeof buffer, &read, nullptr)) && read > 0)
        bytes.insert(bytes.end(), buffer, buffer + read);
    // Taken before CloseHandle, which may change the last error; it is used only if `ok` is false.
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!ok)
        throw UnreadableFile("can't read " + Narrow(path) + " (error " + std::to_string(error) + ").");
    return bytes;
}

int Import(const Command& command, CommandOutput& output) {
    // The word after /game and the file are both checked before any document is loaded, so a
    // mistake in either ends the command early.
    const GameSet games = Games(command, false);
    const std::wstring& path = command.operands[0];
    ImportFile file;
    try {
        file = ReadImportFile(ReadWholeFile(path), SystemCodePage());
    } catch (const RegFileError& e) {
        throw UnreadableFile(Narrow(path) + (e.Line() > 0 ? ", line " + std::to_string(e.Line()) : std::string()) +
                             ": " + e.Reason() + ".");
    }
    Documents documents = LoadDocuments();
    // The merge works through these pointers on the lists inside `documents`, which Save then
    // writes; a null pointer stands for a game that was not chosen. `stored` is filled for both
    // games, chosen or not.
    std::array<CGameGateways*, kGameCount> lists{};
    std::array<bool, kGameCount> stored{};
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        lists[nGame] = games[nGame] ? &documents[nGame].gateways : nullptr;
        stored[nGame] = documents[nGame].seen.Exists();
    }
    const MergeResult merge = MergeImport(file, lists, stored);
    if (!merge.Merged())
        throw Refusal(merge.refusal);
    // Only a game that gained gateways counts as edited. If neither did, Save returns at once, and
    // the description of the merge is still printed.
    for (int nGame = 0; nGame < kGameCount; ++nGame)
        documents[nGame].edited = merge.games[nGame].added > 0;
    Save(documents, games);
    output.out += DescribeMerge(merge);
    return kExitDone;
}

int Export(const Command& command, CommandOutput& output) {
    const Documents documents = LoadDocuments();
    // Checked before the file is opened, because CREATE_ALWAYS empties an existing file: a refusal
    // here leaves an earlier export as it was.
    for (int nGame = 0; nGame < kGameCount; ++nGame)
        if (documents[nGame].loaded == LoadResult::Unreadable)
            throw Refusal("the stored gateways of " + Quoted(nGame) + " can't be read, so they can't be exported.");
    const std::vector<unsigned char> bytes =
        ExportRegFile({&documents[0].gateways, &documents[1].gateways}, SystemCodePage());
    const std::wstring& path = command.operands[0];
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    // The chain skips the write when the open failed, and counts a short write as a failure even
    // though WriteFile reported success.
    const bool ok = file != INVALID_HANDLE_VALUE &&
                    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    const DWORD error = GetLastError();
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (!ok)
        throw Refusal("can't write " + Narrow(path) + " (error " + std::to_string(error) + ").");
    output.out += "Exported the gateways of both games.\n";
    return kExitDone;
}

int List(const Command& command, CommandOutput& output) {
    const GameSet games = Games(command, true);
    // Games sets exactly one flag when listing, so testing the second one is enough. Only that
    // game is loaded, without the documents that the changing commands use.
    const int nGame = games[1] ? 1 : 0;
    CGameGateways gateways;
    StoredValue found;
    if (LoadGateways(nGame, gateways, found) == LoadResult::Unreadable)
        throw Refusal("the stored gateways of " + Quoted(nGame) + " can't be read.");
    output.out += GatewaysToText(gateways.m_gateways);
    return kExitDone;
}

// A standard handle this process was given, or null.
HANDLE GivenHandle(DWORD which) {
    // GetStdHandle gives null when the process has no such handle and INVALID_HANDLE_VALUE on
    // failure, and the file type rules out a value that names nothing usable. All become null, so
    // RunCommandLine has a single case to test.
    HANDLE handle = GetStdHandle(which);
    if (!handle || handle == INVALID_HANDLE_VALUE || GetFileType(handle) == FILE_TYPE_UNKNOWN)
        return nullptr;
    return handle;
}

// A failed write is dropped without a word: the exit status is settled by then and speaks for the
// command, not for the printing.
void WriteTo(HANDLE handle, const std::string& text) {
    if (!handle || text.empty())
        return;
    DWORD mode;
    // GetConsoleMode succeeds only on a console, so it serves as the test for one. A file or pipe
    // gets the bytes of `text` unchanged.
    if (GetConsoleMode(handle, &mode)) {
        // A console shows UTF-16; its own code page need not be the ANSI one.
        const std::wstring wide = ToWide(text);
        DWORD written;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    // WriteFile may take only part of the text, so the loop goes on from `at`. A write of 0 bytes
    // ends it, as it would otherwise never finish.
    for (std::size_t at = 0; at < text.size();) {
        DWORD written = 0;
        if (!WriteFile(handle, text.data() + at, static_cast<DWORD>(text.size() - at), &written, nullptr) ||
            written == 0)
            return;
        at += written;
    }
}

}  // namespace

// The result always has the program as its first element, even for an empty line, and
// RunCommandLine relies on that when it erases it. The program is read on its own because its
// quoting rules are simpler than those of the arguments.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line) {
    std::vector<std::wstring> args;
    std::size_t at = 0;
    // The program: quotes group, backslashes are plain characters.
    std::wstring program;
    if (at < line.size() && line[at] == L'"') {
        // Without a closing quote the program takes the rest of the line, since npos is then
        // passed on as the length.
        const std::size_t end = line.find(L'"', at + 1);
        program = line.substr(at + 1, end == std::wstring_view::npos ? end : end - at - 1);
        at = end == std::wstring_view::npos ? line.size() : end + 1;
    }
    // Text that directly follows the closing quote still belongs to the program: "C:\a b"c gives
    // C:\a bc.
    while (at < line.size() && line[at] != L' ' && line[at] != L'\t')
        program += line[at++];
    args.push_back(std::move(program));

    for (;;) {
        while (at < line.size() && (line[at] == L' ' || line[at] == L'\t'))
            ++at;
        if (at >= line.size())
            break;
        // An argument exists as soon as a non-blank character is met, so a pair of quotes with
        // nothing between them yields an empty argument instead of none.
        std::wstring arg;
        bool quoted = false;
        // A blank ends the argument only outside quotes; a group still open at the end of the line
        // simply ends there.
        while (at < line.size() && (quoted || (line[at] != L' ' && line[at] != L'\t'))) {
            std::size_t backslashes = 0;
            while (at < line.size() && line[at] == L'\\') {
                ++backslashes;
                ++at;
            }
            if (at < line.size() && line[at] == L'"') {
                // 2n backslashes and a quote: n backslashes and a quote that groups;
                // 2n+1: n backslashes and a literal quote.
                arg.append(backslashes / 2, L'\\');
                if (backslashes % 2) {
                    arg += L'"';
                } else if (quoted && at + 1 < line.size() && line[at + 1] == L'"') {
                    arg += L'"';  // "" inside quotes
                    ++at;
                } else {
                    quoted = !quoted;
                }
                ++at;
            } else {
                arg.append(backslashes, L'\\');
                if (backslashes == 0 && at < line.size())
                    arg += line[at++];
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

// Prints nothing itself: text goes into `output` and the status is returned. The handler for
// std::exception has to stay last, because the three types before it derive from it and would be
// caught there.
int RunCommand(const std::vector<std::wstring>& args, CommandOutput& output) {
    try {
        const Command command = Parse(args);
        switch (command.info->kind) {
        case Kind::Add:
            return Add(command, output);
        case Kind::Remove:
            return Remove(command, output);
        case Kind::Import:
            return Import(command, output);
        case Kind::Export:
            return Export(command, output);
        case Kind::List:
            return List(command, output);
        default:
            output.out += kUsage;
            return kExitDone;
        }
    } catch (const UsageError& e) {
        output.err += std::string("Quenlow: ") + e.what() + " Quenlow.exe /? shows the usage.\n";
        return kExitUsage;
    } catch (const UnreadableFile& e) {
        output.err += std::string("Quenlow: ") + e.what() + " Nothing was written.\n";
        return kExitUsage;
    } catch (const Refusal& e) {
        output.err += std::string("Quenlow: nothing was written: ") + e.what() + "\n";
        return kExitRefused;
    } catch (const std::exception& e) {
        // Out of memory, or a failure nobody foresaw: before any write, or the save's own all-or-nothing.
        output.err += std::string("Quenlow: nothing was written: ") + e.what() + "\n";
        return kExitRefused;
    }
}

std::optional<int> RunCommandLine(std::wstring_view commandLine) {
    std::vector<std::wstring> args = SplitCommandLine(commandLine);
    args.erase(args.begin());
    // With no arguments there is no command and no status to return; kUsage describes this case as
    // opening the window.
    if (args.empty())
        return std::nullopt;

    CommandOutput output;
    // The command runs to its end before any handle is looked up, so the lack of a console can't
    // stop it.
    const int status = RunCommand(args, output);

    HANDLE out = GivenHandle(STD_OUTPUT_HANDLE);
    HANDLE err = GivenHandle(STD_ERROR_HANDLE);
    // Started from a console without redirection: a GUI program has no handles
    // of its own there, so it writes to the console of its parent.
    if ((!out || !err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        const auto console = [] {
            return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        };
        // Only a missing handle is replaced: with output redirected to a file and no error handle,
        // the file keeps the output and errors go to the console.
        if (!out)
            out = console();
        if (!err)
            err = console();
    }
    // console() gives INVALID_HANDLE_VALUE when it can't open the console, while WriteTo skips
    // only null, hence the conversion. Without a parent console the handle is still null and the
    // text is dropped.
    WriteTo(out == INVALID_HANDLE_VALUE ? nullptr : out, output.out);
    WriteTo(err == INVALID_HANDLE_VALUE ? nullptr : err, output.err);
    return status;
}
