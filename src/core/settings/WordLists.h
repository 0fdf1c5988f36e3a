#pragma once

// The ignore list (album-type words, longest first) and the search list (wanted artists,
// alphabetical ignoring case, no duplicates ignoring case). Entries are Windows-1251.

#include <filesystem>
#include <string>
#include <vector>

namespace orvantis::settings {

// Lines of a list file in file order (LF, CR LF or CR line ends; a leading UTF-8 byte-order mark is
// dropped). A missing or unreadable file gives no lines.
std::vector<std::string> ReadListFile(const std::filesystem::path& path);

// Longest first, ties in the reverse of their previous order, empty entries dropped.
void SortByLength(std::vector<std::string>& entries);

// The ignore list as the program loads it at start-up: file order, then SortByLength.
std::vector<std::string> LoadIgnoreListFile(const std::filesystem::path& path);
// The search list as the program loads it at start-up: sorted ignoring case, duplicates dropped.
std::vector<std::string> LoadSearchListFile(const std::filesystem::path& path);

} // namespace orvantis::settings
