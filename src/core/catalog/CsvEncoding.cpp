#include "core/catalog/CsvEncoding.h"

#include "core/catalog/CsvReader.h"
#include "core/io/FileRead.h"
#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <cstdio>
#include <memory>

namespace orvantis::catalog {

namespace {

constexpr std::size_t BlockSize = std::size_t{1} << 20;

Error CannotOpen(const std::filesystem::path& path)
{
    std::string message(texts::CannotOpenFile);
    message += ' ';
    message += text::Utf8ToCp1251(path.string());
    return Error{ErrorCode::CannotOpen, path.string(), std::move(message)};
}

// Only a regular file: a FIFO would block for ever, a link to a device read without end.
io::FilePtr OpenForReading(const std::filesystem::path& path)
{
    return io::OpenRegularFile(path);
}

} // namespace

Result<text::EncodingGuess> DetectCsvEncoding(const std::filesystem::path& path)
{
    io::FilePtr file = OpenForReading(path);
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

Result<DecodedCsv> ReadCsvCatalogAnyEncoding(const std::filesystem::path& path, char defaultSeparator,
                                             bool detectSeparator)
{
    Result<text::EncodingGuess> guess = DetectCsvEncoding(path);
    if (!guess)
        return guess.error();
    if (guess->Encoding == text::TextEncoding::Cp1251) {
        Result<CatalogTable> table = ReadCsvCatalog(path, defaultSeparator, detectSeparator);
        if (!table)
            return table.error();
        return DecodedCsv{std::move(*table), text::TextEncoding::Cp1251, 0};
    }

    io::FilePtr file = OpenForReading(path);
    if (!file)
        return CannotOpen(path);
    std::string decoded;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec)
        decoded.reserve(static_cast<std::size_t>(size)); // Windows-1251 never takes more bytes than UTF
    text::Cp1251Decoder decoder(guess->Encoding);
    std::string block(BlockSize, '\0');
    std::size_t skip = guess->BomSize;
    while (const std::size_t got = std::fread(block.data(), 1, block.size(), file.get())) {
        const std::size_t from = std::min(skip, got);
        skip -= from;
        decoder.Decode(std::string_view(block.data() + from, got - from), decoded);
    }
    if (std::ferror(file.get()) != 0)
        return CannotOpen(path);
    decoder.Finish(decoded);
    file.reset();
    block = {};
    Result<CatalogTable> table = ParseCsvCatalogOf(path, decoded, defaultSeparator, detectSeparator);
    if (!table)
        return table.error();
    return DecodedCsv{std::move(*table), guess->Encoding, decoder.Lost()};
}

} // namespace orvantis::catalog
