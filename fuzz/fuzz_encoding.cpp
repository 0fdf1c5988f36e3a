// The encoding detection and the UTF decoder on arbitrary bytes: the byte-order-mark guess, the
// UTF-8 scan, and each decoder whole against the same bytes cut at a point the input chooses.
// Both ways must give the same text and count, never more bytes than the input, and a decoded
// text must parse as a catalogue. Any disagreement traps.

#include "core/formats/csv/CsvReader.h"
#include "core/text/TextDecoding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace text = orvantis::text;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const text::EncodingGuess guess = text::GuessFromByteOrderMark(bytes);
    if (guess.BomSize > bytes.size())
        __builtin_trap();

    text::Utf8Scan whole;
    whole.Feed(bytes);
    whole.Finish();
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    text::Utf8Scan split;
    split.Feed(bytes.substr(0, cut));
    split.Feed(bytes.substr(cut));
    split.Finish();
    if (whole.IsUtf8Text() != split.IsUtf8Text())
        __builtin_trap();

    for (const text::TextEncoding encoding :
         {text::TextEncoding::Utf8, text::TextEncoding::Utf16Le, text::TextEncoding::Utf16Be}) {
        std::size_t lost = 0;
        const std::string once = text::DecodeToCp1251(bytes, encoding, lost);
        text::Cp1251Decoder decoder(encoding);
        std::string pieces;
        decoder.Decode(bytes.substr(0, cut), pieces);
        decoder.Decode(bytes.substr(cut), pieces);
        decoder.Finish(pieces);
        if (pieces != once || decoder.Lost() != lost || once.size() > size || lost > once.size())
            __builtin_trap();
        if (encoding == guess.Encoding)
            (void)orvantis::catalog::ParseCsvCatalog(once);
    }
    return 0;
}
