#pragma once

// The alphabetical order of Windows-1251 texts that lists and sorted columns share: case ignored,
// Cyrillic letters in the order of the alphabet rather than of the code page.

#include <string_view>

namespace orvantis::text {

// Alphabetical order ignoring case (<0, 0, >0): blanks and punctuation, then digits, then Latin
// letters, then Cyrillic letters in alphabetical order (Ё right after Е, the Ukrainian, Belarusian
// and Serbian letters after their nearest Russian ones). 0 exactly when EqualsIgnoreCase.
int CompareAlphabetically(std::string_view a, std::string_view b) noexcept;

} // namespace orvantis::text
