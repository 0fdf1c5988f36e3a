#pragma once

// The user's regional formats, read from a QLocale once at start-up and handed to the core.

#include "core/text/RegionalFormats.h"

#include <QLocale>
#include <QString>

namespace orvantis::app {

// Decimal separator, short date format, long time format without its time-zone part, and the
// list separator (';' when the decimal separator is a comma, ',' otherwise).
text::RegionalFormats RegionalFormatsOf(const QLocale& locale);

// A Qt time pattern without its time-zone tokens ("t", "tt", ...) and the blanks next to them;
// quoted literal text is kept as it is.
QString WithoutTimeZone(const QString& pattern);

} // namespace orvantis::app
