#pragma once

// The user's decisions on pairs of rows as the window keeps them: read from "Decisions.tsv" beside
// the settings file, changed by the "why" pane, the result's context menu and the settings page,
// and written back at once, safely, after every change. A run takes a snapshot (shared, never
// changed afterwards: an edit copies first when a run still holds the old list). GUI thread only.

#include "core/search/Decisions.h"

#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>

namespace orvantis::app {

class DecisionsStore final : public QObject
{
    Q_OBJECT
  public:
    DecisionsStore(std::filesystem::path file, QObject* parent = nullptr);

    const std::filesystem::path& File() const noexcept { return m_file; }
    // Reads the file (a missing one gives no decisions). Returns the one warning about skipped
    // lines, or the read error; empty when all went well. The skipped lines are kept for the next save.
    QString Load();
    const search::Decisions& Value() const noexcept { return *m_value; }
    // What a run starting now applies.
    std::shared_ptr<const search::Decisions> Shared() const noexcept { return m_value; }

    // Adds (a later verdict on the same pair replaces the earlier one) or removes the decision at
    // index of Value().List(), then writes the file. Returns the write error, empty on success; the
    // list keeps the change either way, so the next successful write carries it.
    QString Add(search::Decision decision);
    QString Remove(std::size_t index);

  signals:
    void Changed();

  private:
    search::Decisions& Writable();
    QString Save();

    std::filesystem::path m_file;
    std::shared_ptr<search::Decisions> m_value;
};

} // namespace orvantis::app
