#pragma once

// Fixed-seed generator of loaded-looking catalogue tables for the grid benchmarks: a numbered
// header row and row numbers, artists and albums in Latin and Cyrillic, years and bitrates as
// numbers, sizes with a decimal comma, free texts, and some empty cells.

#include "core/catalog/CatalogTable.h"

#include <cstdint>

namespace orvantis::bench {

// rows data rows x 8 data columns.
catalog::CatalogTable GenerateGridTable(int rows, std::uint32_t seed = 20261213);

} // namespace orvantis::bench
