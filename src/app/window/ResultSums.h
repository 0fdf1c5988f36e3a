#pragma once

// The result page's calculator strip: the sum of the selected cells in the chosen measure
// (cbSummMode, SummEdit, lbMeasure) and the button that starts the desktop's calculator.

#include "core/text/RegionalFormats.h"

#include <QObject>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace orvantis::app {

class CatalogGrid;
class CatalogTableModel;
class SettingsModel;
class UserDialogs;

class ResultSums final : public QObject
{
    Q_OBJECT
  public:
    struct Controls
    {
        CatalogGrid* Grid = nullptr; // its selection is summed
        QComboBox* Mode = nullptr;   // bound to SummMode
        QLineEdit* Sum = nullptr;
        QLabel* Unit = nullptr;
        QToolButton* Calculator = nullptr;
    };

    // All references outlive this object.
    ResultSums(const Controls& controls, const CatalogTableModel& result, const SettingsModel& settings,
               UserDialogs& dialogs, const text::RegionalFormats& formats, QObject* parent = nullptr);

    // Sums the selection (or the current cell) of the result in the measure of SummMode.
    void SumSelectedCells();
    // The measure's unit alone, as at start-up.
    void ShowUnit();

  private:
    Controls m_controls;
    const CatalogTableModel& m_result;
    const SettingsModel& m_settings;
    UserDialogs& m_dialogs;
    const text::RegionalFormats& m_formats;
};

} // namespace orvantis::app
