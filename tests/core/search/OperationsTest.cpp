// Whole runs of the four operations on small catalogues, one rule per case. Expected rows were
// worked out by hand from the matching rules (keys, scores against the tolerance, pass order);
// orders that depend on how the quicksort leaves ties were traced by hand as well.

#include "SearchTestSupport.h"
#include "core/search/Marking.h"
#include "core/search/Search.h"
#include "core/text/Texts.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace orvantis::search;
using orvantis::matching::CatalogStructure;
using orvantis::testing::MakeCatalog;
using orvantis::testing::RecordingObserver;
using orvantis::testing::Side;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Master and Slave of the first two operations: exact, near (typo), prefix, containment and
// length-bucket matches, and rows that nothing matches.
const Rows DiffMaster = {
    {"Metallica", "Master of Puppets"},        {"Queen", "Innuendo"},     {"Abba", "Gold"},
    {"Electric Light Orchestra", "Discovery"}, {"Pink Floyd", "Animals"},
};
const Rows DiffSlave = {
    {"Metallica", "Master of Puppets"},         // 1 equal
    {"Metalica", "Master of Puppets"},          // 2 artist 94 % similar, no other bucket
    {"Queen", "Made in Heaven"},                // 3 artist only
    {"Kino", "Gruppa krovi"},                   // 4 nothing like it
    {"Electric Light Orchestre", "Discovery"},  // 5 95 % similar, same length
    {"Metallica Tribute", "Master of Puppets"}, // 6 Master's artist is a prefix (72 % similar)
    {"Pink Floyd", "Animals (Remastered)"},     // 7 Master's album is contained
    {"Floyd", "Animals"},                       // 8 artist contained, other first letter
};

// Joined Slave (artist, year and album in one cell) against the separate-column Master above.
const Rows JoinedSlave = {
    {"Queen - 1991 - Innuendo"},
    {"Kino - 1988 - Gruppa krovi"},
    {"Pink Floyd - Animals"},
    {"Metallica 1986 Master of Puppets"},
};

const Rows BitrateMaster = {
    {"Metallica", "Master of Puppets", "128"},
    {"Queen", "Innuendo", "160"},
    {"Abba", "Gold", "320"},
};
const Rows BitrateSlave = {
    {"Metallica", "Master of Puppets", "320 kbps"}, // 1 upgrade of a 128 copy
    {"Queen", "Innuendo", "320"},                   // 2 Master above the boundary: found
    {"Abba", "Gold", ""},                           // 3 unknown but matched: found
    {"Kino", "Gruppa krovi", "VBR"},                // 4 unknown, compared, unmatched
    {"Aria", "Geroy asfalta", "96"},                // 5 known, unmatched
    {"Pink Floyd Tribute", "The Wall", ""},         // 6 unknown, compared in the last pass only
};

const Rows Duplicates = {
    {"Abba", "Gold"},                       // 1
    {"ABBA", "Gold"},                       // 2 same keys as 1
    {"Queen", "Innuendo"},                  // 3
    {"Kino", "Gruppa krovi"},               // 4
    {"Metallica", "Master of Puppets"},     // 5
    {"Metalica", "Master of Puppets"},      // 6 94 % like 5
    {"Pink Floyd", "Animals"},              // 7
    {"Pink Floyd", "Animals"},              // 8 same as 7
    {"Aria", "abcdefghij"},                 // 9  80 % like 10, 60 % like 11
    {"Aria", "abcdefghxy"},                 // 10 80 % like 9 and 11
    {"Aria", "abcdefwxyz"},                 // 11
    {"Pink Floyd", "Animals (Remastered)"}, // 12 contains 7's album only
};

const Rows ArtistsSlave = {
    {"Queen", "Innuendo", "320"},              // 1
    {"Abba", "Gold", "192"},                   // 2
    {"Queen", "Made in Heaven", "128"},        // 3
    {"Kino", "Gruppa krovi", ""},              // 4
    {"Pink Floyd Tribute", "The Wall", "256"}, // 5
    {"Queen", "A Night at the Opera", "96"},   // 6
    {"Quinn", "Album", "320"},                 // 7 60 % like queen
    {"1", "x", "320"},                         // 8 reads like the numbered header row
};

const Rows CaptionSlave = {{"Artist", "Album"},
                           {"1", "Numbered like the header"},
                           {"Queen", "Innuendo"},
                           {"Kino", "Gruppa"},
                           {"Nautilus", "Pompilius"}};
const Rows OneMissingSlave = {{"Metallica", "Master of Puppets"}, {"Kino", "Gruppa krovi"}};
const Rows UnusableMaster = {{"Queen", ""}, {"", "Gold"}, {"!!!", "Innuendo"}};
const Rows OneRowSlave = {{"Kino", "Gruppa krovi"}};
const Rows TwoPresentSlave = {{"Abba", "Gold"}, {"Electric Light Orchestra", "Discovery"}};
const Rows ThreePresentSlave = {{"Abba", "Gold"}, {"Electric Light Orchestra", "Discovery"}, {"Queen", "Innuendo"}};
const Rows NothingPresentSlave = {{"Kino", "Gruppa krovi"}, {"X", "Y"}};
const Rows JoinedDuplicates = {{"Queen - 1991 - Innuendo"}, {"QUEEN (1991) Innuendo"}, {"Kino - 1988 - Gruppa krovi"}};
const Rows TwoDuplicates = {{"Abba", "Gold"}, {"ABBA", "Gold"}};
const Rows NoDuplicates = {{"Queen", "Innuendo"}, {"Kino", "Gruppa krovi"}, {"Abba", "Gold"}};
const Rows JoinedArtistsSlave = {
    {"Queen - 1991 - Innuendo"}, {"Queensryche - Empire"}, {"Kino - 1988 - Gruppa krovi"}, {"Abba - Gold"}};

const std::vector<std::string> ArtistsList = {"QUEEN", "Kino", "FLOYD", "!!!", "QUEEN"};

struct OperationCase
{
    std::string Name;
    SearchMode Mode;
    const Rows* Master;
    const Rows* Slave;
    std::function<void(SearchRequest&)> Setup;
    RunStatus Status;
    // "row | reason | row colour | artist-cell colour", in result order.
    std::vector<std::string> Expected;
};

void NoSetup(SearchRequest&) {}

void Tolerance(SearchRequest& r, const char* percent)
{
    r.Options.DiffMatchPercent = percent;
    r.Options.DupMatchPercent = percent;
    r.Options.SearchMatchPercent = percent;
}

void JoinSlave(SearchRequest& r)
{
    r.Slave.Structure = CatalogStructure::ArtistYearAlbumJoined;
    r.Slave.AlbumColumn = 0;
}

void BoundaryRule(SearchRequest& r)
{
    r.Options.Work2Bitr = true;
    r.Options.OgrBitrBest = true;
}

void TagFavourites(SearchRequest& r)
{
    BoundaryRule(r);
    r.Options.LookFavorites = true;
    r.Options.GreedModeSearchArt = true;
    r.SearchList = {"METALLICA", "FLOYD", "KINO"};
}

const std::vector<OperationCase>& Cases()
{
    static const std::vector<OperationCase> cases = {
        // ---- albums in Slave missing from Master ----
        {"missing_tolerance_90",
         SearchMode::MissingInMaster,
         &DiffMaster,
         &DiffSlave,
         NoSetup,
         RunStatus::Completed,
         {"3 |  | - | -", "4 |  | - | -"}},
        {"missing_tolerance_100_needs_equality_prefix_or_length_bucket",
         SearchMode::MissingInMaster,
         &DiffMaster,
         &DiffSlave,
         [](SearchRequest& r) { Tolerance(r, "100"); },
         RunStatus::Completed,
         {"2 |  | - | -", "3 |  | - | -", "4 |  | - | -"}},
        {"missing_greedy_has_no_prefix_test_and_no_third_pass",
         SearchMode::MissingInMaster,
         &DiffMaster,
         &DiffSlave,
         [](SearchRequest& r) { r.Options.DiffGreedMode = true; },
         RunStatus::Completed,
         {"3 |  | - | -", "4 |  | - | -", "6 |  | - | -", "8 |  | - | -"}},
        {"missing_joined_slave_compares_joined_keys",
         SearchMode::MissingInMaster,
         &DiffMaster,
         &JoinedSlave,
         JoinSlave,
         RunStatus::Completed,
         {"2 |  | - | -"}},
        {"missing_caption_rows",
         SearchMode::MissingInMaster,
         &DiffMaster,
         &CaptionSlave,
         NoSetup,
         RunStatus::Completed,
         {"1 |  | - | -", "4 |  | - | -", "5 |  | - | -"}},
        {"missing_boundary_rule_upgrade_and_unknown_bitrates",
         SearchMode::MissingInMaster,
         &BitrateMaster,
         &BitrateSlave,
         BoundaryRule,
         RunStatus::Completed,
         {"1 | HQ: M 128 => S 320 | clAqua | clAqua", "4 | Unknown Bitrate | clYellow | clYellow", "5 |  | - | -",
          "6 | Unknown Bitrate | clYellow | clYellow"}},
        {"missing_gain_rule",
         SearchMode::MissingInMaster,
         &BitrateMaster,
         &BitrateSlave,
         [](SearchRequest& r) {
             r.Options.Work2Bitr = true;
             r.Options.BestBitrate = true;
         },
         RunStatus::Completed,
         {"1 | HQ: M 128 => S 320 | clAqua | clAqua", "2 | HQ: M 160 => S 320 | clAqua | clAqua",
          "4 | Unknown Bitrate | clYellow | clYellow", "5 |  | - | -", "6 | Unknown Bitrate | clYellow | clYellow"}},
        // Two result entries keep the order of the last pass (by key length), not the source order.
        {"missing_unknown_bitrates_left_out_two_rows_in_pass_order",
         SearchMode::MissingInMaster,
         &BitrateMaster,
         &BitrateSlave,
         [](SearchRequest& r) {
             BoundaryRule(r);
             r.Options.UnknBitrtWish = 1;
         },
         RunStatus::Completed,
         {"5 |  | - | -", "1 | HQ: M 128 => S 320 | clAqua | clAqua"}},
        {"missing_low_bitrates_left_out",
         SearchMode::MissingInMaster,
         &BitrateMaster,
         &BitrateSlave,
         [](SearchRequest& r) {
             BoundaryRule(r);
             r.Options.OgrBitrMin = true; // below 192
         },
         RunStatus::Completed,
         {"1 | HQ: M 128 => S 320 | clAqua | clAqua", "4 | Unknown Bitrate | clYellow | clYellow",
          "6 | Unknown Bitrate | clYellow | clYellow"}},
        {"missing_bitrates_off_ignore_quality",
         SearchMode::MissingInMaster,
         &BitrateMaster,
         &BitrateSlave,
         NoSetup,
         RunStatus::Completed,
         {"4 |  | - | -", "5 |  | - | -", "6 |  | - | -"}},
        {"missing_search_list_tags_in_front_of_reasons",
         SearchMode::MissingInMaster,
         &BitrateMaster,
         &BitrateSlave,
         TagFavourites,
         RunStatus::Completed,
         {"1 | Searched! & HQ: M 128 => S 320 | clAqua | clLime", "4 | Searched! & Unknown Bitrate | clYellow | clLime",
          "5 |  | - | -", "6 | Searched? & Unknown Bitrate | clYellow | clSilver"}},
        {"missing_search_list_without_containment_pass",
         SearchMode::MissingInMaster,
         &BitrateMaster,
         &BitrateSlave,
         [](SearchRequest& r) {
             TagFavourites(r);
             r.Options.GreedModeSearchArt = false;
         },
         RunStatus::Completed,
         {"1 | Searched! & HQ: M 128 => S 320 | clAqua | clLime", "4 | Searched! & Unknown Bitrate | clYellow | clLime",
          "5 |  | - | -", "6 | Unknown Bitrate | clYellow | clYellow"}},
        {"missing_single_result_row_is_not_tagged",
         SearchMode::MissingInMaster,
         &DiffMaster,
         &OneMissingSlave,
         [](SearchRequest& r) {
             r.Options.LookFavorites = true;
             r.SearchList = {"KINO"};
         },
         RunStatus::Completed,
         {"2 |  | - | -"}},
        {"missing_all_found",
         SearchMode::MissingInMaster,
         &DiffMaster,
         &DiffMaster,
         NoSetup,
         RunStatus::NothingFound,
         {}},
        {"missing_master_without_usable_rows",
         SearchMode::MissingInMaster,
         &UnusableMaster,
         &DiffSlave,
         NoSetup,
         RunStatus::NothingFound,
         {}},
        {"missing_slave_with_one_data_row_does_not_run",
         SearchMode::MissingInMaster,
         &DiffMaster,
         &OneRowSlave,
         NoSetup,
         RunStatus::NotRun,
         {}},

        // ---- albums in Slave present in Master ----
        {"present_similarity_only_in_first_pass",
         SearchMode::PresentInMaster,
         &DiffMaster,
         &DiffSlave,
         NoSetup,
         RunStatus::Completed,
         {"1 |  | - | -", "2 |  | - | -", "5 |  | - | -"}},
        {"present_tolerance_100",
         SearchMode::PresentInMaster,
         &DiffMaster,
         &DiffSlave,
         [](SearchRequest& r) { Tolerance(r, "100"); },
         RunStatus::Completed,
         {"1 |  | - | -", "5 |  | - | -"}},
        {"present_greedy_marks_containment_finds",
         SearchMode::PresentInMaster,
         &DiffMaster,
         &DiffSlave,
         [](SearchRequest& r) { r.Options.DupGreedMode = true; },
         RunStatus::Completed,
         {"1 |  | - | -", "2 |  | - | -", "5 |  | - | -", "6 | Found Position! | clMoneyGreen | clMoneyGreen",
          "7 | Found Position! | clMoneyGreen | clMoneyGreen", "8 | Found Position! | clMoneyGreen | clMoneyGreen"}},
        {"present_joined_slave",
         SearchMode::PresentInMaster,
         &DiffMaster,
         &JoinedSlave,
         JoinSlave,
         RunStatus::Completed,
         {"1 |  | - | -", "3 |  | - | -", "4 |  | - | -"}},
        {"present_two_rows_stay_in_length_order",
         SearchMode::PresentInMaster,
         &DiffMaster,
         &TwoPresentSlave,
         NoSetup,
         RunStatus::Completed,
         {"2 |  | - | -", "1 |  | - | -"}},
        {"present_three_rows_in_source_order",
         SearchMode::PresentInMaster,
         &DiffMaster,
         &ThreePresentSlave,
         NoSetup,
         RunStatus::Completed,
         {"1 |  | - | -", "2 |  | - | -", "3 |  | - | -"}},
        {"present_nothing",
         SearchMode::PresentInMaster,
         &DiffMaster,
         &NothingPresentSlave,
         NoSetup,
         RunStatus::NothingFound,
         {}},

        // ---- duplicates in Master ----
        {"duplicates_chains_and_pairs",
         SearchMode::MasterDuplicates,
         &Duplicates,
         nullptr,
         NoSetup,
         RunStatus::Completed,
         {"1 |  | - | -", "2 |  | - | -", "5 |  | - | -", "6 |  | - | -", "7 |  | - | -", "8 |  | - | -",
          "9 |  | - | -", "10 |  | - | -", "11 |  | - | -"}},
        {"duplicates_greedy_adds_contained_rows",
         SearchMode::MasterDuplicates,
         &Duplicates,
         nullptr,
         [](SearchRequest& r) { r.Options.DupGreedMode = true; },
         RunStatus::Completed,
         {"1 |  | - | -", "2 |  | - | -", "5 |  | - | -", "6 |  | - | -", "7 |  | - | -", "8 |  | - | -",
          "9 |  | - | -", "10 |  | - | -", "11 |  | - | -", "12 | Found Position! | clMoneyGreen | clMoneyGreen"}},
        {"duplicates_tolerance_100",
         SearchMode::MasterDuplicates,
         &Duplicates,
         nullptr,
         [](SearchRequest& r) { Tolerance(r, "100"); },
         RunStatus::Completed,
         {"1 |  | - | -", "2 |  | - | -", "7 |  | - | -", "8 |  | - | -"}},
        {"duplicates_joined_master_compares_joined_keys",
         SearchMode::MasterDuplicates,
         &JoinedDuplicates,
         nullptr,
         [](SearchRequest& r) {
             r.Master.Structure = CatalogStructure::ArtistYearAlbumJoined;
             r.Master.AlbumColumn = 0;
         },
         RunStatus::Completed,
         {"1 |  | - | -", "2 |  | - | -"}},
        {"duplicates_two_rows_stay_in_length_order",
         SearchMode::MasterDuplicates,
         &TwoDuplicates,
         nullptr,
         NoSetup,
         RunStatus::Completed,
         {"2 |  | - | -", "1 |  | - | -"}},
        {"duplicates_never_compare_a_row_with_itself",
         SearchMode::MasterDuplicates,
         &NoDuplicates,
         nullptr,
         NoSetup,
         RunStatus::NothingFound,
         {}},

        // ---- search-list artists in Slave ----
        {"artists_in_found_order",
         SearchMode::SearchListArtists,
         nullptr,
         &ArtistsSlave,
         [](SearchRequest& r) { r.SearchList = ArtistsList; },
         RunStatus::Completed,
         {"3 | Searched! | clLime | clLime", "1 | Searched! | clLime | clLime", "6 | Searched! | clLime | clLime",
          "4 | Searched! | clLime | clLime"}},
        {"artists_greedy_adds_containment",
         SearchMode::SearchListArtists,
         nullptr,
         &ArtistsSlave,
         [](SearchRequest& r) {
             r.SearchList = ArtistsList;
             r.Options.GreedModeSearchArt = true;
         },
         RunStatus::Completed,
         {"3 | Searched! | clLime | clLime", "1 | Searched! | clLime | clLime", "6 | Searched! | clLime | clLime",
          "4 | Searched! | clLime | clLime", "5 | Searched? | clSilver | clSilver"}},
        {"artists_below_the_bitrate_limit_left_out",
         SearchMode::SearchListArtists,
         nullptr,
         &ArtistsSlave,
         [](SearchRequest& r) {
             r.SearchList = ArtistsList;
             r.Options.CheckBitrNeedArt = true;
             r.Options.SeeNeedArtBitrate = true; // below 128; 128 itself stays
         },
         RunStatus::Completed,
         {"1 | Searched! | clLime | clLime", "3 | Searched! | clLime | clLime", "4 | Searched! | clLime | clLime"}},
        {"artists_unknown_bitrates_left_out",
         SearchMode::SearchListArtists,
         nullptr,
         &ArtistsSlave,
         [](SearchRequest& r) {
             r.SearchList = ArtistsList;
             r.Options.CheckBitrNeedArt = true;
             r.Options.UnknBitrNeedArt = 1;
         },
         RunStatus::Completed,
         {"1 | Searched! | clLime | clLime", "3 | Searched! | clLime | clLime", "6 | Searched! | clLime | clLime"}},
        {"artists_joined_slave_compares_the_beginning",
         SearchMode::SearchListArtists,
         nullptr,
         &JoinedArtistsSlave,
         [](SearchRequest& r) {
             JoinSlave(r);
             Tolerance(r, "100");
             r.SearchList = {"Queen"};
         },
         RunStatus::Completed,
         {"1 | Searched! | clLime | clLime", "2 | Searched! | clLime | clLime"}},
        {"artists_nobody_on_the_list",
         SearchMode::SearchListArtists,
         nullptr,
         &ArtistsSlave,
         [](SearchRequest& r) { r.SearchList = {"Nautilus Pompilius"}; },
         RunStatus::NothingFound,
         {}},
        {"artists_every_row_dropped",
         SearchMode::SearchListArtists,
         nullptr,
         &ArtistsSlave,
         [](SearchRequest& r) {
             r.SearchList = ArtistsList;
             r.Options.CheckBitrNeedArt = true;
             r.Options.SeeNeedArtBitrate = true;
             r.Options.MinBitrForSearchArtists = "1410";
             r.Options.UnknBitrNeedArt = 1;
         },
         RunStatus::NothingFound,
         {}},
        {"artists_empty_search_list_does_not_run",
         SearchMode::SearchListArtists,
         nullptr,
         &ArtistsSlave,
         NoSetup,
         RunStatus::NotRun,
         {}},
    };
    return cases;
}

std::vector<std::string> Digest(const orvantis::catalog::CatalogTable& result, int artistColumn)
{
    std::vector<std::string> rows;
    const int last = result.ColCount() - 1;
    for (int r = 1; r < result.RowCount(); ++r)
        rows.push_back(std::string(result.Cell(0, r)) + " | " + orvantis::testing::Utf8(result.Cell(last, r)) + " | " +
                       ColourName(result.CellColour(last, r)) + " | " + ColourName(result.CellColour(artistColumn, r)));
    return rows;
}

class Operations : public ::testing::TestWithParam<OperationCase>
{};

TEST_P(Operations, ReportExactlyTheseRows)
{
    const OperationCase& c = GetParam();
    SearchRequest request;
    request.Mode = c.Mode;
    if (c.Master != nullptr)
        request.Master = Side(MakeCatalog(*c.Master));
    if (c.Slave != nullptr)
        request.Slave = Side(MakeCatalog(*c.Slave));
    request.Options.IgnoreWordsDiff = request.Options.IgnoreWordsDup = false;
    c.Setup(request);
    RecordingObserver observer;
    const RunOutcome outcome = RunSearch(request, observer);

    ASSERT_EQ(outcome.Status, c.Status);
    if (c.Status == RunStatus::NotRun) {
        EXPECT_FALSE(outcome.TableTouched);
        EXPECT_TRUE(outcome.MessageLines.empty());
        EXPECT_TRUE(observer.Reports.empty()) << "no progress window";
        return;
    }
    EXPECT_TRUE(outcome.TableTouched);
    EXPECT_EQ(outcome.Kind, MessageKind::Information);
    const orvantis::catalog::CatalogTable& source =
        *(c.Mode == SearchMode::MasterDuplicates ? request.Master.Table : request.Slave.Table);
    ASSERT_EQ(outcome.Result.ColCount(), source.ColCount() + 1);
    EXPECT_EQ(outcome.Result.Cell(outcome.Result.ColCount() - 1, 0), "Reason");
    if (c.Status == RunStatus::NothingFound) {
        EXPECT_EQ(outcome.Result.RowCount(), 2) << "header and the spare empty row";
        EXPECT_TRUE(outcome.Result.RowIsEmpty(1));
        EXPECT_EQ(outcome.RowsFound, 0);
        EXPECT_EQ(JoinedMessage(outcome.MessageLines).substr(0, orvantis::texts::NothingFound.size()),
                  orvantis::texts::NothingFound);
        return;
    }
    EXPECT_EQ(Digest(outcome.Result, request.Slave.ArtistColumn), c.Expected);
    EXPECT_EQ(outcome.RowsFound, static_cast<int>(c.Expected.size()));
    // Whole rows are copied: every source cell, row number included.
    for (int r = 1; r < outcome.Result.RowCount(); ++r) {
        const int sourceRow = std::stoi(std::string(outcome.Result.Cell(0, r)));
        for (int col = 1; col < source.ColCount(); ++col)
            EXPECT_EQ(outcome.Result.Cell(col, r), source.Cell(col, sourceRow)) << "row " << r << " column " << col;
    }
}

// A Slave that already has a "Reason" header (a result loaded back) gets no second column; the
// reasons still go into the last column, and the marking reads the column headed "Reason".
TEST(OperationsResultLayout, SourceWithAReasonHeaderGetsNoSecondOne)
{
    auto slave = std::make_shared<orvantis::catalog::CatalogTable>(*MakeCatalog(BitrateSlave));
    slave->SetCell(2, 0, "Reason");
    SearchRequest request;
    request.Master = Side(MakeCatalog(BitrateMaster));
    request.Slave = Side(slave);
    BoundaryRule(request);
    RecordingObserver observer;
    const RunOutcome outcome = RunSearch(request, observer);
    ASSERT_EQ(outcome.Status, RunStatus::Completed);
    ASSERT_EQ(outcome.Result.ColCount(), slave->ColCount());
    EXPECT_EQ(outcome.Result.ColumnTexts(3),
              (std::vector<std::string>{"3", "HQ: M 128 => S 320", "Unknown Bitrate", "96", "Unknown Bitrate"}));
    EXPECT_FALSE(outcome.Result.HasColours()) << "the album column holds no reason";
}

INSTANTIATE_TEST_SUITE_P(Table, Operations, ::testing::ValuesIn(Cases()),
                         [](const auto& row) { return row.param.Name; });

} // namespace
