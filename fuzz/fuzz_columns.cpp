// Column detection on a table read from arbitrary .csv bytes: after a load and after every
// structure change, each column number lies in its range and each search answers -1 or a data
// column of the table.

#include "FuzzExpect.h"
#include "core/catalog/ColumnDetection.h"
#include "core/formats/csv/CsvReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

namespace catalog = orvantis::catalog;

void ExpectInRange(const catalog::ColumnNumber& number)
{
    if (number.Minimum == 0 && number.Maximum == 0)
        return;
    Expect(number.Minimum <= number.Value && number.Value <= number.Maximum);
}

void ExpectSound(const catalog::SideColumns& columns)
{
    ExpectInRange(columns.Artist);
    ExpectInRange(columns.Album);
    ExpectInRange(columns.Bitrate);
}

void ExpectColumnOrNone(int column, const catalog::CatalogTable& table)
{
    Expect(column == -1 || (column >= 1 && column < table.ColCount()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 16384) // detection scans every row and column; large inputs add nothing
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const catalog::CatalogTable table = catalog::ParseCsvCatalog(bytes);
    catalog::SideColumns columns;
    catalog::ColumnsAfterLoad(columns, table, true);
    ExpectSound(columns);
    for (int structure = 0; structure < 5; ++structure) {
        catalog::ApplyStructureChange(columns, table, structure, size % 2 == 0);
        ExpectSound(columns);
        ExpectColumnOrNone(catalog::FindBitrateColumn(table, structure), table);
    }
    ExpectColumnOrNone(catalog::FindAlbumColumn(table), table);
    ExpectColumnOrNone(catalog::FindArtistColumn(table), table);
    return 0;
}
