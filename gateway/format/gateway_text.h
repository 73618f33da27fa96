#pragma once
// Gateways as text, as players pass them around: one a line,
// Name<TAB>Address<TAB>Timezone, each line ending in CRLF.

#include "gateways.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::string GatewaysToText(const std::vector<CGateway>& gateways);

// A count of bytes as players read it: 10,000 rather than 10000.
std::string ByteCount(std::size_t count);

// A NUL, a tab, a line break or another control character: no field may hold one.
bool IsControlCharacter(char c);
bool HoldsControlCharacter(std::string_view text);
// The same in UTF-16, where the C1 controls are characters of their own.
bool IsControlCharacter(wchar_t c);
bool HoldsControlCharacter(std::wstring_view text);

// Gateways hashed by their three texts, as SameGateway compares them.
struct GatewayHash {
    std::size_t operator()(const CGateway& gateway) const;
};
struct GatewayEqual {
    bool operator()(const CGateway& a, const CGateway& b) const { return SameGateway(a, b); }
};

struct GatewayTextParse {
    enum class Problem {
        None,
        FieldCount,  // not three fields
        EmptyField,
        Characters,  // a field the code page can't hold
        Control,     // a field holds a control character
        TooLarge,    // the distinct gateways come to more than the limit
    };
    std::vector<CGateway> gateways;  // every line's, when there is no problem
    Problem problem = Problem::None;
    int line = 0;    // the first bad line, counted from 1
    int fields = 0;  // how many fields it had
    unsigned char control = 0;  // the control character found
    int repeated = 0;  // lines left out as repeats of an earlier one
};

// What is wrong with the bad line, for a player; the caller names the line.
std::string TextProblemReason(const GatewayTextParse& parse);

// Converts a field to the ANSI code page, or gives nothing when it can't.
using ToAnsiText = std::function<std::optional<std::string>(std::wstring_view)>;

// Reads lines ended by CRLF, CR, LF or the end of the text, after a leading
// byte-order mark. Only empty lines are skipped; blanks around a field are
// kept, as typing keeps them. Stops at the first bad line.
GatewayTextParse ParseGatewayText(std::wstring_view text, const ToAnsiText& toAnsi);
// The same for an import, which keeps each gateway once: a line that repeats
// an earlier one is counted in `repeated`, and reading stops with TooLarge as
// soon as the gateways kept come to more than `limit` bytes stored, so that
// no file, however long, takes more than a moment.
GatewayTextParse ParseGatewayImport(std::wstring_view text, const ToAnsiText& toAnsi, std::size_t limit);
