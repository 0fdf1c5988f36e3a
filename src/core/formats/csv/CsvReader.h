#pragma once

// formats/csv/: delimited text. Reading a catalogue (CsvReader), in whatever encoding it comes
// (CsvEncoding), and writing a result (CsvWriter).
//
// Reading a delimited text catalogue (.csv) into a fresh CatalogTable: separator detection
// from the first two lines, double-quote quoting, vertical tab as line break, Ctrl+Z as end
// of file. Text is taken as Windows-1251 bytes, unconverted.

#include "core/Result.h"
#include "core/catalog/CatalogTable.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace orvantis::catalog {

// The separator candidates in the order that decides ties.
inline constexpr std::string_view SeparatorCandidates = ",;#\t|@*-+&";

// Reads the file into a new table: one row per line (row 0 the numbered header row, column 0
// the row numbers). Only a regular file is read (links followed). Errors (Detail Windows-1251):
//   CannotOpen   "Не могу открыть файл: <path>": missing, not a regular file, unreadable, or a
//                read failed midway
//   OutOfMemory  "Недостаточно памяти для загрузки файла: <path>" when memory runs out, or
//                "Слишком много строк или колонок в файле: <path>" beyond 2^31 - 1003 lines or
//                2^31 - 2 fields in a line
// A failure never yields a partial table. Memory: the table takes about the file's size (at most
// 4 x the file + a few MB whatever its shape); reading adds the longest line twice.
[[nodiscard]] Result<CatalogTable> ReadCsvCatalog(const std::filesystem::path& path, char defaultSeparator = ',',
                                                  bool detectSeparator = true);

namespace detail {
// ReadCsvCatalog reading blockSize bytes at a time (1 MB there), so that tests can put the block
// boundaries anywhere in small inputs.
[[nodiscard]] Result<CatalogTable> ReadCsvCatalogInBlocks(const std::filesystem::path& path, char defaultSeparator,
                                                          bool detectSeparator, std::size_t blockSize);
} // namespace detail

// The same on bytes already in memory (the text of a whole file); the empty table when the
// bytes hold more lines or fields than a table can.
[[nodiscard]] CatalogTable ParseCsvCatalog(std::string_view bytes, char defaultSeparator = ',',
                                           bool detectSeparator = true);

// The same on bytes already in memory that came from the file at path (decoded from another
// encoding); errors as ReadCsvCatalog's, except that the file was read already.
[[nodiscard]] Result<CatalogTable> ParseCsvCatalogOf(const std::filesystem::path& path, std::string_view bytes,
                                                     char defaultSeparator = ',', bool detectSeparator = true);

// Separator chosen from the first two lines (line2 empty when the file has one line).
char DetectSeparator(std::string_view line1, std::string_view line2, char defaultSeparator) noexcept;

// Runs of ch of odd length, plus the run that reaches the end of the line whatever its length.
int CountOddRuns(char ch, std::string_view line) noexcept;
// For a line whose opening quote is already removed: 1-based position of the closing quote,
// 0 when the field has none.
std::size_t ClosingQuoteEnd(std::string_view line) noexcept;
// Pairs of double quotes become one; every other double quote is removed.
std::string Unquote(std::string_view text);

} // namespace orvantis::catalog
