#pragma once
// The gateway the game starts on. The game keeps it in the list's second
// header string, as the gateway's 1-based position; when a player picks a
// gateway, the games write exactly two digits over that string's first two
// bytes, so Quenlow writes it the same way, and no gateway past the 99th can
// be marked.

#include "gateways.h"

#include <cstddef>
#include <optional>

// The gateways a mark of two digits reaches.
inline constexpr std::size_t kMarkableGateways = 99;

// The header read as a whole decimal number N with 1 <= N <= the count marks
// gateway N; anything else ("00", a number past the end, other text) marks none.
std::optional<std::size_t> MarkedGateway(const CGameGateways& list);

// Whether gateway `index` (0-based) can be marked.
bool Markable(std::size_t index);

// Marks gateway `index`, or none. The header is rewritten only when that
// changes what it marks, so a header that marks none keeps its bytes while
// nothing is marked, and one already marking `index` keeps its own spelling;
// otherwise it becomes two digits. A gateway that can't be marked leaves the
// list marking none ("00"), and gives false.
bool MarkGateway(CGameGateways& list, std::optional<std::size_t> index);

// After an edit: the gateway marked at `before` is now at `after`, or went
// (nothing). One that went leaves "00", even where the old number would now
// be past the end. False when the marked gateway is now past the 99th, and
// so no longer marked.
bool KeepMark(CGameGateways& list, std::optional<std::size_t> before, std::optional<std::size_t> after);
