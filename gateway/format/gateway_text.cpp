#include "gateway_text.h"

#include "gateway_value.h"
#include "messages.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_set>

std::string ByteCount(std::size_t count) {
    std::string digits = std::to_string(count);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

bool IsControlCharacter(char c) {
    // Trail bytes of the double-byte code pages start at 0x40, so a byte
    // below 0x20 is a control character in every code page.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

bool HoldsControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return IsControlCharacter(c); });
}

bool IsControlCharacter(wchar_t c) {
    // A NUL would end the string when stored, a tab or a line break would
    // split the gateway when its text is pasted back.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool HoldsControlCharacter(std::wstring_view text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return IsControlCharacter(c); });
}

std::size_t GatewayHash::operator()(const CGateway& gateway) const {
    const std::hash<std::string> hash;
    std::size_t seed = hash(gateway.m_strName);
    for (const std::string* text : {&gateway.m_strAddress, &gateway.m_strTimezone})
        seed ^= hash(*text) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

std::string GatewaysToText(const std::vector<CGateway>& gateways) {
    std::string text;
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

std::string TextProblemReason(const GatewayTextParse& parse) {
    switch (parse.problem) {
    case GatewayTextParse::Problem::None:
        return std::string();
    case GatewayTextParse::Problem::FieldCount:
        return AnsiText(parse.fields == 1 ? Msg::ReasonFieldCount1 : Msg::ReasonFieldCountN,
                        {std::to_string(parse.fields)});
    case GatewayTextParse::Problem::EmptyField:
        return AnsiText(Msg::ReasonEmptyField);
    case GatewayTextParse::Problem::Characters:
        return AnsiText(Msg::ReasonCodePage);
    case GatewayTextParse::Problem::Control: {
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", parse.control);
        return AnsiText(Msg::ReasonControl, {code});
    }
    case GatewayTextParse::Problem::TooLarge:
        return AnsiText(Msg::ReasonTooLarge, {ByteCount(kGatewayValueLimit)});
    }
    return std::string();
}

namespace {

GatewayTextParse Parse(std::wstring_view text, const ToAnsiText& toAnsi, bool distinct, std::size_t limit) {
    GatewayTextParse parse;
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
        ++number;
        // A line of blanks is a gateway of blank texts, as Add would take it.
        if (line.empty())
            continue;
        if (distinct && !lines.insert(line).second) {
            ++parse.repeated;
            continue;
        }

        std::vector<std::wstring_view> fields;
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find(L'\t', start);
            fields.push_back(line.substr(start, tab == std::wstring_view::npos ? tab : tab - start));
            if (tab == std::wstring_view::npos)
                break;
            start = tab + 1;
        }
        auto fail = [&](GatewayTextParse::Problem problem) {
            parse.gateways.clear();
            parse.repeated = 0;
            parse.problem = problem;
            parse.line = number;
            parse.fields = static_cast<int>(fields.size());
            return parse;
        };
        if (fields.size() != 3)
            return fail(GatewayTextParse::Problem::FieldCount);
        std::string texts[3];
        for (std::size_t i = 0; i < 3; ++i) {
            if (fields[i].empty())
                return fail(GatewayTextParse::Problem::EmptyField);
            std::optional<std::string> ansi = toAnsi(fields[i]);
            if (!ansi)
                return fail(GatewayTextParse::Problem::Characters);
            if (IsEmptyText(*ansi))
                return fail(GatewayTextParse::Problem::EmptyField);
            const auto control =
                std::find_if(ansi->begin(), ansi->end(), [](char c) { return IsControlCharacter(c); });
            if (control != ansi->end()) {
                parse.control = static_cast<unsigned char>(*control);
                return fail(GatewayTextParse::Problem::Control);
            }
            texts[i] = std::move(*ansi);
        }
        parse.gateways.push_back({std::move(texts[0]), std::move(texts[2]), std::move(texts[1])});
        size += EncodedGatewaySize(parse.gateways.back());
        if (size > limit)
            return fail(GatewayTextParse::Problem::TooLarge);
    }
    return parse;
}

}  // namespace

GatewayTextParse ParseGatewayText(std::wstring_view text, const ToAnsiText& toAnsi) {
    return Parse(text, toAnsi, false, SIZE_MAX);
}

GatewayTextParse ParseGatewayImport(std::wstring_view text, const ToAnsiText& toAnsi, std::size_t limit) {
    return Parse(text, toAnsi, true, limit);
}
