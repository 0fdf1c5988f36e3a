#include "core/catalog/ColumnDetection.h"

#include "core/text/Cp1251.h"
#include "core/text/Numbers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvantis::catalog {

namespace {

using namespace orvantis::text::literals;

constexpr std::array<std::string_view, 5> AlbumWords = {"ALBUM", "АЛЬБОМ"_w, "КОНЦЕРТ"_w, "TITLE", "НАЗВАНИЕ"_w};
constexpr std::array<std::string_view, 6> ArtistWords = {"ARTIST",    "ИСПОЛНИТЕЛЬ"_w, "АРТИСТ"_w,
                                                         "КОМАНДА"_w, "BAND",          "ГРУППА"_w};
constexpr std::array<std::string_view, 6> BitrateWholeCells = {"QUALITY", "KBPS", "КАЧЕСТВО"_w,
                                                               "BITRATE", "BR",   "BITRATE VALUE"};
constexpr std::array<std::string_view, 3> BitratePrefixes = {"CBR", "VBR", "ABR"};

template <std::size_t N> bool ContainsAny(std::string_view cell, const std::array<std::string_view, N>& words) noexcept
{
    return std::any_of(words.begin(), words.end(),
                       [cell](std::string_view word) { return text::ContainsIgnoreCase(cell, word); });
}

// First column (left to right) with a non-empty cell in rows 1 .. min(rows, rowLimit) - 1 that
// contains one of the words; -1 when none.
template <std::size_t N>
int FindHeaderColumn(const CatalogTable& table, int rowLimit, const std::array<std::string_view, N>& words)
{
    const int lastRow = std::min(table.RowCount(), rowLimit) - 1;
    for (int col = 1; col < table.ColCount(); ++col)
        for (int row = 1; row <= lastRow; ++row) {
            const std::string_view cell = table.Cell(col, row);
            if (!cell.empty() && ContainsAny(cell, words))
                return col;
        }
    return -1;
}

bool IsBitrateHeader(std::string_view t) noexcept
{
    return t.find("BITR") != std::string_view::npos ||
           std::find(BitrateWholeCells.begin(), BitrateWholeCells.end(), t) != BitrateWholeCells.end();
}

bool HasBitrateMarker(std::string_view t) noexcept
{
    const bool prefixed = std::any_of(BitratePrefixes.begin(), BitratePrefixes.end(),
                                      [t](std::string_view p) { return t.starts_with(p); });
    return (prefixed || t.find("KBPS") != std::string_view::npos) && t.size() > 4;
}

// The cell's characters among "0123456789,.:" read as a plain decimal number from 16 to 1499.
bool HoldsBitrateNumber(std::string_view t) noexcept
{
    constexpr std::string_view kept = "0123456789,.:";
    std::int64_t value = 0;
    bool any = false;
    for (const char c : t) {
        if (kept.find(c) == std::string_view::npos)
            continue;
        if (c < '0' || c > '9')
            return false; // a separator left in: not an integer
        any = true;
        value = value * 10 + (c - '0');
        if (value > INT32_MAX)
            return false;
    }
    return any && value >= 16 && value < 1500;
}

int ColumnScore(const CatalogTable& table, int col, int rowLimit)
{
    int score = 0;
    std::string t;
    for (int row = 1; row < rowLimit; ++row) {
        t = text::UpperCase(text::TrimBlanks(table.Cell(col, row)));
        if (IsBitrateHeader(t))
            score = rowLimit / 5; // a header word replaces what the column scored so far
        if (HasBitrateMarker(t))
            ++score;
        if (HoldsBitrateNumber(t))
            ++score;
    }
    return score;
}

int FirstBitrateColumn(int structure) noexcept
{
    switch (structure) {
    case 1:
    case 2:
        return 2;
    case 3:
    case 4:
        return 1;
    default:
        return 3;
    }
}

} // namespace

int ColumnNumber::Clamp(int value) const noexcept
{
    if (Minimum == 0 && Maximum == 0)
        return value;
    if (value < Minimum)
        return Minimum;
    if (value > Maximum)
        return Maximum;
    return value;
}

bool ColumnNumber::Set(int value) noexcept
{
    const int clamped = Clamp(value);
    if (clamped == Value)
        return false;
    Value = clamped;
    return true;
}

void SetColumnRanges(SideColumns& columns, const CatalogTable& table)
{
    const int n = std::max(table.ColCount() - 1, 1);
    const int artist = n >= 3 ? 1 : n;
    const int album = n >= 3 ? 2 : n;
    const int bitrate = n >= 3 ? 3 : n;
    const int values[] = {artist, album, bitrate};
    ColumnNumber* numbers[] = {&columns.Artist, &columns.Album, &columns.Bitrate};
    for (int i = 0; i < 3; ++i) {
        numbers[i]->Minimum = 1;
        numbers[i]->Maximum = n;
        numbers[i]->Set(values[i]);
    }
}

int FindAlbumColumn(const CatalogTable& table)
{
    return FindHeaderColumn(table, 5, AlbumWords);
}

int FindArtistColumn(const CatalogTable& table)
{
    return FindHeaderColumn(table, 7, ArtistWords);
}

int FindBitrateColumn(const CatalogTable& table, int structure)
{
    if (table.ColCount() < 3 || table.RowCount() < 3)
        return -1;
    const int rowLimit = std::min(table.RowCount(), 30);
    for (int col = FirstBitrateColumn(structure); col < table.ColCount(); ++col)
        if (text::PercentOf(rowLimit, ColumnScore(table, col, rowLimit)) > 50)
            return col;
    return -1;
}

void AutoSetColumnNumbers(SideColumns& columns, const CatalogTable& table, int structure)
{
    const int bitrate = FindBitrateColumn(table, structure);
    // Without a bitrate column the bitrate number follows the album number as it stands now.
    columns.Bitrate.Set(bitrate == -1 ? columns.Album.Value : bitrate);
    const int artist = FindArtistColumn(table);
    if (artist != -1)
        columns.Artist.Set(artist);
    const int album = FindAlbumColumn(table);
    if (album != -1)
        columns.Album.Set(album);
}

void ApplyStructureChange(SideColumns& columns, const CatalogTable& table, int structure, bool autoSet)
{
    SetColumnRanges(columns, table);
    if (structure >= 3) {
        columns.Album.Minimum = 0;
        columns.Album.Maximum = 0;
        columns.Album.Set(0);
        columns.Album.Enabled = false;
    } else {
        columns.Album.Enabled = true;
    }
    if (autoSet)
        AutoSetColumnNumbers(columns, table, structure);
}

void ColumnsAfterLoad(SideColumns& columns, const CatalogTable& table, bool autoSet)
{
    // A load resets the side to the first structure without running the structure change.
    columns.Album.Enabled = true;
    SetColumnRanges(columns, table);
    if (autoSet)
        AutoSetColumnNumbers(columns, table, 0);
}

} // namespace orvantis::catalog
