#include "gateway_files.h"

#include "default_gateway.h"
#include "gateway_text.h"
#include "gateway_value.h"
#include "messages.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

constexpr std::uint32_t kRegMultiSz = 7;

// Registry names compare without regard to case; ours are ASCII.
bool SameName(std::wstring_view a, std::wstring_view b) {
    auto fold = [](wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](wchar_t x, wchar_t y) {
               return fold(x) == fold(y);
           });
}

int GameOfKey(std::wstring_view path) {
    for (int game = 0; game < kGameCount; ++game)
        if (SameName(path, GameRegPath(game)))
            return game;
    return -1;
}

// A key above a game's key: regedit's exports name these, empty, first.
bool IsAboveGameKey(std::wstring_view path) {
    for (int game = 0; game < kGameCount; ++game) {
        const std::wstring gamePath = GameRegPath(game);
        if (path.size() < gamePath.size() && gamePath[path.size()] == L'\\' &&
            SameName(path, std::wstring_view(gamePath).substr(0, path.size())))
            return true;
    }
    return false;
}

std::string AtLine(int line, const std::string& reason) {
    return AnsiText(Msg::AtLine, {std::to_string(line), reason});
}

// The value as the game reads it through the ANSI functions, decoded.
ImportedList TakeValue(const RegValue& value, const CodePage& codePage) {
    ImportedList taken;
    taken.present = true;
    std::vector<unsigned char> bytes;
    if (IsTextType(value.type)) {
        if (value.data.size() % 2 != 0) {
            taken.problem = AtLine(value.line, AnsiText(Msg::ImportNotUtf16));
            return taken;
        }
        const std::optional<std::string> ansi = codePage.toAnsi(FromUtf16Bytes(value.data));
        if (!ansi) {
            taken.problem = AtLine(value.line, AnsiText(Msg::ImportCodePage));
            return taken;
        }
        bytes.assign(ansi->begin(), ansi->end());
    } else {
        bytes = value.data;
    }
    if (bytes.size() > kGatewayValueLimit) {
        taken.problem = AtLine(value.line, AnsiText(Msg::ImportListTooLarge,
                                                    {ByteCount(bytes.size()), ByteCount(kGatewayValueLimit)}));
        return taken;
    }
    unsigned char area[kGatewayReadArea];
    std::copy(bytes.begin(), bytes.end(), area);
    taken.list.m_strHeader1 = kDefaultHeader1;
    taken.list.m_strHeader2 = kDefaultHeader2;
    DecodeGatewayValue(area, bytes.size(), taken.list);
    // The game stops at an empty field; what follows would be lost without a word.
    if (EncodeGatewayValue(taken.list) != bytes) {
        taken.problem = AtLine(value.line, AnsiText(Msg::ImportNotLaidOut));
        return taken;
    }
    // A game without a list takes these headers: they pass a gate too.
    if (!HeadersAdmitted(taken.list, codePage)) {
        taken.problem = AtLine(value.line, AnsiText(Msg::ImportHeaderControl));
        return taken;
    }
    for (const CGateway& gateway : taken.list.m_gateways)
        if (const GateVerdict verdict = LetOut(gateway, codePage); !verdict.Admitted()) {
            taken.problem = AtLine(value.line, TextProblemReason(verdict));
            return taken;
        }
    taken.lines.assign(taken.list.m_gateways.size(), value.line);
    return taken;
}

std::string GameName(int game) {
    return GetGameInfo(game).displayName;
}

}  // namespace

std::wstring GameRegPath(int nGame) {
    return L"HKEY_CURRENT_USER\\" + Widen(GetGameInfo(nGame).keyPath);
}

ImportFile ReadImportFile(const std::vector<unsigned char>& bytes, const CodePage& codePage) {
    const std::wstring text = DecodeFileText(bytes, codePage);
    ImportFile file;
    if (!StartsLikeRegFile(text)) {
        const GatewayTextParse parse = ParseGatewayImport(text, codePage.toAnsi, kGatewayValueLimit);
        if (parse.problem == GatewayTextParse::Problem::FieldCount)
            throw RegFileError(parse.line, AnsiText(Msg::ImportNotReg, {TextProblemReason(parse)}));
        // A file of empty lines offers nothing.
        file.text.present = !parse.gateways.empty() || parse.problem != GatewayTextParse::Problem::None;
        file.text.list.m_strHeader1 = kDefaultHeader1;
        file.text.list.m_strHeader2 = kDefaultHeader2;
        file.text.list.m_gateways = parse.gateways;
        file.text.lines = parse.lines;
        file.text.repeated = parse.repeated;
        if (parse.problem != GatewayTextParse::Problem::None)
            file.text.problem = AtLine(parse.line, TextProblemReason(parse));
        return file;
    }

    file.isReg = true;
    const RegFile reg = ParseRegText(text, codePage);
    const std::wstring valueName = Widen(kGatewayValueName);
    // Applied in file order, as regedit does: a later line wins.
    for (const RegKey& key : reg.keys) {
        const int game = GameOfKey(key.path);
        if (key.deleted || (game < 0 && !IsAboveGameKey(key.path))) {
            file.ignored += key.deleted ? 1 : std::max<int>(1, static_cast<int>(key.values.size()));
            if (key.deleted && game >= 0)
                file.games[game] = ImportedList();
            continue;
        }
        for (const RegValue& value : key.values) {
            if (game < 0 || !SameName(value.name, valueName) || value.deleted) {
                ++file.ignored;
                if (game >= 0 && value.deleted && SameName(value.name, valueName))
                    file.games[game] = ImportedList();
                continue;
            }
            file.games[game] = TakeValue(value, codePage);
        }
    }
    return file;
}

MergeResult MergeImport(const ImportFile& file, const std::array<CGameGateways*, kGameCount>& lists,
                        const std::array<bool, kGameCount>& stored) {
    MergeResult result;
    result.ignored = file.ignored;
    std::array<CGameGateways, kGameCount> merged;
    bool anything = false;
    for (int game = 0; game < kGameCount; ++game) {
        if (!lists[game])
            continue;
        const ImportedList& source = file.isReg ? file.games[game] : file.text;
        if (!source.present)
            continue;
        if (!source.problem.empty()) {
            result.refusal = AnsiText(Msg::GameReason, {GameName(game), source.problem});
            return result;
        }
        anything = true;
        GameMerge& counts = result.games[game];
        counts.offered = true;
        merged[game] = *lists[game];
        std::optional<std::size_t> mark = MarkedGateway(merged[game]);
        const bool takesHeaders = file.isReg && !stored[game];
        if (takesHeaders) {
            merged[game].m_strHeader1 = source.list.m_strHeader1;
            merged[game].m_strHeader2 = source.list.m_strHeader2;
        }
        // Linear, and stopped as soon as the list would pass the limit.
        std::unordered_set<CGateway, GatewayHash, GatewayEqual> have(merged[game].m_gateways.begin(),
                                                                     merged[game].m_gateways.end());
        std::size_t size = EncodedGatewaySize(merged[game]);
        counts.already = source.repeated;
        for (std::size_t at = 0; at < source.list.m_gateways.size(); ++at) {
            const CGateway& gateway = source.list.m_gateways[at];
            if (!have.insert(gateway).second) {
                ++counts.already;
                continue;
            }
            merged[game].AppendGateway(gateway);
            ++counts.added;
            counts.lines.push_back(at < source.lines.size() ? source.lines[at] : 0);
            size += EncodedGatewaySize(gateway);
            if (size > kGatewayValueLimit) {
                result.refusal = AnsiText(Msg::ImportGrowsPast, {GameName(game), ByteCount(kGatewayValueLimit)});
                result.games = {};
                return result;
            }
        }
        // The list's own mark stays on its gateway; a list taking the file's
        // headers marks the gateway the file marks, wherever it is now.
        if (takesHeaders) {
            const std::optional<std::size_t> marked = MarkedGateway(source.list);
            mark.reset();
            if (marked) {
                const CGateway& gateway = source.list.m_gateways[*marked];
                const auto at = std::find_if(merged[game].m_gateways.begin(), merged[game].m_gateways.end(),
                                             [&](const CGateway& held) { return SameGateway(held, gateway); });
                mark = static_cast<std::size_t>(at - merged[game].m_gateways.begin());
            }
        }
        MarkGateway(merged[game], mark);
    }
    if (!anything) {
        result.refusal = AnsiText(file.isReg ? Msg::ImportNoRegValue : Msg::ImportNoGateways);
        result.games = {};
        return result;
    }
    for (int game = 0; game < kGameCount; ++game)
        if (result.games[game].offered)
            *lists[game] = std::move(merged[game]);
    return result;
}

std::string DescribeMerge(const MergeResult& result) {
    if (!result.Merged())
        return AnsiText(Msg::ImportRefused, {result.refusal}) + "\n";
    std::string text;
    for (int game = 0; game < kGameCount; ++game) {
        const GameMerge& counts = result.games[game];
        if (!counts.offered)
            continue;
        text += AnsiText(counts.added == 1 ? Msg::ImportAdded1 : Msg::ImportAddedN,
                         {GameName(game), std::to_string(counts.added), std::to_string(counts.already)}) +
                "\n";
    }
    if (result.ignored > 0)
        text += AnsiText(Msg::ImportIgnored, {std::to_string(result.ignored)}) + "\n";
    return text;
}

std::vector<unsigned char> ExportRegFile(const std::array<const CGameGateways*, kGameCount>& lists,
                                         const CodePage& codePage) {
    RegFile file;
    for (int game = 0; game < kGameCount; ++game) {
        if (!lists[game])
            continue;
        const std::vector<unsigned char> value = EncodeGatewayValue(*lists[game]);
        RegValue regValue;
        regValue.name = Widen(kGatewayValueName);
        regValue.type = kRegMultiSz;
        regValue.data = ToUtf16Bytes(
            codePage.toWide(std::string_view(reinterpret_cast<const char*>(value.data()), value.size())));
        file.keys.push_back(RegKey{GameRegPath(game), false, {std::move(regValue)}, 0});
    }
    return WriteRegFile(file);
}

std::vector<unsigned char> ExportTextFile(const CGameGateways& list, const CodePage& codePage) {
    return EncodeUtf8File(codePage.toWide(GatewaysToText(list.m_gateways)));
}
