#pragma once

// File-name rules of the save dialogue, on byte strings (UTF-8 or Windows-1251 alike: only
// ASCII characters are looked at).

#include <string>
#include <string_view>

namespace orvantis::catalog {

// The path with extension (".xls" or ".csv") appended unless it already ends with it, compared
// ignoring case: "result" -> "result.csv", "list.txt" -> "list.txt.csv", "a.CSV" stays.
std::string WithSaveExtension(std::string_view path, std::string_view extension);

// What the save dialogue's name box shows after the user picks another type: the name without
// any folder part (everything through the last '\', '/' or ':' is dropped), with its extension
// (from its last '.') replaced by extension, or extension added when it has none.
// "C:\out\Compare_Result.xls" + ".csv" -> "Compare_Result.csv".
std::string SwapSaveExtension(std::string_view name, std::string_view extension);

// The extension of entry k (1-based) of a dialogue filter "Text|*.ext|Text|*.ext": the pattern
// after the (2k - 1)-th '|' up to the next '|', from its '*' on ("*.csv" -> ".csv"); empty when
// the filter has no such entry.
std::string FilterExtension(std::string_view filter, int entry);

// The folder part of a path with '/' separators: everything before the last '/' ("/" for a file
// in the root); empty when the path has no '/'. "/home/u/out.xls" -> "/home/u".
std::string FolderPart(std::string_view path);

} // namespace orvantis::catalog
