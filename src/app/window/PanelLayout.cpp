#include "window/PanelLayout.h"

#include "grid/CatalogGrid.h"

#include <QCheckBox>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace orvantis::app {

PanelLayout::PanelLayout(QTabWidget* pages, QSplitter* catalogues, CatalogGrid* master, CatalogGrid* slave,
                         CatalogGrid* result, QObject* parent)
    : QObject(parent), m_pages(pages), m_catalogues(catalogues), m_grids{master, slave, result}
{}

void PanelLayout::AddPanelSwitch(QCheckBox* panelSwitch, QWidget* panel)
{
    connect(panelSwitch, &QCheckBox::toggled, this, [this, panel](bool shown) {
        panel->setVisible(shown);
        Relayout();
    });
}

void PanelLayout::Relayout(int margin)
{
    const int upper = (m_pages->height() - m_pages->tabBar()->height() - margin) / 2;
    const int rest = m_catalogues->height() - m_catalogues->handleWidth() - upper;
    m_catalogues->setSizes({upper, std::max(0, rest)});
    for (CatalogGrid* grid : m_grids)
        grid->FitColumnWidths();
}

} // namespace orvantis::app
