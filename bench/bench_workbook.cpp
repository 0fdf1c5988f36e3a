// Excel 97 workbooks: loading the 65,000-row third-party catalogue as a side does, and saving a
// 65,000 x 8 result as .xls and as .csv. Wall time per operation; peak RSS of the process.
// Run one benchmark per process (--benchmark_filter) for a peak RSS that belongs to it.

#include "core/formats/CatalogFile.h"
#include "core/formats/csv/CsvWriter.h"
#include "core/formats/xls/WorkbookWriter.h"
#include "core/text/Cp1251.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace catalog = orvantis::catalog;
namespace text = orvantis::text;

// The fixtures of the tests; ORVANTIS_TEST_DATA overrides the folder the build names.
std::filesystem::path DataDir()
{
    if (const char* dir = std::getenv("ORVANTIS_TEST_DATA"))
        return dir;
    return ORVANTIS_TEST_DATA_DIR;
}

double PeakRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LoadWorkbook(benchmark::State& state)
{
    const auto path = DataDir() / (state.range(0) == 0 ? "catalog/workbooks/we_sheets.xls"
                                                       : "catalog/workbooks/xlwt_large_catalogue.xls");
    const auto formats = text::RussianFormats();
    int rows = 0;
    for (auto _ : state) {
        auto loaded = catalog::LoadCatalogFile(path, 0, formats);
        if (!loaded) {
            state.SkipWithError("load failed");
            break;
        }
        rows = loaded->Table.RowCount() - 1;
        benchmark::DoNotOptimize(loaded);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
    state.counters["rows"] = rows;
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}

// A result table as a search leaves it: titles, 8 columns of artists, albums, years, bitrates,
// sizes, genres, paths and reasons; marked rows coloured; some cells commented. Fixed seed.
catalog::CatalogTable GenerateResult(int rows)
{
    static const std::array<const char*, 10> Artists = {"Pink Floyd", "Кино", "Ария",  "Queen",     "Depeche Mode",
                                                        "Аквариум",   "ABBA", "Сплин", "Radiohead", "Мумий Тролль"};
    static const std::array<const char*, 8> Albums = {
        "Greatest Hits", "Звезда по имени Солнце", "The Wall", "Герой асфальта", "Violator",
        "Live",          "Кровь за кровь",         "Innuendo"};
    static const std::array<const char*, 5> Bitrates = {"320", "192 kbps", "VBR", "256", "128"};
    static const std::array<const char*, 4> Reasons = {"", "HQ: M 192 => S 320", "Searched!", "Unknown Bitrate"};
    static const std::array<catalog::Colour, 4> Marks = {catalog::NoColour, 0x00FFFF, 0x00FF00, 0xFFFF00};
    std::mt19937 rng(20240611);
    catalog::CatalogTable table;
    table.SetColCount(9);
    table.SetRowCount(rows + 1);
    const char* titles[] = {"Artist", "Album", "Year", "Bitrate", "Size", "Genre", "Path", "Reason"};
    for (int c = 1; c <= 8; ++c)
        table.SetCell(c, 0, titles[c - 1]);
    for (int r = 1; r <= rows; ++r) {
        const std::string artist = text::Utf8ToCp1251(Artists[rng() % Artists.size()]);
        const std::string album = text::Utf8ToCp1251(Albums[rng() % Albums.size()]);
        const int year = 1960 + static_cast<int>(rng() % 60);
        const auto reason = rng() % Reasons.size();
        table.SetCell(0, r, std::to_string(r));
        table.SetCell(1, r, artist);
        table.SetCell(2, r, album + " (" + std::to_string(year) + ")");
        table.SetCell(3, r, std::to_string(year));
        table.SetCell(4, r, Bitrates[rng() % Bitrates.size()]);
        table.SetCell(5, r, std::to_string(rng() % 900 + 50) + "," + std::to_string(rng() % 100));
        table.SetCell(6, r, rng() % 2 ? "Rock" : text::Utf8ToCp1251("Рок"));
        table.SetCell(7, r, "D:\\Music\\" + artist + "\\" + std::to_string(rng() % 100000));
        table.SetCell(8, r, Reasons[reason]);
        table.SetRowColour(r, Marks[reason]);
        if (rng() % 200 == 0)
            table.SetComment(2, r, text::Utf8ToCp1251("Найден в обоих каталогах"));
    }
    return table;
}

std::filesystem::path OutputPath(const char* extension)
{
    return std::filesystem::temp_directory_path() / ("orvantis-bench-result-" + std::to_string(::getpid()) + extension);
}

void BM_WriteResultXls(benchmark::State& state)
{
    const catalog::CatalogTable table = GenerateResult(static_cast<int>(state.range(0)));
    const auto path = OutputPath(".xls");
    for (auto _ : state) {
        if (!catalog::WriteResultXls(table, path, text::RussianFormats())) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
    std::filesystem::remove(path);
}

void BM_WriteResultCsv(benchmark::State& state)
{
    const catalog::CatalogTable table = GenerateResult(static_cast<int>(state.range(0)));
    const auto path = OutputPath(".csv");
    for (auto _ : state) {
        if (!catalog::WriteResultCsv(table, path, ';')) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
    std::filesystem::remove(path);
}

BENCHMARK(BM_LoadWorkbook)->Arg(0)->Name("BM_LoadWorkbook/Smoke")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWorkbook)->Arg(65000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteResultXls)->Arg(100)->Name("BM_WriteResultXls/Smoke")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteResultXls)->Arg(65000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteResultCsv)->Arg(100)->Name("BM_WriteResultCsv/Smoke")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteResultCsv)->Arg(65000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
