#include "platform/TextConvert.h"

#include "core/text/Cp1251.h"

QString ToQString(std::string_view cp1251)
{
    const std::u16string utf16 = orvantis::text::Cp1251ToUtf16(cp1251);
    return QString(reinterpret_cast<const QChar*>(utf16.data()), static_cast<qsizetype>(utf16.size()));
}

std::string FromQString(const QString& text)
{
    const std::u16string_view utf16(reinterpret_cast<const char16_t*>(text.utf16()),
                                    static_cast<std::size_t>(text.size()));
    return orvantis::text::Utf16ToCp1251(utf16);
}
