#include "platform/RegionalSettings.h"

#include "platform/TextConvert.h"

namespace orvantis::app {

QString WithoutTimeZone(const QString& pattern)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar ch = pattern.at(i);
        if (ch == QLatin1Char('\'')) {
            quoted = !quoted;
            out += ch;
            continue;
        }
        if (quoted || ch != QLatin1Char('t')) {
            out += ch;
            continue;
        }
        while (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('t'))
            ++i;
        // The zone usually follows the seconds after one blank ("HH:mm:ss t"); drop that blank too,
        // or the one after a leading zone.
        if (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        else if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char(' '))
            ++i;
    }
    return out.trimmed();
}

text::RegionalFormats RegionalFormatsOf(const QLocale& locale)
{
    text::RegionalFormats formats;
    const std::string decimal = FromQString(locale.decimalPoint());
    formats.DecimalSeparator = decimal.size() == 1 && decimal != "?" ? decimal[0] : '.';
    formats.ShortDateFormat = FromQString(locale.dateFormat(QLocale::ShortFormat));
    formats.LongTimeFormat = FromQString(WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
    formats.ListSeparator = formats.DecimalSeparator == ',' ? ';' : ',';
    return formats;
}

} // namespace orvantis::app
