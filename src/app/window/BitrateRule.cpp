#include "window/BitrateRule.h"

#include "catalogue/CatalogPanel.h"
#include "core/search/Search.h"
#include "settings/SettingsModel.h"
#include "settings/TSettingsPage.h"

namespace orvantis::app {

BitrateRule::BitrateRule(const SettingsModel& settings, CatalogPanel& master, CatalogPanel& slave, TSettingsPage& page,
                         QObject* parent)
    : QObject(parent), m_settings(settings), m_master(master), m_slave(slave), m_page(page)
{
    connect(&m_settings, &SettingsModel::BitrateSwitchToggled, this, &BitrateRule::Apply);
}

void BitrateRule::OperationChanged(int index)
{
    // The reconciliation runs "missing" with its bitrate rules.
    const bool inUse = (index == static_cast<int>(search::SearchMode::MissingInMaster) ||
                        index == static_cast<int>(search::SearchMode::Reconcile)) &&
                       m_settings.Options().Work2Bitr;
    m_master.SetBitrateInUse(inUse);
    m_slave.SetBitrateInUse(inUse);
}

void BitrateRule::Apply()
{
    const settings::Options& options = m_settings.Options();
    const bool detect = options.AutoSetBitrateCol;
    switch (static_cast<search::SearchMode>(options.ModeOfSearch)) {
    case search::SearchMode::MissingInMaster:
    case search::SearchMode::Reconcile:
        if (detect && options.Work2Bitr) {
            m_master.DetectBitrateNumber();
            m_slave.DetectBitrateNumber();
        }
        m_master.SetBitrateInUse(options.Work2Bitr);
        m_slave.SetBitrateInUse(options.Work2Bitr);
        break;
    case search::SearchMode::SearchListArtists:
        if (detect && options.CheckBitrNeedArt)
            m_slave.DetectBitrateNumber(); // the Master number is left alone
        m_master.SetBitrateInUse(options.CheckBitrNeedArt);
        m_slave.SetBitrateInUse(options.CheckBitrNeedArt);
        break;
    default: // the two operations without bitrates, and no operation selected
        m_master.SetBitrateInUse(false);
        m_slave.SetBitrateInUse(false);
        break;
    }
    m_page.ApplyBitrateControls();
}

} // namespace orvantis::app
