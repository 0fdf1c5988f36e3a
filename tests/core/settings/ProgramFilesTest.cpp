/*
 * Checks where the program keeps its settings and lists. LocateProgramFiles uses the program
 * folder when it is writable; otherwise it uses an Orvantis folder under the given configuration
 * folder or the home folder's .config, creating it. FindProgramFiles makes the same choice without
 * creating anything, and FindDesktopProgramFiles prefers the folder beside the desktop program.
 * ProgramFiles derives each file's path from FilesFolder and gives ProgramFolder as settings text.
 * DeleteTemporaryFiles removes the two scratch grids.
 */
#include "core/settings/ProgramFiles.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace settings = orvantis::settings;
using orvantis::testing::TempDir;
using orvantis::testing::WriteFileBytes;

namespace {

TEST(ProgramFiles, WritableProgramFolderKeepsTheFiles)
{
    TempDir dir;
    // The temporary folder exists and is writable, so the configuration and home arguments are
    // never used.
    const settings::ProgramFiles files = settings::LocateProgramFiles(dir.Path(), "/xdg", "/home/u");
    EXPECT_EQ(files.FilesFolder, dir.Path());
    EXPECT_EQ(files.SettingsFile(), dir / "Orvantis.ini");
    EXPECT_EQ(files.SearchListFile(), dir / "Artists.txt");
    EXPECT_EQ(files.IgnoreListFile(), dir / "IgnoreStrings.txt");
}

TEST(ProgramFiles, UnwritableProgramFolderUsesTheConfigurationFolder)
{
    TempDir dir;
    const auto program = dir / "not-there"; // stands for a folder the user cannot write
    const auto xdg = dir / "xdg";

    // The program folder does not exist, so it counts as unwritable. The files move to an Orvantis
    // folder inside the absolute configuration folder, which is created, while ProgramFolder still
    // names the program's own folder.
    const settings::ProgramFiles byXdg = settings::LocateProgramFiles(program, xdg.string(), (dir / "home").string());
    EXPECT_EQ(byXdg.FilesFolder, xdg / "Orvantis");
    EXPECT_TRUE(std::filesystem::is_directory(xdg / "Orvantis"));
    EXPECT_EQ(byXdg.ProgramFolder, program);

    // A relative configuration folder is ignored, so the home folder's .config is used instead.
    const settings::ProgramFiles byHome =
        settings::LocateProgramFiles(program, "relative/xdg", (dir / "home").string());
    EXPECT_EQ(byHome.FilesFolder, dir / "home" / ".config" / "Orvantis");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "home" / ".config" / "Orvantis"));

    // With neither folder given there is nowhere else to go, so the files stay with the program
    // even though it is unwritable.
    EXPECT_EQ(settings::LocateProgramFiles(program, "", "").FilesFolder, program);
}

TEST(ProgramFiles, FindingCreatesNoFolder)
{
    TempDir dir;
    // FindProgramFiles reports the folder the choice would give but leaves the disk untouched.
    const settings::ProgramFiles files =
        settings::FindProgramFiles(dir / "not-there", (dir / "xdg").string(), (dir / "home").string());
    EXPECT_EQ(files.FilesFolder, dir / "xdg" / "Orvantis");
    EXPECT_FALSE(std::filesystem::exists(dir / "xdg"));
}

// The command line finds the files where the desktop program keeps them: beside both programs in a
// portable copy, else the configuration folder, even when the command line's own folder is writable.
TEST(ProgramFiles, CompanionFindsTheDesktopProgramsFiles)
{
    struct Case
    {
        const char* Name;
        bool DesktopProgramBeside;
        std::string Xdg;      // relative to the temporary folder; empty: unset
        std::string Home;     // the same
        std::string Expected; // the files' folder, relative to the temporary folder
    };
    const Case cases[] = {
        {"portable_copy", true, "xdg", "home", "bin"},
        {"installed_elsewhere", false, "xdg", "home", "xdg/Orvantis"},
        {"no_xdg", false, "", "home", "home/.config/Orvantis"},
        {"nothing_helps", false, "", "", "bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const auto bin = dir / "bin";
        std::filesystem::create_directories(bin);
        // A file named orvantis beside the command line marks a portable copy.
        if (c.DesktopProgramBeside)
            WriteFileBytes(bin / "orvantis", "program");
        // An empty text stays empty to mean unset; anything else becomes an absolute path inside
        // this case's temporary folder.
        const auto variable = [&](const std::string& v) { return v.empty() ? std::string() : (dir / v).string(); };
        const settings::ProgramFiles files = settings::FindDesktopProgramFiles(bin, variable(c.Xdg), variable(c.Home));
        EXPECT_EQ(files.FilesFolder, dir / c.Expected);
        EXPECT_EQ(files.ProgramFolder, bin);
        // Neither the configuration folder nor the home folder is created in any case.
        EXPECT_FALSE(std::filesystem::exists(dir / "xdg"));
        EXPECT_FALSE(std::filesystem::exists(dir / "home"));
    }
}

TEST(ProgramFiles, ProgramFolderTextHasNoTrailingSeparator)
{
    // Only the trailing separator is dropped; the root keeps its single slash, since it is nothing
    // but a separator.
    settings::ProgramFiles files{"/opt/orvantis/", "/opt/orvantis/"};
    EXPECT_EQ(files.ProgramFolderText(), "/opt/orvantis");
    files.ProgramFolder = "/";
    EXPECT_EQ(files.ProgramFolderText(), "/");
    files.ProgramFolder = "/opt/\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0"; // UTF-8 on disk
    EXPECT_EQ(files.ProgramFolderText(), "/opt/\xCC\xF3\xE7\xFB\xEA\xE0");         // Windows-1251 in the settings
    // PathFromText turns the settings text back into the same on-disk path, so the conversion
    // round-trips.
    EXPECT_EQ(settings::PathFromText(files.ProgramFolderText()), files.ProgramFolder);
}

TEST(ProgramFiles, DeleteTemporaryFilesTouchesOnlyThoseTwo)
{
    TempDir dir;
    for (const char* name : {"Tmp_SlaveGrid.csv", "Tmp_RezultGrid.csv", "Orvantis.ini", "Tmp_Other.csv"})
        WriteFileBytes(dir / name, "x");
    // Only the two fixed scratch names go. A look-alike Tmp_ file and the settings file stay.
    settings::DeleteTemporaryFiles(settings::ProgramFiles{dir.Path(), dir.Path()});
    EXPECT_FALSE(std::filesystem::exists(dir / "Tmp_SlaveGrid.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Tmp_RezultGrid.csv"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Orvantis.ini"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Tmp_Other.csv"));
    settings::DeleteTemporaryFiles(settings::ProgramFiles{dir.Path(), dir.Path()}); // absent: no error
}

} // namespace
