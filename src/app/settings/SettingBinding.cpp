#include "settings/SettingBinding.h"

#include "platform/TextConvert.h"
#include "settings/NumberField.h"
#include "settings/RadioGroup.h"
#include "settings/SettingsModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSignalBlocker>

namespace orvantis::app {

using settings::Options;
using settings::SettingKind;
using settings::SettingOf;

SettingBinding::SettingBinding(SettingsModel& model, QObject* parent) : QObject(parent), m_model(model)
{
    connect(&m_model, &SettingsModel::Changed, this, &SettingBinding::Show);
}

void SettingBinding::Add(const settings::SettingDescriptor* setting, QWidget* control)
{
    Q_ASSERT(setting != nullptr && control != nullptr);
    m_bound.push_back({setting, control});
}

void SettingBinding::Bind(bool Options::*field, QCheckBox* box)
{
    Add(SettingOf(field), box);
    {
        const QSignalBlocker quiet(&m_model);
        m_model.SetSwitch(field, box->isChecked());
    }
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
        if (m_showing == 0)
            m_model.SetSwitch(field, on);
    });
}

void SettingBinding::Bind(int Options::*field, QComboBox* box)
{
    Add(SettingOf(field), box);
    {
        const QSignalBlocker quiet(&m_model);
        m_model.SetIndex(field, box->currentIndex());
    }
    connect(box, &QComboBox::currentIndexChanged, this, [this, field](int index) {
        if (m_showing == 0)
            m_model.SetIndex(field, index);
    });
}

void SettingBinding::Bind(int Options::*field, QGroupBox* group)
{
    Add(SettingOf(field), group);
    {
        const QSignalBlocker quiet(&m_model);
        m_model.SetIndex(field, RadioGroupIndex(group));
    }
    for (QRadioButton* item : RadioGroupItems(group))
        connect(item, &QRadioButton::toggled, this, [this, field, group] {
            if (m_showing == 0)
                m_model.SetIndex(field, RadioGroupIndex(group));
        });
}

void SettingBinding::Bind(settings::NumberText Options::*field, NumberField* numberField)
{
    const settings::SettingDescriptor* setting = SettingOf(field);
    Add(setting, numberField);
    numberField->SetRange(setting->Minimum, setting->Maximum);
    Show(*setting);
    connect(numberField, &NumberField::TextChanged, this, [this, field](const QString& text) {
        if (m_showing == 0)
            m_model.SetNumberText(field, FromQString(text));
    });
}

QWidget* SettingBinding::ControlOf(const settings::SettingDescriptor& setting) const
{
    for (const Bound& bound : m_bound)
        if (bound.Setting == &setting)
            return bound.Control;
    return nullptr;
}

void SettingBinding::Show(const settings::SettingDescriptor& setting)
{
    const auto found =
        std::find_if(m_bound.begin(), m_bound.end(), [&](const Bound& b) { return b.Setting == &setting; });
    if (found == m_bound.end())
        return;
    const Options& options = m_model.Options();
    ++m_showing;
    switch (setting.Kind) {
    case SettingKind::Switch:
        // Not blocked: the check box's own handlers run as for a click.
        static_cast<QCheckBox*>(found->Control)->setChecked(options.*setting.Switch);
        break;
    case SettingKind::Index: {
        const int index = options.*setting.Index;
        const QSignalBlocker quiet(found->Control);
        if (auto* combo = qobject_cast<QComboBox*>(found->Control))
            combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
        else
            SetRadioGroupIndex(static_cast<QGroupBox*>(found->Control), index);
        break;
    }
    case SettingKind::Number: {
        auto* numberField = static_cast<NumberField*>(found->Control);
        const QString text = ToQString((options.*setting.Number).Text());
        if (numberField->Text() != text)
            numberField->SetText(text);
        break;
    }
    case SettingKind::Path:
        break;
    }
    --m_showing;
    TakeShown(*found);
}

void SettingBinding::TakeShown(const Bound& bound)
{
    const settings::SettingDescriptor& setting = *bound.Setting;
    if (setting.Kind != SettingKind::Index)
        return;
    if (auto* combo = qobject_cast<QComboBox*>(bound.Control))
        m_model.SetIndex(setting.Index, combo->currentIndex());
    else
        m_model.SetIndex(setting.Index, RadioGroupIndex(static_cast<QGroupBox*>(bound.Control)));
}

} // namespace orvantis::app
