/*
 * Turns drags onto a table's viewport into a FilesDropped signal carrying the dropped local file
 * paths. The constructor parents the object to the table and installs it as an event filter on the
 * viewport. Nothing is handled until SetActive(true), which also lets the viewport accept drops.
 * Drags are accepted only while they carry at least one local file, and a drop emits its paths
 * later through a queued call.
 */
#include "catalogue/FileDropTarget.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace orvantis::app {

namespace {

// Keeps only the URLs that name local files, in their given order. A null mime object, or one
// without URLs, gives an empty list, which the filter treats as a refusal.
QStringList LocalPaths(const QMimeData* data)
{
    QStringList paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

} // namespace

FileDropTarget::FileDropTarget(const QString& name, QAbstractScrollArea* table)
    : QObject(table), m_viewport(table->viewport())
{
    setObjectName(name);
    m_viewport->installEventFilter(this);
}

void FileDropTarget::SetActive(bool active)
{
    m_active = active;
    if (m_viewport != nullptr)
        m_viewport->setAcceptDrops(active);
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    // Events for other objects, and every event while switched off, get the default handling, so
    // the viewport behaves as if the filter were absent.
    if (watched != m_viewport || !m_active)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Both drag events derive from QDropEvent, so the cast holds. Returning true keeps the
        // viewport's own drag handling out.
        auto* drag = static_cast<QDropEvent*>(event);
        if (LocalPaths(drag->mimeData()).isEmpty())
            drag->ignore();
        else
            drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = LocalPaths(drop->mimeData());
        if (paths.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // After the drop has finished: the load may ask or warn, and the file manager should not
        // wait for that.
        QMetaObject::invokeMethod(
            this, [this, paths] { emit FilesDropped(paths); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace orvantis::app
