// The workbook reader on arbitrary bytes, both as a whole file (container and records) and as a
// bare record stream, followed by the table a side would show. Any crash, hang, leak or
// undefined behaviour is a finding; errors are expected.

#include "core/catalog/WorkbookReader.h"
#include "core/catalog/WorkbookTable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace catalog = orvantis::catalog;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (int sheet = 0; sheet < 2; ++sheet) {
        const auto file = catalog::ReadWorkbookImage(bytes, sheet, catalog::WorkbookColumnCap);
        if (file)
            (void)catalog::SheetToTable(*file, orvantis::text::RussianFormats());
        const auto stream = catalog::ParseWorkbookStream(bytes, sheet, catalog::WorkbookColumnCap);
        if (stream)
            (void)catalog::SheetToTable(*stream, orvantis::text::UsEnglishFormats());
    }
    return 0;
}
