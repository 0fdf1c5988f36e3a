#pragma once

// The controls that show the settings, found once (when the window is built) by the control names
// of the settings table: check boxes for switches, selectors and radio groups for indexes, number
// fields for number texts. Path settings have no control here; their owners keep them.

#include "core/settings/Options.h"
#include "core/settings/Settings.h"

#include <QList>
#include <vector>

class QWidget;

namespace orvantis::app {

class SettingControls
{
  public:
    // The controls named by the table among the descendants of roots. Number fields get their
    // range and their default text; the two upgrade-rule switches keep each other exclusive.
    explicit SettingControls(const QList<QWidget*>& roots);

    // Puts the values into the controls in the table's order. A switch that changes runs its
    // handlers as a click would; a selector's or radio group's index runs none. An index outside
    // the items shows no entry.
    void Show(const settings::Options& options) const;
    // Takes the values of the controls back (number fields as their text, unchanged; no entry: -1);
    // fields without a control here are left as they are.
    void Take(settings::Options& options) const;

    // The control of a setting, or null when it is not among these.
    QWidget* ControlOf(const settings::SettingDescriptor& setting) const;
    int Count() const noexcept { return static_cast<int>(m_bound.size()); }

  private:
    struct Bound
    {
        const settings::SettingDescriptor* Setting;
        QWidget* Control;
    };
    std::vector<Bound> m_bound;
};

} // namespace orvantis::app
