#include "settings/SettingControls.h"

#include "platform/TextConvert.h"
#include "settings/NumberField.h"
#include "settings/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QWidget>

namespace orvantis::app {

namespace {

using settings::SettingKind;

QWidget* FindControl(const QList<QWidget*>& roots, const settings::SettingDescriptor& setting)
{
    const QString name = QString::fromLatin1(setting.Control.data(), static_cast<qsizetype>(setting.Control.size()));
    for (QWidget* root : roots) {
        if (root->objectName() == name)
            return root;
        if (auto* found = root->findChild<QWidget*>(name))
            return found;
    }
    return nullptr;
}

// The kind of widget a setting needs; anything else under that name is not its control.
bool Fits(const settings::SettingDescriptor& setting, QWidget* control)
{
    switch (setting.Kind) {
    case SettingKind::Switch:
        return qobject_cast<QCheckBox*>(control) != nullptr;
    case SettingKind::Index:
        return qobject_cast<QComboBox*>(control) != nullptr || qobject_cast<QGroupBox*>(control) != nullptr;
    case SettingKind::Number:
        return qobject_cast<NumberField*>(control) != nullptr;
    case SettingKind::Path:
        break;
    }
    return false;
}

} // namespace

SettingControls::SettingControls(const QList<QWidget*>& roots)
{
    const settings::Options defaults;
    for (const settings::SettingDescriptor& setting : settings::SettingsTable()) {
        if (setting.Control.empty() || setting.Kind == SettingKind::Path)
            continue;
        QWidget* control = FindControl(roots, setting);
        if (control == nullptr || !Fits(setting, control))
            continue;
        m_bound.push_back({&setting, control});
        if (auto* field = qobject_cast<NumberField*>(control)) {
            field->SetRange(setting.Minimum, setting.Maximum);
            field->SetText(ToQString((defaults.*setting.Number).Text()));
        }
    }
    // Turning one upgrade rule on turns the other off, whoever turns it on.
    for (const Bound& bound : m_bound) {
        if (bound.Setting->Kind != SettingKind::Switch)
            continue;
        bool settings::Options::*other = settings::SwitchTurnedOffBy(bound.Setting->Switch);
        QCheckBox* partner = nullptr;
        for (const Bound& candidate : m_bound)
            if (other != nullptr && candidate.Setting->Switch == other)
                partner = static_cast<QCheckBox*>(candidate.Control);
        if (partner == nullptr)
            continue;
        QObject::connect(static_cast<QCheckBox*>(bound.Control), &QCheckBox::toggled, partner, [partner](bool on) {
            if (on && partner->isChecked())
                partner->setChecked(false);
        });
    }
}

QWidget* SettingControls::ControlOf(const settings::SettingDescriptor& setting) const
{
    for (const Bound& bound : m_bound)
        if (bound.Setting == &setting)
            return bound.Control;
    return nullptr;
}

void SettingControls::Show(const settings::Options& options) const
{
    for (const Bound& bound : m_bound) {
        const settings::SettingDescriptor& setting = *bound.Setting;
        switch (setting.Kind) {
        case SettingKind::Switch:
            static_cast<QCheckBox*>(bound.Control)->setChecked(options.*setting.Switch);
            break;
        case SettingKind::Index: {
            const int index = options.*setting.Index;
            const QSignalBlocker quiet(bound.Control);
            if (auto* combo = qobject_cast<QComboBox*>(bound.Control))
                combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
            else
                SetRadioGroupIndex(static_cast<QGroupBox*>(bound.Control), index);
            break;
        }
        case SettingKind::Number:
            static_cast<NumberField*>(bound.Control)->SetText(ToQString((options.*setting.Number).Text()));
            break;
        case SettingKind::Path:
            break;
        }
    }
}

void SettingControls::Take(settings::Options& options) const
{
    for (const Bound& bound : m_bound) {
        const settings::SettingDescriptor& setting = *bound.Setting;
        switch (setting.Kind) {
        case SettingKind::Switch:
            options.*setting.Switch = static_cast<QCheckBox*>(bound.Control)->isChecked();
            break;
        case SettingKind::Index:
            if (auto* combo = qobject_cast<QComboBox*>(bound.Control))
                options.*setting.Index = combo->currentIndex();
            else
                options.*setting.Index = RadioGroupIndex(static_cast<QGroupBox*>(bound.Control));
            break;
        case SettingKind::Number:
            (options.*setting.Number).SetText(FromQString(static_cast<NumberField*>(bound.Control)->Text()));
            break;
        case SettingKind::Path:
            break;
        }
    }
}

} // namespace orvantis::app
