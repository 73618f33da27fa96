// Decoding and encoding a stored value that fills the whole read area.

#include "gateway_value.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

// About 280 gateways of typical lengths, padded to exactly the read area.
CGameGateways FullList() {
    CGameGateways list;
    list.m_strHeader1 = "6000";
    list.m_strHeader2 = "00";
    std::size_t size = 5 + 3 + 1;
    for (int i = 0; size + 60 < kGatewayReadArea; ++i) {
        CGateway g{"Gateway " + std::to_string(i), std::to_string(i % 24 - 12),
                   "server" + std::to_string(i) + ".example.net"};
        size += g.m_strName.size() + g.m_strTimezone.size() + g.m_strAddress.size() + 3;
        list.AppendGateway(g);
    }
    list.m_gateways.back().m_strName += std::string(kGatewayReadArea - size, 'x');
    return list;
}

void BM_DecodeFullValue(benchmark::State& state) {
    static unsigned char area[kGatewayReadArea];
    std::vector<unsigned char> value = EncodeGatewayValue(FullList());
    std::memcpy(area, value.data(), value.size());
    for (auto _ : state) {
        CGameGateways list;
        list.m_strHeader1 = "6000";
        list.m_strHeader2 = "00";
        DecodeGatewayValue(area, value.size(), list);
        benchmark::DoNotOptimize(list.m_gateways.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * value.size()));
    state.counters["gateways"] = static_cast<double>(FullList().GetGatewayCount());
}
BENCHMARK(BM_DecodeFullValue);

void BM_EncodeFullValue(benchmark::State& state) {
    const CGameGateways list = FullList();
    std::size_t size = 0;
    for (auto _ : state) {
        std::vector<unsigned char> value = EncodeGatewayValue(list);
        size = value.size();
        benchmark::DoNotOptimize(value.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_EncodeFullValue);

}  // namespace
