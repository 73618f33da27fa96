#pragma once
// The gateway the game starts on. The game keeps it in the list's second
// header string, as the gateway's 1-based position written with at least two
// digits; installers of community servers write it the same way.

#include "gateways.h"

#include <cstddef>
#include <optional>

// The header read as a whole decimal number N with 1 <= N <= the count marks
// gateway N; anything else ("00", a number past the end, other text) marks none.
std::optional<std::size_t> MarkedGateway(const CGameGateways& list);

// Marks gateway `index`, or none. The header is rewritten only when that
// changes what it marks, so a header that marks none keeps its bytes while
// nothing is marked, and one already marking `index` keeps its own spelling.
void MarkGateway(CGameGateways& list, std::optional<std::size_t> index);

// After an edit: the gateway marked at `before` is now at `after`, or went
// (nothing). One that went leaves "00", even where the old number would now
// be past the end.
void KeepMark(CGameGateways& list, std::optional<std::size_t> before, std::optional<std::size_t> after);
