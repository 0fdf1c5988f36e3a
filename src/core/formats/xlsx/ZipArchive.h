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
#include <utility>
#include <vector>

namespace orvantis::catalog {

// Named parts of a package, read in blocks under a byte limit: a zip archive, or parts held in
// memory (tests and fuzzing feed the .xlsx reader this way).
class PackageParts
{
  public:
    virtual ~PackageParts() = default;

    enum class ReadStatus
    {
        Done,
        Missing,  // no such part
        TooLarge, // declared or inflated size above the limit
        Damaged,  // inflating failed or the checksum does not match
        Stopped,  // the sink asked to stop
    };

    // Whether a part of that name (case ignored, no leading '/') exists.
    virtual bool Contains(std::string_view name) const = 0;
    // Hands the part's bytes to sink in blocks of up to 64 KB; sink returns false to stop.
    virtual ReadStatus Read(std::string_view name, std::uint64_t limit,
                            const std::function<bool(std::string_view)>& sink) const = 0;
    // The whole part as one string (for the small parts).
    ReadStatus ReadAll(std::string_view name, std::uint64_t limit, std::string& out) const;
};

// Parts held in memory, by name (case ignored).
class MemoryParts final : public PackageParts
{
  public:
    void Add(std::string name, std::string bytes);
    bool Contains(std::string_view name) const override;
    ReadStatus Read(std::string_view name, std::uint64_t limit,
                    const std::function<bool(std::string_view)>& sink) const override;

  private:
    const std::string* Find(std::string_view name) const;
    std::vector<std::pair<std::string, std::string>> m_parts;
};

class ZipArchive final : public PackageParts
{
  public:
    // CannotOpen when the file cannot be read, BadFormat when it is no zip archive.
    [[nodiscard]] static Result<ZipArchive> OpenFile(const std::filesystem::path& path);
    // The same on an archive held in memory; bytes must outlive the archive.
    [[nodiscard]] static Result<ZipArchive> OpenMemory(std::string_view bytes);

    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;
    ~ZipArchive() override;

    bool Contains(std::string_view name) const override;
    ReadStatus Read(std::string_view name, std::uint64_t limit,
                    const std::function<bool(std::string_view)>& sink) const override;

  private:
    struct Handle;
    explicit ZipArchive(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> m_handle;
};

} // namespace orvantis::catalog
