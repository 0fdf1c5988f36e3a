#include "core/formats/xls/BiffStream.h"

#include "core/text/Cp1251.h"

namespace orvantis::catalog::biff {

// The record's body followed by the bodies of the CONTINUE records right after it.
std::vector<std::string_view> WithContinues(std::string_view first, RecordCursor& cursor)
{
    std::vector<std::string_view> parts{first};
    RecordView next;
    while (cursor.PeekType() == biff::Continue && cursor.Next(next))
        parts.push_back(next.Data);
    return parts;
}

// An XLUnicodeString (16-bit count, flags, characters; rich-text runs and phonetic data
// skipped) as in SST entries, STRING, LABEL and RSTRING records. Nothing when it runs past its
// data. `chars` is scratch space, kept between calls to spare an allocation per string.
std::optional<std::string> ReadUnicodeString(ContinuedReader& reader, std::u16string& chars)
{
    std::uint16_t count = 0;
    char flags = 0;
    if (!reader.Read16(count) || !reader.Bytes(1, &flags))
        return std::nullopt;
    const auto options = static_cast<unsigned char>(flags);
    std::uint16_t runs = 0;
    std::uint32_t phoneticBytes = 0;
    if ((options & 0x08u) != 0 && !reader.Read16(runs))
        return std::nullopt;
    if ((options & 0x04u) != 0 && !reader.Read32(phoneticBytes))
        return std::nullopt;
    chars.clear();
    if (!reader.Chars(count, (options & 0x01u) != 0, chars))
        return std::nullopt;
    if (!reader.Skip(std::size_t{runs} * 4) || !reader.Skip(phoneticBytes))
        return std::nullopt;
    return text::Utf16ToCp1251(chars);
}

// A plain string inside one record: 8- or 16-bit count, flags, characters. Nothing when the
// characters run past the record.
std::optional<std::string> ReadInlineString(std::string_view data, std::size_t at, bool wideCount)
{
    const std::size_t header = wideCount ? 3 : 2;
    if (data.size() < at + header)
        return std::nullopt;
    const std::size_t count = wideCount ? U16(data.data() + at) : static_cast<unsigned char>(data[at]);
    const bool highByte = (static_cast<unsigned char>(data[at + header - 1]) & 1u) != 0;
    const std::size_t available = (data.size() - at - header) / (highByte ? 2 : 1);
    if (count > available)
        return std::nullopt;
    std::u16string chars;
    chars.reserve(count);
    const char* p = data.data() + at + header;
    for (std::size_t i = 0; i < count; ++i)
        chars +=
            highByte ? static_cast<char16_t>(U16(p + 2 * i)) : static_cast<char16_t>(static_cast<unsigned char>(p[i]));
    return text::Utf16ToCp1251(chars);
}

} // namespace orvantis::catalog::biff
