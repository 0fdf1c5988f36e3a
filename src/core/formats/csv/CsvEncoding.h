#pragma once

// Loading a .csv catalogue whatever its encoding: a file that starts with a UTF-8 or UTF-16
// byte-order mark, or that is valid UTF-8 with non-ASCII characters and no mark, is turned into
// Windows-1251 before the .csv reader sees it; every other file goes to the reader untouched.

#include "core/Result.h"
#include "core/catalog/CatalogTable.h"
#include "core/text/TextDecoding.h"

#include <filesystem>

namespace orvantis::catalog {

struct DecodedCsv
{
    CatalogTable Table;
    text::TextEncoding Encoding = text::TextEncoding::Cp1251; // what the file was read as
    std::size_t LostCharacters = 0;                           // characters that became '?'
};

// The encoding a .csv file is read in: its byte-order mark (believed only when the text after it
// reads that way), else UTF-8 when the whole file is valid UTF-8 with a non-ASCII character,
// else Windows-1251. Reads the file once at most, in blocks; stops at the first invalid byte.
// CannotOpen as ReadCsvCatalog when the file cannot be read.
[[nodiscard]] Result<text::EncodingGuess> DetectCsvEncoding(const std::filesystem::path& path);

// ReadCsvCatalog in front of a decoding step. A Windows-1251 file is read exactly as
// ReadCsvCatalog reads it. A UTF file is decoded block by block into memory (at most the file's
// size in Windows-1251 bytes) and parsed from there; errors as ReadCsvCatalog.
[[nodiscard]] Result<DecodedCsv> ReadCsvCatalogAnyEncoding(const std::filesystem::path& path,
                                                           char defaultSeparator = ',', bool detectSeparator = true);

} // namespace orvantis::catalog
