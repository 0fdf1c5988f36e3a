#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace orvantis::app {

bool CopyTextToClipboard(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    auto* data = new QMimeData; // the clipboard takes it over
    data->setText(text);
    clipboard->setMimeData(data, QClipboard::Clipboard);
    // X11 reports a refused ownership only by leaving the clipboard with its owner; platforms
    // that keep the data in the process answer with our own text.
    if (clipboard->ownsClipboard())
        return true;
    const QMimeData* now = clipboard->mimeData(QClipboard::Clipboard);
    return now != nullptr && now->text() == text;
}

} // namespace orvantis::app
