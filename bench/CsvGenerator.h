#pragma once

// Fixed-seed generator of Windows-1251 .csv catalogues for benchmarks.

#include <cstdint>
#include <string>

namespace orvantis::bench {

// `lines` lines of 6 fields (artist; album (year); year; bitrate; size; genre) separated by ';',
// CR LF line ends, Cyrillic and Latin names, some quoted fields with separators and doubled quotes.
std::string GenerateCsvCatalogue(int lines, std::uint32_t seed = 20261212);

} // namespace orvantis::bench
