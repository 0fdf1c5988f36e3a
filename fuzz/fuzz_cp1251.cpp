// UTF-8 -> Windows-1251 on arbitrary bytes, with the way back. The conversion never writes more
// bytes than it reads and agrees with the streaming decoder; any Windows-1251 text survives the
// trip through UTF-8 and through UTF-16 unchanged (bytes the code page leaves unassigned come
// back as '?').

#include "FuzzExpect.h"
#include "core/text/Cp1251.h"
#include "core/text/TextDecoding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

namespace text = orvantis::text;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string cp1251 = text::Utf8ToCp1251(bytes);
    Expect(cp1251.size() <= bytes.size());
    std::size_t lost = 0;
    Expect(text::DecodeToCp1251(bytes, text::TextEncoding::Utf8, lost) == cp1251);

    // The same bytes taken as Windows-1251 text.
    const std::string viaUtf8 = text::Utf8ToCp1251(text::Cp1251ToUtf8(bytes));
    const std::string viaUtf16 = text::Utf16ToCp1251(text::Cp1251ToUtf16(bytes));
    Expect(viaUtf8 == viaUtf16 && viaUtf8.size() == bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        Expect(viaUtf8[i] == bytes[i] || viaUtf8[i] == '?');
    // And once converted, the text is stable.
    Expect(text::Utf8ToCp1251(text::Cp1251ToUtf8(cp1251)) == cp1251);
    return 0;
}
