#pragma once

// Opening files for reading that must be regular files: a catalogue, a settings or a list file
// named by a FIFO would block the program for ever, and one linked to /dev/zero would read until
// memory runs out. Links are followed; the final target is checked before and after opening,
// and opening never blocks.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace orvantis::io {

struct FileCloser
{
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The file open for binary reading, or null when the path names no regular file (missing,
// a folder, a FIFO, a device, a socket) or it cannot be opened.
FilePtr OpenRegularFile(const std::filesystem::path& path);

// The whole content of a regular file; nothing when OpenRegularFile fails or a read fails.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path);

} // namespace orvantis::io
