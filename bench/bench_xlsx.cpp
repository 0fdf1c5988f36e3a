// .xlsx catalogues and results, and .csv catalogues in UTF-8 against Windows-1251: wall time per
// load or write, and the peak memory the operation adds to the process (VmHWM after a reset,
// minus the resident size before it).

#include "CsvGenerator.h"
#include "core/formats/CatalogFile.h"
#include "core/formats/csv/CsvReader.h"
#include "core/formats/xls/WorkbookWriter.h"
#include "core/formats/xlsx/XlsxWriter.h"
#include "core/formats/xlsx/ZipArchive.h"
#include "core/text/Cp1251.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace catalog = orvantis::catalog;
namespace text = orvantis::text;

std::filesystem::path ScratchPath(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("orvantis-bench-" + std::to_string(::getpid()) + "-" + name);
}

// Kilobytes of a "VmRSS:" or "VmHWM:" line of /proc/self/status.
double StatusMegabytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(std::string(key).size())) / 1024.0;
    return 0;
}

// Starts a peak measurement: resets the process's peak resident size to its current size.
double StartPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusMegabytes("VmRSS:");
}

// A catalogue of rows x 8 columns: the generated .csv fields and two more.
catalog::CatalogTable MakeTable(int rows)
{
    catalog::CatalogTable table = catalog::ParseCsvCatalog(orvantis::bench::GenerateCsvCatalogue(rows));
    const int first = table.ColCount();
    table.SetColCount(9);
    for (int r = 1; r < table.RowCount(); ++r) {
        table.SetCell(first, r, "Label " + std::to_string(r % 977));
        table.SetCell(first + 1, r, text::Utf8ToCp1251(r % 3 ? "CD" : "Винил"));
        if (r % 7 == 0)
            table.SetRowColour(r, 0xFFCC99);
        if (r % 1000 == 0)
            table.SetComment(2, r, "note " + std::to_string(r));
    }
    return table;
}

std::uint64_t SheetXmlBytes(const std::filesystem::path& path)
{
    auto zip = catalog::ZipArchive::OpenFile(path);
    std::uint64_t bytes = 0;
    if (zip)
        (void)zip->Read("xl/worksheets/sheet1.xml", ~std::uint64_t{0}, [&bytes](std::string_view block) {
            bytes += block.size();
            return true;
        });
    return bytes;
}

void BM_LoadXlsx(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const auto path = ScratchPath(std::to_string(rows) + ".xlsx");
    {
        const catalog::CatalogTable table = MakeTable(rows);
        if (!catalog::WriteResultXlsx(table, path, text::RussianFormats()))
            state.SkipWithError("could not write the fixture");
    }
    double peak = 0;
    for (auto _ : state) {
        const double before = StartPeak();
        auto loaded = catalog::LoadCatalogFile(path, 0, text::RussianFormats());
        if (!loaded)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded);
        peak = std::max(peak, StatusMegabytes("VmHWM:") - before);
    }
    const double sheet = static_cast<double>(SheetXmlBytes(path)) / (1024.0 * 1024.0);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    state.counters["sheet_xml_MB"] = sheet;
    state.counters["peak_added_MB"] = peak;
    state.counters["peak_per_sheet_xml"] = sheet > 0 ? peak / sheet : 0;
    std::filesystem::remove(path);
}

void BM_WriteXlsx(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const auto path = ScratchPath(std::to_string(rows) + "-result.xlsx");
    const catalog::CatalogTable table = MakeTable(rows);
    double peak = 0;
    for (auto _ : state) {
        const double before = StartPeak();
        if (!catalog::WriteResultXlsx(table, path, text::RussianFormats()))
            state.SkipWithError("write failed");
        peak = std::max(peak, StatusMegabytes("VmHWM:") - before);
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    state.counters["peak_added_MB"] = peak;
    std::filesystem::remove(path);
}

// A wide, sparse result: rows of three short cells under one row as wide as the sheet allows in
// both formats (arg 0: .xls, arg 1: .xlsx). The .xlsx should take at most twice the .xls's time.
void BM_WriteSparseResult(benchmark::State& state)
{
    const bool xlsx = state.range(0) == 1;
    constexpr int Rows = 20'000;
    constexpr int Columns = 255;
    catalog::CatalogTable table;
    table.SetRowCount(Rows + 1);
    table.SetColCount(Columns + 1);
    for (int r = 1; r <= Rows; ++r) {
        table.SetCell(1, r, "Artist " + std::to_string(r % 977));
        table.SetCell(2, r, "Album " + std::to_string(r));
        table.SetCell(3, r, "320");
    }
    for (int c = 1; c <= Columns; ++c)
        table.SetCell(c, Rows, "x");
    const auto path = ScratchPath(xlsx ? "sparse.xlsx" : "sparse.xls");
    for (auto _ : state) {
        const auto written = xlsx ? catalog::WriteResultXlsx(table, path, text::RussianFormats())
                                  : catalog::WriteResultXls(table, path, text::RussianFormats());
        if (!written)
            state.SkipWithError("write failed");
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    std::filesystem::remove(path);
}

// The same catalogue as Windows-1251 (arg 0) or UTF-8 (arg 1), loaded as a side loads it.
void BM_LoadCsvEncoding(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const bool utf8 = state.range(1) != 0;
    const auto path = ScratchPath(std::to_string(lines) + (utf8 ? "-utf8.csv" : "-1251.csv"));
    {
        std::string bytes = orvantis::bench::GenerateCsvCatalogue(lines);
        if (utf8)
            bytes = text::Cp1251ToUtf8(bytes);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const auto fileBytes = static_cast<double>(std::filesystem::file_size(path));
    double peak = 0;
    for (auto _ : state) {
        const double before = StartPeak();
        auto loaded = catalog::LoadCatalogFile(path, 0, text::RussianFormats());
        if (!loaded)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded);
        peak = std::max(peak, StatusMegabytes("VmHWM:") - before);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fileBytes));
    state.counters["file_MB"] = fileBytes / (1024.0 * 1024.0);
    state.counters["peak_added_MB"] = peak;
    std::filesystem::remove(path);
}

BENCHMARK(BM_LoadXlsx)->Arg(1000)->Name("BM_LoadXlsx/Smoke")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadXlsx)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteXlsx)->Arg(1000)->Name("BM_WriteXlsx/Smoke")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteXlsx)->Arg(65'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteSparseResult)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WriteSparseResult)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadCsvEncoding)->Args({1000, 1})->Name("BM_LoadCsvEncoding/Smoke")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCsvEncoding)->Args({1'000'000, 0})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadCsvEncoding)->Args({1'000'000, 1})->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
