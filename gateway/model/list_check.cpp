#include "list_check.h"

#include "gateway_gate.h"
#include "messages.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

// Quoted strings of a value may be anything, a binary value's garbage too.
constexpr std::size_t kLongestShown = 60;

// The value's strings as the game walks them, each up to its NUL, where the
// decoder would stop, and what lies beyond.
struct ValueStrings {
    std::vector<std::string_view> strings;
    std::optional<std::string_view> cut;  // a last string whose NUL is missing
    bool ended = false;                   // an empty string ends them, as a list ends
    std::size_t after = 0;                // the bytes after that empty string, up to the last that is not a NUL
};

// The bytes from `from` up to the last one that is not a NUL: what trailing NULs hold is nothing.
std::size_t HeldAfter(std::span<const unsigned char> value, std::size_t from) {
    std::size_t end = value.size();
    while (end > from && value[end - 1] == 0)
        --end;
    return end > from ? end - from : 0;
}

ValueStrings SplitValue(std::span<const unsigned char> value, std::size_t readLimit, const CodePage& codePage) {
    ValueStrings split;
    const char* bytes = reinterpret_cast<const char*>(value.data());
    // As the decoder counts: a NUL needs a byte of the read area after it. A
    // value past the limit is read by nobody; it is split whole, to say what it holds.
    const std::size_t nulLimit = value.size() <= readLimit ? std::min(value.size(), readLimit - 1) : value.size();
    std::size_t start = 0;
    while (start < value.size()) {
        const void* nul = start < nulLimit ? std::memchr(bytes + start, 0, nulLimit - start) : nullptr;
        const std::size_t end =
            nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes) : value.size();
        std::string_view text(bytes + start, end - start);
        if (!nul)
            text = text.substr(0, text.find('\0'));
        if (IsEmptyText(text, codePage)) {
            split.ended = true;
            split.after = HeldAfter(value, start + text.size() + 1);
            return split;
        }
        if (!nul) {
            split.cut = text;
            return split;
        }
        split.strings.push_back(text);
        start = end + 1;
    }
    return split;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// The number a run of digits spells, or more than `cap` when it is larger.
std::size_t Number(std::string_view digits, std::size_t cap) {
    std::size_t number = 0;
    for (char c : digits) {
        number = number * 10 + static_cast<std::size_t>(c - '0');
        if (number > cap)
            return cap + 1;
    }
    return number;
}

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\u00A0' || c == L'\u3000';
}

// A field without its control characters and the blanks at either end.
struct Cleaning {
    bool needed = false;
    // The field so, where that is lossless: it converts back to its own bytes and is not empty.
    std::optional<std::string> text;
};

Cleaning Clean(std::string_view field, const CodePage& codePage) {
    const std::wstring wide = codePage.toWide(field);
    std::wstring kept;
    std::copy_if(wide.begin(), wide.end(), std::back_inserter(kept), [](wchar_t c) { return !IsControlCharacter(c); });
    const auto first = std::find_if_not(kept.begin(), kept.end(), IsBlank);
    const auto last = std::find_if_not(kept.rbegin(), kept.rend(), IsBlank).base();
    kept = first < last ? std::wstring(first, last) : std::wstring();
    if (kept == wide)
        return {};
    Cleaning cleaning{true, std::nullopt};
    const std::optional<std::string> back = codePage.toAnsi(wide);
    std::optional<std::string> ansi = codePage.toAnsi(kept);
    if (back && *back == field && ansi && !IsEmptyText(*ansi, codePage))
        cleaning.text = std::move(ansi);
    return cleaning;
}

std::wstring HowManyBytes(std::size_t count) {
    return count == 1 ? Text(Msg::ListBytes1) : Text(Msg::ListBytesN, {Bytes(count)});
}

std::wstring Quote(std::string_view text, const CodePage& codePage) {
    return QuoteText(text, codePage, kLongestShown);
}

std::wstring QuoteAll(const std::vector<std::string_view>& texts, const CodePage& codePage) {
    std::wstring quoted;
    for (std::string_view text : texts)
        quoted += (quoted.empty() ? L"" : L", ") + Quote(text, codePage);
    return quoted;
}

// The Nix package's list: a version, then address, timezone and name with no
// mark between. Its strings line up as gateways only when read from the second.
bool MarkMissing(const std::vector<std::string_view>& strings) {
    return strings.size() >= 4 && (strings.size() - 1) % 3 == 0 && !AllDigits(strings[1]) &&
           IsGatewayAddress(strings[1]) && (GameTimezone(strings[2]) || UtcTimezone(strings[2]));
}

struct Analysis {
    std::vector<ListFinding> findings;
    CGameGateways repaired;
    bool keepsAll = true;
};

class Checker {
public:
    Checker(const ListRules& rules, const CodePage& codePage) : m_rules(rules), m_codePage(codePage) {}

    Analysis Run(std::span<const unsigned char> value);

private:
    void Add(ListFindingCode code, ListPart part, std::size_t string, std::wstring text, std::wstring repair = {}) {
        const bool repairable = !repair.empty();
        m_analysis.findings.push_back({code, part, -1, string, {}, repairable, std::move(text), std::move(repair)});
    }
    void CheckHeaders(const std::vector<std::string_view>& strings, bool markMissing);
    void CheckGateway(std::size_t k, std::size_t string, std::string_view address, std::string_view timezone,
                      std::string_view name);
    void AddGatewayFinding(ListFindingCode code, std::size_t k, std::size_t string, std::string_view name,
                           std::wstring text, std::wstring repair, Finding soft = {});

    const ListRules& m_rules;
    const CodePage& m_codePage;
    Analysis m_analysis;
    std::vector<ListFinding> m_gatewayFindings;  // they follow those of the list as a whole
};

void Checker::CheckHeaders(const std::vector<std::string_view>& strings, bool markMissing) {
    const std::string_view version = strings[0];
    m_analysis.repaired.m_strHeader1 = version;
    if (m_rules.checkVersion && (!AllDigits(version) || Number(version, 1000) < 1000)) {
        m_analysis.repaired.m_strHeader1 = "1000";
        Add(AllDigits(version) ? ListFindingCode::VersionLow : ListFindingCode::VersionNotNumber, ListPart::Version,
            0, Text(AllDigits(version) ? Msg::ListVersionLow : Msg::ListVersionNotNumber, {Quote(version, m_codePage)}),
            Text(Msg::ListRepairMakes, {L"\"1000\""}));
    }

    if (markMissing) {
        m_analysis.repaired.m_strHeader2 = "00";
        Add(ListFindingCode::MarkMissing, ListPart::Mark, 1, Text(Msg::ListMarkMissing, {Quote(strings[1], m_codePage)}),
            Text(Msg::ListRepairMarkMissing, {Quote(strings[1], m_codePage)}));
        return;
    }
    const std::string_view mark = strings[1];
    m_analysis.repaired.m_strHeader2 = mark;
    if (AllDigits(mark) && mark.size() == 2)
        return;
    const std::wstring quoted = Quote(mark, m_codePage);
    const std::size_t number = AllDigits(mark) ? Number(mark, 99) : 0;
    if (number > 99) {
        Add(ListFindingCode::MarkPast99, ListPart::Mark, 1, Text(Msg::ListMarkPast99, {quoted}));
        return;
    }
    const ListFindingCode code = mark.size() == 1   ? ListFindingCode::MarkOneCharacter
                                 : mark.size() == 2 ? ListFindingCode::MarkNotDigits
                                                    : ListFindingCode::MarkLong;
    const Msg text = mark.size() == 1 ? Msg::ListMarkOneCharacter
                     : mark.size() == 2 ? Msg::ListMarkNotDigits
                                        : Msg::ListMarkLong;
    // Digits keep their number; text without a digit marks none, as "00" does.
    // Anything between ("-1", " 1") is the player's to judge.
    if (AllDigits(mark) || std::none_of(mark.begin(), mark.end(), IsDigit)) {
        std::string repaired = {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
        const std::wstring said = Text(Msg::ListRepairMakes, {L"\"" + std::wstring(repaired.begin(), repaired.end()) + L"\""});
        m_analysis.repaired.m_strHeader2 = std::move(repaired);
        Add(code, ListPart::Mark, 1, Text(text, {quoted}), said);
    } else {
        Add(code, ListPart::Mark, 1, Text(text, {quoted}));
    }
}

void Checker::AddGatewayFinding(ListFindingCode code, std::size_t k, std::size_t string, std::string_view name,
                                std::wstring text, std::wstring repair, Finding soft) {
    const bool repairable = !repair.empty();
    m_gatewayFindings.push_back(
        {code, ListPart::Gateway, static_cast<int>(k), string, std::move(soft), repairable,
         Text(Msg::ListAtGateway, {std::to_wstring(k + 1), Quote(name, m_codePage), text}), std::move(repair)});
}

void Checker::CheckGateway(std::size_t k, std::size_t string, std::string_view address, std::string_view timezone,
                           std::string_view name) {
    CGateway gateway{std::string(name), std::string(timezone), std::string(address)};
    const struct {
        ListFindingCode code;
        Msg text;
        std::size_t string;
        std::string& field;
    } fields[] = {
        {ListFindingCode::AddressControl, Msg::ListAddressControl, string, gateway.m_strAddress},
        {ListFindingCode::TimezoneControl, Msg::ListTimezoneControl, string + 1, gateway.m_strTimezone},
    };
    for (const auto& field : fields) {
        Cleaning cleaning = Clean(field.field, m_codePage);
        if (!cleaning.needed)
            continue;
        std::wstring repair = cleaning.text ? Text(Msg::ListRepairMakes, {Quote(*cleaning.text, m_codePage)}) : L"";
        AddGatewayFinding(field.code, k, field.string, name, Text(field.text, {Quote(field.field, m_codePage)}),
                          std::move(repair));
        if (cleaning.text)
            field.field = std::move(*cleaning.text);
    }

    // As a Diablo II launcher writes its gateway: timezone, address, name. A
    // timezone of one label ("five") may be a word as well as a host: not that.
    std::size_t addressAt = string;
    std::size_t timezoneAt = string + 1;
    if (GameTimezone(gateway.m_strAddress) && IsGatewayAddress(gateway.m_strTimezone) &&
        gateway.m_strTimezone.find('.') != std::string::npos) {
        AddGatewayFinding(ListFindingCode::FieldsSwapped, k, string, name,
                          Text(Msg::ListFieldsSwapped,
                               {Quote(gateway.m_strAddress, m_codePage), Quote(gateway.m_strTimezone, m_codePage)}),
                          Text(Msg::ListRepairSwapped, {Quote(gateway.m_strTimezone, m_codePage),
                                                        Quote(gateway.m_strAddress, m_codePage)}));
        std::swap(gateway.m_strAddress, gateway.m_strTimezone);
        std::swap(addressAt, timezoneAt);
    }

    // Against the gateways before it, so that a name held twice is told once.
    std::vector<CGateway>& before = m_analysis.repaired.m_gateways;
    for (Finding& soft : ::CheckGateway(gateway, before, -1, m_codePage)) {
        const bool utc = soft.kind == FindingKind::TimezoneUtc;
        std::wstring text = DescribeFinding(soft, m_codePage);
        std::wstring repair = utc ? Text(Msg::ListRepairMakes, {L"\"" + std::to_wstring(soft.hours) + L"\""}) : L"";
        if (utc)
            gateway.m_strTimezone = std::to_string(soft.hours);
        const std::size_t at = soft.kind == FindingKind::DuplicateGateway || soft.kind == FindingKind::DuplicateName
                                   ? string + 2
                               : soft.kind == FindingKind::TimezoneUtc || soft.kind == FindingKind::TimezoneNotWhole ||
                                       soft.kind == FindingKind::TimezoneRange
                                   ? timezoneAt
                                   : addressAt;
        AddGatewayFinding(ListFindingCode::Soft, k, at, name, std::move(text), std::move(repair), std::move(soft));
    }
    before.push_back(std::move(gateway));
}

Analysis Checker::Run(std::span<const unsigned char> value) {
    const ValueStrings split = SplitValue(value, m_rules.readLimit, m_codePage);
    const std::vector<std::string_view>& strings = split.strings;

    if (m_rules.overrideStored && m_rules.overrideRole == OverrideRole::ReadFirst)
        Add(ListFindingCode::OverrideHides, ListPart::List, 0, Text(Msg::ListOverrideHides));
    if (m_rules.overrideStored && m_rules.overrideRole == OverrideRole::Override)
        Add(ListFindingCode::OverrideInUse, ListPart::List, 0, Text(Msg::ListOverrideInUse));

    const bool markMissing = MarkMissing(strings);
    const bool headers = markMissing || strings.size() >= 2;
    if (headers)
        CheckHeaders(strings, markMissing);

    if (value.size() > m_rules.readLimit)
        Add(ListFindingCode::OverLimit, ListPart::List, 0,
            Text(Msg::ListOverLimit, {Bytes(value.size()), Bytes(m_rules.readLimit)}));

    // What follows the last whole gateway; the decoder never takes it.
    const std::size_t first = markMissing ? 1 : 2;
    const std::size_t count = headers ? (strings.size() - first) / 3 : 0;
    std::vector<std::string_view> leftOver(strings.begin() + static_cast<std::ptrdiff_t>(headers ? first + 3 * count : 0),
                                           strings.end());
    if (split.cut)
        leftOver.push_back(*split.cut);
    if (!leftOver.empty()) {
        m_analysis.keepsAll = false;
        if (!headers) {
            Add(ListFindingCode::NoHeaders, ListPart::List, 0, Text(Msg::ListNoHeaders, {QuoteAll(leftOver, m_codePage)}));
        } else {
            const std::size_t last = first + 3 * count;
            const std::wstring where =
                count == 0 ? Text(Msg::ListAfterHeaders)
                           : Text(Msg::ListAfterGateway, {std::to_wstring(count), Quote(strings[last - 1], m_codePage)});
            Add(ListFindingCode::CutShort, ListPart::List, last,
                Text(m_rules.readByDiablo2 ? Msg::ListCutShortFatal : Msg::ListCutShort,
                     {where, QuoteAll(leftOver, m_codePage)}));
        }
    }
    if (split.ended && split.after > 0) {
        m_analysis.keepsAll = false;
        if (strings.empty())
            Add(ListFindingCode::EndsEarly, ListPart::List, 0, Text(Msg::ListBeginsEmpty, {HowManyBytes(split.after)}));
        else
            Add(ListFindingCode::EndsEarly, ListPart::List, strings.size(),
                Text(Msg::ListEndsEarly, {Quote(strings.back(), m_codePage), HowManyBytes(split.after)}));
    }
    // Encoding the list adds the final empty string.
    if (headers && !split.ended && !split.cut && m_rules.readByDiablo2)
        Add(ListFindingCode::NoEnd, ListPart::List, strings.size(), Text(Msg::ListNoEnd), Text(Msg::ListRepairEnd));

    // A value past the limit may be any size (a megabyte is no burden to the
    // registry), while the soft checks take time with the square of the
    // count: its gateways are checked as far as a list can reach.
    const bool overLimit = value.size() > m_rules.readLimit;
    const char* base = reinterpret_cast<const char*>(value.data());
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t at = first + 3 * k;
        const std::string_view name = strings[at + 2];
        if (overLimit && static_cast<std::size_t>(name.data() + name.size() + 1 - base) >= m_rules.readLimit)
            break;
        CheckGateway(k, at, strings[at], strings[at + 1], name);
    }
    for (ListFinding& finding : m_gatewayFindings)
        m_analysis.findings.push_back(std::move(finding));

    // A repair that the game could not read back is none; neither is one of
    // a value that nobody reads, and whose gateways were not all checked.
    if (overLimit || EncodedGatewaySize(m_analysis.repaired) > m_rules.readLimit) {
        for (ListFinding& finding : m_analysis.findings) {
            finding.repairable = false;
            finding.repair.clear();
        }
    }
    return std::move(m_analysis);
}

Analysis Analyse(std::span<const unsigned char> value, const ListRules& rules, const CodePage& codePage) {
    return Checker(rules, codePage).Run(value);
}

}  // namespace

std::vector<ListFinding> CheckList(std::span<const unsigned char> value, const ListRules& rules,
                                   const CodePage& codePage) {
    return Analyse(value, rules, codePage).findings;
}

std::vector<ListFinding> CheckList(const CGameGateways& list, const ListRules& rules, const CodePage& codePage) {
    return CheckList(EncodeGatewayValue(list), rules, codePage);
}

bool AnyRepairable(const std::vector<ListFinding>& findings) {
    return std::any_of(findings.begin(), findings.end(), [](const ListFinding& f) { return f.repairable; });
}

std::wstring DescribeListFinding(const ListFinding& finding) {
    return finding.repairable ? Text(Msg::ListFindingRepairLine, {finding.text, finding.repair})
                              : Text(Msg::ListFindingLine, {finding.text});
}

std::optional<ListRepair> RepairList(std::span<const unsigned char> value, const ListRules& rules,
                                     const CodePage& codePage) {
    Analysis analysis = Analyse(value, rules, codePage);
    if (!AnyRepairable(analysis.findings))
        return std::nullopt;
    return ListRepair{std::move(analysis.repaired), analysis.keepsAll};
}

std::optional<ListRepair> RepairList(const CGameGateways& list, const ListRules& rules, const CodePage& codePage) {
    return RepairList(EncodeGatewayValue(list), rules, codePage);
}
