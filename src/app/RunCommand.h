#pragma once

// The one place where an exception thrown by a GUI handler (a bug or exhaustion) is caught:
// the user sees it in an error box and the program carries on; nothing crosses the event loop.

#include <exception>
#include <utility>

namespace orvantis::app {

void ReportCommandFailure(const char* what) noexcept;

template <typename F> void RunCommand(F&& command) noexcept
{
    try {
        std::forward<F>(command)();
    } catch (const std::exception& e) {
        ReportCommandFailure(e.what());
    } catch (...) {
        ReportCommandFailure(nullptr);
    }
}

} // namespace orvantis::app
