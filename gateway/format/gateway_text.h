#pragma once
// Gateways as text, as players pass them around: one a line,
// Name<TAB>Address<TAB>Timezone, each line ending in CRLF.

#include "gateway_gate.h"
#include "gateways.h"
#include "message.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::string GatewaysToText(const std::vector<CGateway>& gateways);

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
        TooLarge,    // the gateways come to more than the limit
    };
    std::vector<CGateway> gateways;  // every line's, when there is no problem
    std::vector<int> lines;          // the line of each gateway, counted from 1
    Problem problem = Problem::None;
    int line = 0;    // the first bad line, counted from 1
    int fields = 0;  // how many fields it had
    unsigned control = 0;  // the control character found
    int repeated = 0;  // lines left out as repeats of an earlier one
    std::size_t limit = SIZE_MAX;  // the bytes the gateways may come to
};

// What is wrong with the bad line, for a player; the caller names the line.
Message TextProblemReason(const GatewayTextParse& parse);
// The same for a gateway the gate refused.
Message TextProblemReason(const GateVerdict& verdict);

// Reads lines ended by CRLF, CR, LF or the end of the text, after a leading
// byte-order mark, and splits each into its three fields; AdmitGateway
// decides what a field may hold. Only empty lines are skipped; blanks around a
// field are kept, as typing keeps them. Stops at the first bad line, and with
// TooLarge as soon as the gateways come to more than `limit` bytes stored.
GatewayTextParse ParseGatewayText(std::wstring_view text, const CodePage& codePage, std::size_t limit = SIZE_MAX);
// The same for an import, which keeps each gateway once: a line that repeats
// an earlier one is counted in `repeated`, and reading stops with TooLarge as
// soon as the gateways kept come to more than `limit` bytes stored, so that
// no file, however long, takes more than a moment.
GatewayTextParse ParseGatewayImport(std::wstring_view text, const CodePage& codePage, std::size_t limit);
