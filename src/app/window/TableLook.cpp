#include "window/TableLook.h"

#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "settings/SettingsModel.h"

namespace orvantis::app {

TableLook::TableLook(const SettingsModel& settings, std::vector<CatalogGrid*> grids,
                     std::vector<CatalogTableModel*> models, QObject* parent)
    : QObject(parent), m_settings(settings), m_grids(std::move(grids)), m_models(std::move(models))
{
    connect(&m_settings, &SettingsModel::GridViewToggled, this, &TableLook::ApplyHeaders);
    connect(&m_settings, &SettingsModel::GridHintsToggled, this, &TableLook::ApplyCellHints);
}

void TableLook::ApplyHeaders()
{
    // Flat headers for the classic look; the style's own (shaded) headers otherwise.
    for (CatalogGrid* grid : m_grids)
        grid->SetFlatHeaders(m_settings.Options().SimpleGridView);
}

void TableLook::ApplyCellHints()
{
    // On: a cell's hint is its full text and comments stay quiet; otherwise comments pop up.
    for (CatalogTableModel* model : m_models)
        model->SetCellTextHints(m_settings.Options().GridHintsHide);
}

} // namespace orvantis::app
