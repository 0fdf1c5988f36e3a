// Grid commands in the core on a 100,000 x 8 table: sorting by one and by three columns (the order
// and the row move), deleting 50,000 scattered rows, the text of the whole table for the
// clipboard. Counters: the table's bytes and the extra peak memory the command needed.

#include "MemoryProbe.h"
#include "TableGenerator.h"
#include "core/catalog/RowSorting.h"
#include "core/catalog/TableText.h"

#include <benchmark/benchmark.h>
#include <numeric>

namespace {

using namespace orvantis;

// Runs command(table copy) per iteration, timing only the command, and records the memory figures.
template <typename Command> void MeasureCommand(benchmark::State& state, Command&& command)
{
    const catalog::CatalogTable original = bench::GenerateGridTable(static_cast<int>(state.range(0)));
    double extraPeak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        catalog::CatalogTable table = original;
        bench::ResetPeakMemory();
        const std::int64_t before = bench::StatusBytes("VmRSS");
        state.ResumeTiming();
        command(table);
        state.PauseTiming();
        extraPeak = std::max(extraPeak, static_cast<double>(bench::StatusBytes("VmHWM") - before));
        state.ResumeTiming();
    }
    const auto tableBytes = static_cast<double>(original.MemoryUsage());
    state.counters["table_MB"] = tableBytes / 1e6;
    state.counters["extra_peak_MB"] = extraPeak / 1e6;
    state.counters["extra_per_table"] = extraPeak / tableBytes;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void Sort(catalog::CatalogTable& table, std::vector<catalog::SortKey> keys)
{
    std::vector<int> rank(static_cast<std::size_t>(table.RowCount() - 1));
    std::iota(rank.begin(), rank.end(), 0);
    const std::vector<int> rows = catalog::SortedRows(table, keys, rank, ',');
    std::vector<int> order{0};
    order.insert(order.end(), rows.begin(), rows.end());
    if (!table.ReorderRows(order))
        std::abort();
}

void BM_SortByOneColumn(benchmark::State& state)
{
    MeasureCommand(state, [](catalog::CatalogTable& table) { Sort(table, {{1, false}}); });
}

void BM_SortByThreeColumns(benchmark::State& state)
{
    MeasureCommand(state, [](catalog::CatalogTable& table) { Sort(table, {{6, false}, {3, true}, {2, false}}); });
}

void BM_DeleteHalfTheRowsScattered(benchmark::State& state)
{
    MeasureCommand(state, [](catalog::CatalogTable& table) {
        std::vector<int> rows;
        for (int r = 1; r < table.RowCount(); r += 2)
            rows.push_back(r);
        catalog::RowSorting sorting;
        sorting.Reset(table.RowCount() - 1);
        table.RemoveRows(rows);
        sorting.RowsRemoved(rows);
    });
}

void BM_WholeTableAsClipboardText(benchmark::State& state)
{
    MeasureCommand(state, [](catalog::CatalogTable& table) {
        std::vector<int> rows(static_cast<std::size_t>(table.RowCount() - 1));
        std::iota(rows.begin(), rows.end(), 1);
        std::vector<int> cols(static_cast<std::size_t>(table.ColCount() - 1));
        std::iota(cols.begin(), cols.end(), 1);
        benchmark::DoNotOptimize(catalog::BlockText(table, rows, cols, catalog::BlockTextStyle::Clipboard));
    });
}

} // namespace

BENCHMARK(BM_SortByOneColumn)->Arg(1000)->Name("BM_SortByOneColumn/Smoke");
BENCHMARK(BM_SortByOneColumn)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortByThreeColumns)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DeleteHalfTheRowsScattered)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WholeTableAsClipboardText)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
