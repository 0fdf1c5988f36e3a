#pragma once

// Which bitrate column numbers are in use: only the operation "missing in Master" with Work2Bitr on
// and the search-list operation with CheckBitrNeedArt on use them; switching one of those on
// detects the numbers when AutoSetBitrateCol is on.

#include <QObject>

class TSettingsPage;

namespace orvantis::app {

class CatalogPanel;
class SettingsModel;

class BitrateRule final : public QObject
{
    Q_OBJECT
  public:
    // Follows the two bitrate switches of settings; everything outlives this object.
    BitrateRule(const SettingsModel& settings, CatalogPanel& master, CatalogPanel& slave, TSettingsPage& page,
                QObject* parent = nullptr);

    // cbModeChange: another operation chosen (index); touches only the two numbers.
    void OperationChanged(int index);
    // ApplyBitrateControls: the numbers (and the page's bitrate controls) for the current
    // operation and switches.
    void Apply();

  private:
    const SettingsModel& m_settings;
    CatalogPanel& m_master;
    CatalogPanel& m_slave;
    TSettingsPage& m_page;
};

} // namespace orvantis::app
