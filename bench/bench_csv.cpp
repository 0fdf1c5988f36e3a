// Reading .csv catalogues: throughput (bytes/s of file) and memory (table bytes, peak RSS).

#include "CsvGenerator.h"
#include "core/catalog/CsvReader.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

std::filesystem::path WriteCatalogue(int lines)
{
    const auto path = std::filesystem::temp_directory_path() /
                      ("orvantis-bench-" + std::to_string(::getpid()) + "-" + std::to_string(lines) + ".csv");
    if (!std::filesystem::exists(path)) {
        const std::string bytes = orvantis::bench::GenerateCsvCatalogue(lines);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return path;
}

double PeakRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ReadCsvCatalog(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const auto path = WriteCatalogue(lines);
    const auto fileBytes = static_cast<double>(std::filesystem::file_size(path));
    std::size_t tableBytes = 0;
    for (auto _ : state) {
        auto table = orvantis::catalog::ReadCsvCatalog(path);
        if (!table)
            state.SkipWithError("read failed");
        else
            tableBytes = table->MemoryUsage();
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fileBytes));
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["table_MB"] = static_cast<double>(tableBytes) / 1e6;
    state.counters["table_per_file"] = static_cast<double>(tableBytes) / fileBytes;
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
    std::filesystem::remove(path);
}

BENCHMARK(BM_ReadCsvCatalog)->Arg(1000)->Name("BM_ReadCsvCatalog/Smoke")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCsvCatalog)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
