#include "settings/UpperCaseValidator.h"

#include "core/text/Cp1251.h"

namespace orvantis::app {

QValidator::State UpperCaseValidator::validate(QString& input, int& /*pos*/) const
{
    for (QChar& c : input) {
        const int byte = orvantis::text::FromUnicode(c.unicode());
        if (byte < 0)
            continue; // outside the code page: becomes '?' when added anyway
        const char upper = orvantis::text::ToUpper(static_cast<char>(byte));
        c = QChar(static_cast<char16_t>(orvantis::text::ToUnicode(upper)));
    }
    return Acceptable;
}

} // namespace orvantis::app
