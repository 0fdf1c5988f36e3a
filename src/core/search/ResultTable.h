#pragma once

// Helpers on the result table shared by the runs and the GUI's grid commands.

#include "core/catalog/CatalogTable.h"

#include <string>
#include <string_view>

namespace orvantis::search {

// Copies every cell of the source row into the target row (cells beyond the target's columns are
// left out, target cells beyond the source's columns keep their text), then the comment of every
// source cell from column 1 on that has one. Colours are not copied.
void CopyGridRow(const catalog::CatalogTable& source, int sourceRow, int targetRow, catalog::CatalogTable& target);

// The first column from 1 on whose row-0 text equals header exactly (case-sensitive); -1 when none.
int FindColumnByHeader(const catalog::CatalogTable& table, std::string_view header);

// A number as the runs write it (row numbers, counters, bucket texts): plain decimal digits.
std::string DecimalText(long long value);

} // namespace orvantis::search
