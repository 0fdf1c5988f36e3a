// The search in the window on a generated catalogue pair (fixed seed): how smoothly the progress
// window is repainted, how fast Stop gives the window back, and the process's peak memory.
//
//   bench_window [--rows N] [--mode missing|present|duplicates|artists|reconcile] [--stop-after MS]
//
// Runs the operation once to its end (longest gap between progress repaints while it moves, run
// time), times clicks on result rows answered by the "why" pane, then runs once more and presses Stop after MS
// milliseconds (time until the progress window is gone, and until the run has ended and the result is shown). Peak
// memory is the process's maximum resident set size. Run it with QT_QPA_PLATFORM=offscreen, or under a desktop session.

#include "AppTexts.h"
#include "CatalogGenerator.h"
#include "catalogue/CatalogLoader.h"
#include "catalogue/CatalogPanel.h"
#include "core/search/ProgressTexts.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "platform/TextConvert.h"
#include "search/SearchCommand.h"
#include "search/SearchRunner.h"
#include "search/TStatusForm.h"
#include "search/WhyPane.h"
#include "window/TMainForm.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace orvantis;

// Answers every box at once; remembers the last text.
class QuietDialogs final : public app::UserDialogs
{
  public:
    QString Last;
    QString ChooseFileToOpen(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<app::SaveChoice> ChooseFileToSave(const QString&, app::SaveType) override { return {}; }
    QMessageBox::StandardButton Message(const QString& text, app::MessageKind, QMessageBox::StandardButtons) override
    {
        Last = text;
        return QMessageBox::Ok;
    }
    QMessageBox::StandardButton Question(const QString&, const QString&, QMessageBox::StandardButtons) override
    {
        return QMessageBox::No;
    }
    void OpenWithApplication(const QString&) override {}
    void StartCalculator() override {}
};

// Times of the progress window's paint events.
class PaintClock final : public QObject
{
  public:
    explicit PaintClock(const QElapsedTimer& clock) : m_clock(clock) {}
    std::vector<qint64> Paints;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Paints.push_back(m_clock.nsecsElapsed());
        return QObject::eventFilter(watched, event);
    }

  private:
    const QElapsedTimer& m_clock;
};

// Resident memory now, from /proc (MB).
long ResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    return -1;
}

long PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

double Ms(qint64 nanoseconds)
{
    return static_cast<double>(nanoseconds) / 1e6;
}

bool WriteBytes(const QString& path, const std::string& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    int rows = 65000;
    int stopAfter = 1500;
    int mode = 0;
    const QStringList modes = {QStringLiteral("missing"), QStringLiteral("present"), QStringLiteral("duplicates"),
                               QStringLiteral("artists"), QStringLiteral("reconcile")};
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QStringLiteral("--rows"))
            rows = args[i + 1].toInt();
        else if (args[i] == QStringLiteral("--stop-after"))
            stopAfter = args[i + 1].toInt();
        else if (args[i] == QStringLiteral("--mode"))
            mode = static_cast<int>(std::max<qsizetype>(0, modes.indexOf(args[i + 1])));
    }

    QTemporaryDir folder;
    const QString master = folder.filePath(QStringLiteral("master.csv"));
    const QString slave = folder.filePath(QStringLiteral("slave.csv"));
    {
        // Only the files stay: the window's memory is measured, not the generator's.
        const bench::CatalogPair pair = bench::GenerateCatalogPair(rows);
        std::string list;
        for (const std::string& name : pair.SearchList)
            list += name + "\r\n";
        // A list of one word (as orvantis-cli --ignore-list gets it), not the first start's default one.
        if (!WriteBytes(master, pair.MasterCsv) || !WriteBytes(slave, pair.SlaveCsv) ||
            !WriteBytes(folder.filePath(QStringLiteral("Artists.txt")), list) ||
            !WriteBytes(folder.filePath(QStringLiteral("IgnoreStrings.txt")), "REMASTERED\r\n")) {
            std::fputs("cannot write the catalogue pair\n", stderr);
            return 1;
        }
    }

    auto dialogs = std::make_unique<QuietDialogs>();
    QuietDialogs& quiet = *dialogs;
    std::printf("resident memory with Qt up, before the window: %ld MB\n", ResidentMegabytes());
    TMainForm::Environment environment;
    environment.ProgramFolder = folder.path();
    environment.Dialogs = std::move(dialogs);
    environment.Formats = text::RussianFormats();
    TMainForm form(std::move(environment));
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
    auto* loader = form.findChild<app::CatalogLoader*>(QStringLiteral("Loader"));
    loader->LoadCatalogFile(*form.findChild<app::CatalogPanel*>(QStringLiteral("P4")), master);
    loader->LoadCatalogFile(*form.findChild<app::CatalogPanel*>(QStringLiteral("P2")), slave);
    form.findChild<QComboBox*>(QStringLiteral("cbMode"))->setCurrentIndex(mode);
    std::printf("resident memory with both catalogues loaded: %ld MB (peak so far %ld MB)\n", ResidentMegabytes(),
                PeakMegabytes());

    app::SearchCommand& search = *form.findChild<app::SearchCommand*>(QStringLiteral("SearchCommand"));
    TStatusForm& progress = search.StatusForm();
    QElapsedTimer clock;
    clock.start();
    PaintClock paints(clock);
    progress.installEventFilter(&paints);
    for (QWidget* child : progress.findChildren<QWidget*>())
        child->installEventFilter(&paints); // a changed label repaints itself, not the whole window
    // Each state the window was handed, to tell a quiet run (nothing new to show) from a slow window.
    struct Delivery
    {
        qint64 At;
        QString Operation, Percent;
    };
    std::vector<Delivery> deliveries;
    QObject::connect(&search.Runner(), &app::SearchRunner::ProgressChanged, &form, [&](const search::RunProgress& p) {
        const search::ProgressTexts texts = search::TextsOf(p);
        deliveries.push_back({clock.nsecsElapsed(), ToQString(texts.Operation), ToQString(texts.Percent)});
    });

    // 1. A whole run.
    const qint64 started = clock.nsecsElapsed();
    search.btSearchClick();
    while (search.IsRunning())
        QTest::qWait(5);
    const qint64 ended = clock.nsecsElapsed();
    qint64 longestGap = 0;
    for (std::size_t i = 1; i < paints.Paints.size(); ++i)
        longestGap = std::max(longestGap, paints.Paints[i] - paints.Paints[i - 1]);
    std::printf("rows per side: %d, operation: %s\n", rows, qPrintable(modes[mode]));
    std::printf("whole run: %.0f ms, %s\n", Ms(ended - started),
                qPrintable(quiet.Last.section(QLatin1Char('\n'), 0, 0)));
    std::printf("progress repaints: %zu, longest gap between two: %.1f ms\n", paints.Paints.size(), Ms(longestGap));
    // A delivery is a change the run reported; the window must show it soon after.
    qint64 longestDeliveryGap = 0;
    std::size_t at = 0;
    qint64 slowestPaint = 0;
    std::vector<qint64> waits;
    for (std::size_t i = 0; i < deliveries.size(); ++i) {
        if (i > 0 && deliveries[i].At - deliveries[i - 1].At > longestDeliveryGap) {
            longestDeliveryGap = deliveries[i].At - deliveries[i - 1].At;
            at = i;
        }
        const auto paint = std::lower_bound(paints.Paints.begin(), paints.Paints.end(), deliveries[i].At);
        if (paint != paints.Paints.end()) {
            slowestPaint = std::max(slowestPaint, *paint - deliveries[i].At);
            waits.push_back(*paint - deliveries[i].At);
        }
    }
    std::sort(waits.begin(), waits.end());
    const auto percentile = [&](double p) {
        return waits.empty() ? 0.0 : Ms(waits[static_cast<std::size_t>(p * static_cast<double>(waits.size() - 1))]);
    };
    std::printf("changes handed to the window: %zu, longest gap between two: %.1f ms (before \"%s\", \"%s\"), "
                "longest wait from a change to its repaint: %.1f ms\n",
                deliveries.size(), Ms(longestDeliveryGap), deliveries.empty() ? "" : qPrintable(deliveries[at].Percent),
                deliveries.empty() ? "" : qPrintable(deliveries[at].Operation.right(4)), Ms(slowestPaint));
    std::printf("wait from a change to its repaint: median %.1f ms, 99th percentile %.1f ms\n", percentile(0.5),
                percentile(0.99));

    std::printf("resident memory after the run: %ld MB (peak so far %ld MB)\n", ResidentMegabytes(), PeakMegabytes());

    // The "why" pane: its explainers are built off the user-interface thread after the run; then a
    // click on a row (a new current cell) is answered, painted included.
    auto* why = form.findChild<app::WhyPane*>(QStringLiteral("whyPane"));
    auto* grid = form.findChild<app::CatalogGrid*>(QStringLiteral("RezultGrid"));
    auto* model = form.findChild<app::CatalogTableModel*>(QStringLiteral("ResultModel"));
    const qint64 readyFrom = clock.nsecsElapsed();
    while (!why->Ready() && model->rowCount() > 0 && Ms(clock.nsecsElapsed() - readyFrom) < 60000)
        QTest::qWait(1);
    std::printf("why pane ready %.0f ms after the run ended\n", Ms(clock.nsecsElapsed() - ended));
    std::vector<qint64> clicks;
    const int resultRows = model->rowCount();
    for (int i = 0; i < 200 && resultRows > 0; ++i) {
        const int row = static_cast<int>((static_cast<long long>(i) * 7919) % resultRows);
        const qint64 click = clock.nsecsElapsed();
        grid->setCurrentIndex(model->index(row, 0));
        why->repaint();
        clicks.push_back(clock.nsecsElapsed() - click);
    }
    std::sort(clicks.begin(), clicks.end());
    if (!clicks.empty())
        std::printf("why pane, %zu clicks on %d result rows: median %.2f ms, slowest %.2f ms\n", clicks.size(),
                    resultRows, Ms(clicks[clicks.size() / 2]), Ms(clicks.back()));

    // 2. Stop during a run.
    paints.Paints.clear();
    search.btSearchClick();
    const qint64 second = clock.nsecsElapsed();
    while (search.IsRunning() && Ms(clock.nsecsElapsed() - second) < stopAfter)
        QTest::qWait(5);
    if (search.IsRunning()) {
        auto* stop = progress.findChild<QPushButton*>(QStringLiteral("btStop_2"));
        const qint64 pressed = clock.nsecsElapsed();
        stop->click();
        const qint64 closed = progress.isVisible() ? -1 : clock.nsecsElapsed();
        while (search.IsRunning())
            QTest::qWait(1);
        const qint64 finished = clock.nsecsElapsed();
        std::printf("stop after %d ms: progress window gone after %.2f ms, run ended and result shown after %.1f "
                    "ms (%s)\n",
                    stopAfter, closed < 0 ? -1.0 : Ms(closed - pressed), Ms(finished - pressed),
                    qPrintable(quiet.Last.section(QLatin1Char('\n'), 0, 0)));
    } else {
        std::printf("the run ended before %d ms; no stop measured\n", stopAfter);
    }
    std::printf("peak memory: %ld MB\n", PeakMegabytes());
    return 0;
}
