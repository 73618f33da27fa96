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

struct GatewayTextParse {
    enum class Problem {
        None,
        FieldCount,  // not three fields
        EmptyField,
        Characters,  // a field the code page can't hold
    };
    std::vector<CGateway> gateways;  // every line's, when there is no problem
    Problem problem = Problem::None;
    int line = 0;    // the first bad line, counted from 1
    int fields = 0;  // how many fields it had
};

// Converts a field to the ANSI code page, or gives nothing when it can't.
using ToAnsiText = std::function<std::optional<std::string>(std::wstring_view)>;

// Reads lines ended by CRLF, CR, LF or the end of the text, after a leading
// byte-order mark. Only empty lines are skipped; blanks around a field are
// kept, as typing keeps them. Stops at the first bad line.
GatewayTextParse ParseGatewayText(std::wstring_view text, const ToAnsiText& toAnsi);
