/*
 * Converts gateway lists to tab-separated text and back. Reading splits the text at line breaks
 * and tabs, then converts each field through the caller's function and checks it. It is all or
 * nothing: the result holds every gateway or, after a bad line, only that line's details.
 */
#include "gateway_text.h"

std::string ByteCount(std::size_t count) {
    std::string digits = std::to_string(count);
    // Works from the right, so the positions still to come stay valid: 1234567 becomes 1234,567,
    // then 1,234,567.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

// Fields go out unescaped, so one holding a tab or a line break would not read back as the same
// gateway.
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

GatewayTextParse ParseGatewayText(std::wstring_view text, const ToAnsiText& toAnsi) {
    GatewayTextParse parse;
    // Notepad and some chat programs put a byte-order mark before UTF-16 text.
    if (!text.empty() && text.front() == L'\xFEFF')
        text.remove_prefix(1);
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of(L"\r\n");
        const std::wstring_view line = text.substr(0, end);
        std::size_t next = end == std::wstring_view::npos ? text.size() : end + 1;
        // CRLF is one line end; taken as two, it would throw off the line numbers.
        if (end != std::wstring_view::npos && text[end] == L'\r' && next < text.size() && text[next] == L'\n')
            ++next;
        text.remove_prefix(next);
        // Empty lines count too, so the number matches what an editor shows.
        ++number;
        // A line of blanks is a gateway of blank texts, as Add would take it.
        if (line.empty())
            continue;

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
            // Checked again after conversion, because the converted text is what the gateway
            // keeps.
            if (IsEmptyText(*ansi))
                return fail(GatewayTextParse::Problem::EmptyField);
            texts[i] = std::move(*ansi);
        }
        // The timezone goes before the address here, unlike in the text's columns.
        parse.gateways.push_back({std::move(texts[0]), std::move(texts[2]), std::move(texts[1])});
    }
    return parse;
}
