#pragma once

// How a reconciliation's status shows on screen: a tint of the whole row mixed from the palette's
// base colour (so that it suits light and dark themes) and a glyph in the status cell (so that the
// status never rests on colour alone). Colours from a palette made for colour-blind readers: bluish
// green, vermillion, yellow. Display only: the table and the files saved from it hold the status
// text alone.

#include "core/catalog/CatalogTable.h"
#include "core/search/Reconcile.h"

#include <QColor>
#include <QIcon>
#include <QPalette>

namespace orvantis::app {

// The status column of a reconciliation's result (the first of its added columns, found by its
// header and the next one's), or -1 for any other table.
int ReconcileStatusColumn(const catalog::CatalogTable& table) noexcept;

QColor StatusTint(search::ReconcileStatus status, const QPalette& palette);
// ✓, ✗ or ? on a disc of the status colour, rimmed in the palette's text colour. Painted anew: keep it.
QIcon StatusGlyph(search::ReconcileStatus status, const QPalette& palette);

} // namespace orvantis::app
