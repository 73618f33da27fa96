#pragma once
// Checks of what a player types that warn rather than refuse: the game takes
// any text, but some it can't use, and a player may know better. The window
// shows these after Add and Update; the command line refuses on them unless
// told to go ahead.

#include "code_page.h"
#include "gateways.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class FindingKind {
    DuplicateGateway,  // another gateway has all three texts
    DuplicateName,     // another gateway has the name, with other texts
    AddressBlanks,
    AddressNotHost,    // neither a host name nor an IPv4 address, with an optional :port
    AddressOctal,      // an IPv4 part with a leading 0, which Windows reads as octal
    TimezoneNotWhole,  // not a whole number of hours
    TimezoneRange,     // whole, but outside -14 to 12
    TimezoneUtc,       // a UTC offset (UTC+1, GMT-5, UTC-05:00, +01:00), which counts the other way
};

struct Finding {
    FindingKind kind;
    std::string text;  // the field concerned, as typed
    int other = -1;    // for a duplicate: the index of the gateway it repeats
    int hours = 0;     // for TimezoneUtc: the game's number for it (UTC+1 is -1)
};

// What looks wrong with `gateway` as a member of `list`. `replacing` is the
// index of the gateway it updates (which does not count as a duplicate), or -1
// for a new one. Names compare as SameName compares them. In the order of the
// fields: name, address, timezone.
std::vector<Finding> CheckGateway(const CGateway& gateway, const std::vector<CGateway>& list, int replacing,
                                  const CodePage& codePage);

// A host name or an IPv4 address, with an optional :port.
bool IsGatewayAddress(std::string_view address);
// The game's timezone as a number: whole hours west of Greenwich, from -14 to
// 12, with an optional sign; nothing for any other text.
std::optional<int> GameTimezone(std::string_view timezone);
// The game's number for a UTC offset in whole hours: "UTC+1" and "+01:00" are
// -1, "GMT-5" and "UTC-05:00" 5, "UTC" 0; nothing when the text is no such offset.
std::optional<int> UtcTimezone(std::string_view timezone);

// What the checks found with one of several gateways taken at once (a paste, an import).
struct GatewayFindings {
    int game = 0;
    int line = 0;  // the line of the text or file that held it
    std::string name;
    std::vector<Finding> findings;
};

// A text in quotes, for the player: control characters written as \n, \t or
// \xNN, so that the words stay on one line; past `longest` characters cut off with "...".
std::wstring QuoteText(std::string_view text, const CodePage& codePage, std::size_t longest = std::wstring::npos);

// The finding in words; the text it quotes is in `codePage`.
std::wstring DescribeFinding(const Finding& finding, const CodePage& codePage);
