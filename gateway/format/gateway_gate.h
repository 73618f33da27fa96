#pragma once
// The one gate for what a gateway may hold: every text that enters a list, from
// whatever source, is admitted here in UTF-16 before it is converted, and every
// stored gateway that leaves as text is let out here. The readers only split.

#include "code_page.h"
#include "gateways.h"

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

// Converts a text to the ANSI code page, or gives nothing when it can't.
using ToAnsiText = std::function<std::optional<std::string>(std::wstring_view)>;

// Admits the three texts into `gateway`, converted losslessly to the code page;
// on a refusal `gateway` is left as it was. The size is checked on the UTF-16
// length first, which no conversion makes smaller, so a huge text is never converted.
GateVerdict AdmitGateway(const GatewayTexts& texts, const ToAnsiText& toAnsi, CGateway& gateway);
// Whether a stored gateway may leave as text: what leaves must come back
// through AdmitGateway as the very same gateway.
GateVerdict LetOut(const CGateway& gateway, const CodePage& codePage);
// Whether a stored list's header strings may stand as they are: no control characters.
bool HeadersAdmitted(const CGameGateways& list, const CodePage& codePage);

// Names compare as Windows compares the names of keys, values and files:
// ordinal, without case. `codePage.sameName` does it where the system can; the
// rule without it folds ASCII and Latin-1 letters.
bool SameName(std::string_view a, std::string_view b, const CodePage& codePage);
