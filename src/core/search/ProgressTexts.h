#pragma once

// The one table from a run's progress state to the texts the user sees (Windows-1251): the step,
// the two files, the share done and the counter. Every engine reports numbers; the window and
// anything else that shows progress word them here, so they read the same whatever ran.

#include "core/search/Search.h"

#include <string>

namespace orvantis::search {

struct ProgressTexts
{
    std::string Operation; // the step
    std::string Master;    // "Master: " + path
    std::string Slave;     // "Slave: " + path
    std::string Percent;   // the share done, or the operation's completion text
    std::string Found;     // the counter with its caption

    friend bool operator==(const ProgressTexts&, const ProgressTexts&) = default;
};

// Pure; thread-safe.
[[nodiscard]] ProgressTexts TextsOf(const RunProgress& progress);

} // namespace orvantis::search
