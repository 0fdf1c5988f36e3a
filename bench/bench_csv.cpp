// Reading .csv catalogues: throughput (bytes/s of file) and memory (table bytes, peak RSS), for a
// realistic catalogue and for the shapes that once made the table grow as rows x the widest line.
// Whole-process peak memory per shape, against the bound of 4 x file + 64 MB, comes from
// run_csv_shapes.sh, which also uses this program to write the shapes:
//
//   bench_csv --write-shape <name> <file>      (names: bench_csv --list-shapes)

#include "CsvGenerator.h"
#include "core/formats/csv/CsvReader.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using orvantis::catalog::CatalogTable;

std::filesystem::path WriteBytes(const std::string& stem, const std::string& bytes)
{
    const auto path =
        std::filesystem::temp_directory_path() / ("orvantis-bench-" + std::to_string(::getpid()) + "-" + stem + ".csv");
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

double PeakRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void ReportMemory(benchmark::State& state, double fileBytes, std::size_t tableBytes)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fileBytes));
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["table_MB"] = static_cast<double>(tableBytes) / 1e6;
    state.counters["table_per_file"] = static_cast<double>(tableBytes) / fileBytes;
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}

void BM_ReadCsvCatalog(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const auto path = WriteBytes(std::to_string(lines), orvantis::bench::GenerateCsvCatalogue(lines));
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
    ReportMemory(state, fileBytes, tableBytes);
    std::filesystem::remove(path);
}

// What a view does: a window of cells and their row and column numbers at places spread over
// the table, the way scrolling through it reads them.
std::size_t ReadLikeAView(const CatalogTable& table)
{
    std::size_t bytes = 0;
    for (int step = 0; step < 64; ++step) {
        const int top = static_cast<int>(static_cast<long long>(table.RowCount() - 1) * step / 64);
        const int left = static_cast<int>(static_cast<long long>(table.ColCount() - 1) * step / 64);
        for (int r = top; r < std::min(top + 40, table.RowCount()); ++r) {
            bytes += table.Cell(0, r).size();
            for (int c = left; c < std::min(left + 15, table.ColCount()); ++c)
                bytes += table.Cell(c, r).size() + (r == top ? table.Cell(c, 0).size() : 0);
        }
    }
    return bytes;
}

void BM_CsvShape(benchmark::State& state, std::string name, int divisor)
{
    const auto path = WriteBytes(name, orvantis::bench::GenerateCsvShape(name, divisor));
    const auto fileBytes = static_cast<double>(std::filesystem::file_size(path));
    std::size_t tableBytes = 0;
    for (auto _ : state) {
        auto table = orvantis::catalog::ReadCsvCatalog(path);
        if (!table) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(ReadLikeAView(*table));
        tableBytes = table->MemoryUsage();
    }
    ReportMemory(state, fileBytes, tableBytes);
    state.counters["bound_MB"] = (4 * fileBytes + 64 * 1024 * 1024) / 1e6;
    std::filesystem::remove(path);
}

int WriteShape(const std::string& name, const std::filesystem::path& file)
{
    const std::string bytes = orvantis::bench::GenerateCsvShape(name);
    if (bytes.empty()) {
        std::cerr << "bench_csv: no shape " << name << '\n';
        return 1;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 2;
}

} // namespace

BENCHMARK(BM_ReadCsvCatalog)->Arg(1000)->Name("BM_ReadCsvCatalog/Smoke")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCsvCatalog)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--write-shape")
        return WriteShape(argv[2], argv[3]);
    if (argc == 2 && std::string(argv[1]) == "--list-shapes") {
        for (const auto& shape : orvantis::bench::CsvShapes())
            std::cout << shape.Name << '\t' << shape.Description << '\n';
        return 0;
    }
    benchmark::RegisterBenchmark("BM_CsvShape/Smoke", BM_CsvShape, "tall_and_one_wide", 1000)
        ->Unit(benchmark::kMillisecond);
    for (const auto& shape : orvantis::bench::CsvShapes())
        benchmark::RegisterBenchmark((std::string("BM_CsvShape/") + shape.Name).c_str(), BM_CsvShape,
                                     std::string(shape.Name), 1)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
