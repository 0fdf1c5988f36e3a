#pragma once

// The look of the window's three tables as the settings want it: flat or shaded headers
// (SimpleGridView) and, in the cells, full-text hints or pop-up comments (GridHintsHide).

#include <QObject>
#include <vector>

namespace orvantis::app {

class CatalogGrid;
class CatalogTableModel;
class SettingsModel;

class TableLook final : public QObject
{
    Q_OBJECT
  public:
    // Follows the two switches of settings from now on; everything outlives this object.
    TableLook(const SettingsModel& settings, std::vector<CatalogGrid*> grids, std::vector<CatalogTableModel*> models,
              QObject* parent = nullptr);

    void ApplyHeaders();
    void ApplyCellHints();

  private:
    const SettingsModel& m_settings;
    std::vector<CatalogGrid*> m_grids;
    std::vector<CatalogTableModel*> m_models;
};

} // namespace orvantis::app
