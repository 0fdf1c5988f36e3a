#pragma once

// Search requests for comparing the fast engine with the literal one: catalogue pairs generated
// from a seed (or read from fuzzer bytes) that are full of what breaks shortcuts, and a comparison
// of two outcomes as the user sees them.

#include "core/search/Search.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvantis::testing {

// A request with catalogues of about `rows` data rows a side: artists repeating with several
// albums, Slave rows that copy, misspell, shorten or extend Master rows, Cyrillic and Latin, empty
// and punctuation-only cells ("#" keys), one-letter and 255-byte keys, years, joining words,
// edition words of the ignore list; every structure, tolerance (odd ones too), greedy switch,
// bitrate rule and search-list setting. The mode is drawn too; the clock is fixed.
search::SearchRequest GeneratedRequest(std::uint32_t seed, int rows);

// A small request read from arbitrary bytes (for fuzzing): options first, then cells.
search::SearchRequest RequestFromBytes(std::string_view bytes);

// Empty when the outcomes are the same in every respect a user can see (status, message, table
// with its texts, comments and colours, counts, column sizing, the progress window's last state);
// otherwise the first difference, in words.
std::string OutcomeDifference(const search::RunOutcome& expected, const search::RunOutcome& actual);

} // namespace orvantis::testing
