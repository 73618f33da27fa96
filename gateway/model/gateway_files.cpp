/*
 * Reads gateways from a file, merges them into the lists shown, and writes lists out as a registry
 * file or as text. ReadImportFile goes by how the text starts: a registry file fills one
 * ImportedList a row of the table, while other text gives a single list offered to any row. A
 * value that can't be taken carries its reason in `problem`, on which MergeImport refuses; a
 * damaged line that may be a list's value throws RegFileError at once. MergeImport works on copies
 * and hands them over last, so a refusal leaves the caller's lists unchanged, and DescribeMerge
 * puts its result into words.
 */
#include "gateway_files.h"

#include "default_gateway.h"
#include "gateway_text.h"
#include "gateway_value.h"
#include "messages.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unordered_set>

namespace {

// REG_MULTI_SZ, the type an export gives a list whatever type its stored value has.
constexpr std::uint32_t kRegMultiSz = 7;

// The rows whose value lies under this key.
std::vector<int> RowsOfKey(const ListTable& table, std::wstring_view path) {
    // More than one row may lie under a key, told apart by value name, so all matches are
    // gathered. Case is ignored, as the registry ignores it in key names.
    std::vector<int> rows;
    for (int row = 0; row < table.Count(); ++row)
        if (SameWithoutCase(path, RegPath(table.Row(row).location)))
            rows.push_back(row);
    return rows;
}

// The row of this value under a key of `rows`, or -1.
int RowOfValue(const ListTable& table, const std::vector<int>& rows, std::wstring_view name) {
    for (int row : rows)
        if (SameWithoutCase(name, Widen(table.Row(row).location.valueName)))
            return row;
    return -1;
}

// A key above a list's key: regedit's exports name these, empty, first.
bool IsAboveListKey(const ListTable& table, std::wstring_view path) {
    // The character after `path` must be a backslash, so that Software counts as above
    // Software\Games but Soft does not. The length is compared first, which keeps that index
    // inside the string; a list's own key isn't above itself.
    for (const ListRow& row : table) {
        const std::wstring listPath = RegPath(row.location);
        if (path.size() < listPath.size() && listPath[path.size()] == L'\\' &&
            SameWithoutCase(path, std::wstring_view(listPath).substr(0, path.size())))
            return true;
    }
    return false;
}

std::wstring AtLine(int line, const std::wstring& reason) {
    return Text(Msg::AtLine, {std::to_wstring(line), reason});
}

// A timezone with letters and a dot is a host name: a list whose strings slipped by one or two.
bool HoldsAddress(std::string_view timezone) {
    // Both signs are needed: "5.5" has a dot but no letter and "UTC" a letter but no dot, so both
    // pass as timezones, while "eu.example.net" is caught.
    const bool letter = std::any_of(timezone.begin(), timezone.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    return letter && timezone.find('.') != std::string_view::npos;
}

// The value as the game reads it through the ANSI functions, decoded.
ImportedList TakeValue(const RegValue& value, const CodePage& codePage, const ListRow& row) {
    ImportedList taken;
    // Set before the checks, so that a value with a problem still counts as offered and stops the
    // merge, instead of passing for one that isn't in the file.
    taken.present = true;
    if (!CanHoldList(value.type)) {
        taken.problem = AtLine(value.line, Text(Msg::ImportNotList));
        return taken;
    }
    std::vector<unsigned char> bytes;
    // Text types hold UTF-16 and are turned into the code page's bytes; other types are taken byte
    // for byte. From here on both are the same kind of bytes.
    if (IsTextType(value.type)) {
        // UTF-16 takes two bytes a unit, so an odd count means the data is cut or isn't text.
        if (value.data.size() % 2 != 0) {
            taken.problem = AtLine(value.line, Text(Msg::ImportNotUtf16));
            return taken;
        }
        const std::optional<std::string> ansi = codePage.toAnsi(FromUtf16Bytes(value.data));
        if (!ansi) {
            taken.problem = AtLine(value.line, Text(Msg::ImportCodePage));
            return taken;
        }
        bytes.assign(ansi->begin(), ansi->end());
    } else {
        bytes = value.data;
    }
    // Has to come before the copy into `area`, which is of fixed size: the copy counts on a row's
    // limit being no more than kGatewayReadArea.
    if (!Fits(row, bytes.size())) {
        taken.problem =
            AtLine(value.line, Text(Msg::ImportListTooLarge, {Bytes(bytes.size()), Bytes(row.valueLimit)}));
        return taken;
    }
    unsigned char area[kGatewayReadArea];
    std::copy(bytes.begin(), bytes.end(), area);
    DecodeGatewayValue(area, bytes.size(), taken.list, codePage);
    // The game stops at an empty field; what follows would be lost without a word.
    if (EncodeGatewayValue(taken.list) != bytes) {
        taken.problem = AtLine(value.line, Text(Msg::ImportNotLaidOut));
        return taken;
    }
    // A list not stored takes these headers: they pass a gate too.
    if (!HeadersAdmitted(taken.list, codePage)) {
        taken.problem = AtLine(value.line, Text(Msg::ImportHeaderControl));
        return taken;
    }
    // The type was looked at first, when nothing was decoded; this second look takes in the
    // content as well.
    if (!IsList(value.type, taken.list, codePage)) {
        taken.problem = AtLine(value.line, Text(Msg::ImportNotList));
        return taken;
    }
    for (const CGateway& gateway : taken.list.m_gateways)
        if (const GateVerdict verdict = LetOut(gateway, codePage); !verdict.Admitted()) {
            taken.problem = AtLine(value.line, Text(TextProblemReason(verdict)));
            return taken;
        }
    // regedit would store it, and the games would show an address as a timezone: no list, but garbage.
    for (const CGateway& gateway : taken.list.m_gateways)
        if (HoldsAddress(gateway.m_strTimezone)) {
            taken.problem = AtLine(value.line, Text(Msg::ImportFieldsOutOfPlace, {codePage.toWide(gateway.m_strName)}));
            return taken;
        }
    // A registry value stands at one line, so its gateways share that number. The vector must stay
    // as long as the list, since MergeImport reads the two side by side.
    taken.lines.assign(taken.list.m_gateways.size(), value.line);
    return taken;
}

// The smallest limit of the table's lists: a text file's gateways may go into any of them.
std::size_t SmallestLimit(const ListTable& table) {
    // Starts from the read area, so the result never exceeds it, even for a table with no rows.
    std::size_t limit = kGatewayReadArea;
    for (const ListRow& row : table)
        limit = std::min(limit, row.valueLimit);
    return limit;
}

}  // namespace

// Throws RegFileError when the file as a whole can't be used. A problem with one list is kept in
// that list instead, and matters only if its row is merged.
ImportFile ReadImportFile(const std::vector<unsigned char>& bytes, const CodePage& codePage, const ListTable& table) {
    // Filled while the text is decoded and needed again by ParseRegText, so the two calls must
    // share it.
    HexText hex;
    const std::wstring text = DecodeFileText(bytes, codePage, &hex);
    ImportFile file;
    // One entry a row for either kind of file; an entry left as made here means the file offers
    // nothing for that row.
    file.games.resize(static_cast<std::size_t>(table.Count()));
    if (!StartsLikeRegFile(text)) {
        const GatewayTextParse parse = ParseGatewayImport(text, codePage, SmallestLimit(table));
        // Lines with the wrong number of fields suggest a file that is neither kind, so it is
        // refused as a whole and not noted as a problem of the list.
        if (parse.problem == GatewayTextParse::Problem::FieldCount)
            throw RegFileError(parse.line, Message(Msg::ImportNotReg, {TextProblemReason(parse)}));
        // A file of empty lines offers nothing.
        file.text.present = !parse.gateways.empty() || parse.problem != GatewayTextParse::Problem::None;
        // Only there to make the list complete: MergeImport takes headers from registry files
        // alone.
        file.text.list.m_strHeader1 = kDefaultHeader1;
        file.text.list.m_strHeader2 = kDefaultHeader2;
        file.text.list.m_gateways = parse.gateways;
        file.text.lines = parse.lines;
        // Gateways the parser found more than once; the merge counts them among those already
        // there.
        file.text.repeated = parse.repeated;
        if (parse.problem != GatewayTextParse::Problem::None)
            file.text.problem = AtLine(parse.line, Text(TextProblemReason(parse)));
        return file;
    }

    file.isReg = true;
    const RegFile reg = ParseRegText(text, codePage, hex);
    // A line that may be a list's value refuses the file: taking the
    // rest would write a list the player never meant.
    for (const RegSkipped& line : reg.skipped) {
        // A key of -1 means the line stood under no key, so it can't be a list's value and is only
        // counted.
        const RegKey* key = line.key >= 0 ? &reg.keys[static_cast<std::size_t>(line.key)] : nullptr;
        if (key && !key->deleted) {
            // A line whose name couldn't be read may be any value of its key, so under a list's
            // key it refuses the file. With a name, it does so only if the name is a list's.
            const std::vector<int> rows = RowsOfKey(table, key->path);
            if (!rows.empty() && (!line.named || RowOfValue(table, rows, line.name) >= 0))
                throw RegFileError(line.line, line.reason);
        }
        ++file.skipped;
    }
    // Applied in file order, as regedit does: a later line wins.
    for (const RegKey& key : reg.keys) {
        // Empty for a key that holds no list. For a key above a list's, the values below then find
        // no row and are counted as ignored one by one.
        const std::vector<int> rows = RowsOfKey(table, key.path);
        if (key.deleted || (rows.empty() && !IsAboveListKey(table, key.path))) {
            // A deleted key counts as one. An unrelated key counts its values, and at least one:
            // three values add 3, an empty key adds 1. A deletion also takes back what earlier
            // lines gave for the key's rows, but it never removes a list shown.
            file.ignored += key.deleted ? 1 : std::max<int>(1, static_cast<int>(key.values.size()));
            if (key.deleted)
                for (int row : rows)
                    file.games[row] = ImportedList();
            continue;
        }
        for (const RegValue& value : key.values) {
            const int row = RowOfValue(table, rows, value.name);
            // A deleted value is treated like a deleted key: the row goes back to offering
            // nothing, unless a later line gives it a value again.
            if (row < 0 || value.deleted) {
                ++file.ignored;
                if (row >= 0)
                    file.games[row] = ImportedList();
                continue;
            }
            // Replaces the whole entry, its problem included, so a bad value followed by a good
            // one for the same row does no harm.
            file.games[row] = TakeValue(value, codePage, table.Row(row));
        }
    }
    return file;
}

// A null pointer in `lists` leaves that row out, even if the file has a problem there. `stored`
// tells which rows have a value in the registry, and so keep their own headers.
MergeResult MergeImport(const ImportFile& file, const ListTable& table, const std::vector<CGameGateways*>& lists,
                        const std::vector<bool>& stored) {
    const std::size_t count = static_cast<std::size_t>(table.Count());
    if (lists.size() != count || stored.size() != count || (file.isReg && file.games.size() != count))
        throw std::invalid_argument("a merge takes one list a row");
    MergeResult result;
    result.ignored = file.ignored;
    result.skipped = file.skipped;
    result.games.resize(count);
    // The merge is built here, and `lists` is written only after the last refusal is behind.
    std::vector<CGameGateways> merged(count);
    bool anything = false;
    for (int game = 0; game < table.Count(); ++game) {
        if (!lists[game])
            continue;
        const ImportedList& source = file.isReg ? file.games[game] : file.text;
        if (!source.present)
            continue;
        const ListRow& row = table.Row(game);
        if (!source.problem.empty()) {
            result.refusal = Text(Msg::GameReason, {row.label, source.problem});
            return result;
        }
        anything = true;
        GameMerge& counts = result.games[game];
        counts.offered = true;
        merged[game] = *lists[game];
        // Read before gateways are appended, since a number past the end could come to mean one of
        // them.
        std::optional<std::size_t> mark = MarkedGateway(merged[game]);
        const bool takesHeaders = file.isReg && !stored[game];
        if (takesHeaders) {
            merged[game].m_strHeader1 = source.list.m_strHeader1;
            merged[game].m_strHeader2 = source.list.m_strHeader2;
        }
        // Linear, and stopped as soon as the list would pass the limit.
        std::unordered_set<CGateway, GatewayHash, GatewayEqual> have(merged[game].m_gateways.begin(),
                                                                     merged[game].m_gateways.end());
        // Measured after the headers are settled, as they are part of the encoded size.
        std::size_t size = EncodedGatewaySize(merged[game]);
        counts.already = source.repeated;
        for (std::size_t at = 0; at < source.list.m_gateways.size(); ++at) {
            const CGateway& gateway = source.list.m_gateways[at];
            // The insert both asks and remembers, so a gateway repeated in the file is caught as
            // well. A list of A and B given B, C and C adds 1 and counts 2 as already there.
            if (!have.insert(gateway).second) {
                ++counts.already;
                continue;
            }
            merged[game].AppendGateway(gateway);
            ++counts.added;
            // Grows only with gateways really added, so entry n is the line of the nth new one,
            // not of the nth in the file.
            counts.lines.push_back(at < source.lines.size() ? source.lines[at] : 0);
            size += EncodedGatewaySize(gateway);
            if (!Fits(row, size)) {
                result.refusal = Text(Msg::ImportGrowsPast, {row.label, Bytes(row.valueLimit)});
                // Clears the counts of this list and of those before it, so that a refused merge
                // reports nothing as added.
                result.games.assign(count, GameMerge());
                return result;
            }
        }
        // The list's own mark stays on its gateway; a list taking the file's
        // headers marks the gateway the file marks, wherever it is now.
        if (takesHeaders) {
            // The file's number can't be used as it is, because the gateway may have landed
            // elsewhere. If the file marks its second gateway and the list already held two
            // others, it ends at index 3. A file that marks none leaves the list unmarked.
            const std::optional<std::size_t> marked = MarkedGateway(source.list);
            mark.reset();
            if (marked) {
                const CGateway& gateway = source.list.m_gateways[*marked];
                const auto at = std::find_if(merged[game].m_gateways.begin(), merged[game].m_gateways.end(),
                                             [&](const CGateway& held) { return SameGateway(held, gateway); });
                mark = static_cast<std::size_t>(at - merged[game].m_gateways.begin());
            }
        }
        // A mark that can't be set at its place doesn't stop the merge; DescribeMerge tells the
        // player it was lost.
        counts.markLost = !MarkGateway(merged[game], mark);
    }
    if (!anything) {
        result.refusal = Text(file.isReg ? Msg::ImportNoRegValue : Msg::ImportNoGateways);
        result.games.assign(count, GameMerge());
        return result;
    }
    // The first write to the caller's lists. Rows the file had nothing for are left alone.
    for (int game = 0; game < table.Count(); ++game)
        if (result.games[game].offered)
            *lists[game] = std::move(merged[game]);
    return result;
}

// Each sentence ends with a line break. A refusal gives only its reason, without counts.
std::wstring DescribeMerge(const MergeResult& result, const ListTable& table) {
    if (!result.Merged())
        return Text(Msg::ImportRefused, {result.refusal}) + L"\n";
    std::wstring text;
    for (int game = 0; game < static_cast<int>(result.games.size()); ++game) {
        const GameMerge& counts = result.games[game];
        if (!counts.offered)
            continue;
        text += Text(counts.added == 1 ? Msg::ImportAdded1 : Msg::ImportAddedN,
                     {table.Row(game).label, std::to_wstring(counts.added), std::to_wstring(counts.already)}) +
                L"\n";
        if (counts.markLost)
            text += Text(Msg::ImportMarkLost, {table.Row(game).label}) + L"\n";
    }
    if (result.ignored > 0)
        text += Text(Msg::ImportIgnored, {std::to_wstring(result.ignored)}) + L"\n";
    if (result.skipped > 0)
        text += Text(Msg::ImportSkipped, {std::to_wstring(result.skipped)}) + L"\n";
    return text;
}

// A null pointer leaves its row out of the file; a vector shorter than the table throws
// std::out_of_range.
std::vector<unsigned char> ExportRegFile(const std::vector<const CGameGateways*>& lists, const ListTable& table,
                                         const CodePage& codePage) {
    RegFile file;
    for (int game = 0; game < table.Count(); ++game) {
        if (!lists.at(static_cast<std::size_t>(game)))
            continue;
        const ListLocation& location = table.Row(game).location;
        const std::vector<unsigned char> value = EncodeGatewayValue(*lists[game]);
        RegValue regValue;
        regValue.name = Widen(location.valueName);
        regValue.type = kRegMultiSz;
        // TakeValue's conversion the other way round: code page bytes become UTF-16, as registry
        // text is held. The length is passed along, because the zero bytes between the strings
        // would otherwise end the text at the first one.
        regValue.data = ToUtf16Bytes(
            codePage.toWide(std::string_view(reinterpret_cast<const char*>(value.data()), value.size())));
        AddValue(file, RegPath(location), std::move(regValue));
    }
    return WriteRegFile(file);
}

// Only the gateways are written. The headers stay behind, so a text file can't give them to
// another list.
std::vector<unsigned char> ExportTextFile(const CGameGateways& list, const CodePage& codePage) {
    return EncodeUtf8File(codePage.toWide(GatewaysToText(list.m_gateways)));
}
