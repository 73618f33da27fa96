#pragma once
// The bytes of the stored multi-string value and the lists they hold.

#include "gateways.h"

#include <cstddef>
#include <vector>

inline constexpr std::size_t kGatewayReadArea = 10000;
// The largest value that reads back whole: larger ones load as nothing.
inline constexpr std::size_t kGatewayValueLimit = kGatewayReadArea;

// Appends to `gateways` what the first `delivered` bytes of `readArea` hold;
// may replace the header strings. `readArea` is the full read area. Gives the
// offset where the walk stopped: what lies after it was not taken. Strings are
// empty as `codePage` sees them.
std::size_t DecodeGatewayValue(const unsigned char (&readArea)[kGatewayReadArea], std::size_t delivered,
                               CGameGateways& gateways, const CodePage& codePage);

std::vector<unsigned char> EncodeGatewayValue(const CGameGateways& gateways);

// The size of the encoding, and the bytes one gateway adds to it.
std::size_t EncodedGatewaySize(const CGameGateways& gateways);
std::size_t EncodedGatewaySize(const CGateway& gateway);
