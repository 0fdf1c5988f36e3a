#pragma once

// The ignore list (album-type words, longest first) and the search list (wanted artists,
// alphabetical ignoring case, no duplicates ignoring case). Entries are Windows-1251.

#include "core/Result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvantis::settings {

// Lines of a list file in file order (LF, CR LF or CR line ends; a terminator at the end adds no
// line; a byte-order mark selects UTF-8 or UTF-16, converted to Windows-1251). A missing or
// unreadable file gives no lines.
std::vector<std::string> ReadListFile(const std::filesystem::path& path);
// The same, but a missing or unreadable file is an error ("Не могу открыть файл: <path>").
[[nodiscard]] Result<std::vector<std::string>> TryReadListFile(const std::filesystem::path& path);

// Longest first, ties in the reverse of their previous order, empty entries dropped.
void SortByLength(std::vector<std::string>& entries);

// The ignore list as the program loads it at start-up: file order, then SortByLength. Repeats
// stay: each line removes what it finds in turn, and the file is written back as it was read.
std::vector<std::string> LoadIgnoreListFile(const std::filesystem::path& path);
// The ignore list a first start begins with: the edition, format and version words that
// catalogues carry around album titles, English and Russian, longest first. Words that also
// occur inside real titles ("live", "mono") are taken only in brackets.
std::vector<std::string> DefaultIgnoreList();
// LoadIgnoreListFile, or DefaultIgnoreList when no file exists at path yet (a first start). An
// existing file, even an empty one, is the user's list.
std::vector<std::string> LoadIgnoreListOrDefault(const std::filesystem::path& path);

// The search list as the program loads it at start-up: sorted ignoring case, duplicates dropped.
std::vector<std::string> LoadSearchListFile(const std::filesystem::path& path);

// Sorted by text::CompareAlphabetically; of entries equal ignoring case the first one stays.
std::vector<std::string> SortedWithoutDuplicates(std::vector<std::string> entries);

// "Поисковый список [N]" (Windows-1251).
std::string SearchListCaption(std::size_t count);

// What an edit of a list leaves behind.
struct ListEdit
{
    std::string_view Message; // empty when done; otherwise the warning to show (Windows-1251)
    int Selected = -1;        // entry to select afterwards, -1 for none (or: leave the selection)
};

// The ignore list: kept longest first; duplicates refused by hand but kept from a file.
class IgnoreList
{
  public:
    IgnoreList() = default;
    explicit IgnoreList(std::vector<std::string> entries) : m_entries(std::move(entries)) {}

    const std::vector<std::string>& Entries() const noexcept { return m_entries; }

    // Adds the text of the entry field: refused when empty ("В текстовом поле не задано
    // значение!") or equal to an entry ignoring case ("Такое значение уже имеется в списке!").
    // Then SortByLength; Selected is the new entry.
    ListEdit Add(std::string_view text);
    // Deletes entry index (nothing when out of range); the entry to select afterwards: the first
    // one, or -1 when the list is empty.
    int Remove(int index);

  private:
    std::vector<std::string> m_entries;
};

// The search list: alphabetical ignoring case, no two entries equal ignoring case.
class SearchList
{
  public:
    SearchList() = default;
    // Taken in the order given (LoadSearchListFile gives them sorted).
    explicit SearchList(std::vector<std::string> entries) : m_entries(std::move(entries)) {}

    const std::vector<std::string>& Entries() const noexcept { return m_entries; }

    // As IgnoreList::Add, but the list is then sorted alphabetically.
    ListEdit Add(std::string_view text);
    int Remove(int index);
    // Merges the lines of a .txt file (extension in any case): of entries equal ignoring case the
    // file's form wins; the result is sorted and free of duplicates. Gives the number of distinct
    // entries the file held; 0 (a file without lines) leaves the list untouched. Fails, leaving
    // the list as it was, with "Не могу загрузить исполнителей из списка!" when the file is
    // missing or not .txt, and with "Не могу открыть файл: <path>" when it cannot be read.
    [[nodiscard]] Result<std::size_t> AddFromFile(const std::filesystem::path& path);

  private:
    std::vector<std::string> m_entries;
};

// Writes each list that has entries to its file, one entry per line, each ended by CR LF, through
// a temporary file; an empty list leaves its file as it was. Both writes are tried; the first
// failure is returned ("Не могу записать файл: <path>").
[[nodiscard]] Result<Done> SaveLists(const std::vector<std::string>& ignoreEntries,
                                     const std::vector<std::string>& searchEntries,
                                     const std::filesystem::path& ignoreFile, const std::filesystem::path& searchFile);

} // namespace orvantis::settings
