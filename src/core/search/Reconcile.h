#pragma once

// The reconciliation of Slave with Master: every Slave data row once, in Slave order, with its
// status, its Master partner (or the nearest Master row), the measure and the score. The status
// follows "present" and "missing" wherever those two agree; where they do not, the row is doubtful.

#include "core/search/Search.h"

#include <optional>
#include <string_view>

namespace orvantis::search {

enum class ReconcileStatus
{
    InMaster,    // "present" reports the row and "missing" does not
    NotInMaster, // "missing" reports the row and "present" does not
    Doubtful,    // the two disagree (both report it, or neither)
};

// The status as its column shows it (Windows-1251).
std::string_view StatusText(ReconcileStatus status) noexcept;
// The status of a column text; nothing when the text is none of the three.
std::optional<ReconcileStatus> StatusOfText(std::string_view text) noexcept;

// The columns added after the Slave row's cells, and how many there are.
inline constexpr int ReconcileColumnCount = 6;

// Runs "present", then "missing" (with the request's engine; the search-list tagging left out),
// reporting their progress as the reconciliation's; a cancel in either ends the run as cancelled.
// Then writes one result row per Slave data row. Not run when a table has fewer than two data rows.
[[nodiscard]] RunOutcome RunReconcile(const SearchRequest& request, RunObserver& observer);

} // namespace orvantis::search
