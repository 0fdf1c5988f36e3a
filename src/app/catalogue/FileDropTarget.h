#pragma once

// A drop target for files from the desktop's file manager, attached to a table (MasterDropFiles,
// SlaveDropFiles). It accepts drags that carry local files and reports the dropped files' paths;
// everything else (other drags, texts) is refused.

#include <QObject>
#include <QPointer>
#include <QStringList>

class QAbstractScrollArea;

namespace orvantis::app {

class FileDropTarget final : public QObject
{
    Q_OBJECT
  public:
    // Watches the table's viewport; starts switched off.
    FileDropTarget(const QString& name, QAbstractScrollArea* table);

    void SetActive(bool active);
    bool Active() const noexcept { return m_active; }

  signals:
    // Local paths in the order the file manager gave them; never empty.
    void FilesDropped(const QStringList& paths);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The table's viewport, kept apart: events still arrive while the table is being destroyed.
    QPointer<QWidget> m_viewport;
    bool m_active = false;
};

} // namespace orvantis::app
