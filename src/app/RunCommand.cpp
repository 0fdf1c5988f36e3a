#include "RunCommand.h"

#include "platform/ShowCentredMessage.h"

#include <cstdio>
#include <new>

namespace orvantis::app {

void ReportCommandFailure(const char* what) noexcept
{
    try {
        const QString text = what != nullptr ? QString::fromLocal8Bit(what) : QStringLiteral("Unknown error");
        ShowCentredMessage(text, MessageKind::Error);
    } catch (...) {
        std::fputs(what != nullptr ? what : "Unknown error", stderr);
        std::fputc('\n', stderr);
    }
}

} // namespace orvantis::app
