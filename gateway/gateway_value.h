#pragma once
// The bytes of the stored multi-string value and the lists they hold.

#include "gateways.h"

#include <cstddef>
#include <vector>

inline constexpr std::size_t kGatewayReadArea = 10000;

// Appends to `gateways` what the first `delivered` bytes of `readArea` hold;
// may replace the header strings. `readArea` is the full read area.
void DecodeGatewayValue(const unsigned char (&readArea)[kGatewayReadArea], std::size_t delivered,
                        CGameGateways& gateways);

std::vector<unsigned char> EncodeGatewayValue(const CGameGateways& gateways);
