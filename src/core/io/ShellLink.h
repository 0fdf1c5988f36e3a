#pragma once

// Windows shortcut (.lnk) files, read from their bytes: no shell, so they resolve on any system.
// Only what a dropped shortcut needs is read: the target's path and the path relative to the
// shortcut. Targets that only an ID list describes (special folders, some tools' links) are not
// resolved.

#include "core/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace orvantis::io {

struct ShellLink
{
    // The target as Windows stores it, e.g. "D:\Lists\cat.xls" or "\\server\share\cat.xls" (the
    // network form when the link has one). UTF-8; empty when the link has no location block.
    std::string Target;
    // The target relative to the shortcut's folder, e.g. "..\Lists\cat.xls". UTF-8; may be empty.
    std::string RelativePath;
};

// Parses the bytes of a shortcut file. Strings stored in the system's 8-bit code page are taken
// as Windows-1251. BadFormat for anything that is not a well-formed shortcut (a wrong header, a
// block running past the end); never reads outside bytes. Pure; thread-safe.
[[nodiscard]] Result<ShellLink> ParseShellLink(std::string_view bytes);

// True when the file name ends in ".lnk", in any case.
bool IsShortcutName(const std::filesystem::path& path);

// The file a shortcut points to: the stored target when it exists here, otherwise its relative
// path taken from the shortcut's folder when that exists, otherwise the stored target as it is.
// A shortcut to a shortcut is followed (at most 16 steps). Empty when the shortcut file is missing
// or unreadable, when it holds no target, and for a cycle of shortcuts.
std::filesystem::path ResolveShortcut(const std::filesystem::path& shortcut);

} // namespace orvantis::io
