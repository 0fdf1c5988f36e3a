#pragma once

// Keeps every letter of an entry field a capital (Windows-1251 case table, so Cyrillic too):
// typed, pasted, or put in by the program (a list entry shown on a click). The list entries
// themselves keep their case.

#include <QValidator>

namespace orvantis::app {

class UpperCaseValidator final : public QValidator
{
    Q_OBJECT
  public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};

} // namespace orvantis::app
