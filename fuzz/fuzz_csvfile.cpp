// The .csv reader from a file against the same bytes parsed in memory. The file reader takes the
// file in blocks of a megabyte, so the input follows a long first line that puts the block
// boundary somewhere in its first 64 bytes (the first byte chooses where): a line, a CR LF pair or
// a Ctrl+Z cut by the boundary must read as when whole. Any difference traps. The separator is
// the first byte's choice, without detection: detection reads the long line ten times over.

#include "FuzzExpect.h"
#include "core/catalog/CsvReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

namespace catalog = orvantis::catalog;

constexpr std::size_t Block = std::size_t{1} << 20; // the file reader's block

const std::filesystem::path& ScratchFile()
{
    static const std::filesystem::path path = [] {
        std::error_code error;
        std::filesystem::path folder = std::filesystem::temp_directory_path(error);
        if (error)
            folder = ".";
        return folder / ("fuzz_csvfile." + std::to_string(std::rand()) + ".csv");
    }();
    return path;
}

bool WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    const char separator = catalog::SeparatorCandidates[data[0] % catalog::SeparatorCandidates.size()];
    std::string bytes(Block - 32 + data[0] % 64, 'f');
    bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
    if (!WriteFile(ScratchFile(), bytes))
        return 0;
    const auto fromFile = catalog::ReadCsvCatalog(ScratchFile(), separator, false);
    std::filesystem::remove(ScratchFile());
    Expect(fromFile.has_value());
    const catalog::CatalogTable inMemory = catalog::ParseCsvCatalog(bytes, separator, false);
    Expect(fromFile->RowCount() == inMemory.RowCount() && fromFile->ColCount() == inMemory.ColCount());
    for (int r = 0; r < inMemory.RowCount(); ++r)
        for (int c = 0; c < inMemory.ColCount(); ++c)
            Expect(fromFile->Cell(c, r) == inMemory.Cell(c, r));
    return 0;
}
