#pragma once

// The catalogue page's proportions: the Master half takes half the page, and the columns of the
// three tables are spread evenly again whenever the window's size or a side panel changes.

#include <QObject>

class QCheckBox;
class QSplitter;
class QTabWidget;
class QWidget;

namespace orvantis::app {

class CatalogGrid;

class PanelLayout final : public QObject
{
    Q_OBJECT
  public:
    // The widgets belong to the window and outlive this object.
    PanelLayout(QTabWidget* pages, QSplitter* catalogues, CatalogGrid* master, CatalogGrid* slave, CatalogGrid* result,
                QObject* parent = nullptr);

    // A side panel switch shows or hides its panel and spreads the columns again.
    void AddPanelSwitch(QCheckBox* panelSwitch, QWidget* panel);
    // Height of the Master half from the page height (less margin), then even column widths.
    void Relayout(int margin = 35);

  private:
    QTabWidget* m_pages;
    QSplitter* m_catalogues;
    CatalogGrid* m_grids[3];
};

} // namespace orvantis::app
