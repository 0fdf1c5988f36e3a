// Shortcut (.lnk) parsing on arbitrary bytes. Checks that parsing ends without reading outside the
// input and that whatever it returns is well-formed UTF-8 with no zero bytes.

#include "core/io/ShellLink.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool IsCleanUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead == 0)
            return false;
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto link = orvantis::io::ParseShellLink(bytes);
    if (link && (!IsCleanUtf8(link->Target) || !IsCleanUtf8(link->RelativePath)))
        __builtin_trap();
    return 0;
}
