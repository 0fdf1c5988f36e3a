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

    // The file the result was last saved to: empty until a save succeeds, and again after a save
    // dialog is cancelled. A new run keeps showing it, but the new result is not in that file.
    const QString& SavedPath() const noexcept { return m_savedPath; }
    // Whether the result now shown is in a file: only after a save, until the next run's result.
    bool Saved() const noexcept { return m_saved; }
    void MarkSaved(const QString& path);
    void MarkNotSaved();
    // A run put a new table in: rows as SetRows, and the result counts as not saved.
    void NewResult(int rows);

  signals:
    void Changed();

  private:
    int m_rows = 0;
    QString m_savedPath;
    bool m_saved = false;
};

} // namespace orvantis::app
