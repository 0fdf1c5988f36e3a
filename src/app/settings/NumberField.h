#pragma once

// A spin field for a whole number with a range that, unlike QSpinBox, keeps whatever number text
// it is given or the user types (also outside the range) and clamps it to the range only when the
// user leaves the field or steps it. The settings store the text as shown.

#include <QAbstractSpinBox>
#include <QString>

namespace orvantis::app {

class NumberField final : public QAbstractSpinBox
{
    Q_OBJECT
  public:
    explicit NumberField(QWidget* parent = nullptr);

    void SetRange(int minimum, int maximum);
    int Minimum() const noexcept { return m_minimum; }
    int Maximum() const noexcept { return m_maximum; }

    // The text as shown, possibly out of range or not a number at all (as read from the settings).
    QString Text() const;
    // Shows the text unchanged, without a range check.
    void SetText(const QString& text);
    // The text as a number within the range: what the field shows once left.
    int ClampedValue() const;
    // What leaving the field does: the text becomes ClampedValue().
    void Clamp();

    void stepBy(int steps) override;

  signals:
    // Every change of the text shown, typed or set.
    void TextChanged(const QString& text);

  protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;

  private:
    int m_minimum = 0;
    int m_maximum = 99;
};

} // namespace orvantis::app
