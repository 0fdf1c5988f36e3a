#include "core/settings/TextFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace settings = orvantis::settings;
using orvantis::testing::ReadFileBytes;
using orvantis::testing::TempDir;
using orvantis::testing::WriteFileBytes;

namespace {

std::size_t EntriesIn(const std::filesystem::path& folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

TEST(WriteFileAtomically, ReplacesTheFileAndLeavesNothingElse)
{
    TempDir dir;
    WriteFileBytes(dir / "a.txt", "old content that is longer");
    std::filesystem::permissions(dir / "a.txt",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(settings::WriteFileAtomically(dir / "a.txt", "new"));
    EXPECT_EQ(ReadFileBytes(dir / "a.txt"), "new");
    EXPECT_EQ(std::filesystem::status(dir / "a.txt").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);

    ASSERT_TRUE(settings::WriteFileAtomically(dir / "b.txt", ""));
    EXPECT_TRUE(std::filesystem::exists(dir / "b.txt"));
}

TEST(WriteFileAtomically, FollowsASymbolicLink)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    WriteFileBytes(dir / "real" / "Artists.txt", "old");
    std::filesystem::create_symlink(dir / "real" / "Artists.txt", dir / "Artists.txt");
    ASSERT_TRUE(settings::WriteFileAtomically(dir / "Artists.txt", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "Artists.txt"));
    EXPECT_EQ(ReadFileBytes(dir / "real" / "Artists.txt"), "new");
}

TEST(WriteFileAtomically, FailureKeepsTheOldFile)
{
    TempDir dir;
    // A folder where the file should be cannot be replaced by a file.
    std::filesystem::create_directory(dir / "a.txt");
    WriteFileBytes(dir / "a.txt" / "inside", "keep");
    const auto result = settings::WriteFileAtomically(dir / "a.txt", "new");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().Code, orvantis::ErrorCode::CannotWrite);
    EXPECT_EQ(result.error().Path, (dir / "a.txt").string());
    EXPECT_EQ(ReadFileBytes(dir / "a.txt" / "inside"), "keep");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(ReadWholeFile, MissingFileOrFolderIsAnError)
{
    TempDir dir;
    EXPECT_FALSE(settings::ReadWholeFile(dir / "none"));
    EXPECT_FALSE(settings::ReadWholeFile(dir.Path()));
    WriteFileBytes(dir / "f", std::string("a\0b", 3));
    EXPECT_EQ(settings::ReadWholeFile(dir / "f").value(), std::string("a\0b", 3));
}

} // namespace
