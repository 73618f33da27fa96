/*
 * Turns the bytes of a registry file into keys and values, and such keys and values back into
 * bytes. Reading first settles the encoding and decodes the whole file to text, then parses that
 * text line by line; the encoding found travels along as HexText, because it decides what the hex
 * bytes of text values mean. A bad header or key line throws RegFileError and ends the reading,
 * while a bad value is recorded in `skipped` and the reading goes on. Writing gives UTF-16LE with
 * a byte-order mark and the version 5 header, which the reader takes back without any code-page
 * conversion.
 */
#include "reg_file.h"

#include <algorithm>
#include <cstdio>
#include <optional>

// Text here is a sequence of UTF-16 code units on every system, one to a
// wchar_t, so that the files' bytes come out the same wherever it runs.

namespace {

constexpr std::wstring_view kHeader4 = L"REGEDIT4";
constexpr std::wstring_view kHeader5 = L"Windows Registry Editor Version 5.00";

// The registry's own type numbers, which also stand in the file between the brackets of hex(...).
constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegExpandSz = 2;
constexpr std::uint32_t kRegBinary = 3;
constexpr std::uint32_t kRegDword = 4;
constexpr std::uint32_t kRegMultiSz = 7;

// The line that `offset` is on, with CRLF, CR and LF each ending one, as regedit reads them.
template <typename Text>
int LineAt(const Text& text, std::size_t offset) {
    int line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    return line;
}

// Decodes UTF-8 from `start`; gives the offset of the first broken sequence instead when there is one.
std::optional<std::size_t> DecodeUtf8(const std::vector<unsigned char>& bytes, std::size_t start, std::wstring& text) {
    text.reserve(bytes.size() - start);
    for (std::size_t i = start; i < bytes.size();) {
        const unsigned char lead = bytes[i];
        // How many continuation bytes the lead byte announces; -1 for a byte that can't start a
        // sequence, such as a stray continuation byte. A sequence that runs past the end of the
        // bytes is broken too.
        int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= bytes.size())
            return i;
        // The shift leaves just the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
        // further bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
        std::uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = bytes[i + static_cast<std::size_t>(k)];
            if ((next & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // Refuses codes written longer than needed, codes past Unicode's end and lone surrogates.
        // C0 80, for one, decodes to 0, which is below the 0x80 a two-byte sequence must reach.
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        // Beyond 16 bits a code becomes a surrogate pair, even where wchar_t could hold it whole:
        // 0x1F600 less 0x10000 is 0xF600, which gives D83D DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            text += static_cast<wchar_t>(0xD800 + (code >> 10));
            text += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
        } else {
            text += static_cast<wchar_t>(code);
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return std::nullopt;
}

// UTF-16LE without a byte-order mark, as some editors save it. Gateway files
// are mostly ASCII, so most high bytes are zero; UTF-8 and the code pages
// give no zero byte to text.
bool IsUnmarkedUtf16(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return false;
    std::size_t zeroHigh = 0, zeroLow = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        zeroLow += bytes[i] == 0;
        zeroHigh += bytes[i + 1] == 0;
    }
    // At least half the units need a zero high byte, and zero low bytes may come to at most a
    // quarter of those. 61 00 62 00 has two zero high bytes in two units and no zero low byte, so
    // it passes.
    return zeroHigh * 2 >= bytes.size() / 2 && zeroLow * 4 <= zeroHigh;
}

}  // namespace

// Adds to the first key with exactly this path, case included, that isn't a deletion, or else to a
// new key at the end. A value of the same name already there is neither looked for nor replaced.
void AddValue(RegFile& file, const std::wstring& path, RegValue value) {
    const auto key = std::find_if(file.keys.begin(), file.keys.end(),
                                  [&](const RegKey& k) { return !k.deleted && k.path == path; });
    if (key != file.keys.end())
        key->values.push_back(std::move(value));
    else
        file.keys.push_back(RegKey{path, false, {std::move(value)}, 0});
}

bool IsTextType(std::uint32_t type) {
    return type == kRegSz || type == kRegExpandSz || type == kRegMultiSz;
}

// For ASCII only: each char is widened by its value, not decoded, and one above 0x7F may be
// negative.
std::wstring Widen(std::string_view ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// Low byte first, whatever the machine's byte order. Only the low 16 bits of a wchar_t are kept,
// so characters beyond them must already be surrogate pairs.
std::vector<unsigned char> ToUtf16Bytes(std::wstring_view text) {
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size() * 2);
    for (wchar_t c : text) {
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>((c >> 8) & 0xFF));
    }
    return bytes;
}

std::wstring FromUtf16Bytes(const std::vector<unsigned char>& bytes) {
    std::wstring text;
    text.reserve(bytes.size() / 2);
    // An odd byte at the end makes no unit and is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8));
    return text;
}

namespace {

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

std::wstring_view TrimLeft(std::wstring_view s) {
    const std::size_t first = s.find_first_not_of(L" \t");
    return first == std::wstring_view::npos ? std::wstring_view() : s.substr(first);
}

std::wstring_view TrimRight(std::wstring_view s) {
    const std::size_t last = s.find_last_not_of(L" \t");
    return last == std::wstring_view::npos ? std::wstring_view() : s.substr(0, last + 1);
}

// What may follow a complete value or key: blanks, and a comment.
bool OnlyCommentLeft(std::wstring_view rest) {
    rest = TrimLeft(rest);
    return rest.empty() || rest.front() == L';';
}

// Reads one text once, from front to back. NextLine alone moves the position, and ParseHexList
// calls it too, so one value may use up several lines. The text and the code page are not copied
// and must outlive the parser.
class Parser {
public:
    Parser(std::wstring_view text, const CodePage& codePage, HexText hex)
        : m_text(text), m_codePage(codePage), m_unicode(hex == HexText::Utf16) {}

    RegFile Parse() {
        std::wstring_view line;
        // Blank lines before the header are passed over. For an empty text `line` stays empty and
        // m_line stays 0, so the header check fails with an error that names no line.
        while (NextLine(line) && TrimLeft(line).empty()) {
        }
        const std::wstring_view header = TrimRight(line);
        if (header != kHeader5 && header != kHeader4)
            Fail(Msg::RegNotRegFile);

        RegFile file;
        while (NextLine(line)) {
            line = TrimLeft(line);
            // regedit takes both ; and # for a comment.
            if (line.empty() || line.front() == L';' || line.front() == L'#')
                continue;
            // Key lines stay outside the try below: if a bad one were skipped, the values after it
            // would be filed under the key before it.
            if (line.front() == L'[') {
                file.keys.push_back(ParseKey(line));
                continue;
            }
            // regedit skips a line it can't read and goes on with the next.
            const int start = m_line;
            // Cleared for each line, so that a line failing before its name is read isn't reported
            // under the name of an earlier value.
            m_name.reset();
            try {
                if (line.front() != L'"' && line.front() != L'@')
                    Fail(Msg::RegExpectedLine);
                if (file.keys.empty())
                    Fail(Msg::RegValueBeforeKey);
                RegValue value = ParseValue(line);
                // The line the value began on; m_line has moved on by now if the hex bytes were
                // continued.
                value.line = start;
                file.keys.back().values.push_back(std::move(value));
            } catch (const RegFileError& error) {
                SkipContinuation();
                // The index is that of the key the value would have joined, or -1 before the first
                // key. The line is where reading failed, which may be a continuation line.
                file.skipped.push_back({error.Line(), static_cast<int>(file.keys.size()) - 1, m_name.has_value(),
                                        m_name.value_or(std::wstring()), error.Reason()});
            }
        }
        return file;
    }

private:
    // CRLF, CR alone and LF alone each end a line, as regedit reads them.
    bool NextLine(std::wstring_view& line) {
        if (m_offset >= m_text.size())
            return false;
        std::size_t end = m_text.find_first_of(L"\r\n", m_offset);
        if (end == std::wstring_view::npos)
            end = m_text.size();
        line = m_text.substr(m_offset, end - m_offset);
        // Steps over CRLF as one break, and over a lone CR or LF. A last line without a break
        // leaves the offset one past the text's size, which is why the test above is >= and not
        // ==.
        m_offset = end + (end + 1 < m_text.size() && m_text[end] == L'\r' && m_text[end + 1] == L'\n' ? 2 : 1);
        ++m_line;
        m_lastLine = line;
        return true;
    }

    // The rest of a value that can't be read goes with it.
    void SkipContinuation() {
        // Starts from the last line read, which may already be a continuation, and follows the
        // trailing backslashes. Otherwise the leftover hex lines would each be reported as a bad
        // line of their own.
        std::wstring_view line = m_lastLine;
        while (!TrimRight(line).empty() && TrimRight(line).back() == L'\\' && NextLine(line)) {
        }
    }

    [[noreturn]] void Fail(Msg reason, std::vector<Message> args = {}) const {
        throw RegFileError(m_line, Message(reason, std::move(args)));
    }

    RegKey ParseKey(std::wstring_view line) {
        RegKey key;
        key.line = m_line;
        // The first closing bracket ends the path, so a path can't hold one. The caller has seen
        // the opening bracket at index 0, hence `close` is at least 1, and "[]" gives an empty
        // path that is refused further down.
        const std::size_t close = line.find(L']');
        if (close == std::wstring_view::npos)
            Fail(Msg::RegKeyUnclosed);
        if (!OnlyCommentLeft(line.substr(close + 1)))
            Fail(Msg::RegAfterKey);
        std::wstring_view path = line.substr(1, close - 1);
        if (!path.empty() && path.front() == L'-') {
            key.deleted = true;
            path.remove_prefix(1);
        }
        // regedit opens "[...\\Warcraft III\\]" as the key without it.
        if (!path.empty() && path.back() == L'\\')
            path.remove_suffix(1);
        if (path.empty())
            Fail(Msg::RegKeyUnnamed);
        // Only the whole first component is compared, with its ASCII letters raised:
        // "hkcu\Software" is refused, "HKEY_CURRENT_USER\Software" is not. The sizes must be
        // compared first, as std::equal reads as many characters of the abbreviation as the root
        // has.
        const std::wstring_view root = path.substr(0, path.find(L'\\'));
        for (std::wstring_view abbreviation : {L"HKCU", L"HKLM", L"HKCR", L"HKU", L"HKCC"})
            if (root.size() == abbreviation.size() &&
                std::equal(root.begin(), root.end(), abbreviation.begin(),
                           [](wchar_t a, wchar_t b) { return (a >= L'a' && a <= L'z' ? a - 32 : a) == b; }))
                Fail(Msg::RegRootAbbreviated, {std::wstring(abbreviation)});
        key.path = path;
        return key;
    }

    // A quoted string from just after its opening quote; `line` is left after the closing one.
    std::wstring ParseQuoted(std::wstring_view& line) {
        std::wstring text;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const wchar_t c = line[i];
            if (c == L'"') {
                line.remove_prefix(i + 1);
                return text;
            }
            if (c == L'\\') {
                // A backslash at the line's end escapes nothing. This break leaves the loop and so
                // reports an unclosed string; those in the switch leave only the switch.
                if (++i == line.size())
                    break;
                switch (line[i]) {
                case L'\\': text += L'\\'; break;
                case L'"': text += L'"'; break;
                case L'n': text += L'\n'; break;  // Wine's regedit writes these
                case L'r': text += L'\r'; break;
                default: Fail(Msg::RegUnknownEscape, {std::wstring(1, line[i])});
                }
                continue;
            }
            text += c;
        }
        Fail(Msg::RegStringUnclosed);
    }

    RegValue ParseValue(std::wstring_view line) {
        RegValue value;
        // @ stands for the key's default value, whose name stays empty.
        if (line.front() == L'@') {
            line.remove_prefix(1);
        } else {
            line.remove_prefix(1);
            value.name = ParseQuoted(line);
        }
        // Set before the rest is read, so that a skipped value can still be reported by name.
        m_name = value.name;
        line = TrimLeft(line);
        if (line.empty() || line.front() != L'=')
            Fail(Msg::RegNameWithoutEquals);
        line = TrimLeft(line.substr(1));

        if (!line.empty() && line.front() == L'-') {
            if (!OnlyCommentLeft(line.substr(1)))
                Fail(Msg::RegAfterDelete);
            value.deleted = true;
            return value;
        }
        if (!line.empty() && line.front() == L'"') {
            line.remove_prefix(1);
            std::wstring text = ParseQuoted(line);
            if (!OnlyCommentLeft(line))
                Fail(Msg::RegAfterString);
            // The registry stores a string with its terminating NUL, which quoted text leaves out:
            // "6000" becomes five units, ten bytes.
            text += L'\0';
            value.type = kRegSz;
            value.data = ToUtf16Bytes(text);
            return value;
        }
        if (line.substr(0, 6) == L"dword:") {
            line.remove_prefix(6);
            std::uint32_t number = 0;
            std::size_t digits = 0;
            for (; digits < line.size() && HexDigit(line[digits]) >= 0; ++digits) {
                // A ninth hex digit is refused before it is shifted in, so `number` can't overflow
                // its 32 bits. Fewer than eight are fine: "dword:1f" is 31.
                if (digits == 8)
                    Fail(Msg::RegDwordTooLong);
                number = (number << 4) | static_cast<std::uint32_t>(HexDigit(line[digits]));
            }
            if (digits == 0 || !OnlyCommentLeft(line.substr(digits)))
                Fail(Msg::RegDwordDigits);
            value.type = kRegDword;
            // Stored low byte first: 12345678 becomes 78 56 34 12.
            for (int shift = 0; shift < 32; shift += 8)
                value.data.push_back(static_cast<unsigned char>(number >> shift));
            return value;
        }
        if (line.substr(0, 3) == L"hex") {
            line.remove_prefix(3);
            value.type = kRegBinary;
            if (!line.empty() && line.front() == L'(') {
                const std::size_t close = line.find(L')');
                // With the opening bracket at index 0, `close` is 1 for empty brackets and 9 for
                // eight digits, the most that 32 bits hold. In "hex(7):" it is 2 and the type is
                // 7.
                if (close == std::wstring_view::npos || close == 1 || close > 9)
                    Fail(Msg::RegHexTypeDigits);
                std::uint32_t type = 0;
                for (std::size_t i = 1; i < close; ++i) {
                    if (HexDigit(line[i]) < 0)
                        Fail(Msg::RegHexTypeDigits);
                    type = (type << 4) | static_cast<std::uint32_t>(HexDigit(line[i]));
                }
                value.type = type;
                line.remove_prefix(close + 1);
            }
            if (line.empty() || line.front() != L':')
                Fail(Msg::RegHexWithoutColon);
            line.remove_prefix(1);
            value.data = ParseHexList(line);
            // From here on a text type holds UTF-16LE bytes, whichever encoding the file had.
            // Other types keep their bytes as written.
            if (!m_unicode && IsTextType(value.type)) {
                // Outside a UTF-16 file these are code-page bytes, which regedit converts on import.
                const std::string ansi(value.data.begin(), value.data.end());
                value.data = ToUtf16Bytes(m_codePage.toWide(ansi));
            }
            return value;
        }
        Fail(Msg::RegUnknownValue);
    }

    // Comma-separated bytes, continued onto the next line by a final backslash.
    std::vector<unsigned char> ParseHexList(std::wstring_view line) {
        std::vector<unsigned char> data;
        // Outlives the change of line: "61,\" may go on with "62", while "61\" may not, since no
        // comma came before the next byte.
        bool needByte = false;  // after a comma
        for (;;) {
            line = TrimLeft(line);
            // Reached after a comma too, so a trailing comma is accepted, and a list without any
            // bytes gives empty data.
            if (line.empty() || line.front() == L';')
                return data;
            if (line.front() == L'\\' && OnlyCommentLeft(line.substr(1))) {
                // regedit passes over empty and comment lines inside a continuation.
                std::wstring_view next;
                do {
                    if (!NextLine(next))
                        Fail(Msg::RegEndsInHex);
                    next = TrimLeft(next);
                } while (next.empty() || next.front() == L';');
                line = next;
                continue;
            }
            // Each byte takes exactly two digits, and all but the first need a comma before them:
            // "61,62" is read, "61 62" and "6,62" are refused.
            if (line.size() < 2 || HexDigit(line[0]) < 0 || HexDigit(line[1]) < 0 || (!data.empty() && !needByte))
                Fail(Msg::RegHexBytes);
            data.push_back(static_cast<unsigned char>(HexDigit(line[0]) * 16 + HexDigit(line[1])));
            line = TrimLeft(line.substr(2));
            needByte = !line.empty() && line.front() == L',';
            if (needByte)
                line.remove_prefix(1);
        }
    }

    std::wstring_view m_text;
    const CodePage& m_codePage;
    // The line NextLine gave last; SkipContinuation starts from it.
    std::wstring_view m_lastLine;
    std::optional<std::wstring> m_name;  // of the value being read, once read
    // Where the next line starts, while m_line is the number of the line already read, 0 before
    // the first.
    std::size_t m_offset = 0;
    int m_line = 0;
    bool m_unicode;
};

// regedit's own wrapping: a line is broken once it reaches 77 columns, and a
// continuation starts with two blanks.
constexpr std::size_t kHexColumns = 77;

// Writes the same four escapes that ParseQuoted reads. One added here must be added there, or the
// reader skips the value for an unknown escape.
std::wstring Escaped(std::wstring_view name) {
    std::wstring out;
    for (wchar_t c : name) {
        if (c == L'\\' || c == L'"')
            out += L'\\';
        // A line break would end the line; regedit reads these back.
        if (c == L'\n' || c == L'\r') {
            out += c == L'\n' ? L"\\n" : L"\\r";
            continue;
        }
        out += c;
    }
    return out;
}

void WriteValue(std::wstring& out, const RegValue& value) {
    std::wstring line = value.name.empty() ? std::wstring(L"@=") : L"\"" + Escaped(value.name) + L"\"=";
    if (value.deleted) {
        out += line + L"-\r\n";
        return;
    }
    // The dword form has room for exactly four bytes. A value of this type with any other length
    // goes out as hex(4), which keeps its bytes as they are.
    if (value.type == kRegDword && value.data.size() == 4) {
        // The top byte is cast before its shift, because as an int it could be shifted into the
        // sign bit.
        const std::uint32_t number = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                                     (static_cast<std::uint32_t>(value.data[3]) << 24);
        wchar_t digits[9];
        std::swprintf(digits, 9, L"%08x", static_cast<unsigned>(number));
        out += line + L"dword:" + digits + L"\r\n";
        return;
    }
    // Plain binary has the short form without a number; strings take the numbered one as well,
    // hex(1) for instance, so their bytes and NULs are written exactly as held.
    if (value.type == kRegBinary) {
        line += L"hex:";
    } else {
        wchar_t type[16];
        std::swprintf(type, 16, L"hex(%x):", static_cast<unsigned>(value.type));
        line += type;
    }
    // The name counts towards the first line's width, so a long one may leave room for only a
    // single byte there.
    std::size_t column = line.size();
    out += line;
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    for (std::size_t i = 0; i < value.data.size(); ++i) {
        out += kDigits[value.data[i] >> 4];
        out += kDigits[value.data[i] & 0xF];
        // The last byte gets neither comma nor backslash; a backslash here would make the reader
        // take the next line for more bytes.
        if (i + 1 == value.data.size())
            break;
        out += L',';
        // Two digits and a comma. A continuation line starts at column 2 and reaches 77 after 25
        // bytes, where it is broken.
        column += 3;
        if (column >= kHexColumns) {
            out += L"\\\r\n  ";
            column = 2;
        }
    }
    out += L"\r\n";
}

}  // namespace

// what() gives only a fixed text; what went wrong is in the Message, for the model to word.
RegFileError::RegFileError(int line, Message reason)
    : std::runtime_error("the file can't be read"), m_line(line), m_reason(std::move(reason)) {}

Message RegFileError::Described() const {
    return m_line > 0 ? Message(Msg::AtLine, {std::to_wstring(m_line), m_reason}) : m_reason;
}

std::wstring DecodeFileText(const std::vector<unsigned char>& bytes, const CodePage& codePage, HexText* hex) {
    std::wstring text;
    const bool marked = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    // UTF-16 has to be settled before the search for NULs below, which would refuse the zero high
    // bytes of its ASCII characters.
    const bool utf16 = marked || IsUnmarkedUtf16(bytes);
    if (hex)
        *hex = utf16 ? HexText::Utf16 : HexText::CodePage;
    if (utf16) {
        for (std::size_t i = marked ? 2 : 0; i + 1 < bytes.size(); i += 2)
            text += static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8));
        // Only marked text gets here with an odd count, since unmarked text needs an even one to
        // be recognised. The stray byte is not in `text`, so the line named is the last one
        // decoded.
        if (bytes.size() % 2 != 0)
            throw RegFileError(LineAt(text, text.size()), Message(Msg::RegEndsInUtf16));
        return text;
    }
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        throw RegFileError(0, Message(Msg::RegUtf16BigEndian));
    if (const auto nul = std::find(bytes.begin(), bytes.end(), 0); nul != bytes.end())
        throw RegFileError(LineAt(bytes, static_cast<std::size_t>(nul - bytes.begin())),
                           Message(Msg::RegNul));
    const bool bom = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    if (!bom)
        return DecodeEightBitText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), codePage);
    // The mark promises UTF-8, so a broken sequence is an error here; without the mark the same
    // bytes would be tried in the code page. Decoding starts at 3 to keep the mark out of the
    // text.
    if (const auto broken = DecodeUtf8(bytes, 3, text))
        throw RegFileError(LineAt(bytes, *broken), Message(Msg::RegNotUtf8));
    return text;
}

std::wstring DecodeEightBitText(std::string_view bytes, const CodePage& codePage) {
    std::wstring text;
    // DecodeUtf8 gives nothing on success. After a failure `text` holds only the part before the
    // broken sequence, so it is dropped and all the bytes are converted anew. Bytes valid as UTF-8
    // are taken as that, even if they also mean something in the code page.
    if (!DecodeUtf8(std::vector<unsigned char>(bytes.begin(), bytes.end()), 0, text))
        return text;
    // Not UTF-8, so 8-bit text in the code page, as REGEDIT4 and older editors write it.
    return codePage.toWide(bytes);
}

bool StartsLikeRegFile(std::wstring_view text) {
    const std::size_t first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring_view::npos)
        return false;
    text.remove_prefix(first);
    // Compares only the beginning, so text may follow the header on its line; Parse is stricter
    // and wants the header alone there, apart from blanks after it.
    return text.substr(0, kHeader4.size()) == kHeader4 || text.substr(0, kHeader5.size()) == kHeader5;
}

RegFile ParseRegText(std::wstring_view text, const CodePage& codePage, HexText hex) {
    return Parser(text, codePage, hex).Parse();
}

RegFile ReadRegFile(const std::vector<unsigned char>& bytes, const CodePage& codePage) {
    // DecodeFileText sets this before it can return, so it is never read unset.
    HexText hex;
    const std::wstring text = DecodeFileText(bytes, codePage, &hex);
    return ParseRegText(text, codePage, hex);
}

std::vector<unsigned char> WriteRegFile(const RegFile& file) {
    std::wstring out = std::wstring(kHeader5) + L"\r\n\r\n";
    for (const RegKey& key : file.keys) {
        // The reader drops one backslash at a key's end, as regedit does: a path that ends in one gets it back.
        const bool endsInBackslash = !key.path.empty() && key.path.back() == L'\\';
        out += (key.deleted ? L"[-" : L"[") + key.path + (endsInBackslash ? L"\\]\r\n" : L"]\r\n");
        for (const RegValue& value : key.values)
            WriteValue(out, value);
        out += L"\r\n";
    }
    // The mark makes the reader take the file as UTF-16 without guessing, and so leave the bytes
    // of text values unconverted.
    std::vector<unsigned char> bytes = {0xFF, 0xFE};
    const std::vector<unsigned char> body = ToUtf16Bytes(out);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// The leading mark makes DecodeFileText read the result as UTF-8 and never as code-page text.
std::vector<unsigned char> EncodeUtf8File(std::wstring_view text) {
    std::vector<unsigned char> out = {0xEF, 0xBB, 0xBF};
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t code = static_cast<std::uint32_t>(text[i]) & 0xFFFF;
        // Joins a surrogate pair into one code and steps over its second half, which would
        // otherwise be encoded again: D83D DE00 becomes 0x1F600, written as F0 9F 98 80.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00) {
            code = 0x10000 + ((code - 0xD800) << 10) + ((static_cast<std::uint32_t>(text[i + 1]) & 0xFFFF) - 0xDC00);
            ++i;
        }
        if (code < 0x80) {
            out.push_back(static_cast<unsigned char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<unsigned char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<unsigned char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<unsigned char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<unsigned char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<unsigned char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<unsigned char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}
