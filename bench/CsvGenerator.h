#pragma once

// Fixed-seed generator of Windows-1251 .csv catalogues for benchmarks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvantis::bench {

// `lines` lines of 6 fields (artist; album (year); year; bitrate; size; genre) separated by ';',
// CR LF line ends, Cyrillic and Latin names, some quoted fields with separators and doubled quotes.
std::string GenerateCsvCatalogue(int lines, std::uint32_t seed = 20261212);

// Shapes that once made the table grow as rows x the widest line; sizes as named in the list
// below, divided by `divisor` (the smoke run uses a small one).
struct CsvShape
{
    const char* Name;
    const char* Description;
};
const std::vector<CsvShape>& CsvShapes();
std::string GenerateCsvShape(std::string_view name, int divisor = 1);

} // namespace orvantis::bench
