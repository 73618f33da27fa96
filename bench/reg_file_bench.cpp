// Exporting both games' full lists as a .reg file and importing it again: the
// work behind File > Export and File > Import of the largest lists the game reads.

#include "gateway_files.h"
#include "gateway_value.h"
#include "latin1_code_page.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

CGameGateways FullList() {
    CGameGateways list;
    list.m_strHeader1 = kDefaultHeader1;
    list.m_strHeader2 = kDefaultHeader2;
    for (int i = 0;; ++i) {
        CGateway g{"Gateway " + std::to_string(i), std::to_string(i % 24 - 12),
                   "server" + std::to_string(i) + ".example.net"};
        if (EncodedGatewaySize(list) + EncodedGatewaySize(g) > kGatewayValueLimit)
            return list;
        list.AppendGateway(g);
    }
}

void BM_ExportBothFullLists(benchmark::State& state) {
    const CGameGateways list = FullList();
    const CodePage codePage = Latin1CodePage();
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportRegFile({&list, &list}, codePage).data());
}
BENCHMARK(BM_ExportBothFullLists);

void BM_ImportBothFullLists(benchmark::State& state) {
    const CGameGateways list = FullList();
    const CodePage codePage = Latin1CodePage();
    const std::vector<unsigned char> file = ExportRegFile({&list, &list}, codePage);
    state.counters["file bytes"] = static_cast<double>(file.size());
    for (auto _ : state) {
        CGameGateways lists[kGameCount];
        const MergeResult result =
            MergeImport(ReadImportFile(file, codePage), {&lists[0], &lists[1]}, {false, false});
        benchmark::DoNotOptimize(result.games[0].added);
    }
}
BENCHMARK(BM_ImportBothFullLists);

}  // namespace
