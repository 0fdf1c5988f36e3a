// The workbook reader on arbitrary bytes, from memory: a whole file (container and records) when
// the bytes open like a compound file, otherwise a bare record stream; then the table a side
// would show, for the first two sheets. Any crash, hang, leak or undefined behaviour is a
// finding; errors are expected.

#include "core/formats/xls/WorkbookReader.h"
#include "core/formats/xls/WorkbookTable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace catalog = orvantis::catalog;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // One reading per input: a stream never starts with the container's signature, and a file
    // image read as a stream fails at its first record, so trying both would only halve the speed.
    const bool image = bytes.substr(0, 4) == std::string_view("\xD0\xCF\x11\xE0", 4);
    for (int sheet = 0; sheet < 2; ++sheet) {
        const auto read = image ? catalog::ReadWorkbookImage(bytes, sheet, catalog::WorkbookColumnCap)
                                : catalog::ParseWorkbookStream(bytes, sheet, catalog::WorkbookColumnCap);
        if (!read)
            break;
        (void)catalog::SheetToTable(*read,
                                    sheet == 0 ? orvantis::text::RussianFormats() : orvantis::text::UsEnglishFormats());
        if (read->SheetNames.size() < 2)
            break;
    }
    return 0;
}
