#pragma once

// The English twins of the core's user texts (Texts.h). The core keeps speaking Windows-1251
// Russian; a front end whose interface is English passes what the core said through EnglishMessage
// on its way to the user. One table serves the window and the command line alike.

#include <span>
#include <string>
#include <string_view>

namespace orvantis::texts {

struct EnglishTwin
{
    std::string_view Russian; // Windows-1251, exactly as in Texts.h
    std::string_view English; // UTF-8
};

// Every twin, for tests and tools; no two share a Russian text.
[[nodiscard]] std::span<const EnglishTwin> EnglishTwins() noexcept;

// The English twin of one whole core text (UTF-8), or empty when the text has none.
[[nodiscard]] std::string_view EnglishOf(std::string_view russian) noexcept;

// A message the core composed (Windows-1251, lines joined by '\n') in English UTF-8: each line's
// longest leading core text becomes its twin, the rest (paths, numbers, counts) is only converted.
// A line that starts with no core text is converted as it is. Pure; thread-safe.
[[nodiscard]] std::string EnglishMessage(std::string_view cp1251);

} // namespace orvantis::texts
