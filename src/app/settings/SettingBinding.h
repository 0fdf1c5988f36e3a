#pragma once

// Binds controls to the settings they show, each named explicitly by its owner: a check box to a
// switch, a selector or radio group to an index, a number field to a number text. A control the
// user changes writes into the settings model at once; a setting the model changes is shown by
// its control. A switch shown this way runs the check box's own handlers as a click would; a
// selector's or radio group's index is shown quietly. Paths have no control here.

#include "core/settings/Options.h"
#include "core/settings/Settings.h"

#include <QObject>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QWidget;

namespace orvantis::app {

class NumberField;
class SettingsModel;

class SettingBinding final : public QObject
{
    Q_OBJECT
  public:
    explicit SettingBinding(SettingsModel& model, QObject* parent = nullptr);

    // The model takes what a check box, selector or radio group shows now (the form's design);
    // a number field gets its range and the model's text.
    void Bind(bool settings::Options::*field, QCheckBox* box);
    void Bind(int settings::Options::*field, QComboBox* box);
    void Bind(int settings::Options::*field, QGroupBox* group);
    void Bind(settings::NumberText settings::Options::*field, NumberField* numberField);

    // The control bound to a setting here, or null.
    QWidget* ControlOf(const settings::SettingDescriptor& setting) const;
    int Count() const noexcept { return static_cast<int>(m_bound.size()); }

  private:
    struct Bound
    {
        const settings::SettingDescriptor* Setting;
        QWidget* Control;
    };

    void Add(const settings::SettingDescriptor* setting, QWidget* control);
    void Show(const settings::SettingDescriptor& setting);
    // Index and number controls may not show every value: the model takes what they show.
    void TakeShown(const Bound& bound);

    SettingsModel& m_model;
    std::vector<Bound> m_bound;
    int m_showing = 0; // changes made while showing the model are not the user's
};

} // namespace orvantis::app
