#pragma once

// The process's resident memory from /proc (Linux): the peak since the last reset and now, for
// "extra memory an operation needed" figures in benchmarks.

#include <cstdint>
#include <fstream>
#include <string>

namespace orvantis::bench {

// Resets the peak resident size (VmHWM) to the current one; false where the kernel does not allow it.
inline bool ResetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear);
}

// A field of /proc/self/status in bytes ("VmHWM", "VmRSS"); 0 when unknown.
inline std::int64_t StatusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1)) * 1024; // kB
    }
    return 0;
}

} // namespace orvantis::bench
