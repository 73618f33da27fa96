#include "command_line.h"

#include "gateway_files.h"
#include "gateway_text.h"
#include "gateway_value.h"
#include "reg_file.h"

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>

namespace {

const wchar_t kUsage[] =
    L"Quenlow edits the Battle.net gateway lists of Warcraft III.\n"
    L"\n"
    L"Quenlow.exe                                 opens the window\n"
    L"Quenlow.exe /add NAME ADDRESS TIMEZONE [/game 0|1|both]\n"
    L"                                            adds the gateway, unless the game has it already\n"
    L"Quenlow.exe /remove NAME [/game 0|1|both]   removes every gateway with that name\n"
    L"Quenlow.exe /import FILE [/game 0|1|both]   merges a .reg or text file into the lists\n"
    L"Quenlow.exe /export FILE                    writes both lists to a .reg file\n"
    L"Quenlow.exe /list [/game 0|1]               prints a game's gateways: Name<TAB>Address<TAB>Timezone\n"
    L"Quenlow.exe /?                              prints this\n"
    L"\n"
    L"Game 0 is \"Warcraft III Expansion Beta\", game 1 \"Warcraft III\"; the commands that\n"
    L"write take both unless told otherwise, /list takes game 1. Options may begin with\n"
    L"/ or -, in any case. Everything Quenlow prints is UTF-8; /list begins with a\n"
    L"byte-order mark, so that its output imports back unchanged.\n"
    L"\n"
    L"Exit status: 0 done or nothing to do, 1 refused (nothing was written) or the\n"
    L"output could not be written, 2 a usage error or a file that can't be read.\n";

class UsageError : public std::invalid_argument {
public:
    explicit UsageError(const std::wstring& what) : std::invalid_argument("usage"), m_what(what) {}
    const std::wstring& Text() const { return m_what; }

private:
    std::wstring m_what;
};

// Nothing was written, and this is why; `status` says how a script learns of it.
class Failure : public std::runtime_error {
public:
    Failure(int status, const std::wstring& what) : std::runtime_error("failure"), m_status(status), m_what(what) {}
    int Status() const { return m_status; }
    const std::wstring& Text() const { return m_what; }

private:
    int m_status;
    std::wstring m_what;
};

Failure Refusal(const std::wstring& what) {
    return Failure(kExitRefused, L"nothing was written: " + what);
}

enum class Kind { Add, Remove, Import, Export, List, Help };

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

struct Command {
    const CommandInfo* info = nullptr;
    std::vector<std::wstring> operands;
    std::optional<std::wstring> game;
};

std::wstring Widen(std::string_view ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

std::wstring Lower(std::wstring_view text) {
    std::wstring lower(text);
    for (wchar_t& c : lower)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return lower;
}

bool IsOption(std::wstring_view arg) {
    return arg.size() > 1 && (arg[0] == L'/' || arg[0] == L'-');
}

Command Parse(const std::vector<std::wstring>& args) {
    Command command;
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::wstring& arg = args[at];
        if (!IsOption(arg))
            throw UsageError(L"\"" + arg + L"\" is not an option.");
        const std::wstring name = Lower(arg.substr(1));
        if (name == L"game") {
            if (at + 1 >= args.size())
                throw UsageError(L"/game needs 0, 1 or both.");
            if (command.game)
                throw UsageError(L"/game is given twice.");
            command.game = Lower(args[++at]);
            continue;
        }
        const auto info = std::find_if(std::begin(kCommands), std::end(kCommands),
                                       [&](const CommandInfo& c) { return name == c.name; });
        if (info == std::end(kCommands))
            throw UsageError(L"unknown option \"" + arg + L"\".");
        // The usage, whatever else is asked.
        if (info->kind == Kind::Help)
            return Command{info, {}, {}};
        if (command.info)
            throw UsageError(L"one command at a time.");
        command.info = info;
        // Operands are taken as they stand, so that a name may begin with "-".
        if (args.size() - at - 1 < info->operands)
            throw UsageError(L"/" + std::wstring(info->name) + L" needs " + std::to_wstring(info->operands) +
                             (info->operands == 1 ? L" argument." : L" arguments."));
        command.operands.assign(args.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                args.begin() + static_cast<std::ptrdiff_t>(at + 1 + info->operands));
        at += info->operands;
    }
    if (!command.info)
        throw UsageError(L"no command given.");
    if (command.game && !command.info->takesGame)
        throw UsageError(L"/" + std::wstring(command.info->name) + L" takes no /game.");
    return command;
}

GameSet Games(const Command& command, bool listing) {
    const std::wstring game = command.game.value_or(listing ? L"1" : L"both");
    if (game == L"0")
        return {true, false};
    if (game == L"1")
        return {false, true};
    if (game == L"both" && !listing)
        return {true, true};
    throw UsageError(listing ? L"/list takes /game 0 or /game 1." : L"/game takes 0, 1 or both.");
}

std::wstring Quoted(int nGame) {
    return L"\"" + Widen(GetGameInfo(nGame).displayName) + L"\"";
}

// No one is there to ask: every question is answered No, and the report says why.
class AnswerNo : public SaveQuestions {
public:
    bool Replace(SavePlan, int, const StoredValue&) override { return false; }
};

// One run of one command: the system it works on and what it has to say.
class Run {
public:
    Run(const CommandSystem& system) : m_system(system) {}

    int Dispatch(const Command& command) {
        switch (command.info->kind) {
        case Kind::Add:
            return Add(command);
        case Kind::Remove:
            return Remove(command);
        case Kind::Import:
            return Import(command);
        case Kind::Export:
            return Export(command);
        case Kind::List:
            return List(command);
        default:
            Say(kUsage);
            return kExitDone;
        }
    }

    const std::string& Said() const { return m_said; }

private:
    void Say(std::wstring_view text) { m_said += ToUtf8(text); }

    std::wstring Wide(std::string_view ansi) const { return m_system.codePage.toWide(ansi); }

    // A gateway's text in the code page, or a refusal naming what can't be held there.
    std::string ToGatewayText(const std::wstring& text, const wchar_t* what) const {
        if (text.empty())
            throw Refusal(std::wstring(L"the ") + what + L" is empty.");
        std::optional<std::string> ansi = m_system.codePage.toAnsi(text);
        if (!ansi)
            throw Refusal(std::wstring(L"the ") + what + L" holds characters that this system's code page can't store.");
        if (IsEmptyText(*ansi))
            throw Refusal(std::wstring(L"the ") + what + L" is empty.");
        return std::move(*ansi);
    }

    std::wstring DeclinedText(int nGame, const GameSaveReport& game) const {
        switch (game.plan) {
        case SavePlan::AskChanged:
            return L"another program changed the gateways of " + Quoted(nGame) + L" meanwhile; run it again.";
        case SavePlan::AskUnreadable:
            return L"the stored gateways of " + Quoted(nGame) + L" can't be read" +
                   (game.now.Exists() ? L" (they take " + Widen(ByteCount(game.now.bytes.size())) +
                                            L" bytes; the game reads at most " + Widen(ByteCount(kGatewayValueLimit)) +
                                            L")"
                                      : std::wstring()) +
                   L", and Quenlow never replaces what it can't read.";
        default:
            return L"the stored gateways of " + Quoted(nGame) +
                   L" hold characters that this system's code page can't store; writing them would turn those into "
                   L"\"?\".";
        }
    }

    // Why the save wrote nothing, one reason a line.
    std::wstring NotSavedText(const SaveReport& report) const {
        std::wstring text;
        for (int nGame = 0; nGame < kGameCount; ++nGame) {
            const GameSaveReport& game = report.games[nGame];
            std::wstring why;
            switch (game.reason) {
            case NotSavedReason::TooLarge:
                why = L"the gateways of " + Quoted(nGame) + L" would need " + Widen(ByteCount(game.valueSize)) +
                      L" bytes, but the game reads at most " + Widen(ByteCount(kGatewayValueLimit)) + L".";
                break;
            case NotSavedReason::Declined:
                why = DeclinedText(nGame, game);
                break;
            case NotSavedReason::KeyFailed:
                why = L"the registry key of " + Quoted(nGame) + L" could not be opened or created (error " +
                      std::to_wstring(game.error) + L").";
                break;
            case NotSavedReason::WriteFailed:
                why = L"the gateways of " + Quoted(nGame) + L" could not be written (error " +
                      std::to_wstring(game.error) + L").";
                break;
            case NotSavedReason::KeptChanging:
                why = L"the stored gateways of " + Quoted(nGame) + L" kept changing while Quenlow saved; run it again.";
                break;
            default:
                break;
            }
            if (!why.empty())
                text += (text.empty() ? L"" : L"\n") + why;
        }
        if (!report.refusal.empty())
            text += (text.empty() ? L"" : L"\n") + report.refusal;
        return text;
    }

    void Save(Documents& documents) const {
        // Nothing to do: no backup, no write.
        if (std::none_of(documents.begin(), documents.end(), [](const GameDocument& d) { return d.edited; }))
            return;
        AnswerNo answers;
        const SaveReport report = SaveDocuments(documents, answers, m_system.keepBackup);
        if (!report.Complete())
            throw Refusal(NotSavedText(report));
    }

    // Loads both games, lets `change` edit each chosen one and say what it did,
    // then saves; what was said is printed only once it is saved.
    template <typename Change>
    int ChangeGames(const Command& command, Change change) {
        const GameSet games = Games(command, false);
        Documents documents = LoadDocuments();
        std::wstring said;
        for (int nGame = 0; nGame < kGameCount; ++nGame)
            if (games[nGame])
                said += Quoted(nGame) + change(documents[nGame]) + L"\n";
        Save(documents);
        Say(said);
        return kExitDone;
    }

    int Add(const Command& command) {
        CGateway gateway;
        gateway.m_strName = ToGatewayText(command.operands[0], L"name");
        gateway.m_strAddress = ToGatewayText(command.operands[1], L"address");
        gateway.m_strTimezone = ToGatewayText(command.operands[2], L"timezone");
        const std::wstring name = Wide(gateway.m_strName);
        return ChangeGames(command, [&](GameDocument& document) {
            const auto& list = document.gateways.m_gateways;
            if (std::any_of(list.begin(), list.end(), [&](const CGateway& g) { return SameGateway(g, gateway); }))
                return L" has " + name + L" already.";
            document.gateways.AppendGateway(gateway);
            document.edited = true;
            return L": added " + name + L".";
        });
    }

    int Remove(const Command& command) {
        const std::string name = ToGatewayText(command.operands[0], L"name");
        return ChangeGames(command, [&](GameDocument& document) {
            const auto removed =
                std::erase_if(document.gateways.m_gateways, [&](const CGateway& g) { return g.m_strName == name; });
            if (removed == 0)
                return L" has no gateway named " + Wide(name) + L".";
            document.edited = true;
            return L": removed " + std::to_wstring(removed) + (removed == 1 ? L" gateway" : L" gateways") +
                   L" named " + Wide(name) + L".";
        });
    }

    std::vector<unsigned char> ReadFile(const std::wstring& path) const {
        std::vector<unsigned char> bytes;
        if (const std::optional<std::wstring> problem = m_system.readFile(path, bytes))
            throw Failure(kExitUsage, L"can't read " + path + L": " + *problem + L". Nothing was written.");
        return bytes;
    }

    int Import(const Command& command) {
        const GameSet games = Games(command, false);
        const std::wstring& path = command.operands[0];
        ImportFile file;
        try {
            file = ReadImportFile(ReadFile(path), m_system.codePage);
        } catch (const RegFileError& e) {
            throw Failure(kExitUsage, path +
                                          (e.Line() > 0 ? L", line " + std::to_wstring(e.Line()) : std::wstring()) +
                                          L": " + Wide(e.Reason()) + L". Nothing was written.");
        }
        Documents documents = LoadDocuments();
        std::array<CGameGateways*, kGameCount> lists{};
        std::array<bool, kGameCount> stored{};
        for (int nGame = 0; nGame < kGameCount; ++nGame) {
            lists[nGame] = games[nGame] ? &documents[nGame].gateways : nullptr;
            stored[nGame] = documents[nGame].seen.Exists();
        }
        const MergeResult merge = MergeImport(file, lists, stored);
        if (!merge.Merged())
            throw Refusal(Wide(merge.refusal));
        for (int nGame = 0; nGame < kGameCount; ++nGame)
            documents[nGame].edited = merge.games[nGame].added > 0;
        Save(documents);
        Say(Wide(DescribeMerge(merge)));
        return kExitDone;
    }

    int Export(const Command& command) {
        const Documents documents = LoadDocuments();
        for (int nGame = 0; nGame < kGameCount; ++nGame)
            if (documents[nGame].loaded == LoadResult::Unreadable)
                throw Refusal(L"the stored gateways of " + Quoted(nGame) + L" can't be read, so they can't be exported.");
        const std::vector<unsigned char> bytes =
            ExportRegFile({&documents[0].gateways, &documents[1].gateways}, m_system.codePage);
        const std::wstring& path = command.operands[0];
        if (const std::optional<std::wstring> problem = m_system.writeFile(path, bytes))
            throw Failure(kExitRefused, L"can't write " + path + L": " + *problem + L".");
        Say(L"Exported the gateways of both games.\n");
        return kExitDone;
    }

    int List(const Command& command) {
        const GameSet games = Games(command, true);
        const int nGame = games[1] ? 1 : 0;
        CGameGateways gateways;
        StoredValue found;
        if (LoadGateways(nGame, gateways, found) == LoadResult::Unreadable)
            throw Refusal(L"the stored gateways of " + Quoted(nGame) + L" can't be read.");
        // UTF-8 with its byte-order mark: /import takes it back to the same bytes.
        const std::vector<unsigned char> text = ExportTextFile(gateways, m_system.codePage);
        m_said.append(text.begin(), text.end());
        return kExitDone;
    }

    const CommandSystem& m_system;
    std::string m_said;  // standard output, once the command is done
};

// A line on standard error, "Quenlow: " first; false when it could not be written.
bool Complain(OutputSink& output, const std::wstring& text) noexcept {
    try {
        return output.Err(ToUtf8(L"Quenlow: " + text + L"\n"));
    } catch (...) {
        // No memory left to word it: the fixed line needs none.
        return output.Err("Quenlow: out of memory.\n");
    }
}

}  // namespace

std::string ToUtf8(std::wstring_view text) {
    const std::vector<unsigned char> file = EncodeUtf8File(text);
    return std::string(file.begin() + 3, file.end());
}

std::vector<std::wstring> SplitCommandLine(std::wstring_view line) {
    std::vector<std::wstring> args;
    std::size_t at = 0;
    // The program: quotes group, backslashes are plain characters.
    std::wstring program;
    if (at < line.size() && line[at] == L'"') {
        const std::size_t end = line.find(L'"', at + 1);
        program = line.substr(at + 1, end == std::wstring_view::npos ? end : end - at - 1);
        at = end == std::wstring_view::npos ? line.size() : end + 1;
    }
    while (at < line.size() && line[at] != L' ' && line[at] != L'\t')
        program += line[at++];
    args.push_back(std::move(program));

    for (;;) {
        while (at < line.size() && (line[at] == L' ' || line[at] == L'\t'))
            ++at;
        if (at >= line.size())
            break;
        std::wstring arg;
        bool quoted = false;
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

int RunCommand(const std::vector<std::wstring>& args, const CommandSystem& system, OutputSink& output) noexcept {
    int status = kExitDone;
    std::string said;
    try {
        Run run(system);
        status = run.Dispatch(Parse(args));
        said = run.Said();
    } catch (const UsageError& e) {
        Complain(output, e.Text() + L" Quenlow.exe /? shows the usage.");
        return kExitUsage;
    } catch (const Failure& e) {
        Complain(output, e.Text());
        return e.Status();
    } catch (const std::bad_alloc&) {
        Complain(output, L"out of memory; nothing was written.");
        return kExitRefused;
    } catch (const std::exception& e) {
        // A failure nobody foresaw: before any write, or the save's own all-or-nothing.
        const std::string what = e.what();
        Complain(output, L"nothing was written: " + std::wstring(what.begin(), what.end()));
        return kExitRefused;
    } catch (...) {
        Complain(output, L"an unexpected error occurred; nothing was written.");
        return kExitRefused;
    }
    if (!said.empty() && !output.Out(said)) {
        Complain(output, L"the output could not be written to standard output.");
        return kExitRefused;
    }
    return status;
}
