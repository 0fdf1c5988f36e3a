#include "settings/NumberField.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

namespace orvantis::app {

namespace {

bool IsDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

NumberField::NumberField(QWidget* parent) : QAbstractSpinBox(parent)
{
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 28);
    connect(this, &QAbstractSpinBox::editingFinished, this, &NumberField::Clamp);
    connect(lineEdit(), &QLineEdit::textChanged, this, &NumberField::TextChanged);
}

void NumberField::SetRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
}

QString NumberField::Text() const
{
    return lineEdit()->text();
}

void NumberField::SetText(const QString& text)
{
    lineEdit()->setText(text);
}

int NumberField::ClampedValue() const
{
    const QString text = Text().trimmed();
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (ok)
        return static_cast<int>(std::clamp<qlonglong>(value, m_minimum, m_maximum));
    // Too many digits for any integer: still a number beyond the upper bound.
    const QStringView digits = text.startsWith(QLatin1Char('+')) ? QStringView(text).mid(1) : QStringView(text);
    return IsDigits(digits) ? m_maximum : m_minimum;
}

void NumberField::Clamp()
{
    const QString clamped = QString::number(ClampedValue());
    if (Text() != clamped)
        SetText(clamped);
}

void NumberField::stepBy(int steps)
{
    const qlonglong next = static_cast<qlonglong>(ClampedValue()) + steps;
    SetText(QString::number(std::clamp<qlonglong>(next, m_minimum, m_maximum)));
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled NumberField::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    const int value = ClampedValue();
    StepEnabled enabled = StepNone;
    if (value < m_maximum)
        enabled |= StepUpEnabled;
    if (value > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State NumberField::validate(QString& input, int& /*pos*/) const
{
    // Digits with an optional minus sign; the range is applied only when the field is left.
    if (input.isEmpty() || input == QLatin1String("-"))
        return QValidator::Intermediate;
    const QStringView digits = input.startsWith(QLatin1Char('-')) ? QStringView(input).mid(1) : QStringView(input);
    return IsDigits(digits) ? QValidator::Acceptable : QValidator::Invalid;
}

} // namespace orvantis::app
