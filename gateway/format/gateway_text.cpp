/*
 * Writes gateways as lines of name, address and timezone divided by tabs, and reads such lines
 * back. Parse does the reading for both public parsers, which differ only in whether repeated
 * lines are dropped; it splits the text and leaves judging the fields to AdmitGateway. Reading is
 * all or nothing: the first bad line empties the result and is reported by number.
 * TextProblemReason turns that report, or a bare gate verdict, into a message.
 */
#include "gateway_text.h"

#include "gateway_value.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <unordered_set>

std::size_t GatewayHash::operator()(const CGateway& gateway) const {
    const std::hash<std::string> hash;
    std::size_t seed = hash(gateway.m_strName);
    // The shifted seed goes into each step, so the order of the texts matters and swapping name
    // and address generally gives another hash.
    for (const std::string* text : {&gateway.m_strAddress, &gateway.m_strTimezone})
        seed ^= hash(*text) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

std::string GatewaysToText(const std::vector<CGateway>& gateways) {
    std::string text;
    // The texts are written unchecked, so a tab or line break inside one would not read back as
    // the same gateway. The address goes before the timezone, as Parse expects, and the last line
    // gets its line end too.
    for (const CGateway& gateway : gateways) {
        text += gateway.m_strName;
        text += '\t';
        text += gateway.m_strAddress;
        text += '\t';
        text += gateway.m_strTimezone;
        text += "\r\n";
    }
    return text;
}

Message TextProblemReason(const GatewayTextParse& parse) {
    switch (parse.problem) {
    case GatewayTextParse::Problem::None:
        return Message();
    case GatewayTextParse::Problem::FieldCount:
        return Message(parse.fields == 1 ? Msg::ReasonFieldCount1 : Msg::ReasonFieldCountN,
                       {std::to_wstring(parse.fields)});
    case GatewayTextParse::Problem::EmptyField:
        return Message(Msg::ReasonEmptyField);
    case GatewayTextParse::Problem::Characters:
        return Message(Msg::ReasonCodePage);
    case GatewayTextParse::Problem::Control: {
        wchar_t code[8];
        // At least two digits are printed, so 7 becomes 0x07. The highest control character, 0x9F,
        // takes four characters and a NUL of the eight.
        std::swprintf(code, 8, L"0x%02X", parse.control);
        return Message(Msg::ReasonControl, {std::wstring(code)});
    }
    case GatewayTextParse::Problem::TooLarge:
        return Message(Msg::ReasonTooLarge, {Message::Bytes(parse.limit)});
    }
    return Message();
}

namespace {

// A wrong field count has no counterpart among the verdicts, because the gate is always given
// exactly three texts.
GatewayTextParse::Problem ProblemOf(const GateVerdict& verdict) {
    switch (verdict.problem) {
    case GateVerdict::Problem::Empty:
        return GatewayTextParse::Problem::EmptyField;
    case GateVerdict::Problem::Control:
        return GatewayTextParse::Problem::Control;
    case GateVerdict::Problem::CodePage:
        return GatewayTextParse::Problem::Characters;
    case GateVerdict::Problem::TooLarge:
        return GatewayTextParse::Problem::TooLarge;
    default:
        return GatewayTextParse::Problem::None;
    }
}

}  // namespace

Message TextProblemReason(const GateVerdict& verdict) {
    GatewayTextParse parse;
    // The gate measures a single gateway against the read area, so that is the limit the message
    // must name.
    parse.limit = kGatewayReadArea;
    parse.problem = ProblemOf(verdict);
    parse.control = static_cast<unsigned>(verdict.control);
    return TextProblemReason(parse);
}

namespace {

GatewayTextParse Parse(std::wstring_view text, const CodePage& codePage, bool distinct, std::size_t limit) {
    GatewayTextParse parse;
    parse.limit = limit;
    // Notepad and some chat programs put a byte-order mark before UTF-16 text.
    if (!text.empty() && text.front() == L'\xFEFF')
        text.remove_prefix(1);
    // A repeated line is left out before its costly conversion; lines that
    // differ convert to gateways that differ, the conversion being lossless.
    std::unordered_set<std::wstring_view> lines;
    std::size_t size = 0;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of(L"\r\n");
        const std::wstring_view line = text.substr(0, end);
        std::size_t next = end == std::wstring_view::npos ? text.size() : end + 1;
        if (end != std::wstring_view::npos && text[end] == L'\r' && next < text.size() && text[next] == L'\n')
            ++next;
        text.remove_prefix(next);
        // Counted before any line is skipped, so that reported numbers match what an editor shows.
        ++number;
        // A line of blanks is a gateway of blank texts, as Add would take it.
        if (line.empty())
            continue;
        // The set holds views into the caller's text and copies nothing. The first of several
        // equal lines stays; the others are only counted.
        if (distinct && !lines.insert(line).second) {
            ++parse.repeated;
            continue;
        }

        std::vector<std::wstring_view> fields;
        // Every tab divides, so "a\t\tb" gives three fields with an empty one in the middle, and a
        // tab at the end of a complete line gives a fourth field.
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find(L'\t', start);
            fields.push_back(line.substr(start, tab == std::wstring_view::npos ? tab : tab - start));
            if (tab == std::wstring_view::npos)
                break;
            start = tab + 1;
        }
        // Clears what was gathered so far, so that a caller can't take half a list for a whole
        // one.
        auto fail = [&](GatewayTextParse::Problem problem) {
            parse.gateways.clear();
            parse.lines.clear();
            parse.repeated = 0;
            parse.problem = problem;
            parse.line = number;
            parse.fields = static_cast<int>(fields.size());
            return parse;
        };
        if (fields.size() != 3)
            return fail(GatewayTextParse::Problem::FieldCount);
        CGateway gateway;
        const GateVerdict verdict = AdmitGateway({fields[0], fields[1], fields[2]}, codePage, gateway);
        if (!verdict.Admitted()) {
            // Must be set before `fail`, which returns a copy of `parse`.
            parse.control = static_cast<unsigned>(verdict.control);
            return fail(ProblemOf(verdict));
        }
        size += EncodedGatewaySize(gateway);
        parse.gateways.push_back(std::move(gateway));
        parse.lines.push_back(number);
        // Checked after each gateway, so an oversized text is dropped early and the reported line
        // is the one that crossed the limit. The sum covers gateways only, not a list's headers.
        if (size > limit)
            return fail(GatewayTextParse::Problem::TooLarge);
    }
    return parse;
}

}  // namespace

GatewayTextParse ParseGatewayText(std::wstring_view text, const CodePage& codePage, std::size_t limit) {
    // Repeated lines are kept here, each as a gateway of its own.
    return Parse(text, codePage, false, limit);
}

GatewayTextParse ParseGatewayImport(std::wstring_view text, const CodePage& codePage, std::size_t limit) {
    return Parse(text, codePage, true, limit);
}
