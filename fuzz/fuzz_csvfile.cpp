// The .csv reader from a file against the same bytes parsed in memory. The file reader takes the
// file in blocks; here the block is 1 to 64 bytes (the first byte chooses), so block boundaries
// fall everywhere: a line, a CR LF pair or a Ctrl+Z cut by one must read as when whole. The second
// byte chooses the default separator and whether it is detected. Any difference traps.

#include "FuzzExpect.h"
#include "core/formats/csv/CsvReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

namespace catalog = orvantis::catalog;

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
    if (size < 2 || size > 4096)
        return 0;
    const std::size_t block = data[0] % 64 + 1;
    const char separator = catalog::SeparatorCandidates[data[1] % catalog::SeparatorCandidates.size()];
    const bool detect = (data[1] & 0x80) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    if (!WriteFile(ScratchFile(), bytes))
        return 0;
    const auto fromFile = catalog::detail::ReadCsvCatalogInBlocks(ScratchFile(), separator, detect, block);
    std::filesystem::remove(ScratchFile());
    Expect(fromFile.has_value());
    const catalog::CatalogTable inMemory = catalog::ParseCsvCatalog(bytes, separator, detect);
    Expect(fromFile->RowCount() == inMemory.RowCount() && fromFile->ColCount() == inMemory.ColCount());
    for (int r = 0; r < inMemory.RowCount(); ++r)
        for (int c = 0; c < inMemory.ColCount(); ++c)
            Expect(fromFile->Cell(c, r) == inMemory.Cell(c, r));
    return 0;
}
