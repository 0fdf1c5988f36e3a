#pragma once

// What a screen reader sees of a CatalogGrid: a table of cells with row and column descriptions
// taken from the row numbers and the header row. Qt supplies this only for its own table view.

#include <QModelIndex>

namespace orvantis::app {

class CatalogGrid;

// Registers the accessible table for every CatalogGrid; safe to call more than once.
void InstallGridAccessible();
// Tells assistive tools that the current cell of a focused grid moved to index.
void NotifyAccessibleFocus(CatalogGrid* grid, const QModelIndex& index);

} // namespace orvantis::app
