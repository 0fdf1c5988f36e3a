// orvantis-cli normalize, similarity and detect-columns end to end: the exact output formats,
// raw Windows-1251 batch input and output, exit statuses and messages.

#include "CliRunner.h"
#include "support/TestSupport.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;
using orvantis::testing::CliRun;
using orvantis::testing::DataDir;
using orvantis::testing::ReadFileBytes;
using orvantis::testing::RunCli;
using orvantis::testing::RunCliWith;
using orvantis::testing::TempDir;
using orvantis::testing::WriteFileBytes;

namespace {

fs::path Data(const std::string& name)
{
    return DataDir() / "matching" / name;
}

TEST(NormalizeCli, ArgumentsAreUtf8InAndOut)
{
    const CliRun run = RunCli({"normalize", "artist", "The Beatles", "Алла Пугачёва", ""});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "beatles\nallapugacheva\n#\n");
    EXPECT_EQ(RunCli({"normalize", "artist", "--", "-The Who-"}).Out, "who\n");
}

TEST(NormalizeCli, SwitchesApplyOnlyWhereTheOrderHasThem)
{
    EXPECT_EQ(RunCli({"normalize", "album", "Live 2001"}).Out, "live2001\n");
    EXPECT_EQ(RunCli({"normalize", "album", "--years", "Live 2001"}).Out, "live\n");
    EXPECT_EQ(RunCli({"normalize", "artist", "--years", "Live 2001"}).Out, "live2001\n");
    // The test order always removes years.
    EXPECT_EQ(RunCli({"normalize", "test", "Live 2001"}).Out, "live\n");
    const std::string list = Data("normalize/IgnoreStrings.txt").string();
    EXPECT_EQ(RunCli({"normalize", "list", "--ignore", "--ignore-list", list, "Best CDR 1999"}).Out, "bestr1999\n");
    EXPECT_EQ(RunCli({"normalize", "list", "--ignore-list", list, "Best CDR"}).Out, "bestcdr\n");
}

class NormalizeBatch : public testing::TestWithParam<std::string>
{};

// The worked forms, as raw Windows-1251 lines (CR LF, LF and an unterminated last line) with the
// ignore list loaded from a user's file (blank line, longest-first order made on loading).
TEST_P(NormalizeBatch, RawLinesGiveTheWorkedForms)
{
    const std::string order = GetParam();
    const CliRun run = RunCli(
        {"normalize", order, "--years", "--ignore", "--ignore-list", Data("normalize/IgnoreStrings.txt").string()},
        ReadFileBytes(Data("normalize/values.txt")));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, ReadFileBytes(Data("normalize/expected-" + order + ".txt")));
}

INSTANTIATE_TEST_SUITE_P(Orders, NormalizeBatch, testing::Values("artist", "album", "joined", "test"));

TEST(NormalizeCli, BatchKeepsEmptyLinesAndBytesTheCodePageHolds)
{
    // "Ария" in Windows-1251, an empty line, then a value without a line end.
    const CliRun run = RunCli({"normalize", "artist"}, "\xC0\xF0\xE8\xFF\n\r\nKino");
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "ariya\n#\nkino\n");
    EXPECT_EQ(RunCli({"normalize", "artist"}, "").Out, "");
}

TEST(NormalizeCli, BadArgumentsAndMissingListFile)
{
    EXPECT_EQ(RunCli({"normalize", "title", "x"}).Status, 1);
    EXPECT_EQ(RunCli({"normalize"}).Status, 1);
    const CliRun missing = RunCli({"normalize", "album", "--ignore", "--ignore-list", "/nonexistent/list.txt", "x"});
    EXPECT_EQ(missing.Status, 2);
    EXPECT_EQ(missing.Out, "");
    EXPECT_EQ(missing.Err, "Не могу открыть файл: /nonexistent/list.txt\n");
}

// The core's messages speak the locale's language: Russian for ru_*, English for anything else.
TEST(NormalizeCli, MessagesFollowTheLocale)
{
    const std::string russian = "Не могу открыть файл: /nonexistent/list.txt\n";
    const std::string english = "Cannot open the file: /nonexistent/list.txt\n";
    const struct
    {
        std::string Environment;
        const std::string& Expected;
    } cases[] = {
        {"LC_ALL=C", english},
        {"LC_ALL=C.UTF-8 LC_MESSAGES=ru_RU.UTF-8", english},
        {"LC_MESSAGES=en_GB.UTF-8", english},
        {"LC_MESSAGES= LANG=de_DE.UTF-8", english},
        {"LC_MESSAGES= LANG=", english},
        {"LC_ALL=ru_RU.UTF-8", russian},
        {"LC_MESSAGES= LANG=ru_RU.UTF-8", russian},
        {"LC_ALL=ru_UA.UTF-8 LANG=en_US.UTF-8", russian},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCliWith(
            c.Environment, {"normalize", "album", "--ignore", "--ignore-list", "/nonexistent/list.txt", "x"});
        EXPECT_EQ(run.Status, 2) << c.Environment;
        EXPECT_EQ(run.Err, c.Expected) << c.Environment;
    }
}

TEST(SimilarityCli, TwoArgumentsGiveOneLine)
{
    EXPECT_EQ(RunCli({"similarity", "caca", "baca"}).Out, "75\t0\t75\t0\t0\n");
    // UTF-8 arguments become Windows-1251: the run measure's equality test folds Cyrillic case.
    EXPECT_EQ(RunCli({"similarity", "Кино", "КИНО"}).Out, "25\t100\t100\t0\t0\n");
    EXPECT_EQ(RunCli({"similarity", "", "abc"}).Out, "0\t0\t0\t0\t0\n");
    // Texts that begin with a hyphen follow "--".
    EXPECT_EQ(RunCli({"similarity", "--", "-ab", "ab"}).Out, "80\t0\t0\t0\t0\n");
}

TEST(SimilarityCli, PairsFromStandardInputGiveTheWorkedResults)
{
    const CliRun run = RunCli({"similarity"}, ReadFileBytes(Data("similarity/pairs.tsv")));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, ReadFileBytes(Data("similarity/expected.txt")));
}

TEST(SimilarityCli, BadLinesAreReportedAndSkipped)
{
    const CliRun run = RunCli({"similarity"}, "abc\tabc\r\nno tab here\na\tb\tc\nab\tabc");
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "100\t100\t100\t1\t1\n80\t0\t0\t0\t0\n");
    EXPECT_NE(run.Err.find("line 2"), std::string::npos);
    EXPECT_NE(run.Err.find("line 3"), std::string::npos);
    EXPECT_EQ(RunCli({"similarity", "only-one"}).Status, 1);
    EXPECT_EQ(RunCli({"similarity", "a", "b", "c"}).Status, 1);
}

struct DetectCase
{
    std::string Name;
    std::vector<std::string> Args; // after the file
    std::string File;
    std::string Expected;
};

class DetectColumnsCli : public testing::TestWithParam<DetectCase>
{};

TEST_P(DetectColumnsCli, PrintsArtistAlbumBitrate)
{
    const DetectCase& c = GetParam();
    std::vector<std::string> args = {"detect-columns", Data("detect/" + c.File).string()};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, DetectColumnsCli,
    testing::Values(DetectCase{"english_header", {}, "english.csv", "1 2 3\n"},
                    // КАЧЕСТВО scores 6 of 30; ten numbers under it make 53 per cent, nine make 50.
                    DetectCase{"russian_header", {}, "russian.csv", "1 2 3\n"},
                    DetectCase{"russian_nine_bitrates", {}, "russian_nine_bitrates.csv", "1 2 2\n"},
                    // The bitrate number takes the album number before the album search moves it.
                    DetectCase{"no_bitrate_column", {}, "no_bitrate.csv", "2 1 2\n"},
                    DetectCase{"plain_structure", {}, "joined.csv", "1 2 2\n"},
                    DetectCase{"explicit_structure_0", {"--structure", "0"}, "joined.csv", "1 2 2\n"},
                    // Joined: the album number reads 0, the bitrate field crops that 0 to 1.
                    DetectCase{"joined_structure", {"--structure", "3"}, "joined.csv", "1 0 1\n"},
                    DetectCase{"joined_structure_4", {"--structure", "4"}, "joined.csv", "1 0 1\n"},
                    // A workbook (sheets of a third-party file written by xlwt).
                    DetectCase{"workbook_first_sheet", {}, "sheets.xls", "1 2 3\n"},
                    // Исполнитель and Альбом are header words; Битрейт is not, the numbers decide.
                    DetectCase{"workbook_cyrillic_headers", {"--sheet", "1"}, "sheets.xls", "1 2 3\n"},
                    DetectCase{"workbook_empty_sheet", {"--sheet", "2"}, "sheets.xls", "1 1 1\n"},
                    // Headers in row 5: the artist search reaches it, the album search does not, and
                    // the bitrate column scores 4 of 8 (50 per cent, not enough).
                    DetectCase{"workbook_headers_in_row_five", {"--sheet", "4"}, "sheets.xls", "3 2 2\n"}),
    [](const auto& row) { return row.param.Name; });

TEST(DetectColumnsCliErrors, UnreadableFilesAndBadStructures)
{
    const CliRun missing = RunCli({"detect-columns", Data("detect/missing.csv").string()});
    EXPECT_EQ(missing.Status, 2);
    EXPECT_EQ(missing.Out, "");
    EXPECT_EQ(missing.Err, "Не могу открыть файл: " + Data("detect/missing.csv").string() + "\n");
    EXPECT_EQ(RunCli({"detect-columns", Data("detect/not_a_catalogue.txt").string()}).Status, 2);
    EXPECT_EQ(RunCli({"detect-columns", Data("detect/english.csv").string(), "--structure", "5"}).Status, 1);
    EXPECT_EQ(RunCli({"detect-columns"}).Status, 1);
}

} // namespace
