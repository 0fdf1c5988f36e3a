/*
 * String helpers for the save dialogue: adding or swapping an extension, reading one out of a
 * filter string, and taking a path's folder part. None of them touch the file system.
 */
#include "core/formats/SavePaths.h"

#include "core/text/Cp1251.h"

namespace orvantis::catalog {

std::string WithSaveExtension(std::string_view path, std::string_view extension)
{
    // The size check keeps substr in range; the suffix is compared ignoring case.
    if (path.size() >= extension.size() &&
        text::EqualsIgnoreCase(path.substr(path.size() - extension.size()), extension))
        return std::string(path);
    return std::string(path) + std::string(extension);
}

std::string SwapSaveExtension(std::string_view name, std::string_view extension)
{
    // Dropping through ':' also strips a bare drive prefix such as "C:name".
    const std::size_t folderEnd = name.find_last_of("\\/:");
    if (folderEnd != std::string_view::npos)
        name.remove_prefix(folderEnd + 1);
    // The folder part is gone already, so a dot in a folder name is not taken for the extension:
    // "a.b.xls" keeps "a.b".
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos)
        name = name.substr(0, dot);
    return std::string(name) + std::string(extension);
}

std::string FilterExtension(std::string_view filter, int entry)
{
    if (entry < 1)
        return {};
    std::size_t at = 0;
    // Entry 2 of "T|*.xls|T|*.csv" passes three bars, landing on "*.csv".
    for (int bars = 0; bars < 2 * entry - 1; ++bars) {
        at = filter.find('|', at);
        if (at == std::string_view::npos)
            return {};
        ++at;
    }
    // For the last pattern, find returns npos and substr clamps the length to the string's end.
    std::string_view pattern = filter.substr(at, filter.find('|', at) - at);
    const std::size_t star = pattern.find('*');
    return star == std::string_view::npos ? std::string() : std::string(pattern.substr(star + 1));
}

std::string FolderPart(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    // "/out.xls" gives "/" rather than an empty folder.
    return slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
}

} // namespace orvantis::catalog
