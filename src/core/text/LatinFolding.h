#pragma once

// Characters the code page lacks, written with the letters it has, so that a name typed with
// accents still compares with the same name typed without them: a Latin letter with a diacritic
// becomes its base letter or letters (o with diaeresis -> o, sharp s -> ss, ae ligature -> ae),
// typographic dashes, quotes, primes and blanks their plain forms, fullwidth forms their ASCII
// twins. Only what has no such form becomes '?'. Pure functions; thread-safe.

#include <string_view>

namespace orvantis::text {

// The Windows-1251 text standing for a code point the code page cannot hold: one or two bytes,
// never more (so a converted text is never longer than its UTF-8 or UTF-16 source); empty when
// there is no such form.
std::string_view FoldForCp1251(char32_t codePoint) noexcept;

// A combining diacritical mark (U+0300..U+036F): dropped, as the marks of a folded letter are.
constexpr bool IsCombiningMark(char32_t codePoint) noexcept
{
    return codePoint >= 0x300 && codePoint <= 0x36F;
}

} // namespace orvantis::text
