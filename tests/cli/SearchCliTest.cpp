// orvantis-cli search end to end: the golden folders under tests/data/search and the command's
// contract (exit statuses, what is printed, which files are written and which are not).

#include "CliRunner.h"
#include "core/formats/CatalogFile.h"
#include "core/settings/Settings.h"
#include "core/settings/WordLists.h"
#include "core/text/Cp1251.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;
using orvantis::testing::CliRun;
using orvantis::testing::DataDir;
using orvantis::testing::ReadFileBytes;
using orvantis::testing::RunCli;
using orvantis::testing::RunCliAt;
using orvantis::testing::RunCliWith;
using orvantis::testing::TempDir;
using orvantis::testing::WriteFileBytes;

namespace {

// When text has no line feed, find gives npos and substr returns the whole text.
std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// ---- golden folders: args (with file names relative to the folder), expected files ----

std::vector<std::string> GoldenCases()
{
    std::vector<std::string> names;
    // Each subfolder of the search data folder is one case. Sorting fixes the order, and with it
    // the test names, whatever order the directory iteration yields.
    for (const auto& entry : fs::directory_iterator(DataDir() / "search"))
        if (entry.is_directory())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each golden folder with both engines: the literal one and the fast default.
struct GoldenRun
{
    std::string Case;
    std::string Engine;
};

// Pairs every case with both engines, "fast" before "literal", so n folders give 2n runs.
std::vector<GoldenRun> GoldenRuns()
{
    std::vector<GoldenRun> runs;
    for (const std::string& name : GoldenCases())
        for (const char* engine : {"fast", "literal"})
            runs.push_back({name, engine});
    return runs;
}

class SearchGolden : public ::testing::TestWithParam<GoldenRun>
{};

// Compares the result and marks files byte for byte, but only the first line of standard output,
// because the line after it carries the operation time.
TEST_P(SearchGolden, WritesTheExpectedResultMarksAndMessage)
{
    const fs::path folder = DataDir() / "search" / GetParam().Case;
    TempDir temp;
    std::vector<std::string> args = {"search"};
    // The args file is split on whitespace, so no single argument in it can hold a space.
    std::istringstream words(ReadFileBytes(folder / "args"));
    for (std::string word; words >> word;)
        args.push_back(fs::exists(folder / word) ? (folder / word).string() : word);
    // The output paths point into a scratch folder, never the golden folder, so a run cannot
    // overwrite the expected files.
    args.insert(args.end(), {"--out", (temp / "result.csv").string(), "--marks", (temp / "marks.tsv").string(),
                             "--engine", GetParam().Engine});

    const CliRun run = RunCli(args);
    // ASSERT stops here so that files a failed run may not have written are never read and
    // compared.
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadFileBytes(temp / "result.csv"), ReadFileBytes(folder / "expected.csv"));
    EXPECT_EQ(ReadFileBytes(temp / "marks.tsv"), ReadFileBytes(folder / "expected-marks.tsv"));
    EXPECT_EQ(FirstLine(run.Out), FirstLine(ReadFileBytes(folder / "expected-message")));
    EXPECT_EQ(run.Err, "");
}

// Test names join case and engine, so a folder named x gives x_fast and x_literal. Folder names
// must therefore be usable in a googletest name.
INSTANTIATE_TEST_SUITE_P(Golden, SearchGolden, ::testing::ValuesIn(GoldenRuns()),
                         [](const auto& row) { return row.param.Case + "_" + row.param.Engine; });

// ---- the contract ----

class SearchCli : public ::testing::Test
{
  protected:
    // Queen/Innuendo is in both catalogues, while Aria and Metallica are only in the slave. The
    // missing mode therefore finds 2, and reconcile lists all 3 slave rows.
    void SetUp() override
    {
        WriteFileBytes(m_temp / "master.csv", "Queen,Innuendo\r\nAbba,Gold\r\nKino,Gruppa krovi\r\n");
        WriteFileBytes(m_temp / "slave.csv", "Queen,Innuendo\r\nAria,Geroy asfalta\r\nMetallica,Load\r\n");
        WriteFileBytes(m_temp / "one-row.csv", "Queen,Innuendo\r\n");
    }
    std::string PathOf(const std::string& name) const { return (m_temp / name).string(); }
    // Takes args by value so that the "search" subcommand can be put in front without changing the
    // caller's list.
    CliRun Cli(std::vector<std::string> args) const
    {
        args.insert(args.begin(), "search");
        return RunCli(args);
    }

    // One scratch folder per test holds the inputs and every output the tests look for.
    TempDir m_temp;
};

TEST_F(SearchCli, PrintsTheTwoLinesOfTheFinalMessage)
{
    const CliRun run = Cli({"missing", "--master", PathOf("master.csv"), "--master-columns", "1,2,2", "--slave",
                            PathOf("slave.csv"), "--slave-columns", "1,2,2", "--out", PathOf("r.csv")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(FirstLine(run.Out), "Найдено: 2");
    // Everything after the first line feed. The time value varies, so only its label with the
    // double space and the closing line feed are checked.
    const std::string second = run.Out.substr(run.Out.find('\n') + 1);
    EXPECT_EQ(second.rfind("Время операции:  ", 0), 0u) << second;
    EXPECT_EQ(second.back(), '\n');
    // LC_ALL=C: the US list separator.
    EXPECT_EQ(ReadFileBytes(PathOf("r.csv")), "Aria,Geroy asfalta,\"\"\r\nMetallica,Load,\"\"\r\n");
}

// In an English locale the final message and the start checks speak English; the result file is the same.
TEST_F(SearchCli, EnglishLocaleGivesEnglishMessages)
{
    const std::vector<std::string> args = {"search",           "missing", "--master", PathOf("master.csv"),
                                           "--master-columns", "1,2,2",   "--slave",  PathOf("slave.csv"),
                                           "--slave-columns",  "1,2,2",   "--out",    PathOf("r.csv")};
    // The runner puts ru_RU in LC_MESSAGES. Clearing it here lets LANG decide, so the messages
    // come out in English.
    const CliRun run = RunCliWith("LANG=en_US.UTF-8 LC_MESSAGES=", args);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(FirstLine(run.Out), "Found: 2");
    const std::string second = run.Out.substr(run.Out.find('\n') + 1);
    EXPECT_EQ(second.rfind("Time taken: ", 0), 0u) << second;
    EXPECT_EQ(ReadFileBytes(PathOf("r.csv")), "Aria,Geroy asfalta,\"\"\r\nMetallica,Load,\"\"\r\n");
    // LC_ALL=C alone switches to English because LC_ALL outranks the runner's LC_MESSAGES. The
    // artists mode with no search list stops before the run with status 3.
    const CliRun noList =
        RunCliWith("LC_ALL=C", {"search", "artists", "--slave", PathOf("slave.csv"), "--out", PathOf("r.csv")});
    EXPECT_EQ(noList.Status, 3);
    EXPECT_EQ(noList.Err, "The search list has no artists!\n");
}

// Every Slave row with its status and partner; the explanation names keys, pass and measure; a
// decision turns a pair down, and a line the program does not understand is reported once.
TEST_F(SearchCli, ReconcilesExplainsAndAppliesDecisions)
{
    // The arguments shared by the three reconcile runs below. Each run rewrites r.csv and why.tsv.
    const std::vector<std::string> common = {"reconcile",    "--master",  PathOf("master.csv"), "--master-columns",
                                             "1,2,2",        "--slave",   PathOf("slave.csv"),  "--slave-columns",
                                             "1,2,2",        "--explain", PathOf("why.tsv"),    "--out",
                                             PathOf("r.csv")};
    CliRun run = Cli(common);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(FirstLine(run.Out), "Найдено: 3");
    // Five empty quoted fields follow the status of a slave row that has no partner. They keep
    // that row as wide as the matched Queen row, which has five fields after its status.
    const std::string empty = ",\"\",\"\",\"\",\"\",\"\"";
    const std::string rest =
        "Aria,Geroy asfalta,Нет в Master" + empty + "\r\nMetallica,Load,Нет в Master" + empty + "\r\n";
    const std::string reconciled = ReadFileBytes(PathOf("r.csv"));
    // The expected text is written in UTF-8 and converted, because the result file holds
    // Windows-1251.
    EXPECT_EQ(reconciled,
              orvantis::text::Utf8ToCp1251("Queen,Innuendo,Есть в Master,1,Queen,Innuendo,точный ключ,100\r\n" + rest));
    const std::string why = ReadFileBytes(PathOf("why.tsv"));
    // Four line feeds: one line ahead of the three slave-row lines, which is why the searches
    // below can start with "\n1" and "\n3".
    EXPECT_EQ(std::count(why.begin(), why.end(), '\n'), 4);
    // Only the leading fields of row 1 are pinned, so the line may go on with further columns.
    EXPECT_NE(why.find("\n1\tqueen\tinnuendo\t1\tqueen\tinnuendo\tсовпадение\t1\tточный ключ\t100\t80\t"),
              std::string::npos)
        << why;
    // Row 3 has no candidate, so the three partner fields are empty.
    EXPECT_NE(why.find("\n3\tmetallica\tload\t\t\t\tнет кандидатов\t"), std::string::npos) << why;

    // The file is written in Windows-1251. Its first line turns down the Queen pair, and its
    // second line is not a decision and must be reported as skipped.
    WriteFileBytes(m_temp / "Decisions.tsv",
                   orvantis::text::Utf8ToCp1251("другой\tqueen\tinnuendo\tqueen\tinnuendo\r\nне решение\r\n"));
    std::vector<std::string> decided = common;
    decided.insert(decided.end(), {"--decisions", PathOf("Decisions.tsv")});
    run = Cli(decided);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Err.find("пропущены непонятные строки: 1"), std::string::npos) << run.Err;
    // The turned-down Queen row now reads as absent from Master, with the same empty fields as the
    // other rows.
    EXPECT_EQ(ReadFileBytes(PathOf("r.csv")),
              orvantis::text::Utf8ToCp1251("Queen,Innuendo,Нет в Master" + empty + "\r\n" + rest));
    // With --ignore-decisions the first result comes back exactly, and no skipped-line warning
    // appears.
    decided.push_back("--ignore-decisions");
    run = Cli(decided);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(ReadFileBytes(PathOf("r.csv")), reconciled);
}

TEST_F(SearchCli, WritesAWorkbookWhoseSheetHoldsTheResult)
{
    const CliRun run = Cli({"present", "--master", PathOf("master.csv"), "--master-columns", "1,2,2", "--slave",
                            PathOf("slave.csv"), "--slave-columns", "1,2,2", "--out", PathOf("r.xls")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The program's own loader reads the written workbook back from sheet 0. It must hold a single
    // sheet named Result that contains the one present row.
    auto loaded = orvantis::catalog::LoadCatalogFile(PathOf("r.xls"), 0, {});
    ASSERT_TRUE(loaded.has_value()) << loaded.error().Detail;
    ASSERT_EQ(loaded->SheetNames, std::vector<std::string>{"Result"});
    EXPECT_EQ(loaded->Table.Cell(1, 1), "Queen");
    EXPECT_EQ(loaded->Table.Cell(2, 1), "Innuendo");
}

// The sample Slave catalogue as LibreOffice saved it in .xlsx: the same run, the same result,
// written as .xlsx and as .xls.
TEST_F(SearchCli, ReadsAndWritesXlsx)
{
    // These are the sample catalogues from the source tree. No column switches are given, so the
    // program chooses the columns itself.
    const fs::path examples = fs::path(ORVANTIS_SOURCE_DIR) / "examples";
    std::string dumps[2];
    int k = 0;
    for (const char* slave : {"slave.xlsx", "slave.xls"}) {
        // Each input format gets its own output file, so the two results are read back separately.
        const std::string out = PathOf(std::string("r-") + slave);
        const CliRun run = Cli({"missing", "--master", (examples / "master.csv").string(), "--slave",
                                (examples / slave).string(), "--out", out});
        ASSERT_EQ(run.Status, 0) << run.Err;
        auto loaded = orvantis::catalog::LoadCatalogFile(out, 0, {});
        ASSERT_TRUE(loaded.has_value()) << loaded.error().Detail;
        // DumpTable turns each loaded table into text, so the .xlsx and .xls runs can be compared
        // as strings.
        dumps[k++] = orvantis::testing::DumpTable(loaded->Table);
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    // Equal dumps could also be two empty ones, so a name from the sample data is looked for as
    // well.
    EXPECT_NE(dumps[0].find("Pink Floyd"), std::string::npos);
}

// Without a settings file the refinements are on, as at a first start; a settings file decides by
// its keys (a missing one is off); --refine decides over both.
TEST_F(SearchCli, RefinementsFollowTheFirstStartTheSettingsFileOrTheArgument)
{
    // Master holds Tha Carter II and Slave holds Tha Carter III. With the numbers refinement on
    // they do not match, so the present mode leaves III out. With it off they match and III is
    // written.
    WriteFileBytes(m_temp / "sequels-master.csv", "Lil Wayne,Tha Carter II\r\nAbba,Gold\r\nKino,Gruppa krovi\r\n");
    WriteFileBytes(m_temp / "sequels-slave.csv",
                   "Lil Wayne,Tha Carter III\r\nAria,Geroy asfalta\r\nMetallica,Load\r\n");
    // old.ini has no Refine key at all, so every refinement is off. numbers.ini turns on only
    // RefineNumbers.
    WriteFileBytes(m_temp / "old.ini", "[Options]\r\nDupMatchPercent=80\r\n");
    WriteFileBytes(m_temp / "numbers.ini", "[Options]\r\nRefineNumbers=1\r\n");
    struct Case
    {
        std::vector<std::string> Extra;
        bool SequelFound;
    };
    const std::vector<Case> cases = {
        {{}, false},
        {{"--refine", "none"}, true},
        {{"--refine", "numbers"}, false},
        {{"--refine", "wordbounds,credits"}, true},
        {{"--settings", PathOf("old.ini")}, true},
        {{"--settings", PathOf("numbers.ini")}, false},
        {{"--settings", PathOf("numbers.ini"), "--refine", "none"}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"present",
                                         "--master",
                                         PathOf("sequels-master.csv"),
                                         "--slave",
                                         PathOf("sequels-slave.csv"),
                                         "--separator",
                                         ",",
                                         "--out",
                                         PathOf("r.csv")};
        args.insert(args.end(), c.Extra.begin(), c.Extra.end());
        const CliRun run = Cli(args);
        ASSERT_EQ(run.Status, 0) << run.Err;
        // The sequel counts as found when its album name appears anywhere in the result.
        const bool found = ReadFileBytes(m_temp / "r.csv").find("Carter III") != std::string::npos;
        // The trace names each case by its last argument, such as none or a settings path.
        EXPECT_EQ(found, c.SequelFound) << (c.Extra.empty() ? std::string("no arguments") : c.Extra.back());
    }
}

TEST_F(SearchCli, BadArgumentsExitWithOne)
{
    // Each case breaks one rule: an unknown mode; no slave for missing or artists; a .txt result;
    // two columns instead of three; structure 5; a two-character separator; no --out; marks on the
    // result path; an unknown refinement; an empty refinement list.
    const std::vector<std::vector<std::string>> cases = {
        {"sideways", "--master", PathOf("master.csv"), "--slave", PathOf("slave.csv"), "--out", PathOf("r.csv")},
        {"missing", "--master", PathOf("master.csv"), "--out", PathOf("r.csv")},
        {"artists", "--master", PathOf("master.csv"), "--out", PathOf("r.csv")},
        {"duplicates", "--master", PathOf("master.csv"), "--out", PathOf("r.txt")},
        {"duplicates", "--master", PathOf("master.csv"), "--master-columns", "1,2", "--out", PathOf("r.csv")},
        {"duplicates", "--master", PathOf("master.csv"), "--master-structure", "5", "--out", PathOf("r.csv")},
        {"duplicates", "--master", PathOf("master.csv"), "--separator", ";;", "--out", PathOf("r.csv")},
        {"duplicates", "--master", PathOf("master.csv")},
        {"duplicates", "--master", PathOf("master.csv"), "--out", PathOf("r.csv"), "--marks", PathOf("r.csv")},
        {"duplicates", "--master", PathOf("master.csv"), "--out", PathOf("r.csv"), "--refine", "numbers,colours"},
        {"duplicates", "--master", PathOf("master.csv"), "--out", PathOf("r.csv"), "--refine", ""},
    };
    for (const auto& args : cases) {
        const CliRun run = Cli(args);
        EXPECT_EQ(run.Status, 1) << args[0] << " " << args.back();
        EXPECT_FALSE(run.Err.empty());
    }
    // All the cases share r.csv, so no failed argument check may have left a result file behind.
    EXPECT_FALSE(fs::exists(PathOf("r.csv")));
}

TEST_F(SearchCli, UnreadableInputExitsWithTwoAndNamesTheFile)
{
    // Status 2 stands for input that cannot be read, as opposed to 1 for bad arguments. The
    // message names the file.
    const CliRun run = Cli({"duplicates", "--master", PathOf("absent.csv"), "--out", PathOf("r.csv")});
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("Не могу открыть файл:"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("absent.csv"), std::string::npos) << run.Err;
    EXPECT_FALSE(fs::exists(PathOf("r.csv")));

    // An unreadable search list also gives status 2, even though the slave file can be read.
    const CliRun list = Cli(
        {"artists", "--slave", PathOf("slave.csv"), "--search-list", PathOf("absent.txt"), "--out", PathOf("r.csv")});
    EXPECT_EQ(list.Status, 2);
    EXPECT_FALSE(fs::exists(PathOf("r.csv")));
}

TEST_F(SearchCli, ARunThatDoesNotStartWritesNothingAndExitsWithThree)
{
    // An earlier result is planted first, to show that a run stopping before it starts leaves that
    // file untouched.
    WriteFileBytes(PathOf("r.csv"), "earlier result\r\n");
    const CliRun noList = Cli({"artists", "--slave", PathOf("slave.csv"), "--out", PathOf("r.csv")});
    EXPECT_EQ(noList.Status, 3);
    EXPECT_EQ(noList.Err, "Не задано ни одного Исполнителя в списке для поиска!\n");

    // A slave of a single row also stops the run before it starts, and nothing goes to standard
    // output.
    const CliRun oneRow =
        Cli({"missing", "--master", PathOf("master.csv"), "--slave", PathOf("one-row.csv"), "--out", PathOf("r.csv")});
    EXPECT_EQ(oneRow.Status, 3);
    EXPECT_FALSE(oneRow.Err.empty());
    EXPECT_EQ(oneRow.Out, "");

    EXPECT_EQ(ReadFileBytes(PathOf("r.csv")), "earlier result\r\n") << "the earlier file is kept";
}

// With --marks the result and the marks are written both or neither: a failure on either side
// leaves the earlier files exactly as they were and no fresh file behind.
TEST_F(SearchCli, ResultAndMarksAreWrittenBothOrNeither)
{
    const auto run = [&](const std::string& out, const std::string& marks) {
        return Cli({"missing", "--master", PathOf("master.csv"), "--master-columns", "1,2,2", "--slave",
                    PathOf("slave.csv"), "--slave-columns", "1,2,2", "--out", out, "--marks", marks});
    };
    // The folder of the marks path does not exist, so writing the marks fails, and no result file
    // may appear either.
    const CliRun marksFail = run(PathOf("r.csv"), PathOf("no-such-folder/marks.tsv"));
    EXPECT_EQ(marksFail.Status, 2);
    EXPECT_NE(marksFail.Err.find("no-such-folder/marks.tsv"), std::string::npos) << marksFail.Err;
    EXPECT_FALSE(fs::exists(PathOf("r.csv"))) << "no fresh result beside a failed marks file";

    // The reverse case: the result path cannot be written, so the marks must not be written
    // either.
    const CliRun resultFails = run(PathOf("no-such-folder/r.csv"), PathOf("marks.tsv"));
    EXPECT_EQ(resultFails.Status, 2);
    EXPECT_FALSE(fs::exists(PathOf("marks.tsv")));

    WriteFileBytes(PathOf("r.csv"), "earlier result\r\n");
    // A named pipe as the marks path. The failed run must keep the earlier r.csv as it was and
    // leave the pipe in place, not replaced by a regular file.
    ASSERT_EQ(::mkfifo(PathOf("marks.fifo").c_str(), 0644), 0);
    const CliRun fifoMarks = run(PathOf("r.csv"), PathOf("marks.fifo"));
    EXPECT_EQ(fifoMarks.Status, 2);
    EXPECT_EQ(ReadFileBytes(PathOf("r.csv")), "earlier result\r\n");
    EXPECT_TRUE(fs::is_fifo(PathOf("marks.fifo")));

    // With both paths writable, the earlier result is replaced and the marks are written.
    const CliRun both = run(PathOf("r.csv"), PathOf("marks.tsv"));
    ASSERT_EQ(both.Status, 0) << both.Err;
    EXPECT_NE(ReadFileBytes(PathOf("r.csv")), "earlier result\r\n");
    EXPECT_FALSE(ReadFileBytes(PathOf("marks.tsv")).empty());
}

// ---- the settings and lists of the desktop program ----

// A configuration folder holding the desktop program's files as it writes them at exit: a lower
// tolerance, an ignore list of the user's own and a search list.
class SearchCliUserFiles : public ::testing::Test
{
  protected:
    // config/Orvantis is the folder found when XDG_CONFIG_HOME is Config(). It holds tolerance 20
    // and an ignore list of LIVE only. first-start holds tolerance 90 and the default ignore list,
    // which together match a first start.
    void SetUp() override
    {
        WriteUserFiles(m_temp / "config" / "Orvantis", "20", {"LIVE"});
        WriteUserFiles(m_temp / "first-start", "90", orvantis::settings::DefaultIgnoreList());
    }
    // Starts from DefaultOptions and changes only DiffMatchPercent, so the two folders share the
    // search list. An ASSERT here returns only from this helper, so a write failure is reported
    // while SetUp goes on.
    static void WriteUserFiles(const fs::path& folder, const char* tolerance, const std::vector<std::string>& ignore)
    {
        fs::create_directories(folder);
        orvantis::settings::Options options = orvantis::settings::DefaultOptions("");
        options.DiffMatchPercent = tolerance;
        ASSERT_TRUE(orvantis::settings::WriteSettings(options, folder / "Orvantis.ini").has_value());
        ASSERT_TRUE(orvantis::settings::SaveLists(ignore, {"QUEEN", "\xCA\xC8\xCD\xCE"}, folder / "IgnoreStrings.txt",
                                                  folder / "Artists.txt")
                        .has_value());
    }
    // Names all three files of a folder explicitly, for comparison with finding them on the
    // program's own.
    static std::vector<std::string> Named(const fs::path& folder)
    {
        return {"--settings",    (folder / "Orvantis.ini").string(),
                "--ignore-list", (folder / "IgnoreStrings.txt").string(),
                "--search-list", (folder / "Artists.txt").string()};
    }
    // The result file of one run of `mode` on the sample catalogues.
    std::string Result(const std::string& program, const std::string& configHome, const std::string& mode,
                       const std::vector<std::string>& more = {})
    {
        const fs::path examples = fs::path(ORVANTIS_SOURCE_DIR) / "examples";
        const fs::path out = m_temp / "result.csv";
        // Removing the output first means a stale result from an earlier call cannot be read back
        // as this run's.
        fs::remove(out);
        std::vector<std::string> args = {"search",   mode,
                                         "--master", (examples / "master.csv").string(),
                                         "--slave",  (examples / "slave.csv").string(),
                                         "--out",    out.string()};
        args.insert(args.end(), more.begin(), more.end());
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. A failed run is reported, and its file is still read.
        const CliRun run = RunCliAt(program, configHome, args);
        EXPECT_EQ(run.Status, 0) << mode << ": " << run.Err;
        return ReadFileBytes(out);
    }
    // The value for XDG_CONFIG_HOME whose Orvantis subfolder holds the user's files.
    std::string Config() const { return (m_temp / "config").string(); }

    TempDir m_temp;
};

TEST_F(SearchCliUserFiles, FoundFilesGiveTheResultOfNamingThem)
{
    // Finding the files and naming the same files must give the same result in every mode.
    for (const char* mode : {"missing", "present", "duplicates", "artists"}) {
        SCOPED_TRACE(mode);
        const std::string found = Result(ORVANTIS_CLI, Config(), mode);
        EXPECT_EQ(found, Result(ORVANTIS_CLI, Config(), mode, Named(m_temp / "config" / "Orvantis")));
        // Two empty results would also compare equal, so emptiness is ruled out.
        EXPECT_FALSE(found.empty());
    }
    // The user's tolerance and ignore list do count.
    EXPECT_NE(
        Result(ORVANTIS_CLI, Config(), "missing"),
        Result(ORVANTIS_CLI, Config(), "missing",
               {"--no-user-settings", "--search-list", (m_temp / "config" / "Orvantis" / "Artists.txt").string()}));
}

// Without files, and with --no-user-settings, a search runs as on a first start of the desktop
// program, whose ignore list is the default one.
TEST_F(SearchCliUserFiles, NoFilesOrNoUserSettingsIsAFirstStart)
{
    // A configuration home with no Orvantis folder at all.
    const TempDir empty;
    for (const char* mode : {"missing", "present", "duplicates"}) {
        SCOPED_TRACE(mode);
        const std::string firstStart = Result(ORVANTIS_CLI, Config(), mode, Named(m_temp / "first-start"));
        EXPECT_EQ(Result(ORVANTIS_CLI, empty.Path().string(), mode), firstStart);
        // --no-user-settings ignores the files in Config() and falls back to first-start
        // behaviour.
        EXPECT_EQ(Result(ORVANTIS_CLI, Config(), mode, {"--no-user-settings"}), firstStart);
    }
    // The runs only read, so the empty configuration home must still be empty afterwards.
    EXPECT_TRUE(fs::is_empty(empty.Path())) << "the command line creates no folder";
}

// A named file wins over the found one of its kind; the others are still found. Nothing is written.
TEST_F(SearchCliUserFiles, NamedFilesWinAndNothingIsWritten)
{
    const fs::path config = m_temp / "config" / "Orvantis";
    const fs::path first = m_temp / "first-start";
    // Snapshot of the user's files, to show that no run rewrites them.
    const std::string before = ReadFileBytes(config / "Orvantis.ini") + ReadFileBytes(config / "IgnoreStrings.txt");
    const std::vector<std::string> mixed = {"--settings", (first / "Orvantis.ini").string(), "--ignore-list",
                                            (config / "IgnoreStrings.txt").string()};
    // Naming only the settings file still finds the user's ignore list, so naming that list as
    // well gives the same result.
    EXPECT_EQ(Result(ORVANTIS_CLI, Config(), "missing", {"--settings", (first / "Orvantis.ini").string()}),
              Result(ORVANTIS_CLI, Config(), "missing", mixed));
    // The named settings do change the result compared with the found ones, so the comparison
    // above is not trivially equal.
    EXPECT_NE(Result(ORVANTIS_CLI, Config(), "missing", {"--settings", (first / "Orvantis.ini").string()}),
              Result(ORVANTIS_CLI, Config(), "missing"));
    EXPECT_EQ(ReadFileBytes(config / "Orvantis.ini") + ReadFileBytes(config / "IgnoreStrings.txt"), before);
    // The folder still holds exactly the three files written in SetUp.
    EXPECT_EQ(std::distance(fs::directory_iterator(config), fs::directory_iterator()), 3);
}

// A portable copy: both programs in one writable folder keep the files right there.
TEST_F(SearchCliUserFiles, PortableCopyReadsTheFilesBesideBothPrograms)
{
    const fs::path bin = m_temp / "bin";
    fs::create_directories(bin);
    fs::copy_file(ORVANTIS_CLI, bin / "orvantis-cli");
    // owner_all makes the copy runnable by the test's user, whatever mode the copy was given.
    fs::permissions(bin / "orvantis-cli", fs::perms::owner_all);
    for (const char* name : {"Orvantis.ini", "IgnoreStrings.txt", "Artists.txt"})
        fs::copy_file(m_temp / "config" / "Orvantis" / name, bin / name);
    const std::string program = (bin / "orvantis-cli").string();
    const TempDir empty;

    // Without the desktop program beside it, the copy looks in the configuration folder.
    const std::string alone = Result(program, empty.Path().string(), "missing");
    // An empty file named orvantis beside the copy makes it read the files in bin. Those are
    // copies of the user's files, so the result equals the configuration-folder run and differs
    // from the run made alone.
    WriteFileBytes(bin / "orvantis", "");
    EXPECT_EQ(Result(program, empty.Path().string(), "missing"), Result(ORVANTIS_CLI, Config(), "missing"));
    EXPECT_NE(Result(program, empty.Path().string(), "missing"), alone);
}

TEST_F(SearchCliUserFiles, VerboseNamesTheFilesUsed)
{
    const fs::path config = m_temp / "config" / "Orvantis";
    const fs::path first = m_temp / "first-start";
    const TempDir empty;
    // The path the program reports as missing when the configuration home holds no Orvantis
    // folder.
    const fs::path none = empty / "Orvantis";
    struct Case
    {
        std::string ConfigHome;
        std::vector<std::string> Args;
        std::string Expected;
    };
    // Three cases: all three files found in the configuration folder; nothing found, where the
    // built-in defaults are named together with the missing paths; and --no-user-settings with a
    // named settings file, where neither list is looked for.
    const std::vector<Case> cases = {
        {Config(),
         {},
         "orvantis-cli: settings: " + (config / "Orvantis.ini").string() +
             "\norvantis-cli: ignore list: " + (config / "IgnoreStrings.txt").string() +
             "\norvantis-cli: search list: " + (config / "Artists.txt").string() + "\n"},
        {empty.Path().string(),
         {"--search-list", (first / "Artists.txt").string()},
         "orvantis-cli: settings: built-in defaults (no " + (none / "Orvantis.ini").string() +
             ")\norvantis-cli: ignore list: built-in default list (no " + (none / "IgnoreStrings.txt").string() +
             ")\norvantis-cli: search list: " + (first / "Artists.txt").string() + "\n"},
        {Config(),
         {"--no-user-settings", "--settings", (first / "Orvantis.ini").string()},
         "orvantis-cli: settings: " + (first / "Orvantis.ini").string() +
             "\norvantis-cli: ignore list: built-in default list (--no-user-settings)\n"
             "orvantis-cli: search list: empty (--no-user-settings)\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {
            "search",   "duplicates",
            "--master", (fs::path(ORVANTIS_SOURCE_DIR) / "examples" / "master.csv").string(),
            "--out",    (m_temp / "r.csv").string(),
            "--verbose"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const CliRun run = RunCliAt(ORVANTIS_CLI, c.ConfigHome, args);
        EXPECT_EQ(run.Status, 0);
        // The verbose lines go to standard error, one per kind of file, in the order settings,
        // ignore list, search list.
        EXPECT_EQ(run.Err, c.Expected);
    }
    // --verbose only adds these lines; the result file stays the same.
    EXPECT_EQ(Result(ORVANTIS_CLI, Config(), "duplicates"), Result(ORVANTIS_CLI, Config(), "duplicates", {"--verbose"}))
        << "--verbose changes nothing else";
}

} // namespace
