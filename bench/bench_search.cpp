// The four search operations on generated catalogue pairs (fixed seed), in process; items/s =
// Slave rows (Master rows for duplicates) per second. The figures through the command line, with
// peak memory, come from run_search_bench.sh, which also uses this program to write the pairs:
//
//   bench_search --write-pair <folder> <rows per side>   master.csv, slave.csv, artists.txt

#include "CatalogGenerator.h"
#include "core/catalog/CsvReader.h"
#include "core/search/Search.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace orvantis;

struct Tables
{
    std::shared_ptr<const catalog::CatalogTable> Master;
    std::shared_ptr<const catalog::CatalogTable> Slave;
    std::vector<std::string> SearchList;
};

const Tables& TablesFor(int rows)
{
    static std::map<int, Tables> cache;
    auto it = cache.find(rows);
    if (it == cache.end()) {
        const bench::CatalogPair pair = bench::GenerateCatalogPair(rows);
        Tables tables{std::make_shared<const catalog::CatalogTable>(catalog::ParseCsvCatalog(pair.MasterCsv)),
                      std::make_shared<const catalog::CatalogTable>(catalog::ParseCsvCatalog(pair.SlaveCsv)),
                      pair.SearchList};
        it = cache.emplace(rows, std::move(tables)).first;
    }
    return it->second;
}

search::SideSnapshot SideOf(std::shared_ptr<const catalog::CatalogTable> table)
{
    search::SideSnapshot side;
    side.Table = std::move(table);
    side.ArtistColumn = 1;
    side.AlbumColumn = 2;
    side.BitrateColumn = 4;
    return side;
}

void BM_Search(benchmark::State& state, search::SearchMode mode, int rows)
{
    const Tables& tables = TablesFor(rows);
    search::SearchRequest request;
    request.Mode = mode;
    request.Master = SideOf(tables.Master);
    request.Slave = SideOf(tables.Slave);
    request.SearchList = tables.SearchList;
    search::SilentObserver observer;
    int found = 0;
    for (auto _ : state) {
        const search::RunOutcome outcome = search::RunSearch(request, observer);
        found = outcome.RowsFound;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["found"] = found;
}

void RegisterAll()
{
    const std::pair<const char*, search::SearchMode> modes[] = {
        {"Missing", search::SearchMode::MissingInMaster},
        {"Present", search::SearchMode::PresentInMaster},
        {"Duplicates", search::SearchMode::MasterDuplicates},
        {"Artists", search::SearchMode::SearchListArtists},
    };
    for (const auto& [name, mode] : modes) {
        benchmark::RegisterBenchmark((std::string("BM_Search") + name + "/Smoke").c_str(), BM_Search, mode, 200)
            ->Unit(benchmark::kMillisecond);
        for (const int rows : {2000, 10000})
            benchmark::RegisterBenchmark((std::string("BM_Search") + name + "/" + std::to_string(rows)).c_str(),
                                         BM_Search, mode, rows)
                ->Unit(benchmark::kMillisecond);
    }
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int WritePair(const std::filesystem::path& folder, int rows)
{
    const bench::CatalogPair pair = bench::GenerateCatalogPair(rows);
    std::string list;
    for (const std::string& name : pair.SearchList)
        list += name + "\r\n";
    std::filesystem::create_directories(folder);
    if (!WriteFile(folder / "master.csv", pair.MasterCsv) || !WriteFile(folder / "slave.csv", pair.SlaveCsv) ||
        !WriteFile(folder / "artists.txt", list)) {
        std::cerr << "bench_search: cannot write into " << folder << '\n';
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "--write-pair") {
        if (argc != 4) {
            std::cerr << "usage: bench_search --write-pair <folder> <rows per side>\n";
            return 1;
        }
        return WritePair(argv[2], std::atoi(argv[3]));
    }
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
