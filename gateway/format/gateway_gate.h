#pragma once
// The one gate for what a gateway may hold: every text that enters a list, from
// whatever source, is admitted here in UTF-16 before it is converted, and every
// stored gateway that leaves as text is let out here. The readers only split.

#include "code_page.h"
#include "gateways.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// C0, DEL and C1 alike: a NUL would end the string when stored, a tab or a line
// break would split the gateway when its text is pasted back, and the C1
// controls are characters of their own in UTF-16 and in many code pages.
bool IsControlCharacter(wchar_t c);
bool HoldsControlCharacter(std::wstring_view text);

// A gateway's three texts as given, in the order the copy format has them.
struct GatewayTexts {
    std::wstring_view name;
    std::wstring_view address;
    std::wstring_view timezone;
};

struct GateVerdict {
    enum class Problem {
        None,
        Empty,     // the field is empty (or, in a double-byte code page, a lone lead byte)
        Control,   // the field holds `control`
        CodePage,  // the code page can't hold the field without loss
        TooLarge,  // the gateway alone passes what the game reads
    };
    Problem problem = Problem::None;
    int field = 0;         // 0 name, 1 address, 2 timezone: the first that fails
    wchar_t control = 0;   // for Control

    bool Admitted() const { return problem == Problem::None; }
};

// Admits the three texts into `gateway`, converted losslessly to the code page;
// on a refusal `gateway` is left as it was. The size is checked on the UTF-16
// length first, which no conversion makes smaller, so a huge text is never
// converted; no gateway alone may pass what any game reads.
GateVerdict AdmitGateway(const GatewayTexts& texts, const CodePage& codePage, CGateway& gateway);
// Whether a stored gateway may leave as text: what leaves must come back
// through AdmitGateway as the very same gateway.
GateVerdict LetOut(const CGateway& gateway, const CodePage& codePage);
// Whether a stored list's header strings may stand as they are: no control characters.
bool HeadersAdmitted(const CGameGateways& list, const CodePage& codePage);

// REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ and REG_BINARY: the types whose bytes
// can hold a list's text. A number or a type of no meaning holds none.
bool CanHoldList(std::uint32_t type);
// Every list a game or an installer writes begins with its version: one or
// more digits, such as 1000 or 6000.
bool IsVersion(std::string_view header);
// Whether a value of `type`, decoded into `decoded`, is a list: a type that
// can hold text, two header strings of which the first is a version, and no
// control character in either. Anything else is no list, never to be
// written over unasked.
bool IsList(std::uint32_t type, const CGameGateways& decoded, const CodePage& codePage);

// Names compare as Windows compares the names of keys, values and files:
// ordinal, without case. `codePage.sameName` does it where the system can; the
// rule without it folds ASCII and Latin-1 letters.
bool SameName(std::string_view a, std::string_view b, const CodePage& codePage);
