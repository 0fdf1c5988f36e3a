#include "core/matching/Keys.h"

namespace orvantis::matching {

namespace {

int Index(CatalogStructure s) noexcept
{
    return static_cast<int>(s);
}

} // namespace

KeySwitches MakeKeySwitches(CatalogStructure master, CatalogStructure slave, bool ignore) noexcept
{
    KeySwitches s;
    s.Joined = IsJoined(master) || IsJoined(slave);
    s.AlbumYears = HasAlbumYear(master) || HasAlbumYear(slave);
    s.JoinedYears = Index(master) >= 1 || Index(slave) >= 1;
    s.Ignore = ignore;
    return s;
}

KeySwitches MakeKeySwitches(CatalogStructure only, bool ignore) noexcept
{
    return MakeKeySwitches(only, only, ignore);
}

RowKeys BuildRowKeys(const catalog::CatalogTable& table, int row, int artistCol, int albumCol,
                     CatalogStructure sideStructure, const KeySwitches& switches, IgnoreEntries ignoreList)
{
    // Column 0 holds the row numbers; as a column number it means "no column".
    const std::string_view artist = artistCol > 0 ? table.Cell(artistCol, row) : std::string_view();
    const std::string_view album = albumCol > 0 ? table.Cell(albumCol, row) : std::string_view();
    RowKeys keys;
    if (!switches.Joined) {
        keys.ArtistKey = NormalizeArtist(artist);
        keys.AlbumKey = NormalizeAlbum(album, {switches.AlbumYears, switches.Ignore}, ignoreList);
        return keys;
    }
    // A joined comparison always clears years from the joined key.
    const NormalizeSwitches joinedSwitches{true, switches.Ignore};
    if (IsJoined(sideStructure)) {
        keys.ArtistKey = NormalizeJoined(artist, joinedSwitches, ignoreList);
    } else {
        std::string joined;
        joined.reserve(artist.size() + album.size());
        joined.append(artist).append(album);
        keys.ArtistKey = NormalizeJoined(joined, joinedSwitches, ignoreList);
    }
    keys.AlbumKey = std::string(EmptyMark);
    return keys;
}

} // namespace orvantis::matching
