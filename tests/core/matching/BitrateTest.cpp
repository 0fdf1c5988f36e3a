#include "core/matching/Bitrate.h"

#include "core/text/Cp1251.h"

#include <gtest/gtest.h>
#include <string>

namespace matching = orvantis::matching;
using matching::BitrateRules;
using matching::MatchVerdict;
using matching::UnknownBitrate;

namespace {

struct ReadCase
{
    std::string_view Name, Cell;
    int Expected;
};

constexpr ReadCase ReadCases[] = {
    {"plain_number", "320", 320},
    {"with_unit", "192 kbps", 192},
    {"with_unit_320", "320 kbps", 320},
    {"bitrate_and_frequency", "128/44", 128},
    {"slash_320", "320/44", 320},
    {"range", "192-256", 192},
    {"range_256", "256-320", 256},
    {"vbr_only", "VBR", 0},
    {"one_digit", "8", 0},
    {"one_digit_4", "4", 0},
    {"five_digits", "12345", 0},
    {"four_digits", "1411", 1411},
    {"upper_limit_excluded", "1500", 0},
    {"just_below_limit", "1499", 1499},
    {"lossless_ape", "APE", 1410},
    {"audio_cd", "Audio CD", 1410},
    {"cd_inside_a_word", "abcdx", 1410},
    {"cd_mixed_case", "cD", 1410},
    {"ape_inside_a_word", "grapes 320", 1410},
    {"frequency_and_depth", "44.1/16", 0},
    {"empty", "", 0},
    {"slash_part_with_blanks", " 192 / 44", 192},
    {"slash_part_too_long", "192 kbps/44", 0},
    {"minus_part", "224 -vbr", 224},
    {"leading_zero", "0320", 320},
    {"zero", "00", 0},
    {"negative_is_unreadable", "-12", 0},
    {"time", "3:45", 0},
};

class ReadBitrateTable : public testing::TestWithParam<ReadCase>
{};

TEST_P(ReadBitrateTable, ReadsTheCell)
{
    EXPECT_EQ(matching::ReadBitrate(GetParam().Cell), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadBitrateTable, testing::ValuesIn(ReadCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(BitrateRules, PreparationFilterDropsOnlyWhileBitratesAreOn)
{
    BitrateRules rules;
    rules.Unknown = UnknownBitrate::Skip;
    rules.OgrBitrMin = true;
    rules.MinBitrate = 192;
    EXPECT_FALSE(matching::SlaveRowDropped(rules, 0)); // Work2Bitr off
    EXPECT_FALSE(matching::SlaveRowDropped(rules, 128));
    rules.Work2Bitr = true;
    EXPECT_TRUE(matching::SlaveRowDropped(rules, 0));
    EXPECT_TRUE(matching::SlaveRowDropped(rules, 191));
    EXPECT_FALSE(matching::SlaveRowDropped(rules, 192));
    rules.Unknown = UnknownBitrate::Add;
    EXPECT_FALSE(matching::SlaveRowDropped(rules, 0));
    EXPECT_TRUE(matching::SlaveRowDropped(rules, 191));
    rules.OgrBitrMin = false;
    EXPECT_FALSE(matching::SlaveRowDropped(rules, 16));
}

struct MatchCase
{
    std::string_view Name;
    bool Boundary, Gain;
    int Master, Slave;
    MatchVerdict Expected;
};

// Boundary limits 128 (Master) and 256 (Slave); required gain 50.
constexpr MatchCase MatchCases[] = {
    {"boundary_upgrade", true, false, 128, 320, MatchVerdict::Upgrade},
    {"boundary_master_too_good", true, false, 160, 320, MatchVerdict::Found},
    {"boundary_slave_too_poor", true, false, 128, 192, MatchVerdict::Found},
    {"boundary_ignores_gain_rule", true, true, 192, 320, MatchVerdict::Found},
    {"gain_enough", false, true, 192, 256, MatchVerdict::Upgrade},
    {"gain_exactly_enough", false, true, 206, 256, MatchVerdict::Upgrade},
    {"gain_too_small", false, true, 224, 256, MatchVerdict::Found},
    {"no_rule", false, false, 128, 320, MatchVerdict::Found},
    {"equal_boundary", true, false, 128, 128, MatchVerdict::Found},
    {"equal_gain", false, true, 320, 320, MatchVerdict::Found},
    {"master_better", false, true, 320, 128, MatchVerdict::Found},
    {"master_unknown", true, false, 0, 320, MatchVerdict::Found},
    {"slave_unknown", false, true, 128, 0, MatchVerdict::Found},
};

class MatchRuleTable : public testing::TestWithParam<MatchCase>
{};

TEST_P(MatchRuleTable, DecidesFoundOrUpgrade)
{
    const MatchCase& c = GetParam();
    BitrateRules rules;
    rules.Work2Bitr = true;
    rules.OgrBitrBest = c.Boundary;
    rules.MinBitrateIfFound = 128;
    rules.BestBitrateInSlave = 256;
    rules.BestBitrate = c.Gain;
    rules.BestBitrateValue = 50;
    const auto master = static_cast<std::uint16_t>(c.Master);
    const auto slave = static_cast<std::uint16_t>(c.Slave);
    EXPECT_EQ(matching::ApplyMatchRule(rules, master, slave), c.Expected);
    rules.Work2Bitr = false;
    EXPECT_EQ(matching::ApplyMatchRule(rules, master, slave), MatchVerdict::Found);
}

INSTANTIATE_TEST_SUITE_P(Table, MatchRuleTable, testing::ValuesIn(MatchCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(BitrateRules, UpgradeNoteAndUnknownReason)
{
    EXPECT_EQ(matching::UpgradeNote(128, 320), "HQ: M 128 => S 320");
    EXPECT_EQ(matching::UpgradeNote(1410, 0), "HQ: M 1410 => S 0");
    EXPECT_EQ(matching::UnknownBitrateReason, "Unknown Bitrate");
}

TEST(BitrateRules, UnknownBitrateRuleNeedsBitratesOnAndAdd)
{
    BitrateRules rules;
    EXPECT_FALSE(matching::UnknownBitrateApplies(rules, 0));
    rules.Work2Bitr = true;
    EXPECT_TRUE(matching::UnknownBitrateApplies(rules, 0));
    EXPECT_FALSE(matching::UnknownBitrateApplies(rules, 128));
    rules.Unknown = UnknownBitrate::Skip;
    EXPECT_FALSE(matching::UnknownBitrateApplies(rules, 0));
}

} // namespace
