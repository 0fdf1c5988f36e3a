#include "SaveNames.h"

namespace orvantis::app {

namespace {

qsizetype LastSeparator(const QString& path)
{
    return std::max(
        {path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char(':'))});
}

} // namespace

QString ExtensionOf(SaveType type)
{
    switch (type) {
    case SaveType::Csv:
        return QStringLiteral(".csv");
    case SaveType::Xlsx:
        return QStringLiteral(".xlsx");
    case SaveType::Xls:
        break;
    }
    return QStringLiteral(".xls");
}

QString WithTypeExtension(const QString& path, SaveType type)
{
    const QString extension = ExtensionOf(type);
    return path.endsWith(extension, Qt::CaseInsensitive) ? path : path + extension;
}

QString SwapExtension(const QString& name, const QString& extension)
{
    QString base = name.mid(LastSeparator(name) + 1);
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    return base + extension;
}

QString FolderPart(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

} // namespace orvantis::app
