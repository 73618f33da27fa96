#pragma once
// Checks of what a player types that warn rather than refuse: the game takes
// any text, but some it can't use, and a player may know better. The window
// shows these after Add and Update; the command line refuses on them unless
// told to go ahead.

#include "code_page.h"
#include "gateways.h"

#include <string>
#include <vector>

enum class FindingKind {
    DuplicateGateway,  // another gateway has all three texts
    DuplicateName,     // another gateway has the name, with other texts
    AddressBlanks,
    AddressNotHost,    // neither a host name nor an IPv4 address, with an optional :port
    AddressOctal,      // an IPv4 part with a leading 0, which Windows reads as octal
    TimezoneNotWhole,  // not a whole number of hours
    TimezoneRange,     // whole, but outside -14 to 12
};

struct Finding {
    FindingKind kind;
    std::string text;  // the field concerned, as typed
    int other = -1;    // for a duplicate: the index of the gateway it repeats
};

// What looks wrong with `gateway` as a member of `list`. `replacing` is the
// index of the gateway it updates (which does not count as a duplicate), or -1
// for a new one. Names compare as SameName compares them. In the order of the
// fields: name, address, timezone.
std::vector<Finding> CheckGateway(const CGateway& gateway, const std::vector<CGateway>& list, int replacing,
                                  const CodePage& codePage);

// What the checks found with one of several gateways taken at once (a paste, an import).
struct GatewayFindings {
    int game = 0;
    int line = 0;  // the line of the text or file that held it
    std::string name;
    std::vector<Finding> findings;
};

// The finding in words; the text it quotes is in `codePage`.
std::wstring DescribeFinding(const Finding& finding, const CodePage& codePage);
