// The five search operations on generated catalogue pairs (fixed seed), in process, the fast
// engine beside the literal one; items/s = Slave rows (Master rows for duplicates) per second.
// The figures through the command line, with peak memory, come from run_search_bench.sh, which
// also uses this program to write the pairs and to time loading and normalising alone:
//
//   bench_search --write-pair <folder> <rows per side> [--various PERCENT] [--long-tail]
//                                                        master.csv, slave.csv, artists.txt
//   bench_search --load-normalise <folder>               loads both catalogues, builds every key

#include "CatalogGenerator.h"
#include "core/formats/CatalogFile.h"
#include "core/formats/csv/CsvReader.h"
#include "core/matching/Keys.h"
#include "core/search/Explain.h"
#include "core/search/Search.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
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

search::SearchRequest RequestFor(search::SearchMode mode, int rows, search::SearchEngine engine)
{
    const Tables& tables = TablesFor(rows);
    search::SearchRequest request;
    request.Mode = mode;
    request.Master = SideOf(tables.Master);
    request.Slave = SideOf(tables.Slave);
    request.SearchList = tables.SearchList;
    request.Engine = engine;
    return request;
}

void BM_Search(benchmark::State& state, search::SearchMode mode, int rows, search::SearchEngine engine)
{
    const search::SearchRequest request = RequestFor(mode, rows, engine);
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

// The longest stretch of the run's work between two looks at the cancel flag.
class GapObserver final : public search::RunObserver
{
  public:
    void Report(const search::RunProgress&) override {}
    bool CancelRequested() override
    {
        const auto now = std::chrono::steady_clock::now();
        if (m_polls++ > 0)
            m_longest = std::max(m_longest, now - m_last);
        m_last = now;
        return false;
    }
    double LongestMilliseconds() const { return std::chrono::duration<double, std::milli>(m_longest).count(); }
    long long Polls() const { return m_polls; }

  private:
    std::chrono::steady_clock::time_point m_last;
    std::chrono::steady_clock::duration m_longest{};
    long long m_polls = 0;
};

void BM_PollGap(benchmark::State& state, search::SearchMode mode, int rows)
{
    const search::SearchRequest request = RequestFor(mode, rows, search::SearchEngine::Fast);
    double longest = 0;
    long long polls = 0;
    for (auto _ : state) {
        GapObserver observer;
        benchmark::DoNotOptimize(search::RunSearch(request, observer).RowsFound);
        longest = std::max(longest, observer.LongestMilliseconds());
        polls = observer.Polls();
    }
    state.counters["max_gap_ms"] = longest;
    state.counters["polls"] = static_cast<double>(polls);
}

// One click on a result row: the explainer is built once per result (BM_ExplainerSetup), then each
// row is a look-up; the rows taken in turn are the operation's result rows.
void BM_ExplainRow(benchmark::State& state, search::SearchMode mode, int rows)
{
    const search::SearchRequest request = RequestFor(mode, rows, search::SearchEngine::Fast);
    search::SilentObserver observer;
    const search::RunOutcome outcome = search::RunSearch(request, observer);
    std::vector<int> rowsToExplain;
    for (int r = 1; r < outcome.Result.RowCount(); ++r)
        rowsToExplain.push_back(std::atoi(std::string(outcome.Result.Cell(0, r)).c_str()));
    if (rowsToExplain.empty())
        rowsToExplain.push_back(1);
    search::Explainer explainer(request);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(explainer.Explain(rowsToExplain[next]).PartnerRow);
        next = (next + 97) % rowsToExplain.size();
    }
}

void BM_ExplainerSetup(benchmark::State& state, search::SearchMode mode, int rows)
{
    const search::SearchRequest request = RequestFor(mode, rows, search::SearchEngine::Fast);
    for (auto _ : state) {
        search::Explainer explainer(request);
        benchmark::DoNotOptimize(explainer.Explain(1).Kind);
    }
}

// Loading is done once; this is the normalising half of "load + normalise", in process.
void BuildEveryKey(const catalog::CatalogTable& master, const catalog::CatalogTable& slave)
{
    const matching::KeySwitches switches = matching::MakeKeySwitches(matching::CatalogStructure::ArtistAlbum,
                                                                     matching::CatalogStructure::ArtistAlbum, true);
    const std::vector<std::string> ignore;
    for (const catalog::CatalogTable* table : {&master, &slave})
        for (int r = 0; r < table->RowCount(); ++r)
            benchmark::DoNotOptimize(
                matching::BuildRowKeys(*table, r, 1, 2, matching::CatalogStructure::ArtistAlbum, switches, ignore));
}

void BM_Normalise(benchmark::State& state, int rows)
{
    const Tables& tables = TablesFor(rows);
    for (auto _ : state)
        BuildEveryKey(*tables.Master, *tables.Slave);
    state.SetItemsProcessed(state.iterations() * rows);
}

void RegisterAll()
{
    const std::pair<const char*, search::SearchMode> modes[] = {
        {"Missing", search::SearchMode::MissingInMaster},     {"Present", search::SearchMode::PresentInMaster},
        {"Duplicates", search::SearchMode::MasterDuplicates}, {"Artists", search::SearchMode::SearchListArtists},
        {"Reconcile", search::SearchMode::Reconcile},
    };
    const std::pair<const char*, search::SearchEngine> engines[] = {
        {"Fast", search::SearchEngine::Fast},
        {"Literal", search::SearchEngine::Literal},
    };
    for (const auto& [name, mode] : modes) {
        for (const auto& [engineName, engine] : engines) {
            const std::string prefix = std::string("BM_Search") + name + engineName;
            benchmark::RegisterBenchmark((prefix + "/Smoke").c_str(), BM_Search, mode, 200, engine)
                ->Unit(benchmark::kMillisecond);
            for (const int rows : {2000, 10000})
                benchmark::RegisterBenchmark((prefix + "/" + std::to_string(rows)).c_str(), BM_Search, mode, rows,
                                             engine)
                    ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark((std::string("BM_Search") + name + "Fast/65000").c_str(), BM_Search, mode, 65000,
                                     search::SearchEngine::Fast)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_PollGap") + name + "/65000").c_str(), BM_PollGap, mode, 65000)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    for (const int rows : {10000, 65000})
        benchmark::RegisterBenchmark(("BM_Normalise/" + std::to_string(rows)).c_str(), BM_Normalise, rows)
            ->Unit(benchmark::kMillisecond);
    // The reconciliation's goal is within twice "present" on the same 100,000-row pair.
    for (const auto& [name, mode] : {modes[1], modes[4]})
        benchmark::RegisterBenchmark((std::string("BM_Search") + name + "Fast/100000").c_str(), BM_Search, mode, 100000,
                                     search::SearchEngine::Fast)
            ->Unit(benchmark::kMillisecond);
    // A click must answer well under 50 ms on a 100,000-row pair.
    for (const auto& [name, mode] : {modes[0], modes[1], modes[2]}) {
        benchmark::RegisterBenchmark((std::string("BM_ExplainRow") + name + "/Smoke").c_str(), BM_ExplainRow, mode, 200)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_ExplainRow") + name + "/100000").c_str(), BM_ExplainRow, mode,
                                     100000)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_ExplainerSetup") + name + "/100000").c_str(), BM_ExplainerSetup,
                                     mode, 100000)
            ->Unit(benchmark::kMillisecond);
    }
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int WritePair(const std::filesystem::path& folder, int rows, const bench::PairShape& shape)
{
    const bench::CatalogPair pair = bench::GenerateCatalogPair(rows, 20240611, shape);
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

// What every run of the command line does before it compares: both files loaded as the command
// loads them, every row's keys built once, on one thread.
int LoadAndNormalise(const std::filesystem::path& folder)
{
    const text::RegionalFormats formats;
    auto master = catalog::LoadCatalogFile(folder / "master.csv", 0, formats);
    auto slave = catalog::LoadCatalogFile(folder / "slave.csv", 0, formats);
    if (!master || !slave) {
        std::cerr << "bench_search: cannot load the pair in " << folder << '\n';
        return 2;
    }
    BuildEveryKey(master->Table, slave->Table);
    std::cout << master->Table.RowCount() + slave->Table.RowCount() << " rows\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "--write-pair") {
        bench::PairShape shape;
        bool usage = argc < 4;
        for (int a = 4; a < argc && !usage; ++a) {
            const std::string option = argv[a];
            if (option == "--long-tail")
                shape.LongTail = true;
            else if (option == "--various" && a + 1 < argc)
                shape.VariousPercent = std::clamp(std::atoi(argv[++a]), 0, 100);
            else
                usage = true;
        }
        if (usage) {
            std::cerr << "usage: bench_search --write-pair <folder> <rows per side> [--various PERCENT] "
                         "[--long-tail]\n";
            return 1;
        }
        return WritePair(argv[2], std::atoi(argv[3]), shape);
    }
    if (argc >= 2 && std::string(argv[1]) == "--load-normalise") {
        if (argc != 3) {
            std::cerr << "usage: bench_search --load-normalise <folder>\n";
            return 1;
        }
        return LoadAndNormalise(argv[2]);
    }
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
