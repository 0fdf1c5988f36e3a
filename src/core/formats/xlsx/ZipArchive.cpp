/*
 * ZipArchive reads named parts out of a zip archive through libzip, and MemoryParts serves the
 * same reading interface from parts held in memory. Both find names regardless of case and pass a
 * part's bytes to a sink in blocks of up to 64 KiB. A part over the limit gives TooLarge, and a
 * sink returning false ends the read with Stopped. OpenFile and OpenMemory each wrap one libzip
 * archive in a Handle, and ReadAll builds on Read to gather a whole part into one string.
 */
#include "core/formats/xlsx/ZipArchive.h"

#include "core/io/FileRead.h"

#include <algorithm>
#include <zip.h>

namespace orvantis::catalog {

namespace {

struct ArchiveCloser
{
    // zip_discard closes the archive without writing anything back, which fits its read-only
    // opening.
    void operator()(zip_t* archive) const noexcept { zip_discard(archive); }
};
struct FileCloser
{
    void operator()(zip_file_t* file) const noexcept { zip_fclose(file); }
};
struct SourceFreer
{
    void operator()(zip_source_t* source) const noexcept { zip_source_free(source); }
};

// The detail is left empty: the caller gets only the code and the path.
Error OpenError(ErrorCode code, const std::string& path)
{
    return Error{code, path, {}};
}

} // namespace

struct ZipArchive::Handle
{
    std::unique_ptr<zip_t, ArchiveCloser> Archive;
};

ZipArchive::ZipArchive(std::unique_ptr<Handle> handle) : m_handle(std::move(handle)) {}
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

Result<ZipArchive> ZipArchive::OpenFile(const std::filesystem::path& path)
{
    // Opened by us as a regular file first: libzip would block on a FIFO and read a device for ever.
    io::FilePtr file = io::OpenRegularFile(path);
    if (!file)
        return OpenError(ErrorCode::CannotOpen, path.string());
    zip_error_t error;
    zip_error_init(&error);
    // Offset 0 and length -1 take the whole file as the archive's source.
    std::unique_ptr<zip_source_t, SourceFreer> source(zip_source_filep_create(file.get(), 0, -1, &error));
    zip_error_fini(&error);
    // Until the source exists the FilePtr still owns the file, so an early return here closes it.
    if (!source)
        return OpenError(ErrorCode::CannotOpen, path.string());
    (void)file.release(); // the source closes it
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(source.get(), ZIP_RDONLY, &error);
    // The code is read before zip_error_fini releases the error.
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    // Only a file that is not a zip or is inconsistent counts as a bad format; any other failure
    // is a failure to open.
    if (archive == nullptr)
        return OpenError(code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS ? ErrorCode::BadFormat : ErrorCode::CannotOpen,
                         path.string());
    (void)source.release(); // the archive owns it now
    auto handle = std::make_unique<Handle>();
    handle->Archive.reset(archive);
    return ZipArchive(std::move(handle));
}

Result<ZipArchive> ZipArchive::OpenMemory(std::string_view bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // The buffer source neither copies nor frees the bytes, so they must outlive the returned
    // archive.
    std::unique_ptr<zip_source_t, SourceFreer> source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error));
    zip_error_fini(&error);
    if (!source)
        return OpenError(ErrorCode::BadFormat, {});
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(source.get(), ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (archive == nullptr)
        return OpenError(ErrorCode::BadFormat, {});
    (void)source.release(); // the archive owns it now
    auto handle = std::make_unique<Handle>();
    handle->Archive.reset(archive);
    return ZipArchive(std::move(handle));
}

bool ZipArchive::Contains(std::string_view name) const
{
    // With ZIP_FL_NOCASE, "XL/Workbook.xml" finds "xl/workbook.xml".
    return zip_name_locate(m_handle->Archive.get(), std::string(name).c_str(), ZIP_FL_NOCASE) >= 0;
}

PackageParts::ReadStatus ZipArchive::Read(std::string_view name, std::uint64_t limit,
                                          const std::function<bool(std::string_view)>& sink) const
{
    zip_t* archive = m_handle->Archive.get();
    const zip_int64_t index = zip_name_locate(archive, std::string(name).c_str(), ZIP_FL_NOCASE);
    if (index < 0)
        return ReadStatus::Missing;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // A part whose size the directory does not give is treated as damaged, since the limit could
    // not be checked up front.
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
        return ReadStatus::Damaged;
    // The declared size is checked before any decompression starts.
    if (stat.size > limit)
        return ReadStatus::TooLarge;
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
    if (!file)
        return ReadStatus::Damaged;
    char buffer[64 * 1024];
    std::uint64_t total = 0;
    while (true) {
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        if (got < 0)
            return ReadStatus::Damaged;
        if (got == 0)
            break;
        total += static_cast<std::uint64_t>(got);
        // The declared size is only a claim; the limit holds for what really comes out.
        if (total > limit)
            return ReadStatus::TooLarge;
        if (!sink(std::string_view(buffer, static_cast<std::size_t>(got))))
            return ReadStatus::Stopped;
    }
    return ReadStatus::Done;
}

PackageParts::ReadStatus PackageParts::ReadAll(std::string_view name, std::uint64_t limit, std::string& out) const
{
    out.clear();
    // out is cleared first; after a failure it holds the blocks that arrived before it.
    return Read(name, limit, [&out](std::string_view block) {
        out.append(block);
        return true;
    });
}

void MemoryParts::Add(std::string name, std::string bytes)
{
    // Duplicates are kept; Find returns the one added first.
    m_parts.emplace_back(std::move(name), std::move(bytes));
}

const std::string* MemoryParts::Find(std::string_view name) const
{
    // Only ASCII A-Z are folded, so "Xl/Styles.xml" matches "xl/styles.xml" while other bytes must
    // match exactly.
    const auto same = [name](const std::string& other) {
        return other.size() == name.size() && std::equal(other.begin(), other.end(), name.begin(), [](char a, char b) {
                   const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
                   return lower(a) == lower(b);
               });
    };
    for (const auto& [partName, bytes] : m_parts)
        if (same(partName))
            return &bytes;
    return nullptr;
}

bool MemoryParts::Contains(std::string_view name) const
{
    return Find(name) != nullptr;
}

PackageParts::ReadStatus MemoryParts::Read(std::string_view name, std::uint64_t limit,
                                           const std::function<bool(std::string_view)>& sink) const
{
    const std::string* bytes = Find(name);
    if (bytes == nullptr)
        return ReadStatus::Missing;
    if (bytes->size() > limit)
        return ReadStatus::TooLarge;
    // A 150 KiB part goes out as blocks of 64, 64 and 22 KiB; an empty part never calls the sink
    // and returns Done.
    constexpr std::size_t Block = std::size_t{64} * 1024;
    for (std::size_t at = 0; at < bytes->size(); at += Block)
        if (!sink(std::string_view(*bytes).substr(at, Block)))
            return ReadStatus::Stopped;
    return ReadStatus::Done;
}

} // namespace orvantis::catalog
