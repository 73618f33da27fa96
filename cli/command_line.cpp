#include "command_line.h"

#include "gateway_checks.h"
#include "gateway_model.h"
#include "gateway_text.h"
#include "messages.h"
#include "reg_file.h"

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>

namespace {

class UsageError : public std::invalid_argument {
public:
    explicit UsageError(const std::wstring& what) : std::invalid_argument("usage"), m_what(what) {}
    const std::wstring& Text() const { return m_what; }

private:
    std::wstring m_what;
};

// The command failed, and this is why; `status` says how a script learns of it.
class Failure : public std::runtime_error {
public:
    Failure(int status, const std::wstring& what) : std::runtime_error("failure"), m_status(status), m_what(what) {}
    int Status() const { return m_status; }
    const std::wstring& Text() const { return m_what; }

private:
    int m_status;
    std::wstring m_what;
};

// Refused with nothing written.
Failure Refusal(const std::wstring& why) {
    return Failure(kExitRefused, Text(Msg::CliNothingWritten, {why}));
}

enum class Kind { Add, Set, Remove, Import, Export, List, Default, Check, Repair, Help };

struct CommandInfo {
    const wchar_t* name;
    Kind kind;
    std::size_t operands;
    Msg operandNames;  // as the usage names them, one word each
    bool takesGame;
    bool takesForce;
};
const CommandInfo kCommands[] = {
    {L"add", Kind::Add, 3, Msg::CliOperandsGateway, true, true},
    {L"set", Kind::Set, 3, Msg::CliOperandsGateway, true, true},
    {L"remove", Kind::Remove, 1, Msg::CliOperandName, true, false},
    {L"import", Kind::Import, 1, Msg::CliOperandFile, true, true},
    {L"export", Kind::Export, 1, Msg::CliOperandFile, true, false},
    {L"list", Kind::List, 0, Msg::CliOperandName, true, false},
    {L"check", Kind::Check, 0, Msg::CliOperandName, true, false},
    {L"repair", Kind::Repair, 0, Msg::CliOperandName, true, false},
    {L"?", Kind::Help, 0, Msg::CliOperandName, false, false},
};
// Its name is optional, and it also goes after /add and /set: Parse takes it apart.
const CommandInfo kDefaultCommand{L"default", Kind::Default, 0, Msg::CliOperandName, true, false};

struct Command {
    const CommandInfo* info = nullptr;
    std::vector<std::wstring> operands;
    std::optional<std::wstring> game;
    bool force = false;  // write what the soft checks find fault with
    bool markDefault = false;                // /default given
    std::optional<std::wstring> defaultName;  // /default's name
    bool utf8 = false;                        // /utf8: output in UTF-8 where it is no console
};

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

// An option this parser knows: what follows /default is its name unless it is one.
bool IsKnownOption(std::wstring_view arg) {
    if (!IsOption(arg))
        return false;
    const std::wstring name = Lower(arg.substr(1));
    return name == L"game" || name == L"force" || name == L"utf8" || name == kDefaultCommand.name ||
           std::any_of(std::begin(kCommands), std::end(kCommands), [&](const CommandInfo& c) { return name == c.name; });
}

// The usage's words for what `info` takes, and which of them `given` leaves out.
std::wstring MissingOperands(const CommandInfo& info, std::size_t given) {
    const std::wstring names = Text(info.operandNames);
    std::vector<std::wstring> words;
    for (std::size_t at = 0; at < names.size();) {
        const std::size_t end = std::min(names.find(L' ', at), names.size());
        words.push_back(names.substr(at, end - at));
        at = end + 1;
    }
    if (given == 0 || words.size() != info.operands)
        return Text(Msg::CliNeedsOperands, {info.name, names});
    std::wstring missing = words[given];
    for (std::size_t at = given + 1; at < words.size(); ++at)
        missing = at + 1 < words.size() ? missing + L", " + words[at] : Text(Msg::GameAnd, {missing, words[at]});
    return Text(words.size() - given == 1 ? Msg::CliOperandMissing : Msg::CliOperandsMissing,
                {info.name, names, missing});
}

// Fills `command` as it goes, so that a usage error is said as far as /utf8 asked.
void Parse(const std::vector<std::wstring>& args, Command& command) {
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::wstring& arg = args[at];
        if (!IsOption(arg))
            throw UsageError(Text(Msg::CliNotAnOption, {arg}));
        const std::wstring name = Lower(arg.substr(1));
        if (name == L"game") {
            if (at + 1 >= args.size())
                throw UsageError(Text(Msg::CliGameNeedsValue));
            if (command.game)
                throw UsageError(Text(Msg::CliGameTwice));
            command.game = Lower(args[++at]);
            continue;
        }
        if (name == L"force") {
            command.force = true;
            continue;
        }
        if (name == L"utf8") {
            command.utf8 = true;
            continue;
        }
        if (name == kDefaultCommand.name) {
            if (command.markDefault)
                throw UsageError(Text(Msg::CliOneCommand));
            command.markDefault = true;
            if (at + 1 < args.size() && !IsKnownOption(args[at + 1]))
                command.defaultName = args[++at];
            continue;
        }
        const auto info = std::find_if(std::begin(kCommands), std::end(kCommands),
                                       [&](const CommandInfo& c) { return name == c.name; });
        if (info == std::end(kCommands))
            throw UsageError(Text(Msg::CliUnknownOption, {arg}));
        // The usage, whatever else is asked.
        if (info->kind == Kind::Help) {
            command.info = info;
            return;
        }
        if (command.info)
            throw UsageError(Text(Msg::CliOneCommand));
        command.info = info;
        // Operands are taken as they stand, so that a name may begin with "-".
        if (args.size() - at - 1 < info->operands)
            throw UsageError(MissingOperands(*info, args.size() - at - 1));
        command.operands.assign(args.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                args.begin() + static_cast<std::ptrdiff_t>(at + 1 + info->operands));
        at += info->operands;
    }
    if (command.markDefault) {
        // On its own it is the command; after /add or /set it marks their gateway.
        if (!command.info)
            command.info = &kDefaultCommand;
        else if ((command.info->kind != Kind::Add && command.info->kind != Kind::Set) || command.defaultName)
            throw UsageError(Text(Msg::CliDefaultWith));
    }
    if (!command.info)
        throw UsageError(Text(Msg::CliNoCommand));
    if (command.game && !command.info->takesGame)
        throw UsageError(Text(Msg::CliTakesNoGame, {command.info->name}));
    if (command.force && !command.info->takesForce)
        throw UsageError(Text(Msg::CliTakesNoForce, {command.info->name}));
}

// The lists /game names: one by its number or short name, or "both", the
// lists a writing command takes when none is named (Warcraft III's two, as
// before the other games' lists). Listing takes one list.
GameSet Games(const Command& command, const ListTable& lists, bool listing) {
    GameSet games(static_cast<std::size_t>(lists.Count()), false);
    if (!command.game && listing) {
        games[lists.Listed()] = true;
        return games;
    }
    if (!listing && (!command.game || *command.game == L"both")) {
        for (int nGame = 0; nGame < lists.Count(); ++nGame)
            games[nGame] = lists.Row(nGame).writtenByDefault;
        return games;
    }
    if (const std::optional<int> named = lists.Find(*command.game)) {
        games[*named] = true;
        return games;
    }
    throw UsageError(listing ? Text(Msg::CliListGame, {command.info->name}) : Text(Msg::CliGameValues));
}

// The one list a listing command shows.
int Listed(const GameSet& games) {
    return static_cast<int>(std::find(games.begin(), games.end(), true) - games.begin());
}

// The model's messages may run over paragraphs; a script's reader gets them on one line.
std::wstring OneLine(std::wstring text) {
    for (std::size_t at; (at = text.find(L"\n\n")) != std::wstring::npos;)
        text.replace(at, 2, L" ");
    return text;
}

// A reason that goes inside a sentence of ours: the system's end with a full stop.
std::wstring Clause(std::wstring reason) {
    while (!reason.empty() && (reason.back() == L'.' || reason.back() == L' '))
        reason.pop_back();
    return reason;
}

// The rows of `lists` whose flag is set, by number: "0 and 1", "0, 1 and 3".
std::wstring RowNumbers(const ListTable& lists, bool (*in)(const ListTable&, int)) {
    std::vector<std::wstring> numbers;
    for (int nGame = 0; nGame < lists.Count(); ++nGame)
        if (in(lists, nGame))
            numbers.push_back(std::to_wstring(nGame));
    std::wstring text = numbers.empty() ? L"" : numbers.front();
    for (std::size_t at = 1; at < numbers.size(); ++at)
        text = at + 1 == numbers.size() ? Text(Msg::GameAnd, {text, numbers[at]}) : text + L", " + numbers[at];
    return text;
}

// /? with the table's lists, each with its short names.
std::wstring Usage(const ListTable& lists) {
    std::wstring rows;
    for (int nGame = 0; nGame < lists.Count(); ++nGame) {
        std::wstring names;
        for (const std::wstring& name : lists.Row(nGame).shortNames)
            names += (names.empty() ? L"" : L", ") + name;
        rows += Text(Msg::CliUsageList, {std::to_wstring(nGame), lists.Row(nGame).label, names});
    }
    const std::wstring written =
        L"lists " + RowNumbers(lists, [](const ListTable& t, int n) { return t.Row(n).writtenByDefault; });
    const std::wstring listed = L"list " + std::to_wstring(lists.Listed());
    return Text(Msg::CliUsage, {rows, written, listed});
}

// No one is there to ask: every question is answered No, and the report says why.
class AnswerNo : public SaveQuestions {
public:
    bool Replace(SavePlan, int, const StoredValue&) override { return false; }
};

// One run of one command: the model it drives, and what it has to say.
class Run {
public:
    Run(const CommandSystem& system, const OutputSink& output)
        : m_system(system),
          m_output(output),
          m_model(system.codePage, system.lock ? *system.lock : QuenlowSaveLock(),
                  system.lists ? *system.lists : ListTable::Games()) {}

    int Dispatch(const Command& command) {
        switch (command.info->kind) {
        case Kind::Add:
            return Put(command, false);
        case Kind::Set:
            return Put(command, true);
        case Kind::Remove:
            return Remove(command);
        case Kind::Import:
            return Import(command);
        case Kind::Export:
            return Export(command);
        case Kind::List:
            return List(command);
        case Kind::Default:
            return command.defaultName ? MarkNamed(command) : ShowDefault(command);
        case Kind::Check:
            return CheckLists(command);
        case Kind::Repair:
            return RepairLists(command);
        default:
            Say(Usage(m_model.Lists()));
            return kExitDone;
        }
    }

    // Standard output, once the command is done.
    const std::wstring& Said() const { return m_said; }
    // Whether it wrote the registry or a file: then what it said matters as much as the status.
    bool Changed() const { return m_changed; }
    // Warnings for standard error, a line each.
    const std::vector<std::wstring>& Warnings() const { return m_warnings; }

private:
    void Say(std::wstring_view text) { m_said += Printed(text); }

    std::wstring Wide(std::string_view ansi) const { return m_system.codePage.toWide(ansi); }
    std::wstring Named(int nGame) const { return Quoted(m_model.List(nGame)); }
    GameSet Games(const Command& command, bool listing) const {
        return ::Games(command, m_model.Lists(), listing);
    }

    // Writes the games it changed, and only those; nothing when nothing changed.
    void Save(const GameSet& games) {
        if (!m_model.IsModified())
            return;
        AnswerNo answers;
        SaveOptions options;
        options.games = games;
        options.rewriteUntouched = false;
        options.backup = m_system.keepBackup;
        const SaveReport report = m_model.Save(answers, options);
        if (report.Complete()) {
            m_changed = true;
            return;
        }
        const bool halfWritten = std::any_of(report.games.begin(), report.games.end(),
                                             [](const GameSaveReport& game) { return game.putBackError != 0; });
        const std::wstring why = OneLine(m_model.DescribeRefusal(report));
        throw halfWritten ? Failure(kExitRefused, why) : Refusal(why);
    }

    // The soft checks: what looks wrong refuses the command, unless it is forced.
    void Check(int nGame, const CGateway& gateway, int replacing, bool force) const {
        if (force)
            return;
        const std::vector<Finding> findings =
            CheckGateway(gateway, m_model.GetGateways(nGame).m_gateways, replacing, m_system.codePage);
        if (findings.empty())
            return;
        std::wstring why;
        bool sameName = false;
        for (const Finding& finding : findings) {
            why += Text(Msg::CliFinding, {Named(nGame), DescribeFinding(finding, m_system.codePage)}) + L" ";
            sameName = sameName || finding.kind == FindingKind::DuplicateName;
        }
        // A second gateway of a name is rarely meant: the script likely wants the first one changed.
        throw Refusal(why + Text(sameName && replacing < 0 ? Msg::CliUseSet : Msg::CliForceHint));
    }

    // What is printed leaves as text, as Copy's does: it passes the same rule, or nothing is printed.
    void HeldBack(int nGame, const std::vector<CGateway>& gateways) const {
        const TextHeldBack held = m_model.HeldBack(nGame, gateways);
        if (held.lossy)
            throw Failure(kExitRefused, Text(Msg::CliListLossy, {Named(nGame)}));
        if (held.name)
            throw Failure(kExitRefused, Text(Msg::CliListHeldBack, {*held.name, Named(nGame)}));
    }

    // Nothing is loaded for a change without the save's turn: no other Quenlow
    // writes between this load and the save.
    void LoadInTurn(const SaveTurn& turn) {
        if (!turn.Held())
            throw Failure(kExitRefused, Text(Msg::CliBusy));
        m_model.Load();
    }

    // Holds the save's turn, loads, lets `change` edit each chosen game and
    // word what it did, then saves; the words are printed once it is saved.
    template <typename Change>
    int ChangeGames(const GameSet& games, Change change) {
        const SaveTurn turn = m_model.TakeSaveTurn();
        LoadInTurn(turn);
        std::wstring said;
        for (int nGame = 0; nGame < m_model.Lists().Count(); ++nGame)
            if (games[nGame])
                said += change(nGame) + L"\n";
        Save(games);
        Say(said);
        return kExitDone;
    }

    // /add appends the gateway; /set replaces the first of its name in place, or appends it.
    int Put(const Command& command, bool replace) {
        const GameSet games = Games(command, false);
        const GatewayFields fields{command.operands[0], command.operands[1], command.operands[2]};
        CGateway gateway;
        if (const EditResult read = m_model.ReadFields(fields, gateway); !read.Done())
            throw Refusal(OneLine(read.message));
        return ChangeGames(games, [&](int nGame) {
            const int named = replace ? m_model.FindNamed(nGame, gateway.m_strName) : -1;
            const int found = named >= 0 ? named : m_model.FindGateway(nGame, gateway);
            const bool held = named >= 0 ? SameGateway(m_model.GetGateways(nGame).m_gateways[named], gateway)
                                         : found >= 0;
            std::wstring said;
            int index = found;
            if (held) {
                said = Text(Msg::CommandHasAlready, {Named(nGame), fields.name});
            } else {
                Check(nGame, gateway, named, command.force);
                const EditResult put = named >= 0 ? m_model.Update(nGame, named, fields) : m_model.Add(nGame, fields);
                if (!put.Done())
                    throw Refusal(OneLine(put.message));
                said = Text(named >= 0 ? Msg::CliReplaced : Msg::CommandAdded, {Named(nGame), fields.name});
                index = named >= 0 ? named : m_model.GetGateways(nGame).GetGatewayCount() - 1;
            }
            // As a community's installer does: the gateway just put is the one the game starts on.
            if (command.markDefault)
                said += L"\n" + MarkDefault(nGame, index);
            return said;
        });
    }

    int Remove(const Command& command) {
        const std::wstring& name = command.operands[0];
        bool found = false;
        std::wstring missing;
        ChangeGames(Games(command, false), [&](int nGame) {
            const int removed = m_model.RemoveNamed(nGame, name);
            if (removed > 0) {
                found = true;
                return Text(Msg::CommandRemoved, {Named(nGame), GatewayCount(removed), name});
            }
            // "Not there" would be a guess: the name may be in what could not be read.
            if (const std::optional<std::wstring> why = m_model.Unwritable(nGame))
                throw Refusal(*why);
            const std::wstring none = Text(Msg::CommandNoSuchName, {Named(nGame), name});
            missing += (missing.empty() ? L"" : L" ") + none;
            return none;
        });
        // As reg delete of a missing value: a script's loop learns that nothing went.
        if (!found)
            throw Refusal(missing);
        return kExitDone;
    }

    std::wstring MarkDefault(int nGame, int index) {
        const std::wstring name = Wide(m_model.GetGateways(nGame).m_gateways[static_cast<std::size_t>(index)].m_strName);
        if (m_model.DefaultGateway(nGame) == static_cast<std::size_t>(index))
            return Text(Msg::CliDefaultAlready, {Named(nGame), name});
        if (const EditResult marked = m_model.SetDefaultGateway(nGame, index); !marked.Done())
            throw Refusal(OneLine(marked.message));
        return Text(Msg::CliDefaultMarked, {Named(nGame), name});
    }

    // /default NAME: the first gateway of that name, found as /set finds it,
    // in each chosen game that has one; refused when none has.
    int MarkNamed(const Command& command) {
        const GameSet games = Games(command, false);
        const std::wstring& name = *command.defaultName;
        const std::optional<std::string> ansi = m_system.codePage.toAnsi(name);
        const SaveTurn turn = m_model.TakeSaveTurn();
        LoadInTurn(turn);
        std::wstring said, missing;
        bool found = false;
        for (int nGame = 0; nGame < m_model.Lists().Count(); ++nGame) {
            if (!games[nGame])
                continue;
            const int index = ansi ? m_model.FindNamed(nGame, *ansi) : -1;
            if (index < 0) {
                // As for /remove: the name may be in what could not be read.
                if (const std::optional<std::wstring> why = m_model.Unwritable(nGame))
                    throw Refusal(*why);
                const std::wstring none = Text(Msg::CommandNoSuchName, {Named(nGame), name});
                said += none + L"\n";
                missing += (missing.empty() ? L"" : L" ") + none;
                continue;
            }
            found = true;
            said += MarkDefault(nGame, index) + L"\n";
        }
        if (!found)
            throw Refusal(missing);
        Save(games);
        Say(said);
        return kExitDone;
    }

    // /default alone: the name of the game's marked gateway.
    int ShowDefault(const Command& command) {
        const int nGame = Listed(Games(command, true));
        m_model.Load();
        const CGameGateways& list = m_model.GetGateways(nGame);
        const LoadResult loaded = m_model.GetDocument(nGame).loaded;
        if (loaded == LoadResult::Unreadable || loaded == LoadResult::NotList)
            throw Failure(kExitRefused, Text(Msg::CliListUnreadable, {Named(nGame)}));
        const std::optional<std::size_t> marked = m_model.DefaultGateway(nGame);
        if (!marked)
            throw Failure(kExitRefused, Text(Msg::CliNoDefault, {Named(nGame)}));
        // A name printed is text leaving as /list's lines do: it passes the same rule.
        HeldBack(nGame, {list.m_gateways[*marked]});
        const std::wstring name = Wide(list.m_gateways[*marked].m_strName);
        RefuseUnprintable(name, name, nGame);
        Say(name + L"\n");
        return kExitDone;
    }

    ImportFile ReadImport(const std::wstring& path) const {
        const ImportRead read = m_model.ReadImport(
            path, [this](const std::wstring& file, std::vector<unsigned char>& bytes) -> std::optional<Message> {
                if (const std::optional<std::wstring> problem = m_system.readFile(file, bytes))
                    return Message(*problem);
                return std::nullopt;
            });
        if (read.file)
            return *read.file;
        if (!read.opened)
            throw Failure(kExitUsage, Text(Msg::CliCantRead, {path, Clause(read.reason)}));
        throw Failure(kExitUsage, read.line > 0
                                      ? Text(Msg::CliFileLine, {path, std::to_wstring(read.line), read.reason})
                                      : Text(Msg::CliFileProblem, {path, read.reason}));
    }

    int Import(const Command& command) {
        const ImportFile file = ReadImport(command.operands[0]);
        const GameSet games = command.game ? Games(command, false) : m_model.ImportLists(file, Games(command, false));
        const SaveTurn turn = m_model.TakeSaveTurn();
        LoadInTurn(turn);
        const MergeResult merge = m_model.Import(file, games);
        if (!merge.Merged())
            throw Refusal(merge.refusal);
        // Taken as regedit takes the file: the script that runs it can't fix the file, and regedit wouldn't ask.
        if (!merge.findings.empty())
            m_warnings.push_back(m_model.DescribeFindingsByLine(merge.findings) + L" " + Text(Msg::CliImportedAnyway));
        Save(games);
        Say(DescribeMerge(merge, m_model.Lists()));
        return kExitDone;
    }

    int Export(const Command& command) {
        const std::wstring& path = command.operands[0];
        m_model.Load();
        // A text file holds one list: the one named, else the one /list lists.
        const ExportFormat format = ExportFormatFor(path);
        const std::optional<GameSet> named =
            command.game ? std::optional<GameSet>(Games(command, true)) : std::nullopt;
        const int listed = named ? Listed(*named) : m_model.Lists().Listed();
        const ExportResult exported = m_model.Export(format, listed, named);
        if (!exported.refusal.empty())
            throw Failure(kExitRefused, Text(Msg::NothingExported) + L" " + OneLine(exported.refusal));
        if (const std::optional<std::wstring> problem = m_system.writeFile(path, exported.bytes))
            throw Failure(kExitRefused, Text(Msg::CliCantWrite, {path, Clause(*problem)}));
        m_changed = true;
        std::wstring names;
        int count = 0;
        for (int nGame = 0; nGame < m_model.Lists().Count(); ++nGame) {
            if (exported.missing[nGame]) {
                m_warnings.push_back(Text(Msg::LeftOutMissing, {Named(nGame)}));
            } else if (exported.leftOut[nGame]) {
                m_warnings.push_back(Text(Msg::CommandLeftOut, {Named(nGame)}));
            } else if (exported.held[nGame]) {
                names = count++ ? Text(Msg::GameAnd, {names, Named(nGame)}) : Named(nGame);
            }
        }
        Say(Text(Msg::CommandExported, {count == m_model.Lists().Count() ? Text(Msg::CliBothGames) : names}) + L"\n");
        return kExitDone;
    }

    int List(const Command& command) {
        const int nGame = Listed(Games(command, true));
        m_model.Load();
        const GameDocument& document = m_model.GetDocument(nGame);
        if (document.loaded == LoadResult::Unreadable || document.loaded == LoadResult::NotList)
            throw Failure(kExitRefused, Text(Msg::CliListUnreadable, {Named(nGame)}));
        if (document.loaded == LoadResult::Missing)
            m_warnings.push_back(m_model.NotStoredNotice(nGame));
        if (document.loaded == LoadResult::Partial)
            m_warnings.push_back(
                Text(Msg::CliListPartial, {Named(nGame), GatewayCount(document.gateways.m_gateways.size())}));
        HeldBack(nGame, document.gateways.m_gateways);
        // A script reads these lines back as names: none goes out altered.
        for (const CGateway& gateway : document.gateways.m_gateways)
            RefuseUnprintable(Wide(gateway.m_strName),
                    Wide(gateway.m_strName) + Wide(gateway.m_strAddress) + Wide(gateway.m_strTimezone), nGame);
        // No byte-order mark, which a script would take for part of the first name.
        m_said += Wide(GatewaysToText(document.gateways.m_gateways));
        return kExitDone;
    }

    // The lists /check and /repair take, once loaded: the one /game names, or every stored one.
    std::vector<int> Checked(const Command& command) {
        std::vector<int> lists;
        if (command.game) {
            lists.push_back(Listed(Games(command, true)));
            return lists;
        }
        for (int nGame = 0; nGame < m_model.Lists().Count(); ++nGame)
            if (m_model.GetDocument(nGame).loaded != LoadResult::Missing)
                lists.push_back(nGame);
        if (lists.empty())
            m_warnings.push_back(Text(Msg::NoListsNotice));
        return lists;
    }

    // A value that is there but could not be read at all: nothing to check it on.
    bool Unread(int nGame) const {
        const GameDocument& document = m_model.GetDocument(nGame);
        return !document.seen.Exists() && document.loaded == LoadResult::Unreadable;
    }

    // /check: a line a finding; 1 when there is any, or a list can't be read.
    int CheckLists(const Command& command) {
        m_model.Load();
        bool found = false, repairable = false;
        for (const int nGame : Checked(command)) {
            if (Unread(nGame)) {
                m_warnings.push_back(Text(Msg::CliListUnreadable, {Named(nGame)}));
                found = true;
                continue;
            }
            if (m_model.GetDocument(nGame).loaded == LoadResult::Missing) {
                m_warnings.push_back(Text(Msg::CliCheckNotStored, {Named(nGame)}));
                continue;
            }
            const std::vector<ListFinding> findings = m_model.ListFindings(nGame);
            for (const ListFinding& finding : findings)
                Say(Text(Msg::CliListFinding, {Named(nGame), DescribeListFinding(finding)}) + L"\n");
            if (findings.empty())
                Say(Text(Msg::CliCheckClean, {Named(nGame)}) + L"\n");
            found = found || !findings.empty();
            repairable = repairable || AnyRepairable(findings);
        }
        if (repairable)
            m_warnings.push_back(Text(Msg::CliRepairHint));
        return found ? kExitRefused : kExitDone;
    }

    // /repair: each list's repair, saved as every change is, under the turn and after a backup.
    int RepairLists(const Command& command) {
        const SaveTurn turn = m_model.TakeSaveTurn();
        LoadInTurn(turn);
        const std::vector<int> lists = Checked(command);
        GameSet games = m_model.AllLists(false);
        std::wstring said;
        for (const int nGame : lists) {
            if (Unread(nGame))
                throw Refusal(Text(Msg::CliListUnreadable, {Named(nGame)}));
            const RepairResult repair = m_model.Repair(nGame);
            games[nGame] = repair.Done();
            for (const ListFinding& finding : repair.repaired)
                said += Text(Msg::CliRepaired, {Named(nGame), DescribeListFinding(finding)}) + L"\n";
            const std::size_t left = m_model.ListFindings(nGame).size();
            if (!repair.Done() && left == 0)
                said += Text(Msg::CliNothingToRepair, {Named(nGame)}) + L"\n";
            if (left > 0)
                said += Text(Msg::CliRepairLeft,
                             {Named(nGame), left == 1 ? Text(Msg::ListFindingCount1)
                                                      : Text(Msg::ListFindingCountN, {std::to_wstring(left)})}) +
                        L"\n";
        }
        Save(games);
        Say(said);
        // Checked again as saved: a repair the game would not take as repaired is no success.
        const bool clean =
            std::none_of(lists.begin(), lists.end(), [&](int nGame) { return m_model.CanRepair(nGame); });
        return clean ? kExitDone : kExitRefused;
    }

    // Refuses text of the gateway `name` that standard output would print as "?".
    void RefuseUnprintable(const std::wstring& name, const std::wstring& text, int nGame) const {
        if (const std::optional<unsigned> codePage = m_output.CodePageLacking(text))
            throw Failure(kExitRefused, Text(Msg::CliCodePageLacks, {name, Named(nGame), std::to_wstring(*codePage)}));
    }

    const CommandSystem& m_system;
    const OutputSink& m_output;
    GatewayModel m_model;
    std::wstring m_said;
    std::vector<std::wstring> m_warnings;
    bool m_changed = false;
};

// A line on standard error, "Quenlow: " first, worded by `words` here, where
// running out of memory is caught too; false when it could not be written.
template <typename Words>
bool Complain(OutputSink& output, Words words) noexcept {
    try {
        return output.Err(Printed(Text(Msg::CliLine, {words()})));
    } catch (...) {
        // No memory left to word it: the fixed line needs none.
        return output.Err(L"Quenlow: out of memory.\r\n");
    }
}

}  // namespace

std::string ToUtf8(std::wstring_view text) {
    const std::vector<unsigned char> file = EncodeUtf8File(text);
    return std::string(file.begin() + 3, file.end());
}

std::wstring Printed(std::wstring_view text) {
    std::wstring lines;
    lines.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == L'\n' && (at == 0 || text[at - 1] != L'\r'))
            lines += L'\r';
        lines += text[at];
    }
    return lines;
}

StreamForm ChooseStreamForm(bool console, unsigned consoleOutputCodePage, unsigned ansiCodePage, bool utf8) {
    if (console)
        return {true, 0};
    if (utf8)
        return {false, kUtf8CodePage};
    return {false, consoleOutputCodePage ? consoleOutputCodePage : ansiCodePage};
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
    std::wstring said;
    bool changed = false;
    Command command;
    try {
        Parse(args, command);
        if (command.utf8)
            output.UseUtf8();
        Run run(system, output);
        status = run.Dispatch(command);
        said = run.Said();
        changed = run.Changed();
        for (const std::wstring& warning : run.Warnings())
            Complain(output, [&] { return warning; });
    } catch (const UsageError& e) {
        if (command.utf8)
            output.UseUtf8();
        Complain(output, [&] { return Text(Msg::CliUsageHint, {e.Text()}); });
        return kExitUsage;
    } catch (const Failure& e) {
        Complain(output, [&] { return e.Text(); });
        return e.Status();
    } catch (const std::bad_alloc&) {
        Complain(output, [] { return Text(Msg::CliOutOfMemory); });
        return kExitRefused;
    } catch (const std::exception& e) {
        // A failure nobody foresaw: before any write, or the save's own all-or-nothing.
        Complain(output, [&] { return Text(Msg::CliNothingWritten, {system.codePage.toWide(e.what())}); });
        return kExitRefused;
    } catch (...) {
        Complain(output, [] { return Text(Msg::CliUnexpected); });
        return kExitRefused;
    }
    if (!said.empty() && !output.Out(said)) {
        // 1 would tell the script that nothing was written.
        Complain(output, [&] { return Text(changed ? Msg::CliOutputFailedChanged : Msg::CliOutputFailed); });
        return changed ? kExitUnsaid : kExitRefused;
    }
    return status;
}
