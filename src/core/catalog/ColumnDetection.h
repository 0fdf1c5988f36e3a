#pragma once

// The artist, album and bitrate column numbers of a side: ranges, clamping, and the automatic
// detection from the table's content. The GUI's spin fields mirror a SideColumns value.
// Column numbers are table column indexes (1 = first data column, 0 = none). The searches only
// read the table; nothing here keeps state between calls.

#include "core/catalog/CatalogTable.h"

namespace orvantis::catalog {

// A column number with its range. Every change is clamped; the range 0..0 means no limit.
struct ColumnNumber
{
    int Value = 1;
    int Minimum = 1;
    int Maximum = 1;
    bool Enabled = true;

    // Clamped assignment; returns true when the value changed.
    bool Set(int value) noexcept;
    int Clamp(int value) const noexcept;
};

struct SideColumns
{
    ColumnNumber Artist;
    ColumnNumber Album;
    ColumnNumber Bitrate;
};

// Ranges and start values from the table's data column count (minimum, then maximum, then value).
void SetColumnRanges(SideColumns& columns, const CatalogTable& table);
// Bitrate, artist and album detection, in this order; structure is the side's structure index 0..4.
void AutoSetColumnNumbers(SideColumns& columns, const CatalogTable& table, int structure);
// The structure selector's change: ranges, the album number's joined state, then detection when autoSet.
void ApplyStructureChange(SideColumns& columns, const CatalogTable& table, int structure, bool autoSet);
// What a freshly loaded side gets: ranges, then detection when autoSet (structure 0).
void ColumnsAfterLoad(SideColumns& columns, const CatalogTable& table, bool autoSet);

int FindAlbumColumn(const CatalogTable& table);                  // -1 when none
int FindArtistColumn(const CatalogTable& table);                 // -1 when none
int FindBitrateColumn(const CatalogTable& table, int structure); // -1 when none

} // namespace orvantis::catalog
