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

// Every list of the games' table, each full.
std::vector<const CGameGateways*> EveryList(const CGameGateways& list) {
    return std::vector<const CGameGateways*>(static_cast<std::size_t>(ListTable::Games().Count()), &list);
}

void BM_ExportBothFullLists(benchmark::State& state) {
    const CGameGateways list = FullList();
    const CodePage codePage = Latin1CodePage();
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportRegFile(EveryList(list), ListTable::Games(), codePage).data());
}
BENCHMARK(BM_ExportBothFullLists);

void BM_ImportBothFullLists(benchmark::State& state) {
    const CGameGateways list = FullList();
    const CodePage codePage = Latin1CodePage();
    const ListTable& games = ListTable::Games();
    const std::vector<unsigned char> file = ExportRegFile(EveryList(list), games, codePage);
    state.counters["file bytes"] = static_cast<double>(file.size());
    const std::vector<bool> stored(static_cast<std::size_t>(games.Count()), false);
    for (auto _ : state) {
        std::vector<CGameGateways> lists(stored.size());
        std::vector<CGameGateways*> into;
        for (CGameGateways& each : lists)
            into.push_back(&each);
        const MergeResult result = MergeImport(ReadImportFile(file, codePage, games), games, into, stored);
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
        const ListTable& games = ListTable::Games();
        CGameGateways list = StartingList(MissingStart::Defaults);
        std::vector<CGameGateways*> into(static_cast<std::size_t>(games.Count()));
        into[0] = &list;
        const MergeResult result = MergeImport(ReadImportFile(file, codePage, games), games, into,
                                               std::vector<bool>(into.size(), true));
        benchmark::DoNotOptimize(result.games[0].added);
    }
    state.SetLabel(state.range(0) ? "distinct lines" : "one line repeated");
}
BENCHMARK(BM_ImportLargestTextFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
