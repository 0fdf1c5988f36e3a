#pragma once

// The progress window of a search run ("Выполнение..."): the run's step, both files, the
// percentage, the counter, the bar and "СТОП". Modeless, over the main window. Stop and the close
// box ask the run to stop; minimising it minimises the program.

#include "core/search/Search.h"

#include <QWidget>
#include <memory>

namespace Ui {
class TStatusForm;
}

class TStatusForm final : public QWidget
{
    Q_OBJECT
  public:
    explicit TStatusForm(QWidget* mainWindow);
    ~TStatusForm() override;

    // Shows the run's state (while the lists are built, the percentage follows the bar); the first
    // call of a run shows the window, centred over the window that is active then.
    void ShowProgress(const orvantis::search::RunProgress& progress);
    // The run has ended: the window goes without asking the run to stop.
    void EndRun();

  signals:
    // "СТОП", Space on it, or the close box (the window is then already closing).
    void StopRequested();
    void MinimiseRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void btStopClick();
    QWidget* MainWindow() const;

    std::unique_ptr<Ui::TStatusForm> m_ui;
};
