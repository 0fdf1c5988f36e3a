/*
 * Exercises the matching key layer. MakeKeySwitches turns a master and slave catalog structure
 * into flags, or the master alone in a one-table run. BuildRowKeys then reads one table row under
 * those flags and yields an artist key and an album key. Row builds a table with a single data
 * row, and Keys feeds it to BuildRowKeys with the album column that suits the structure. The tests
 * show three things. Joined structures fold artist, year and album into the artist key and leave
 * the album key as the empty mark "#". Year removal applies to both sides once either side
 * declares a year. Structures of the same shape give equal keys.
 */
#include "core/matching/Keys.h"

#include "core/text/Cp1251.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace matching = orvantis::matching;
namespace catalog = orvantis::catalog;
using matching::CatalogStructure;

namespace {

// One table row holds a master/slave structure pair and the three switch flags it should give;
// Name becomes the gtest case name, so it must keep to letters, digits and underscores.
struct SwitchCase
{
    std::string_view Name;
    CatalogStructure Master, Slave;
    bool Joined, AlbumYears, JoinedYears;
};

// Read across the rows, Joined is set when either side is joined, and JoinedYears when either side
// has a year. AlbumYears is set only when a non-joined side has a year: both_joined gives false,
// while master_joined_slave_year gives true through its ArtistYearAlbum slave.
constexpr SwitchCase SwitchCases[] = {
    {"both_plain", CatalogStructure::ArtistAlbum, CatalogStructure::ArtistAlbum, false, false, false},
    {"master_year_album", CatalogStructure::ArtistYearAlbum, CatalogStructure::ArtistAlbum, false, true, true},
    {"slave_album_year", CatalogStructure::ArtistAlbum, CatalogStructure::ArtistAlbumYear, false, true, true},
    {"slave_joined", CatalogStructure::ArtistAlbum, CatalogStructure::ArtistYearAlbumJoined, true, false, true},
    {"master_joined_slave_year", CatalogStructure::ArtistAlbumYearJoined, CatalogStructure::ArtistYearAlbum, true, true,
     true},
    {"both_joined", CatalogStructure::ArtistYearAlbumJoined, CatalogStructure::ArtistAlbumYearJoined, true, false,
     true},
};

class KeySwitchesTable : public testing::TestWithParam<SwitchCase>
{};

TEST_P(KeySwitchesTable, FollowTheTwoStructures)
{
    const SwitchCase& c = GetParam();
    // The third argument feeds only the Ignore flag; the structure flags must not depend on it,
    // which is why the same pair is built again with false below.
    const matching::KeySwitches s = matching::MakeKeySwitches(c.Master, c.Slave, true);
    EXPECT_EQ(s.Joined, c.Joined);
    EXPECT_EQ(s.AlbumYears, c.AlbumYears);
    EXPECT_EQ(s.JoinedYears, c.JoinedYears);
    EXPECT_TRUE(s.Ignore);
    EXPECT_FALSE(matching::MakeKeySwitches(c.Master, c.Slave, false).Ignore);
}

INSTANTIATE_TEST_SUITE_P(Table, KeySwitchesTable, testing::ValuesIn(SwitchCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(KeySwitches, OneTableRunUsesTheMasterStructureAlone)
{
    // The two-argument overload takes the master structure and the ignore flag, with no slave to
    // widen the switches.
    const matching::KeySwitches plain = matching::MakeKeySwitches(CatalogStructure::ArtistAlbum, false);
    EXPECT_FALSE(plain.Joined);
    EXPECT_FALSE(plain.AlbumYears);
    const matching::KeySwitches year = matching::MakeKeySwitches(CatalogStructure::ArtistAlbumYear, false);
    EXPECT_FALSE(year.Joined);
    EXPECT_TRUE(year.AlbumYears);
    EXPECT_TRUE(matching::MakeKeySwitches(CatalogStructure::ArtistYearAlbumJoined, false).Joined);
}

// One data row per call: column 1 artist, column 2 album.
catalog::CatalogTable Row(std::string_view artist, std::string_view album)
{
    // Three columns give indexes 0 to 2, and two rows give header row 0 plus data row 1; cells are
    // set as (column, row).
    catalog::CatalogTable table;
    table.SetColCount(3);
    table.SetRowCount(2);
    table.SetCell(1, 1, artist);
    table.SetCell(2, 1, album);
    catalog::NumberHeaderAndRows(table);
    return table;
}

matching::RowKeys Keys(std::string_view artist, std::string_view album, CatalogStructure side,
                       const matching::KeySwitches& switches, matching::IgnoreEntries ignore = {})
{
    // A joined side gets album column 0, which reads as an empty cell, so only its artist cell can
    // feed the key.
    const int albumCol = matching::IsJoined(side) ? 0 : 2;
    // The arguments after the table are the data row 1, the artist column 1, the album column, the
    // side's own structure, the shared switches and the ignore list.
    return matching::BuildRowKeys(Row(artist, album), 1, 1, albumCol, side, switches, ignore);
}

TEST(RowKeys, JoinedComparisonMeetsAPlainSideOnOneKey)
{
    // A joined slave sets Joined for both sides, so the plain master also folds "Queen" and
    // "Innuendo" into one artist key. It then matches the slave's "Queen - 1991 - Innuendo" once
    // the year and punctuation are gone.
    const auto s =
        matching::MakeKeySwitches(CatalogStructure::ArtistAlbum, CatalogStructure::ArtistYearAlbumJoined, false);
    const matching::RowKeys master = Keys("Queen", "Innuendo", CatalogStructure::ArtistAlbum, s);
    const matching::RowKeys slave = Keys("Queen - 1991 - Innuendo", "", CatalogStructure::ArtistYearAlbumJoined, s);
    EXPECT_EQ(master.ArtistKey, "queeninnuendo");
    EXPECT_EQ(slave.ArtistKey, "queeninnuendo");
    EXPECT_EQ(master.AlbumKey, "#");
    EXPECT_EQ(slave.AlbumKey, "#");
}

TEST(RowKeys, JoinedSideReadsOnlyItsArtistCell)
{
    const auto s = matching::MakeKeySwitches(CatalogStructure::ArtistYearAlbumJoined, false);
    // Column 2 is passed and holds "Ignored", but the joined structure reads only the artist cell,
    // so the word never reaches the key.
    const matching::RowKeys keys = matching::BuildRowKeys(Row("Queen 1991 Innuendo", "Ignored"), 1, 1, 2,
                                                          CatalogStructure::ArtistYearAlbumJoined, s, {});
    EXPECT_EQ(keys.ArtistKey, "queeninnuendo");
}

TEST(RowKeys, YearStepForAlbumsHoldsForBothSidesWhenEitherDeclaresAYear)
{
    const auto s = matching::MakeKeySwitches(CatalogStructure::ArtistYearAlbum, CatalogStructure::ArtistAlbum, false);
    // The master declares a year, so AlbumYears is on and even the plain ArtistAlbum side loses
    // "1999". A cell that is exactly "1999" keeps it, because RemoveYears leaves four-character
    // text alone.
    EXPECT_EQ(Keys("A", "Greatest Hits 1999", CatalogStructure::ArtistAlbum, s).AlbumKey, "greatesthits");
    EXPECT_EQ(Keys("A", "Greatest Hits", CatalogStructure::ArtistYearAlbum, s).AlbumKey, "greatesthits");
    EXPECT_EQ(Keys("A", "1999", CatalogStructure::ArtistAlbum, s).AlbumKey, "1999"); // four characters stay
}

TEST(RowKeys, NoYearStepWhenNeitherSideDeclaresAYear)
{
    // With no year on either side, "Live 2001" keeps its number and becomes "live2001".
    const auto s = matching::MakeKeySwitches(CatalogStructure::ArtistAlbum, CatalogStructure::ArtistAlbum, false);
    EXPECT_EQ(Keys("A", "Live 2001", CatalogStructure::ArtistAlbum, s).AlbumKey, "live2001");
    EXPECT_EQ(Keys("A", "Live", CatalogStructure::ArtistAlbum, s).AlbumKey, "live");
}

TEST(RowKeys, StructuresWithTheSameShapeGiveTheSameKeys)
{
    const std::vector<std::string> ignore = {"LIVE"};
    // Each check runs with the ignore switch off and on, so shape equality holds whether or not
    // "LIVE" is removed.
    for (const bool ignoreOn : {false, true}) {
        const auto s12 = matching::MakeKeySwitches(CatalogStructure::ArtistYearAlbum, ignoreOn);
        const auto s21 = matching::MakeKeySwitches(CatalogStructure::ArtistAlbumYear, ignoreOn);
        const auto a = Keys("The Who", "Live at Leeds 1970", CatalogStructure::ArtistYearAlbum, s12, ignore);
        const auto b = Keys("The Who", "Live at Leeds 1970", CatalogStructure::ArtistAlbumYear, s21, ignore);
        EXPECT_EQ(a.ArtistKey, b.ArtistKey);
        EXPECT_EQ(a.AlbumKey, b.AlbumKey);
        const auto s3 = matching::MakeKeySwitches(CatalogStructure::ArtistYearAlbumJoined, ignoreOn);
        const auto s4 = matching::MakeKeySwitches(CatalogStructure::ArtistAlbumYearJoined, ignoreOn);
        EXPECT_EQ(Keys("Who 1970 Live", "", CatalogStructure::ArtistYearAlbumJoined, s3, ignore).ArtistKey,
                  Keys("Who 1970 Live", "", CatalogStructure::ArtistAlbumYearJoined, s4, ignore).ArtistKey);
    }
    // With ignore on, "Live" and the year both go from the album, and the leading article goes
    // from the artist: "Live at Leeds 1970" becomes "atleeds" and "The Who" becomes "who".
    const auto on = matching::MakeKeySwitches(CatalogStructure::ArtistYearAlbum, true);
    EXPECT_EQ(Keys("The Who", "Live at Leeds 1970", CatalogStructure::ArtistYearAlbum, on, ignore).AlbumKey, "atleeds");
    EXPECT_EQ(Keys("The Who", "Live at Leeds 1970", CatalogStructure::ArtistYearAlbum, on, ignore).ArtistKey, "who");
}

TEST(RowKeys, IgnoreSwitchReachesTheJoinedKey)
{
    const std::vector<std::string> ignore = {"REMASTERED", "DELUXE EDITION"};
    const auto on = matching::MakeKeySwitches(CatalogStructure::ArtistYearAlbumJoined, true);
    const auto off = matching::MakeKeySwitches(CatalogStructure::ArtistYearAlbumJoined, false);
    // The joined key loses "Remastered" but keeps "Deluxe Edition". The joined order strips blanks
    // before the ignore step, so the two-word entry "DELUXE EDITION" no longer finds its blank;
    // one-word "REMASTERED" still matches.
    const std::string cell = "Queen - Innuendo (Remastered, Deluxe Edition)";
    EXPECT_EQ(Keys(cell, "", CatalogStructure::ArtistYearAlbumJoined, on, ignore).ArtistKey,
              "queeninnuendodeluxeedition");
    EXPECT_EQ(Keys(cell, "", CatalogStructure::ArtistYearAlbumJoined, off, ignore).ArtistKey,
              "queeninnuendoremastereddeluxeedition");
}

TEST(RowKeys, ColumnZeroReadsAsAnEmptyCell)
{
    const auto s = matching::MakeKeySwitches(CatalogStructure::ArtistAlbum, false);
    // Artist column 0 and album column 0 both read as empty cells, so each key falls to the empty
    // mark "#".
    const matching::RowKeys keys =
        matching::BuildRowKeys(Row("Queen", "Innuendo"), 1, 0, 0, CatalogStructure::ArtistAlbum, s, {});
    EXPECT_EQ(keys.ArtistKey, "#");
    EXPECT_EQ(keys.AlbumKey, "#");
}

} // namespace
