/*
 * Checks how catalogue loading, settings and list reading, and the result and settings writers
 * treat a path that names something other than a regular file: a fifo, a link to a device, a
 * socket, a folder or a dangling link. Make builds each kind in a temporary folder, and
 * parameterised suites run every loader and every writer against it, skipping where the system
 * will not make the node. The remaining tests cover links when writing, long names, hard links,
 * content handed over in pieces, staged and kept files, and running out of memory under an
 * address-space cap in a child process.
 */
#include "core/formats/CatalogFile.h"
#include "core/formats/csv/CsvWriter.h"
#include "core/formats/xls/WorkbookWriter.h"
#include "core/io/FileReplace.h"
#include "core/settings/TextFile.h"
#include "core/text/Texts.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace catalog = orvantis::catalog;
namespace texts = orvantis::texts;
using orvantis::ErrorCode;
using orvantis::testing::FilesIn;
using orvantis::testing::TempDir;

// What a catalogue or list path may name instead of a regular file.
enum class Special
{
    Fifo,
    // Reads from the target never end, so a loader that did not check the kind first would keep
    // reading.
    LinkToDevZero,
    Socket,
    Folder,
    // A link whose target is the same name plus ".missing", which does not exist.
    DanglingLink,
};

struct SpecialCase
{
    std::string_view Name;
    Special Kind;
};

// Each Name becomes the parameterised test's name suffix.
constexpr SpecialCase SpecialCases[] = {
    {"fifo", Special::Fifo},     {"link_to_dev_zero", Special::LinkToDevZero}, {"socket", Special::Socket},
    {"folder", Special::Folder}, {"dangling_link", Special::DanglingLink},
};

// Makes the special file; false (test skipped) where the system does not allow it.
bool Make(Special kind, const std::filesystem::path& path)
{
    switch (kind) {
    case Special::Fifo:
        // Creates a named pipe; opening it for reading would wait for a writer, so a loader has to
        // refuse before opening it.
        return ::mkfifo(path.c_str(), 0644) == 0;
    case Special::LinkToDevZero:
        return ::symlink("/dev/zero", path.c_str()) == 0;
    case Special::Socket: {
        // A Unix stream socket. Binding it below is what creates the node in the folder.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path must hold the path and its terminating zero; a longer path makes the case skip.
        if (fd < 0 || path.string().size() >= sizeof address.sun_path)
            return false;
        // At most sun_path minus one bytes are copied. The zero-initialised address keeps the
        // terminator.
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd); // the socket file stays
        return bound;
    }
    case Special::Folder:
        return std::filesystem::create_directory(path);
    case Special::DanglingLink:
        return ::symlink((path.string() + ".missing").c_str(), path.c_str()) == 0;
    }
    // Reached for no listed kind; it keeps every path of the function returning a value.
    return false;
}

class ReadingSpecialFiles : public testing::TestWithParam<SpecialCase>
{};

TEST_P(ReadingSpecialFiles, CatalogueLoadsRefuseAtOnceWithTheirMessages)
{
    const TempDir dir;
    // All three extensions are tried in one folder, each under its own name, because each loader
    // has its own message.
    for (const char* name : {"cat.csv", "cat.xls", "cat.xlsx"}) {
        const auto path = dir / name;
        // If the node cannot be made here, the whole test is skipped rather than failed.
        if (!Make(GetParam().Kind, path))
            GTEST_SKIP() << "cannot make the special file here";
        const auto loaded = catalog::LoadCatalogFile(path, 0, orvantis::text::RussianFormats());
        ASSERT_FALSE(loaded.has_value()) << name;
        EXPECT_EQ(loaded.error().Code, ErrorCode::CannotOpen) << name;
        const std::string cannotOpen = std::string(texts::CannotOpenFile) + " " + path.string();
        // A CSV gives only the cannot-open line. An .xlsx gives the XLSX read header, a newline
        // and the cannot-open line. Any other name here, the .xls, gives only the XLS read header.
        const std::string expected = catalog::KindOfPath(path) == catalog::CatalogKind::Csv ? cannotOpen
                                     : path.extension() == ".xlsx"
                                         ? std::string(texts::XlsxReadError) + "\n" + cannotOpen
                                         : std::string(texts::XlsReadError);
        EXPECT_EQ(loaded.error().Detail, expected) << name;
    }
}

TEST_P(ReadingSpecialFiles, SettingsAndListFilesRefuseToo)
{
    const TempDir dir;
    const auto path = dir / "Orvantis.ini";
    if (!Make(GetParam().Kind, path))
        GTEST_SKIP() << "cannot make the special file here";
    // Settings and list files are read through ReadWholeFile, so one check covers both.
    const auto read = orvantis::settings::ReadWholeFile(path);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().Detail, std::string(texts::CannotOpenFile) + " " + path.string());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadingSpecialFiles, testing::ValuesIn(SpecialCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(ReadingSpecialFiles, ALinkToARegularFileIsFollowed)
{
    const TempDir dir;
    // Two rows of two fields separated by ';'; column 2 of row 2 is "d".
    orvantis::testing::WriteFileBytes(dir / "real.csv", "a;b\nc;d\n");
    std::filesystem::create_symlink(dir / "real.csv", dir / "link.csv");
    // Loading through the link reads the regular file it points to.
    const auto loaded = catalog::LoadCatalogFile(dir / "link.csv", 0, orvantis::text::RussianFormats());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->Table.Cell(2, 2), "d");
}

// Sanitizers reserve far more address space than any limit below would leave them.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressLimitWorks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressLimitWorks = false;
#else
// Without a sanitizer the address-space cap applies as set.
constexpr bool AddressLimitWorks = true;
#endif
#else
constexpr bool AddressLimitWorks = true;
#endif

// Runs in a child process whose address space is capped a little above what it uses: loading a
// file that needs more ends in the memory message naming the file, not in std::bad_alloc.
void LoadUnderAddressLimit(const std::filesystem::path& path, const std::string& expected)
{
    // The first field of /proc/self/statm is the whole address space in pages; 0 marks it as
    // unknown.
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    const auto used = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
    // Soft and hard limit both at current use plus 48 MiB (48u << 20 = 50331648 bytes), so only a
    // large load can reach it.
    const rlimit limit{used + (48u << 20), used + (48u << 20)};
    // Exit code 2 tells an unknown size or a refused limit apart from 1, a wrong result.
    if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(2);
    const auto loaded = catalog::LoadCatalogFile(path, 0, orvantis::text::RussianFormats());
    const bool asExpected =
        !loaded && loaded.error().Code == ErrorCode::OutOfMemory && loaded.error().Detail == expected;
    // _Exit ends the child at once, without destructors or atexit handlers, so only the exit code
    // reports the outcome.
    std::_Exit(asExpected ? 0 : 1);
}

TEST(LoadingTooMuch, RunningOutOfMemoryGivesAMessageNamingTheFile)
{
    if (!AddressLimitWorks)
        GTEST_SKIP() << "address-space limits and sanitizers do not mix";
    const TempDir dir;
    const auto path = dir / "huge.csv";
    // One line of 96 MiB is twice the 48 MiB headroom, so reading it cannot fit under the cap.
    orvantis::testing::WriteFileBytes(path, "a;b\n" + std::string(96u << 20, 'x') + "\n");
    const std::string expected = std::string(texts::NotEnoughMemory) + " " + path.string();
    // EXPECT_EXIT runs the function in a child process, so the cap never reaches the test runner;
    // only exit code 0 passes.
    EXPECT_EXIT(LoadUnderAddressLimit(path, expected), testing::ExitedWithCode(0), "");
}

// ---- Writing ----

struct Writer
{
    std::string_view Name;
    std::function<orvantis::Result<orvantis::Done>(const std::filesystem::path&)> Write;
};

// The result table has three rows with text in column 1 of rows 1 and 2. The lambdas capture it by
// value, so it outlives this function.
std::vector<Writer> Writers()
{
    catalog::CatalogTable result;
    result.SetRowCount(3);
    result.SetCell(1, 1, "Queen");
    result.SetCell(1, 2, "Kino");
    return {
        {"result_csv", [result](const auto& path) { return catalog::WriteResultCsv(result, path, ';'); }},
        {"result_xls",
         [result](const auto& path) {
             return catalog::WriteResultXls(result, path, orvantis::text::RussianFormats());
         }},
        {"settings_or_list",
         [](const auto& path) { return orvantis::settings::WriteFileAtomically(path, "LIVE\r\n"); }},
    };
}

class WritingSpecialTargets : public testing::TestWithParam<SpecialCase>
{};

// Whatever writes, a target that is there and is no regular file is refused and left as it is;
// a dangling link gets the file it names and stays a link.
TEST_P(WritingSpecialTargets, AreRefusedOrFollowedWithoutReplacingTheNode)
{
    // Every writer meets every kind, each in a fresh folder, so one writer's leftovers cannot
    // affect the next.
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.Name);
        const TempDir dir;
        const auto path = dir / "out.csv";
        // Skipped before Make, so no link to the device is ever created.
        if (GetParam().Kind == Special::LinkToDevZero)
            GTEST_SKIP() << "never aim a write at a real device, even to check that it is refused";
        if (!Make(GetParam().Kind, path))
            GTEST_SKIP() << "cannot make the special file here";
        struct stat before
        {};
        // lstat looks at the node itself rather than what a link points to, so a link must still
        // be a link afterwards.
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);
        const auto written = writer.Write(path);
        struct stat after
        {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        // Only the file-type bits are compared: a fifo stays a fifo, a folder stays a folder and a
        // link stays a link.
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << "the node keeps its kind";
        // For the dangling link, the write follows the link and creates the file it names; out.csv
        // itself is not replaced.
        if (GetParam().Kind == Special::DanglingLink) {
            EXPECT_TRUE(written.has_value());
            EXPECT_TRUE(std::filesystem::is_regular_file(path.string() + ".missing"));
            EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"out.csv", "out.csv.missing"}));
            continue;
        }
        ASSERT_FALSE(written.has_value());
        EXPECT_EQ(written.error().Code, ErrorCode::CannotWrite);
        EXPECT_EQ(written.error().Detail, std::string(texts::CannotWriteFile) + " " + path.string());
        // Only the node that was there remains, so no temporary file is left behind on refusal.
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"out.csv"});
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WritingSpecialTargets, testing::ValuesIn(SpecialCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(WritingThroughLinks, ALinkToAFifoIsRefusedAndAChainOfLinksIsFollowed)
{
    const TempDir dir;
    // The link is relative, so it resolves against its own folder. The write must refuse the fifo
    // behind it and leave the fifo in place.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    std::filesystem::create_symlink("fifo", dir / "to-fifo.ini");
    const auto refused = orvantis::settings::WriteFileAtomically(dir / "to-fifo.ini", "x");
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().Detail, std::string(texts::CannotWriteFile) + " " + (dir / "to-fifo.ini").string());
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo"));

    // Relative links in a chain, the last one dangling into a sub-folder.
    std::filesystem::create_directory(dir / "real");
    // The chain reads Artists.txt, then second, then real/Artists.txt, which does not exist yet.
    // The write creates it and keeps both links as they are.
    std::filesystem::create_symlink("real/Artists.txt", dir / "second");
    std::filesystem::create_symlink("second", dir / "Artists.txt");
    ASSERT_TRUE(orvantis::settings::WriteFileAtomically(dir / "Artists.txt", "QUEEN\r\n").has_value());
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "Artists.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "second"));
    EXPECT_EQ(orvantis::testing::ReadFileBytes(dir / "real/Artists.txt"), "QUEEN\r\n");

    // Two links that point at each other: the write fails and loop-a stays a link.
    std::filesystem::create_symlink("loop-b", dir / "loop-a");
    std::filesystem::create_symlink("loop-a", dir / "loop-b");
    EXPECT_FALSE(orvantis::settings::WriteFileAtomically(dir / "loop-a", "x").has_value());
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "loop-a"));
}

TEST(WritingLongNames, NamesOfUpTo255BytesCanBeSaved)
{
    const TempDir dir;
    std::string cyrillic;
    for (int i = 0; i < 123; ++i)
        cyrillic += "ж"; // 2 bytes each in a file name
    // 251 + 4 = 255 bytes, and 123 × 2 + 4 = 250 bytes. Both are checked to lie between 250 and
    // 255.
    const std::vector<std::string> names = {std::string(251, 'a') + ".csv", cyrillic + ".xls"};
    for (const std::string& name : names) {
        ASSERT_LE(name.size(), 255u);
        ASSERT_GE(name.size(), 250u);
        orvantis::testing::WriteFileBytes(dir / name, "old");
        ASSERT_TRUE(orvantis::settings::WriteFileAtomically(dir / name, "new").has_value()) << name.size();
        EXPECT_EQ(orvantis::testing::ReadFileBytes(dir / name), "new");
    }
    // Exactly the two names remain after replacing each file.
    EXPECT_EQ(FilesIn(dir.Path()).size(), 2u) << "no temporary file left";
}

// Documented in the README: saving replaces the file, so another hard link to it keeps the old text.
TEST(WritingHardLinks, TheOtherNameKeepsTheOldContent)
{
    const TempDir dir;
    orvantis::testing::WriteFileBytes(dir / "result.csv", "old\r\n");
    std::filesystem::create_hard_link(dir / "result.csv", dir / "copy.csv");
    // Replacing puts a new file under the name, so the other hard link still holds "old\r\n".
    ASSERT_TRUE(orvantis::io::ReplaceFileContents(dir / "result.csv", "new\r\n").has_value());
    EXPECT_EQ(orvantis::testing::ReadFileBytes(dir / "result.csv"), "new\r\n");
    EXPECT_EQ(orvantis::testing::ReadFileBytes(dir / "copy.csv"), "old\r\n");
}

// Content made piece by piece: all of it, or on a failure of the source the file as it was.
TEST(WritingInPieces, AllPiecesOrTheOldFile)
{
    const TempDir dir;
    const auto path = dir / "result.csv";
    orvantis::testing::WriteFileBytes(path, "old\r\n");
    // gives(finish) builds a source that sends "first ", an empty piece and "second", then returns
    // finish; false reports a failed source.
    const auto gives = [](bool finish) {
        return [finish](const orvantis::io::ContentSink& sink) {
            return sink("first ") && sink("") && sink("second") && finish;
        };
    };
    // A failing source gives CannotWrite and keeps the old content.
    const auto refused = orvantis::io::ReplaceFileContents(path, gives(false));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().Code, orvantis::ErrorCode::CannotWrite);
    // An exception from the source passes out of ReplaceFileContents unchanged. The old file stays
    // and no temporary file remains.
    EXPECT_THROW((void)orvantis::io::ReplaceFileContents(
                     path, [](const orvantis::io::ContentSink&) -> bool { throw std::bad_alloc(); }),
                 std::bad_alloc);
    EXPECT_EQ(orvantis::testing::ReadFileBytes(path), "old\r\n");
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"result.csv"}) << "no temporary file left";

    ASSERT_TRUE(orvantis::io::ReplaceFileContents(path, gives(true)).has_value());
    // The empty piece adds nothing, so the file reads "first second" with a single space.
    EXPECT_EQ(orvantis::testing::ReadFileBytes(path), "first second");
}

TEST(StagedFiles, NothingChangesUntilCommitAndAKeptFilePutsTheOldContentBack)
{
    const TempDir dir;
    orvantis::testing::WriteFileBytes(dir / "result.csv", "old result");
    {
        // Staging does not create marks.tsv; leaving the scope without a commit leaves no file at
        // all.
        auto staged = orvantis::io::StagedFile::Stage(dir / "marks.tsv", "marks");
        ASSERT_TRUE(staged.has_value());
        EXPECT_FALSE(std::filesystem::exists(dir / "marks.tsv"));
    } // dropped without a commit: no trace
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"result.csv"});

    for (const bool hadResult : {true, false}) {
        SCOPED_TRACE(hadResult ? "earlier result" : "no earlier result");
        if (!hadResult)
            std::filesystem::remove(dir / "result.csv");
        // Keep records the current state. Restore puts back "old result", or removes the file when
        // there was none before Keep.
        auto kept = orvantis::io::KeptFile::Keep(dir / "result.csv");
        ASSERT_TRUE(kept.has_value());
        ASSERT_TRUE(orvantis::io::ReplaceFileContents(dir / "result.csv", "new result").has_value());
        ASSERT_TRUE(kept->Restore());
        if (hadResult)
            EXPECT_EQ(orvantis::testing::ReadFileBytes(dir / "result.csv"), "old result");
        else
            EXPECT_FALSE(std::filesystem::exists(dir / "result.csv"));
    }
    // The second pass removed result.csv and Restore left it absent, so the folder ends empty with
    // no saved copy behind.
    EXPECT_TRUE(FilesIn(dir.Path()).empty());
}

} // namespace
