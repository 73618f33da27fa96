// Exporting both games' full lists as a .reg file and importing it again: the
// work behind File > Export and File > Import of the largest lists the game reads.

#include "gateway_files.h"
#include "gateway_value.h"
#include "latin1_code_page.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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

// Text files as large as an import reads (16 MiB): lines that all differ,
// which pass the 10,000 bytes within the first few hundred, and one line
// repeated to the end, which must be read whole.
std::vector<unsigned char> LargestTextFile(bool distinct) {
    constexpr std::size_t kFileLimit = 16 * 1024 * 1024;
    std::string text;
    text.reserve(kFileLimit);
    for (int i = 0;; ++i) {
        const std::string line = distinct ? "Gateway " + std::to_string(i) + "\tserver" + std::to_string(i) +
                                                ".example.net\t" + std::to_string(i % 24 - 12) + "\r\n"
                                          : "Gateway\tserver.example.net\t8\r\n";
        if (text.size() + line.size() > kFileLimit)
            break;
        text += line;
    }
    return std::vector<unsigned char>(text.begin(), text.end());
}

void BM_ImportLargestTextFile(benchmark::State& state) {
    const std::vector<unsigned char> file = LargestTextFile(state.range(0) != 0);
    const CodePage codePage = Latin1CodePage();
    state.counters["file bytes"] = static_cast<double>(file.size());
    for (auto _ : state) {
        CGameGateways list;
        list.m_strHeader1 = kDefaultHeader1;
        list.m_strHeader2 = kDefaultHeader2;
        const MergeResult result = MergeImport(ReadImportFile(file, codePage), {&list, nullptr}, {true, true});
        benchmark::DoNotOptimize(result.games[0].added);
    }
    state.SetLabel(state.range(0) ? "distinct lines" : "one line repeated");
}
BENCHMARK(BM_ImportLargestTextFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
