// Grid commands as the user gives them, through the real widgets on a 100,000 x 8 result table:
// sorting by a header click with one and with three keys, deleting 50,000 scattered selected rows,
// copying the whole table to the clipboard. Each is one model reset; the timing includes the
// model's reset and, for the copy, the clipboard. Runs on the offscreen platform unless told
// otherwise.

#include "MemoryProbe.h"
#include "TableGenerator.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/GridCommands.h"
#include "grid/GridPane.h"
#include "grid/StatusPanels.h"
#include "platform/UserDialogs.h"
#include "settings/TestPage.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace orvantis;

// Message boxes answered at once (the commands here never ask).
class SilentDialogs final : public app::UserDialogs
{
  public:
    QString ChooseFileToOpen(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<app::SaveChoice> ChooseFileToSave(const QString&, app::SaveType) override { return {}; }
    QMessageBox::StandardButton Message(const QString&, app::MessageKind, QMessageBox::StandardButtons) override
    {
        return QMessageBox::Ok;
    }
    QMessageBox::StandardButton Question(const QString&, const QString&, QMessageBox::StandardButtons) override
    {
        return QMessageBox::No;
    }
    void OpenWithApplication(const QString&) override {}
};

// The result table with its frame, as the main window builds it.
struct ResultTable
{
    ResultTable()
    {
        window.resize(900, 600);
        grid = new app::CatalogGrid(&window);
        model = new app::CatalogTableModel(&window);
        grid->SetCatalogModel(model);
        grid->EnableHeaderSorting(',');
        bar = new app::StatusPanels(&window);
        side = new QFrame(&window);
        frame = new app::GridPane(app::TableKind::Result, grid, bar, side, &window);
        frame->resize(880, 560);
        window.show();
    }
    QWidget window;
    app::CatalogGrid* grid = nullptr;
    app::CatalogTableModel* model = nullptr;
    app::StatusPanels* bar = nullptr;
    QFrame* side = nullptr;
    app::GridPane* frame = nullptr;
};

template <typename Prepare, typename Command>
void MeasureCommand(benchmark::State& state, Prepare&& prepare, Command&& command)
{
    ResultTable result;
    const catalog::CatalogTable original = bench::GenerateGridTable(static_cast<int>(state.range(0)));
    double extraPeak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        result.model->SetTable(original);
        QCoreApplication::processEvents();
        prepare(result);
        bench::ResetPeakMemory();
        const std::int64_t before = bench::StatusBytes("VmRSS");
        state.ResumeTiming();
        command(result);
        state.PauseTiming();
        extraPeak = std::max(extraPeak, static_cast<double>(bench::StatusBytes("VmHWM") - before));
        state.ResumeTiming();
    }
    const auto tableBytes = static_cast<double>(original.MemoryUsage());
    state.counters["table_MB"] = tableBytes / 1e6;
    state.counters["extra_peak_MB"] = extraPeak / 1e6;
    state.counters["extra_per_table"] = extraPeak / tableBytes;
}

void Nothing(ResultTable&) {}

void BM_HeaderClickSortByOneColumn(benchmark::State& state)
{
    MeasureCommand(state, Nothing, [](ResultTable& r) { r.grid->SortByHeader(1, false); });
}

void BM_HeaderClickSortByThreeColumns(benchmark::State& state)
{
    MeasureCommand(
        state,
        [](ResultTable& r) {
            r.grid->SortByHeader(6, false);
            r.grid->SortByHeader(3, true);
        },
        [](ResultTable& r) { r.grid->SortByHeader(2, true); });
}

void BM_DeleteHalfTheRowsScattered(benchmark::State& state)
{
    MeasureCommand(
        state,
        [](ResultTable& r) {
            QItemSelection selection;
            const int lastCol = r.model->columnCount() - 1;
            for (int row = 0; row < r.model->rowCount(); row += 2)
                selection.append(QItemSelectionRange(r.model->index(row, 0), r.model->index(row, lastCol)));
            r.grid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        },
        [](ResultTable& r) { r.frame->DeleteSelectedRows(); });
}

void BM_CopyWholeTableToTheClipboard(benchmark::State& state)
{
    MeasureCommand(
        state, [](ResultTable& r) { r.grid->selectAll(); },
        [](ResultTable& r) {
            const QString text = r.grid->SelectedText(catalog::BlockTextStyle::Clipboard);
            QApplication::clipboard()->setText(text);
        });
}

} // namespace

BENCHMARK(BM_HeaderClickSortByOneColumn)->Arg(1000)->Name("BM_HeaderClickSortByOneColumn/Smoke");
BENCHMARK(BM_HeaderClickSortByOneColumn)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HeaderClickSortByThreeColumns)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DeleteHalfTheRowsScattered)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CopyWholeTableToTheClipboard)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
