#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvantis::catalog {
class CatalogTable;
}

namespace orvantis::testing {

// Folder tests/data of the source tree.
std::filesystem::path DataDir();

// Whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);
// The names in a folder, sorted: to see that a write left nothing behind.
std::vector<std::string> FilesIn(const std::filesystem::path& folder);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

// A fresh, empty folder under the system's temporary folder, removed when the object dies.
class TempDir
{
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

  private:
    std::filesystem::path m_path;
};

// A Windows-1251 text as UTF-8 with backslash, TAB, CR and LF written as \\ \t \r \n (the dump format).
std::string EscapedUtf8(std::string_view cp1251);

// A table as `orvantis-cli dump --comments` prints it: lines of escaped UTF-8 cells joined by TAB,
// then "comment TAB col TAB row TAB text" lines in row, column order.
std::string DumpTable(const catalog::CatalogTable& table);

// One expected dump of a workbook fixture: BOOKS/expected/BOOK.SHEET.LOCALE.dump for the workbook
// BOOKS/BOOK + extension; sorted by file name.
struct GoldenDump
{
    std::filesystem::path Workbook;
    std::string Book;
    int Sheet = 0;
    std::string Locale; // "ru" or "en"
    std::filesystem::path Expected;
};
std::vector<GoldenDump> GoldenDumps(const std::filesystem::path& books, const std::string& extension);

// Rows of a tab-separated file (UTF-8 or bytes as stored); '#' lines and blank lines skipped.
std::vector<std::vector<std::string>> ReadTsv(const std::filesystem::path& path);

} // namespace orvantis::testing
