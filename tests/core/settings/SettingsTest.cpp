/*
 * Checks the settings layer. ReadSettings turns an IniFile or a file on disk into Options, falling
 * back to defaults key by key, and StoreSettings and WriteSettings put Options back as the Options
 * and LANG sections. The settings table lists each stored key, its control, its field kind and its
 * range. Many tests run a value through read then store, because the text written back shows how
 * it was read. Written files use CR LF ends and keep unrelated content, and a failed write leaves
 * what was at the target in place.
 */
#include "core/settings/Settings.h"

#include "core/settings/TextFile.h"
#include "core/text/Cp1251.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace settings = orvantis::settings;
using orvantis::testing::ReadFileBytes;
using orvantis::testing::TempDir;
using orvantis::testing::WriteFileBytes;

namespace {

// Passed as the program folder; the four path settings default to it.
constexpr std::string_view Folder = "/opt/orvantis";

// "key=value" lines of one section of a written file, in file order.
std::vector<std::string> KeyLinesOf(const std::string& file, const std::string& section)
{
    // Any line opening with [ starts a section. Only an exact, case-sensitive match of the
    // bracketed name turns collection on, and blank lines are skipped.
    std::vector<std::string> lines;
    bool inside = false;
    for (const std::string& line : settings::SplitLines(file)) {
        if (!line.empty() && line.front() == '[') {
            inside = line == "[" + section + "]";
            continue;
        }
        if (inside && !line.empty())
            lines.push_back(line);
    }
    return lines;
}

TEST(Settings, FirstRunTakesTheDefaultsAndWritesAllKeys)
{
    TempDir dir;
    // The file does not exist yet, so every field takes its default.
    const settings::Options o = settings::ReadSettings(dir / "Orvantis.ini", Folder);
    EXPECT_EQ(o.DiffMatchPercent, "90");
    EXPECT_EQ(o.DupMatchPercent, "80");
    EXPECT_EQ(o.SearchMatchPercent, "80");
    EXPECT_EQ(o.MinBitrate, "192");
    EXPECT_EQ(o.BestBitrateInSlave, "256");
    EXPECT_EQ(o.BestBitrateValue, "50");
    EXPECT_EQ(o.MinBitrateIfFound, "128");
    EXPECT_EQ(o.MinBitrForSearchArtists, "128");
    const std::vector<bool> on = {o.IgnoreWordsDiff,
                                  o.IgnoreWordsDup,
                                  o.FindType,
                                  o.OpenFile,
                                  o.CloseQuery,
                                  o.AllHintsHide,
                                  o.AutoSetBitrateCol,
                                  o.Test_IgnoreValues,
                                  o.ShowMasterRightPanel,
                                  o.ShowSlaveRightPanel,
                                  o.ShowResultRightPanel,
                                  o.RefineNumbers,
                                  o.RefineWordBounds,
                                  o.RefineWholeWords,
                                  o.RefineEntities,
                                  o.RefineAliases,
                                  o.RefineCredits};
    EXPECT_EQ(on, std::vector<bool>(on.size(), true));
    const std::vector<bool> off = {o.GridHintsHide,     o.Work2Bitr,          o.OgrBitrMin,       o.OgrBitrBest,
                                   o.SeeNeedArtBitrate, o.GreedModeSearchArt, o.SimpleGridView,   o.LookFavorites,
                                   o.DupGreedMode,      o.BestBitrate,        o.CheckBitrNeedArt, o.DiffGreedMode};
    EXPECT_EQ(off, std::vector<bool>(off.size(), false));
    EXPECT_EQ((std::vector<int>{o.ModeOfSearch, o.SummMode, o.UnknBitrNeedArt, o.UnknBitrtWish}),
              (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ((std::vector<std::string>{o.LastPathToSave, o.LastPathMaster, o.LastPathSlave, o.MyCatPath}),
              std::vector<std::string>(4, std::string(Folder)));

    ASSERT_TRUE(settings::WriteSettings(o, dir / "Orvantis.ini"));
    const std::string file = ReadFileBytes(dir / "Orvantis.ini");
    // Key order follows the settings table. DiffGreedMode and UnknBitrtWish have no key and are
    // absent, and the four paths carry the folder given to ReadSettings.
    const std::vector<std::string> expected = {"IgnoreWordsDiff=1",
                                               "IgnoreWordsDup=1",
                                               "DiffMatchPercent=90",
                                               "DupMatchPercent=80",
                                               "SearchMatchPercent=80",
                                               "FindType=1",
                                               "OpenFile=1",
                                               "LastPathToSave=/opt/orvantis",
                                               "LastPathMaster=/opt/orvantis",
                                               "LastPathSlave=/opt/orvantis",
                                               "MyCatPath=/opt/orvantis",
                                               "CloseQuery=1",
                                               "AllHintsHide=1",
                                               "GridHintsHide=0",
                                               "Work2Bitr=0",
                                               "OgrBitrMin=0",
                                               "MinBitrate=192",
                                               "BestBitrateValue=50",
                                               "OgrBitrBest=0",
                                               "BestBitrateInSlave=256",
                                               "MinBitrateIfFound=128",
                                               "MinBitrForSearchArtists=128",
                                               "SeeNeedArtBitrate=0",
                                               "GreedModeSearchArt=0",
                                               "SimpleGridView=0",
                                               "LookFavorites=0",
                                               "ModeOfSearch=0",
                                               "AutoSetBitrateCol=1",
                                               "DupGreedMode=0",
                                               "SummMode=0",
                                               "Test_IgnoreValues=1",
                                               "BestBitrate=0",
                                               "ShowMasterRightPanel=1",
                                               "ShowSlaveRightPanel=1",
                                               "ShowResultRightPanel=1",
                                               "CheckBitrNeedArt=0",
                                               "UnknBitrNeedArt=0",
                                               "RefineNumbers=1",
                                               "RefineWordBounds=1",
                                               "RefineWholeWords=1",
                                               "RefineEntities=1",
                                               "RefineAliases=1",
                                               "RefineCredits=1",
                                               "UseDecisions=1",
                                               "NearestFloor=50",
                                               "InterfaceLanguage=0"};
    EXPECT_EQ(KeyLinesOf(file, "Options"), expected);
    EXPECT_EQ(KeyLinesOf(file, "LANG"), std::vector<std::string>{"LangFile=Default"});
    // The first LF comes right after the first CR, so at least the first line ends in CR LF.
    EXPECT_EQ(file.find('\n'), file.find("\r\n") + 1); // CR LF line ends
}

// A file written before the refinements existed gives the results it gave then; each key, once
// written, decides alone.
TEST(Settings, RefinementKeysMissingFromAFileReadOff)
{
    // This older file has no Refine key, so each refinement reads as off although its default is
    // on.
    const settings::Options old =
        settings::ReadSettings(settings::IniFile::Parse("[Options]\nIgnoreWordsDiff=1\nDupGreedMode=0\n"), Folder);
    EXPECT_EQ((std::vector<bool>{old.RefineNumbers, old.RefineWordBounds, old.RefineWholeWords, old.RefineEntities,
                                 old.RefineAliases, old.RefineCredits}),
              std::vector<bool>(6, false));
    // Present keys decide alone: written ones read as stored, and missing ones stay off.
    const settings::Options some = settings::ReadSettings(
        settings::IniFile::Parse("[Options]\nRefineNumbers=1\nRefineCredits=0\nRefineAliases=1\n"), Folder);
    EXPECT_EQ((std::vector<bool>{some.RefineNumbers, some.RefineWordBounds, some.RefineWholeWords, some.RefineEntities,
                                 some.RefineAliases, some.RefineCredits}),
              (std::vector<bool>{true, false, false, false, true, false}));
}

// Unlike the refinements, the decisions' keys missing from an older file read as their defaults:
// without decisions the results are the old ones anyway. Stored operations 0..3 keep their meaning
// beside the fifth.
TEST(Settings, DecisionKeysMissingFromAFileReadAsDefaults)
{
    const settings::Options old =
        settings::ReadSettings(settings::IniFile::Parse("[Options]\nIgnoreWordsDiff=1\nModeOfSearch=3\n"), Folder);
    // UseDecisions and NearestFloor are absent, so they take their defaults of on and 50.
    EXPECT_TRUE(old.UseDecisions);
    EXPECT_EQ(old.NearestFloor.Value(), 50);
    EXPECT_EQ(old.ModeOfSearch, 3);
    const settings::Options set = settings::ReadSettings(
        settings::IniFile::Parse("[Options]\nUseDecisions=0\nNearestFloor=65\nModeOfSearch=4\n"), Folder);
    EXPECT_FALSE(set.UseDecisions);
    EXPECT_EQ(set.NearestFloor.Value(), 65);
    EXPECT_EQ(set.ModeOfSearch, 4);
    // Four is the highest stored operation the settings table allows for ModeOfSearch.
    EXPECT_EQ(settings::SettingOf(&settings::Options::ModeOfSearch)->Maximum, 4);
}

// One stored value and how it is written back after reading (which shows how it was read).
struct ValueFormCase
{
    std::string_view Name, Key, Stored, Written;
};

// Switches read any integer, sign included, and are on unless it is zero. Non-integers, empty text
// and values past int keep the default. Indexes keep any integer, even one outside the list, and
// number texts keep the stored text verbatim.
const ValueFormCase ValueFormCases[] = {
    {"switch_two_is_on_written_as_one", "IgnoreWordsDiff", "2", "1"},
    {"switch_negative_is_on", "GridHintsHide", "-1", "1"},
    {"switch_zero_is_off", "FindType", "0", "0"},
    {"switch_plus_sign_is_an_integer", "FindType", "+0", "0"},
    {"switch_not_integer_takes_default_on", "FindType", "yes", "1"},
    {"switch_not_integer_takes_default_off", "Work2Bitr", "1.0", "0"},
    {"switch_empty_takes_default", "OpenFile", "", "1"},
    {"switch_overflow_takes_default", "CloseQuery", "99999999999", "1"},
    {"index_kept_even_out_of_list", "ModeOfSearch", "7", "7"},
    {"index_not_integer_takes_default", "SummMode", "two", "0"},
    {"number_text_below_range_kept", "DiffMatchPercent", "5", "5"},
    {"number_text_not_a_number_kept", "MinBitrate", "abc", "abc"},
    {"number_text_empty_kept", "BestBitrateValue", "", ""},
    {"path_unchanged", "MyCatPath", "/home/u/\xCA\xE0\xF2\xE0\xEB\xEE\xE3.xls",
     "/home/u/\xCA\xE0\xF2\xE0\xEB\xEE\xE3.xls"},
    {"path_empty_stays_empty", "LastPathMaster", "", ""},
};

// Stores the options into a fresh IniFile and returns the text of one key; <missing> marks a key
// that was not written.
std::string FieldText(const settings::Options& o, std::string_view key)
{
    settings::IniFile ini;
    settings::StoreSettings(o, ini);
    return ini.Value("Options", key).value_or("<missing>");
}

class ValueForms : public testing::TestWithParam<ValueFormCase>
{};

TEST_P(ValueForms, ReadAndWrittenBack)
{
    const ValueFormCase& row = GetParam();
    // Each case is a file holding just one key, so every other field reads at its default.
    const settings::IniFile stored =
        settings::IniFile::Parse("[Options]\r\n" + std::string(row.Key) + "=" + std::string(row.Stored) + "\r\n");
    const settings::Options o = settings::ReadSettings(stored, Folder);
    EXPECT_EQ(FieldText(o, row.Key), row.Written);
}

INSTANTIATE_TEST_SUITE_P(Table, ValueForms, testing::ValuesIn(ValueFormCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(Settings, ValueFormsReachTheRightFields)
{
    // Lower-case section and key names still reach their fields. The empty path stays empty
    // instead of taking the folder, and the LANG section is not read.
    const settings::Options o = settings::ReadSettings(
        settings::IniFile::Parse("[options]\nignorewordsdiff=2\nDiffMatchPercent=5\nModeOfSearch=7\n"
                                 "LastPathMaster=\nUnknBitrNeedArt=1\n[LANG]\nLangFile=Russian\n"),
        Folder);
    EXPECT_TRUE(o.IgnoreWordsDiff);
    EXPECT_EQ(o.DiffMatchPercent, "5");
    EXPECT_EQ(o.ModeOfSearch, 7);
    EXPECT_EQ(o.LastPathMaster, "");
    // LastPathSlave is absent from the file, so it takes the folder.
    EXPECT_EQ(o.LastPathSlave, Folder);
    EXPECT_EQ(o.UnknBitrNeedArt, 1);
    EXPECT_EQ(o.LangFile, "Default"); // never read
}

TEST(Settings, NumberTextsCarryTheNumberTheOperationsUse)
{
    // The blanks around 320 do not stop it being read as 320. The empty and non-numeric texts fall
    // back to the defaults 50 and 80.
    const settings::Options o = settings::ReadSettings(
        settings::IniFile::Parse("[Options]\nDiffMatchPercent=5\nDupMatchPercent=abc\nMinBitrate= 320 \n"
                                 "BestBitrateValue=\n"),
        Folder);
    // The text stays as stored; the number is the text's, or the setting's default when it has none.
    EXPECT_EQ(o.DiffMatchPercent.Text(), "5");
    EXPECT_EQ(o.DiffMatchPercent.Value(), 5);
    EXPECT_EQ(o.DupMatchPercent.Text(), "abc");
    EXPECT_EQ(o.DupMatchPercent.Value(), 80);
    EXPECT_EQ(o.MinBitrate.Value(), 320);
    EXPECT_EQ(o.BestBitrateValue.Text(), "");
    EXPECT_EQ(o.BestBitrateValue.Value(), 50);
    EXPECT_EQ(o.SearchMatchPercent.Value(), 80); // missing key

    // Assigning a new text recomputes Value. A text that is not a number falls back to the
    // default, 80, again.
    settings::Options changed;
    changed.SearchMatchPercent = "33";
    EXPECT_EQ(changed.SearchMatchPercent.Value(), 33);
    changed.SearchMatchPercent = "x";
    EXPECT_EQ(changed.SearchMatchPercent.Value(), 80);
}

struct UpgradeCase
{
    std::string_view Name, Stored;
    bool OgrBitrBest, BestBitrate;
};

// BestBitrate wins whenever both are on, whatever their order in the file. Any nonzero value, such
// as 5, counts as on.
const UpgradeCase UpgradeCases[] = {
    {"both_on_keeps_the_later_key", "OgrBitrBest=1\nBestBitrate=1\n", false, true},
    {"both_on_in_any_file_order", "BestBitrate=1\nOgrBitrBest=1\n", false, true},
    {"boundary_rule_alone", "OgrBitrBest=1\nBestBitrate=0\n", true, false},
    {"gain_rule_alone", "OgrBitrBest=0\nBestBitrate=5\n", false, true},
};

class UpgradeRules : public testing::TestWithParam<UpgradeCase>
{};

TEST_P(UpgradeRules, StayExclusiveAfterReading)
{
    const settings::Options o =
        settings::ReadSettings(settings::IniFile::Parse("[Options]\n" + std::string(GetParam().Stored)), Folder);
    EXPECT_EQ(o.OgrBitrBest, GetParam().OgrBitrBest);
    EXPECT_EQ(o.BestBitrate, GetParam().BestBitrate);
}

INSTANTIATE_TEST_SUITE_P(Table, UpgradeRules, testing::ValuesIn(UpgradeCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(Settings, RoundTripOfChangedSettings)
{
    TempDir dir;
    // Starts from the defaults and changes one field of each kind: an index, switches, an
    // out-of-range number text, a path in single-byte text, and fields with no key.
    settings::Options o = settings::DefaultOptions(Folder);
    o.ModeOfSearch = 3;
    o.IgnoreWordsDiff = false;
    o.DupMatchPercent = "150"; // out of range: the user never left the field
    o.LastPathSlave = "/data/\xD1\xEB\xE5\xE9\xE2.csv";
    o.Work2Bitr = true;
    o.OgrBitrBest = true;
    o.SummMode = 4;
    o.ShowSlaveRightPanel = false;
    o.UnknBitrNeedArt = 1;
    o.DiffGreedMode = true; // no key: not kept
    o.UnknBitrtWish = 1;    // no key: not kept
    ASSERT_TRUE(settings::WriteSettings(o, dir / "Orvantis.ini"));

    settings::Options expected = o;
    expected.DiffGreedMode = false;
    expected.UnknBitrtWish = 0;
    // Reading with a different folder shows that every path came from the file, not from the
    // default.
    const settings::Options back = settings::ReadSettings(dir / "Orvantis.ini", "/elsewhere");
    settings::IniFile a;
    settings::IniFile b;
    // Options are compared through their stored text, with the two unkept fields reset in
    // expected.
    settings::StoreSettings(expected, a);
    settings::StoreSettings(back, b);
    EXPECT_EQ(b.Text(), a.Text());
    EXPECT_EQ((std::pair{back.DiffGreedMode, back.UnknBitrtWish}), (std::pair{false, 0}));
}

TEST(Settings, WritingKeepsOtherContentAndReplacesKeysInPlace)
{
    TempDir dir;
    // The existing file has another section, an upper-case section name, a lower-case key and an
    // unknown key.
    WriteFileBytes(dir / "Orvantis.ini", "[Window]\r\nLeft=10\r\n\r\n[OPTIONS]\r\nfindtype=0\r\nOwnKey=x\r\n");
    settings::Options o = settings::DefaultOptions(Folder);
    o.LangFile.clear(); // an empty selector writes "Default"
    ASSERT_TRUE(settings::WriteSettings(o, dir / "Orvantis.ini"));
    const std::string file = ReadFileBytes(dir / "Orvantis.ini");
    // rfind at position 0 checks that the file still starts with the old lines. Only findtype
    // changed, to 1, its default, and it keeps its own spelling.
    EXPECT_EQ(file.rfind("[Window]\r\nLeft=10\r\n\r\n[OPTIONS]\r\nfindtype=1\r\nOwnKey=x\r\n", 0), 0u) << file;
    EXPECT_NE(file.find("[LANG]\r\nLangFile=Default\r\n"), std::string::npos);
    // The count is every stored key plus OwnKey, so the existing findtype was replaced, not added
    // again.
    EXPECT_EQ(KeyLinesOf(file, "OPTIONS").size(), static_cast<std::size_t>(settings::StoredKeyCount) + 1);
}

TEST(Settings, FailedWriteNamesTheFileAndKeepsTheOldOne)
{
    TempDir dir;
    const auto missingFolder = dir / "no-such-folder" / "Orvantis.ini";
    // The folder is missing, so the write fails with CannotWrite. Its detail is a fixed message
    // converted by Utf8ToCp1251, with the path appended.
    const auto result = settings::WriteSettings(settings::DefaultOptions(Folder), missingFolder);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().Code, orvantis::ErrorCode::CannotWrite);
    EXPECT_EQ(result.error().Detail,
              std::string(orvantis::text::Utf8ToCp1251("Не могу записать файл: ")) + missingFolder.string());

    // A target that cannot be replaced (a folder in its place) stays, and no temporary file is left.
    std::filesystem::create_directory(dir / "Orvantis.ini");
    WriteFileBytes(dir / "Orvantis.ini" / "inside", "keep");
    // A folder occupies the target name, so the write fails.
    EXPECT_FALSE(settings::WriteSettings(settings::DefaultOptions(Folder), dir / "Orvantis.ini"));
    EXPECT_EQ(ReadFileBytes(dir / "Orvantis.ini" / "inside"), "keep");
    // One entry, the folder itself, shows that no temporary file was left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

struct IntegerCase
{
    std::string_view Name, Text;
    int Expected; // NumberFieldValue with fallback -99
};

// 2147483648 is one past the largest int and fails, while 2147483647 is accepted. Blanks around
// and a single sign are allowed; letters, a point, two signs or a bare sign are not.
const IntegerCase IntegerCases[] = {
    {"digits", "95", 95},
    {"negative", "-3", -3},
    {"plus_sign", "+20", 20},
    {"blanks_around", " 80 ", 80},
    {"empty", "", -99},
    {"letters", "9O", -99},
    {"decimal_point", "9.5", -99},
    {"two_signs", "+-1", -99},
    {"sign_only", "-", -99},
    {"too_large", "2147483648", -99},
    {"largest", "2147483647", 2147483647},
};

class NumberField : public testing::TestWithParam<IntegerCase>
{};

TEST_P(NumberField, ValueOfItsText)
{
    EXPECT_EQ(settings::NumberFieldValue(std::string(GetParam().Text), -99), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, NumberField, testing::ValuesIn(IntegerCases),
                         [](const auto& row) { return std::string(row.param.Name); });

} // namespace

namespace {

TEST(SettingsTable, EachKeyAndControlOnceWithItsFieldAndRange)
{
    // The sets catch any key or control that appears twice.
    std::set<std::string_view> keys;
    std::set<std::string_view> controls;
    int stored = 0;
    for (const settings::SettingDescriptor& d : settings::SettingsTable()) {
        SCOPED_TRACE(std::string(d.Key.empty() ? d.Control : d.Key));
        if (!d.Key.empty()) {
            ++stored;
            EXPECT_TRUE(keys.insert(d.Key).second);
            // Lookup must return the table's own entry, compared by address.
            EXPECT_EQ(settings::SettingByKey(d.Key), &d);
        }
        if (!d.Control.empty()) {
            EXPECT_TRUE(controls.insert(d.Control).second);
            EXPECT_EQ(settings::SettingByControl(d.Control), &d);
        }
        // Exactly the field of its kind is set.
        EXPECT_EQ(d.Switch != nullptr, d.Kind == settings::SettingKind::Switch);
        EXPECT_EQ(d.Index != nullptr, d.Kind == settings::SettingKind::Index);
        EXPECT_EQ(d.Number != nullptr, d.Kind == settings::SettingKind::Number);
        EXPECT_EQ(d.Text != nullptr, d.Kind == settings::SettingKind::Path);
        // Number fields are checked on a default Options: the default text must parse to the same
        // Value and lie within Minimum..Maximum.
        if (d.Kind == settings::SettingKind::Number) {
            // The default lies in the field's range, and the text shows it.
            const settings::Options defaults;
            const settings::NumberText& number = defaults.*d.Number;
            const int value = settings::NumberFieldValue(number.Text(), -1);
            EXPECT_EQ(number.Value(), value);
            EXPECT_GE(value, d.Minimum);
            EXPECT_LE(value, d.Maximum);
        }
    }
    // Only entries with a key are counted, so StoredKeyCount leaves out the keyless settings.
    EXPECT_EQ(stored, settings::StoredKeyCount);
    EXPECT_EQ(settings::SettingByKey("NoSuchKey"), nullptr);
    // Keyless entries have an empty key, yet an empty name must not find them.
    EXPECT_EQ(settings::SettingByKey(""), nullptr);
    // Only the own-catalogue path has a control among the paths; the two settings without a key have one.
    EXPECT_EQ(settings::SettingByKey("LastPathMaster")->Control, "");
    EXPECT_EQ(settings::SettingByControl("chbDiffGreedMode")->Switch, &settings::Options::DiffGreedMode);
    EXPECT_EQ(settings::SettingByControl("rgUnknBitrtWish")->Key, "");
}

TEST(SettingsTable, OnlyTheUpgradeRulesExcludeEachOther)
{
    using settings::Options;
    // The two upgrade rules turn each other off, in both directions.
    EXPECT_EQ(settings::SwitchTurnedOffBy(&Options::OgrBitrBest), &Options::BestBitrate);
    EXPECT_EQ(settings::SwitchTurnedOffBy(&Options::BestBitrate), &Options::OgrBitrBest);
    // Every other switch in the table turns nothing off.
    for (const settings::SettingDescriptor& d : settings::SettingsTable())
        if (d.Switch != nullptr && d.Switch != &Options::OgrBitrBest && d.Switch != &Options::BestBitrate) {
            EXPECT_EQ(settings::SwitchTurnedOffBy(d.Switch), nullptr) << d.Control;
        }
}

} // namespace
