#pragma once

// What the window knows about its result: how many rows the last run (or the last edit of the
// result table) left, and the file it was last saved to. RezultBar only shows it.

#include <QObject>
#include <QString>

namespace orvantis::app {

class ResultState final : public QObject
{
    Q_OBJECT
  public:
    using QObject::QObject;

    // Rows below the header that hold a result; panel 0 of RezultBar.
    int Rows() const noexcept { return m_rows; }
    void SetRows(int rows);
    // A single result row is content too: it can be saved and is asked about.
    bool HasContent() const noexcept { return m_rows > 0; }

    // Empty until a save succeeds, and again after a save dialog is cancelled; a new run keeps it.
    const QString& SavedPath() const noexcept { return m_savedPath; }
    bool Saved() const noexcept { return !m_savedPath.isEmpty(); }
    void MarkSaved(const QString& path);
    void MarkNotSaved();

  signals:
    void Changed();

  private:
    int m_rows = 0;
    QString m_savedPath;
};

} // namespace orvantis::app
