#pragma once

// Read-only access to the parts of a zip container (an .xlsx workbook), streamed in blocks.
// Every part is read under a byte limit checked against its declared size before anything is
// inflated and again while inflating, so a zip bomb ends in an error, never in a huge
// allocation. Not thread-safe; one archive per reader.

#include "core/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace orvantis::catalog {

class ZipArchive
{
  public:
    // CannotOpen when the file cannot be read, BadFormat when it is no zip archive.
    [[nodiscard]] static Result<ZipArchive> OpenFile(const std::filesystem::path& path);
    // The same on an archive held in memory; bytes must outlive the archive.
    [[nodiscard]] static Result<ZipArchive> OpenMemory(std::string_view bytes);

    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;
    ~ZipArchive();

    // Whether a part of that name (case ignored, no leading '/') exists.
    bool Contains(std::string_view name) const;

    enum class ReadStatus
    {
        Done,
        Missing,  // no such part
        TooLarge, // declared or inflated size above the limit
        Damaged,  // inflating failed or the checksum does not match
        Stopped,  // the sink asked to stop
    };
    // Hands the part's bytes to sink in blocks of up to 64 KB; sink returns false to stop.
    ReadStatus Read(std::string_view name, std::uint64_t limit,
                    const std::function<bool(std::string_view)>& sink) const;
    // The whole part as one string (for the small parts).
    ReadStatus ReadAll(std::string_view name, std::uint64_t limit, std::string& out) const;

  private:
    struct Handle;
    explicit ZipArchive(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> m_handle;
};

} // namespace orvantis::catalog
