#pragma once

// Plain renderings of the similarity measures, written for obviousness rather than speed:
// 1-based positions, a growing stack, no shortcuts beyond those the measures define. Tests
// compare the optimised measures with these on worked cases and on generated corpora.

#include <string_view>

namespace orvantis::reference {

struct Run
{
    int Length = 0;
    int StartA = 0;
    int StartB = 0;
};

Run LongestCommonRun(std::string_view a, std::string_view b, int a1, int b1, int a2, int b2);
int GestaltSimilarity(std::string_view a, std::string_view b);
// Total length of the counted runs of the forward scan (blanks already removed).
long long RunTotal(std::string_view a, std::string_view b, int minRun);
int RunSimilarity(std::string_view a, std::string_view b, int minRun);
bool ContainsEntry(std::string_view a, std::string_view b);
bool StartsWithEntry(std::string_view a, std::string_view b);

// True when long double is the x87 80-bit format, so that RunSimilarity's last step is computed
// literally; elsewhere it falls back to the production arithmetic.
bool HasExtendedLongDouble();

} // namespace orvantis::reference
