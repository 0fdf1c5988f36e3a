#include "platform/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace orvantis::app {

bool OpenWithAssociatedApplication(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace orvantis::app
