#include "core/formats/csv/CsvEncoding.h"

#include "core/formats/csv/CsvReader.h"
#include "core/io/FileRead.h"
#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace orvantis::catalog {

namespace {

constexpr std::size_t BlockSize = std::size_t{1} << 20;

using io::FilePtr;

Error CannotOpen(const std::filesystem::path& path)
{
    std::string message(texts::CannotOpenFile);
    message += ' ';
    message += text::Utf8ToCp1251(path.string());
    return Error{ErrorCode::CannotOpen, path.string(), std::move(message)};
}

// Only regular files: a FIFO would block the guess for ever, /dev/zero would never end it.
FilePtr OpenForReading(const std::filesystem::path& path)
{
    return io::OpenRegularFile(path);
}

} // namespace

Result<text::EncodingGuess> DetectCsvEncoding(const std::filesystem::path& path)
{
    FilePtr file = OpenForReading(path);
    if (!file)
        return CannotOpen(path);
    std::string block(BlockSize, '\0');
    std::size_t got = std::fread(block.data(), 1, block.size(), file.get());
    const text::EncodingGuess marked = text::GuessFromByteOrderMark(std::string_view(block.data(), got));
    if (marked.BomSize > 0)
        return marked;
    text::Utf8Scan scan;
    while (got > 0 && scan.StillValid()) {
        scan.Feed(std::string_view(block.data(), got));
        got = std::fread(block.data(), 1, block.size(), file.get());
    }
    if (std::ferror(file.get()) != 0)
        return CannotOpen(path);
    scan.Finish();
    return scan.IsUtf8Text() ? text::EncodingGuess{text::TextEncoding::Utf8, 0} : text::EncodingGuess{};
}

namespace {

// The decoded text, in a buffer that is never zero-filled first.
class DecodedText
{
  public:
    explicit DecodedText(std::size_t capacity) { Reserve(capacity); }
    // Room for another `bytes` bytes at End().
    void Reserve(std::size_t bytes)
    {
        if (m_capacity - m_size >= bytes)
            return;
        const std::size_t capacity = std::max(m_size + bytes, m_capacity + m_capacity / 2);
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        if (m_size > 0)
            std::memcpy(grown.get(), m_bytes.get(), m_size);
        m_bytes = std::move(grown);
        m_capacity = capacity;
    }
    char* End() noexcept { return m_bytes.get() + m_size; }
    void SetEnd(char* end) noexcept { m_size = static_cast<std::size_t>(end - m_bytes.get()); }
    std::string_view View() const noexcept { return {m_bytes.get(), m_size}; }

  private:
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// Decodes the whole file from its start. With stopWhenMalformed the decoding ends at the first
// malformed sequence (a guess that the file is UTF-8 turned out wrong): false then.
bool DecodeFile(std::FILE* file, text::Cp1251Decoder& decoder, std::size_t skip, bool stopWhenMalformed,
                DecodedText& decoded)
{
    std::rewind(file);
    std::string block(BlockSize, '\0');
    while (const std::size_t got = std::fread(block.data(), 1, block.size(), file)) {
        const std::size_t from = std::min(skip, got);
        skip -= from;
        decoded.Reserve(got - from + text::Cp1251Decoder::MaxExtraBytes);
        decoded.SetEnd(decoder.Decode(std::string_view(block.data() + from, got - from), decoded.End()));
        if (stopWhenMalformed && decoder.Malformed() > 0)
            return false;
    }
    decoded.Reserve(text::Cp1251Decoder::MaxExtraBytes);
    decoded.SetEnd(decoder.Finish(decoded.End()));
    return !(stopWhenMalformed && decoder.Malformed() > 0);
}

} // namespace

Result<DecodedCsv> ReadCsvCatalogAnyEncoding(const std::filesystem::path& path, char defaultSeparator,
                                             bool detectSeparator)
{
    FilePtr file = OpenForReading(path);
    if (!file)
        return CannotOpen(path);
    text::EncodingGuess guess;
    bool speculative = false; // decoding tells whether the whole file is UTF-8
    {
        std::string head(BlockSize, '\0');
        head.resize(std::fread(head.data(), 1, head.size(), file.get()));
        guess = text::GuessFromByteOrderMark(head);
        if (guess.BomSize == 0) {
            // UTF-8 already in the first block: decode at once and fall back at the first malformed
            // byte. An ASCII start says nothing yet: scan the rest before decoding anything.
            text::Utf8Scan scan;
            scan.Feed(head);
            if (scan.StillValid() && scan.SawNonAscii()) {
                guess = {text::TextEncoding::Utf8, 0};
                speculative = true;
            } else if (scan.StillValid()) {
                file.reset();
                Result<text::EncodingGuess> detected = DetectCsvEncoding(path);
                if (!detected)
                    return detected.error();
                guess = *detected;
                file = OpenForReading(path);
                if (!file)
                    return CannotOpen(path);
            }
        }
    }
    if (guess.Encoding != text::TextEncoding::Cp1251) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        // Windows-1251 never takes more bytes than UTF.
        DecodedText decoded(ec ? BlockSize : static_cast<std::size_t>(size) + text::Cp1251Decoder::MaxExtraBytes);
        text::Cp1251Decoder decoder(guess.Encoding);
        const bool whole = DecodeFile(file.get(), decoder, guess.BomSize, speculative, decoded);
        if (std::ferror(file.get()) != 0)
            return CannotOpen(path);
        if (whole) {
            file.reset();
            return DecodedCsv{ParseCsvCatalog(decoded.View(), defaultSeparator, detectSeparator), guess.Encoding,
                              decoder.Lost()};
        }
    }
    file.reset();
    Result<CatalogTable> table = ReadCsvCatalog(path, defaultSeparator, detectSeparator);
    if (!table)
        return table.error();
    return DecodedCsv{std::move(*table), text::TextEncoding::Cp1251, 0};
}

} // namespace orvantis::catalog
