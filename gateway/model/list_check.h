#pragma once
// What the game will do with a stored list, beyond what Quenlow shows of it:
// headers it takes for an old list or writes over, strings that don't form
// gateways, fields out of place, and every gateway's soft findings. Some of
// it can be put right without losing anything; the rest is told.

#include "code_page.h"
#include "gateway_checks.h"
#include "gateway_value.h"
#include "gateways.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

// How the games that read a list treat the override list.
enum class OverrideRole {
    None,       // they never read it (Warcraft III)
    ReadFirst,  // some of them read the override instead, while it is stored
    Override,   // this is the override list
};

// What is known of the games that read a list: which checks apply to it.
struct ListRules {
    // They take a list whose version (first header) is below 1000, or not a
    // number, for an old one, delete it and write their own.
    bool checkVersion = false;
    // Diablo II 1.14 reads it, and stops with a fatal error unless it is two
    // headers, three strings a gateway and a final empty string.
    bool readByDiablo2 = false;
    OverrideRole overrideRole = OverrideRole::None;
    bool overrideStored = false;  // the override list is stored now
    std::size_t readLimit = kGatewayValueLimit;  // the largest value the game reads
};

enum class ListFindingCode {
    OverrideHides,     // the override list is stored, and the games read it instead of this one
    OverrideInUse,     // this is the override list, stored
    VersionLow,        // the version is a number below 1000
    VersionNotNumber,  // the version is not a number
    MarkOneCharacter,  // the second header, the mark, is one character
    MarkLong,          // longer than two characters
    MarkNotDigits,     // two characters, not both digits
    MarkPast99,        // a number past 99
    MarkMissing,       // no mark: the gateways' strings line up only without it
    OverLimit,         // more bytes than the game reads
    CutShort,          // strings after the last whole gateway that don't form one
    EndsEarly,         // an empty string, and bytes after it that are not read
    NoHeaders,         // not even two header strings
    NoEnd,             // no final empty string
    AddressControl,    // control characters, or blanks at either end
    TimezoneControl,
    FieldsSwapped,     // a timezone in the address, and an address in the timezone
    Soft,              // a soft finding of a gateway (`soft`)
};

enum class ListPart { List, Version, Mark, Gateway };

struct ListFinding {
    ListFindingCode code;
    ListPart part;
    // For a gateway: its index, in the list as Repair List gives it (which is
    // the list shown, unless the mark is missing).
    int gateway = -1;
    // Where in the stored value: the position of the first string concerned
    // (0 the version, 1 the mark).
    std::size_t string = 0;
    Finding soft = {};        // for Soft
    bool repairable = false;  // Repair List puts it right without losing anything
    std::wstring text;        // what the game does, without a final stop
    std::wstring repair;      // for a repairable one: what Repair List makes of it
};

// The findings of a stored value's bytes, as the registry holds them (of any
// type), in order: the override, the headers, the list as a whole, then each
// gateway. None for a list the game reads as it is meant.
std::vector<ListFinding> CheckList(std::span<const unsigned char> value, const ListRules& rules,
                                   const CodePage& codePage);
// The same for a list in memory (an edited one), as it would be stored.
std::vector<ListFinding> CheckList(const CGameGateways& list, const ListRules& rules, const CodePage& codePage);

bool AnyRepairable(const std::vector<ListFinding>& findings);

// A finding with its repair, as one line.
std::wstring DescribeListFinding(const ListFinding& finding);

struct ListRepair {
    CGameGateways list;  // the list with every repairable finding put right
    // Every string of the value is in `list`: writing it loses nothing, even
    // where the value was read only in part (a missing mark, put back).
    bool keepsAll = false;
};

// Puts right what CheckList finds repairable, and nothing else; nothing when
// it finds nothing repairable. A repair that would take the list past the
// read limit is not made.
std::optional<ListRepair> RepairList(std::span<const unsigned char> value, const ListRules& rules,
                                     const CodePage& codePage);
std::optional<ListRepair> RepairList(const CGameGateways& list, const ListRules& rules, const CodePage& codePage);
