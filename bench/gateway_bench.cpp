// Decoding and encoding a stored value that fills the whole read area, each
// beside a straightforward version of the same work: the floor it is held to.

#include "gateway_value.h"
#include "latin1_code_page.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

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
        DecodeGatewayValue(area, value.size(), list, Latin1CodePage());
        benchmark::DoNotOptimize(list.m_gateways.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * value.size()));
    state.counters["gateways"] = static_cast<double>(FullList().GetGatewayCount());
}
BENCHMARK(BM_DecodeFullValue);

// The floor: the strings read one after another into the list, trusting the
// value to be well formed, without any of the rules about what counts.
void BM_DecodeFloor(benchmark::State& state) {
    std::vector<unsigned char> value = EncodeGatewayValue(FullList());
    for (auto _ : state) {
        const char* p = reinterpret_cast<const char*>(value.data());
        auto next = [&p] {
            std::string text(p);
            p += text.size() + 1;
            return text;
        };
        CGameGateways list;
        list.m_strHeader1 = next();
        list.m_strHeader2 = next();
        while (*p) {
            CGateway g;
            g.m_strAddress = next();
            g.m_strTimezone = next();
            g.m_strName = next();
            list.m_gateways.push_back(std::move(g));
        }
        benchmark::DoNotOptimize(list.m_gateways.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * value.size()));
}
BENCHMARK(BM_DecodeFloor);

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

// The floor: every string appended to a reserved std::string with its NUL.
void BM_EncodeFloor(benchmark::State& state) {
    const CGameGateways list = FullList();
    std::size_t size = 0;
    for (auto _ : state) {
        std::string value;
        value.reserve(kGatewayReadArea);
        auto put = [&value](const std::string& text) {
            value.append(text);
            value.push_back('\0');
        };
        put(list.m_strHeader1);
        put(list.m_strHeader2);
        for (const CGateway& g : list.m_gateways) {
            put(g.m_strAddress);
            put(g.m_strTimezone);
            put(g.m_strName);
        }
        value.push_back('\0');
        size = value.size();
        benchmark::DoNotOptimize(value.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_EncodeFloor);

}  // namespace
