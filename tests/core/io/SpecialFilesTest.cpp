#include "core/catalog/CatalogFile.h"
#include "core/settings/TextFile.h"
#include "core/text/Texts.h"
#include "support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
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
using orvantis::testing::TempDir;

// What a catalogue or list path may name instead of a regular file.
enum class Special
{
    Fifo,
    LinkToDevZero,
    Socket,
    Folder,
    DanglingLink,
};

struct SpecialCase
{
    std::string_view Name;
    Special Kind;
};

constexpr SpecialCase SpecialCases[] = {
    {"fifo", Special::Fifo},     {"link_to_dev_zero", Special::LinkToDevZero}, {"socket", Special::Socket},
    {"folder", Special::Folder}, {"dangling_link", Special::DanglingLink},
};

// Makes the special file; false (test skipped) where the system does not allow it.
bool Make(Special kind, const std::filesystem::path& path)
{
    switch (kind) {
    case Special::Fifo:
        return ::mkfifo(path.c_str(), 0644) == 0;
    case Special::LinkToDevZero:
        return ::symlink("/dev/zero", path.c_str()) == 0;
    case Special::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd < 0 || path.string().size() >= sizeof address.sun_path)
            return false;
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
    return false;
}

class ReadingSpecialFiles : public testing::TestWithParam<SpecialCase>
{};

TEST_P(ReadingSpecialFiles, CatalogueLoadsRefuseAtOnceWithTheirMessages)
{
    const TempDir dir;
    for (const char* name : {"cat.csv", "cat.xls", "cat.xlsx"}) {
        const auto path = dir / name;
        if (!Make(GetParam().Kind, path))
            GTEST_SKIP() << "cannot make the special file here";
        const auto loaded = catalog::LoadCatalogFile(path, 0, orvantis::text::RussianFormats());
        ASSERT_FALSE(loaded.has_value()) << name;
        EXPECT_EQ(loaded.error().Code, ErrorCode::CannotOpen) << name;
        const std::string cannotOpen = std::string(texts::CannotOpenFile) + " " + path.string();
        const std::string expected = path.extension() == ".csv" ? cannotOpen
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
    const auto read = orvantis::settings::ReadWholeFile(path);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().Detail, std::string(texts::CannotOpenFile) + " " + path.string());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadingSpecialFiles, testing::ValuesIn(SpecialCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(ReadingSpecialFiles, ALinkToARegularFileIsFollowed)
{
    const TempDir dir;
    orvantis::testing::WriteFileBytes(dir / "real.csv", "a;b\nc;d\n");
    std::filesystem::create_symlink(dir / "real.csv", dir / "link.csv");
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
constexpr bool AddressLimitWorks = true;
#endif
#else
constexpr bool AddressLimitWorks = true;
#endif

// Runs in a child process whose address space is capped a little above what it uses: loading a
// file that needs more ends in the memory message naming the file, not in std::bad_alloc.
void LoadUnderAddressLimit(const std::filesystem::path& path, const std::string& expected)
{
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    const auto used = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
    const rlimit limit{used + (48u << 20), used + (48u << 20)};
    if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(2);
    const auto loaded = catalog::LoadCatalogFile(path, 0, orvantis::text::RussianFormats());
    const bool asExpected =
        !loaded && loaded.error().Code == ErrorCode::OutOfMemory && loaded.error().Detail == expected;
    std::_Exit(asExpected ? 0 : 1);
}

TEST(LoadingTooMuch, RunningOutOfMemoryGivesAMessageNamingTheFile)
{
    if (!AddressLimitWorks)
        GTEST_SKIP() << "address-space limits and sanitizers do not mix";
    const TempDir dir;
    const auto path = dir / "huge.csv";
    orvantis::testing::WriteFileBytes(path, "a;b\n" + std::string(96u << 20, 'x') + "\n");
    const std::string expected = std::string(texts::NotEnoughMemory) + " " + path.string();
    EXPECT_EXIT(LoadUnderAddressLimit(path, expected), testing::ExitedWithCode(0), "");
}

} // namespace
