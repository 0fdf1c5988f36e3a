// The list files on arbitrary bytes: the byte-order-mark conversion and line splitting that
// reading a list does, then both lists' orders. The ignore list comes out longest first without
// empty entries; the search list strictly alphabetical; both orders are stable when repeated;
// a list written one entry per line with CR LF reads back as the same entries.

#include "FuzzExpect.h"
#include "core/settings/TextFile.h"
#include "core/settings/WordLists.h"
#include "core/text/Collation.h"
#include "core/text/Cp1251.h"
#include "core/text/TextDecoding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace settings = orvantis::settings;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = settings::DecodeTextFile(bytes);
    const std::vector<std::string> lines = settings::SplitLines(text);
    Expect(lines.size() <= text.size());

    std::vector<std::string> ignore = lines;
    settings::SortByLength(ignore);
    for (std::size_t i = 0; i < ignore.size(); ++i) {
        Expect(!ignore[i].empty());
        Expect(i == 0 || ignore[i - 1].size() >= ignore[i].size());
    }

    const std::vector<std::string> search = settings::SortedWithoutDuplicates(lines);
    for (std::size_t i = 1; i < search.size(); ++i) {
        Expect(orvantis::text::CompareAlphabetically(search[i - 1], search[i]) < 0);
        Expect(orvantis::text::CompareAlphabetically(search[i], search[i - 1]) > 0);
        Expect(!orvantis::text::EqualsIgnoreCase(search[i - 1], search[i]));
    }
    Expect(settings::SortedWithoutDuplicates(search) == search);

    // What saving writes: every entry ended by CR LF. Lines never hold a line break, so the text
    // reads back whole unless its first entry happens to begin like a byte-order mark.
    std::string saved;
    for (const std::string& line : lines)
        saved += line + "\r\n";
    if (orvantis::text::GuessFromByteOrderMark(saved).BomSize == 0)
        Expect(settings::SplitLines(settings::DecodeTextFile(saved)) == lines);
    return 0;
}
