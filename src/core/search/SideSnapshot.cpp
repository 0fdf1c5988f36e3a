#include "core/search/Search.h"

namespace orvantis::search {

SideSnapshot MakeSideSnapshot(std::shared_ptr<const catalog::CatalogTable> table, std::string path,
                              const catalog::SideColumns& columns, int structure)
{
    SideSnapshot side;
    side.Table = table ? std::move(table) : std::make_shared<const catalog::CatalogTable>();
    side.Path = std::move(path);
    side.ArtistColumn = columns.Artist.Value;
    side.AlbumColumn = columns.Album.Value;
    side.BitrateColumn = columns.Bitrate.Value;
    constexpr int lastStructure = static_cast<int>(matching::CatalogStructure::ArtistAlbumYearJoined);
    side.Structure = structure >= 0 && structure <= lastStructure ? static_cast<matching::CatalogStructure>(structure)
                                                                  : matching::CatalogStructure::ArtistAlbum;
    return side;
}

} // namespace orvantis::search
