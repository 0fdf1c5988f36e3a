// Normalisation orders on arbitrary bytes. Input: one byte choosing the order and its switches,
// then the value, then ignore-list entries, separated by LF. Checks that every order ends,
// never yields an empty form, and leaves neither punctuation nor Latin capitals behind.

#include "core/matching/Normalize.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace matching = orvantis::matching;

bool IsPunctuation(unsigned char c)
{
    static constexpr std::string_view ascii = " _-',./\\[]{}()&?!#%|<>;:$\"`~+=*@\t^";
    return ascii.find(static_cast<char>(c)) != std::string_view::npos || c == 147 || c == 148 || c == 185;
}

void Check(const std::string& form)
{
    if (form.empty())
        __builtin_trap();
    if (form == matching::EmptyMark)
        return;
    for (const char c : form) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsPunctuation(byte) || (byte >= 'A' && byte <= 'Z'))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned selector = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> lines;
    while (true) {
        const std::size_t end = rest.find('\n');
        lines.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    const std::string value = lines.front();
    const std::span<const std::string> entries(lines.data() + 1, lines.size() - 1);
    const matching::IgnoreEntries ignore(entries);
    // The index a long list gets must give what the plain walk gives, whatever the list.
    const matching::IgnoreIndex index(entries);
    const matching::IgnoreEntries indexed(entries, &index);
    const matching::NormalizeSwitches switches{(selector & 8u) != 0, (selector & 16u) != 0};
    switch (selector % 5) {
    case 0:
        Check(matching::NormalizeArtist(value));
        break;
    case 1:
        Check(matching::NormalizeAlbum(value, switches, ignore));
        if (matching::NormalizeAlbum(value, switches, indexed) != matching::NormalizeAlbum(value, switches, ignore))
            __builtin_trap();
        break;
    case 2:
        Check(matching::NormalizeJoined(value, switches, ignore));
        if (matching::NormalizeJoined(value, switches, indexed) != matching::NormalizeJoined(value, switches, ignore))
            __builtin_trap();
        break;
    case 3:
        Check(matching::NormalizeListEntry(value, switches, ignore));
        if (matching::NormalizeListEntry(value, switches, indexed) !=
            matching::NormalizeListEntry(value, switches, ignore))
            __builtin_trap();
        break;
    default:
        Check(matching::NormalizeTestValue(value, switches.Ignore, ignore));
        break;
    }
    (void)matching::CharCodeString(value);
    return 0;
}
