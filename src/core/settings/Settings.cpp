/*
 * Keeps one constant table describing every setting: its key in the file, exactly one pointer to
 * the Options member it fills, its control name and its range. ReadSettings walks the table in
 * order and applies stored values, using file-order switch clicks so the BestBitrate and
 * OgrBitrBest pair stays exclusive. StoreSettings writes keys in WriteOrder, a separate order that
 * a static_assert checks against the table. Lookups by key, control or member scan the table
 * linearly.
 */
#include "core/settings/Settings.h"

#include <array>
#include <charconv>
#include <stdexcept>

namespace orvantis::settings {

namespace {

// Switches range over 0..1, and the three other member pointers stay null so that each entry has
// one kind.
constexpr SettingDescriptor SwitchKey(std::string_view key, bool Options::*field, std::string_view control)
{
    return SettingDescriptor{key, SettingKind::Switch, field, nullptr, nullptr, nullptr, control, 0, 1};
}
constexpr SettingDescriptor IndexKey(std::string_view key, int Options::*field, std::string_view control, int last)
{
    return SettingDescriptor{key, SettingKind::Index, nullptr, field, nullptr, nullptr, control, 0, last};
}
constexpr SettingDescriptor NumberKey(std::string_view key, NumberText Options::*field, std::string_view control,
                                      int minimum, int maximum)
{
    return SettingDescriptor{key, SettingKind::Number, nullptr, nullptr, field, nullptr, control, minimum, maximum};
}
constexpr SettingDescriptor PathKey(std::string_view key, std::string Options::*field, std::string_view control = {})
{
    // Path settings have a zero range and may have no control name.
    return SettingDescriptor{key, SettingKind::Path, nullptr, nullptr, nullptr, field, control, 0, 0};
}

// The order of reading matters: a switch set later can undo an earlier one (the upgrade rules).
constexpr std::array<SettingDescriptor, SettingCount> Table = {
    IndexKey("ModeOfSearch", &Options::ModeOfSearch, "cbMode", 4),
    SwitchKey("IgnoreWordsDiff", &Options::IgnoreWordsDiff, "chbIgnoreTypeDiff"),
    SwitchKey("IgnoreWordsDup", &Options::IgnoreWordsDup, "chbIgnoreTypeDup"),
    NumberKey("DiffMatchPercent", &Options::DiffMatchPercent, "seDiffMatchPercent", 20, 100),
    NumberKey("DupMatchPercent", &Options::DupMatchPercent, "seDupMatchPercent", 20, 100),
    NumberKey("SearchMatchPercent", &Options::SearchMatchPercent, "seNeedMatchPercent", 20, 100),
    SwitchKey("FindType", &Options::FindType, "chbFind"),
    SwitchKey("OpenFile", &Options::OpenFile, "chbOpenFile"),
    PathKey("LastPathToSave", &Options::LastPathToSave),
    PathKey("LastPathMaster", &Options::LastPathMaster),
    PathKey("LastPathSlave", &Options::LastPathSlave),
    PathKey("MyCatPath", &Options::MyCatPath, "edPathMyCat"),
    SwitchKey("CloseQuery", &Options::CloseQuery, "chbCloseQuery"),
    SwitchKey("AllHintsHide", &Options::AllHintsHide, "chbDisableHints"),
    SwitchKey("GridHintsHide", &Options::GridHintsHide, "chbDisableGridHints"),
    SwitchKey("Work2Bitr", &Options::Work2Bitr, "chbWork2Bitr"),
    SwitchKey("OgrBitrMin", &Options::OgrBitrMin, "chbOgrBitr"),
    NumberKey("MinBitrate", &Options::MinBitrate, "seOgrBitr", 16, 1410),
    NumberKey("BestBitrateInSlave", &Options::BestBitrateInSlave, "seOgrBitr2", 16, 1410),
    NumberKey("BestBitrateValue", &Options::BestBitrateValue, "seBestBitrate", 1, 1000),
    SwitchKey("OgrBitrBest", &Options::OgrBitrBest, "chbOgrBitr2"),
    NumberKey("MinBitrateIfFound", &Options::MinBitrateIfFound, "seOgrBitrMin", 16, 1410),
    NumberKey("MinBitrForSearchArtists", &Options::MinBitrForSearchArtists, "seNeedBitrValue", 16, 1410),
    SwitchKey("SeeNeedArtBitrate", &Options::SeeNeedArtBitrate, "chbNeedArtBitr"),
    SwitchKey("GreedModeSearchArt", &Options::GreedModeSearchArt, "chbGreedModeSearchArt"),
    SwitchKey("SimpleGridView", &Options::SimpleGridView, "chbGridView"),
    SwitchKey("LookFavorites", &Options::LookFavorites, "chbLookFavorites"),
    SwitchKey("AutoSetBitrateCol", &Options::AutoSetBitrateCol, "chbAutoSetNumCols"),
    SwitchKey("DupGreedMode", &Options::DupGreedMode, "chbDupGreedMode"),
    IndexKey("SummMode", &Options::SummMode, "cbSummMode", 4),
    SwitchKey("Test_IgnoreValues", &Options::Test_IgnoreValues, "cbTest_IgnoreValues"),
    SwitchKey("BestBitrate", &Options::BestBitrate, "chbBestBitrate"),
    SwitchKey("ShowMasterRightPanel", &Options::ShowMasterRightPanel, "chbMPanel"),
    SwitchKey("ShowSlaveRightPanel", &Options::ShowSlaveRightPanel, "chbSPanel"),
    SwitchKey("ShowResultRightPanel", &Options::ShowResultRightPanel, "chbRPanel"),
    SwitchKey("CheckBitrNeedArt", &Options::CheckBitrNeedArt, "chbCheckBitrNeedArt"),
    IndexKey("UnknBitrNeedArt", &Options::UnknBitrNeedArt, "rgUnknBitrNeedArt", 1),
    SwitchKey("RefineNumbers", &Options::RefineNumbers, "chbRefineNumbers"),
    SwitchKey("RefineWordBounds", &Options::RefineWordBounds, "chbRefineWordBounds"),
    SwitchKey("RefineWholeWords", &Options::RefineWholeWords, "chbRefineWholeWords"),
    SwitchKey("RefineEntities", &Options::RefineEntities, "chbRefineEntities"),
    SwitchKey("RefineAliases", &Options::RefineAliases, "chbRefineAliases"),
    SwitchKey("RefineCredits", &Options::RefineCredits, "chbRefineCredits"),
    SwitchKey("UseDecisions", &Options::UseDecisions, "chbUseDecisions"),
    NumberKey("NearestFloor", &Options::NearestFloor, "seNearestFloor", 0, 100),
    IndexKey("InterfaceLanguage", &Options::InterfaceLanguage, "cbInterfaceLanguage", 2),
    // No key: every start begins with the record's initial values.
    SwitchKey({}, &Options::DiffGreedMode, "chbDiffGreedMode"),
    IndexKey({}, &Options::UnknBitrtWish, "rgUnknBitrtWish", 1),
};

// The order of writing differs from the order of reading (ModeOfSearch, for one, is written
// later); keyless entries are left out.
constexpr std::array<std::string_view, StoredKeyCount> WriteOrder = {
    "IgnoreWordsDiff",
    "IgnoreWordsDup",
    "DiffMatchPercent",
    "DupMatchPercent",
    "SearchMatchPercent",
    "FindType",
    "OpenFile",
    "LastPathToSave",
    "LastPathMaster",
    "LastPathSlave",
    "MyCatPath",
    "CloseQuery",
    "AllHintsHide",
    "GridHintsHide",
    "Work2Bitr",
    "OgrBitrMin",
    "MinBitrate",
    "BestBitrateValue",
    "OgrBitrBest",
    "BestBitrateInSlave",
    "MinBitrateIfFound",
    "MinBitrForSearchArtists",
    "SeeNeedArtBitrate",
    "GreedModeSearchArt",
    "SimpleGridView",
    "LookFavorites",
    "ModeOfSearch",
    "AutoSetBitrateCol",
    "DupGreedMode",
    "SummMode",
    "Test_IgnoreValues",
    "BestBitrate",
    "ShowMasterRightPanel",
    "ShowSlaveRightPanel",
    "ShowResultRightPanel",
    "CheckBitrNeedArt",
    "UnknBitrNeedArt",
    "RefineNumbers",
    "RefineWordBounds",
    "RefineWholeWords",
    "RefineEntities",
    "RefineAliases",
    "RefineCredits",
    "UseDecisions",
    "NearestFloor",
    "InterfaceLanguage",
};

// Checked at compile time: each keyed table entry occurs exactly once in WriteOrder.
constexpr bool WriteOrderCoversEveryKeyOnce()
{
    for (const SettingDescriptor& field : Table) {
        if (field.Key.empty())
            continue;
        int seen = 0;
        for (const std::string_view key : WriteOrder)
            seen += key == field.Key ? 1 : 0;
        if (seen != 1)
            return false;
    }
    return true;
}
static_assert(WriteOrderCoversEveryKeyOnce());

const SettingDescriptor& FieldOf(std::string_view key)
{
    if (const SettingDescriptor* field = SettingByKey(key))
        return *field;
    // Reached only when WriteOrder names a key that the table lacks.
    throw std::logic_error("unknown settings key"); // the two tables disagree: a bug
}

// Sets one switch as a click by the user would, with the rule that keeps the two upgrade rules
// exclusive.
void SetSwitch(Options& options, bool Options::*field, bool on)
{
    // An unchanged value returns early, so the paired switch is left untouched; only turning a
    // switch on clears its partner. If the file has OgrBitrBest=1 and BestBitrate=1, OgrBitrBest
    // is set first, then BestBitrate turns it off, leaving BestBitrate alone on.
    if (options.*field == on)
        return;
    options.*field = on;
    if (bool Options::*other = on ? SwitchTurnedOffBy(field) : nullptr)
        options.*other = false;
}

} // namespace

const std::array<SettingDescriptor, SettingCount>& SettingsTable() noexcept
{
    return Table;
}

const SettingDescriptor* SettingByKey(std::string_view key) noexcept
{
    // An empty key returns null, so the two keyless entries are never found by key.
    if (key.empty())
        return nullptr;
    for (const SettingDescriptor& field : Table)
        if (field.Key == key)
            return &field;
    return nullptr;
}

const SettingDescriptor* SettingByControl(std::string_view control) noexcept
{
    // An empty control returns null, so path entries without a control never match.
    if (control.empty())
        return nullptr;
    for (const SettingDescriptor& field : Table)
        if (field.Control == control)
            return &field;
    return nullptr;
}

namespace {

// Entries of other kinds hold null in this member, so a non-null field can only match an entry of
// its own kind.
template <typename Field, typename Member> const SettingDescriptor* FindByField(Field field, Member member) noexcept
{
    for (const SettingDescriptor& setting : Table)
        if (setting.*member == field)
            return &setting;
    return nullptr;
}

} // namespace

const SettingDescriptor* SettingOf(bool Options::*field) noexcept
{
    return FindByField(field, &SettingDescriptor::Switch);
}

const SettingDescriptor* SettingOf(int Options::*field) noexcept
{
    return FindByField(field, &SettingDescriptor::Index);
}

const SettingDescriptor* SettingOf(NumberText Options::*field) noexcept
{
    return FindByField(field, &SettingDescriptor::Number);
}

const SettingDescriptor* SettingOf(std::string Options::*field) noexcept
{
    return FindByField(field, &SettingDescriptor::Text);
}

bool Options::*SwitchTurnedOffBy(bool Options::*field) noexcept
{
    // Returns the partner of either switch in the exclusive pair, and null for every other switch.
    if (field == &Options::OgrBitrBest)
        return &Options::BestBitrate;
    if (field == &Options::BestBitrate)
        return &Options::OgrBitrBest;
    return nullptr;
}

std::optional<int> ParseInteger(std::string_view text) noexcept
{
    // "+5" gives 5, "-5" gives -5, and "+-5", " 5", "5x" and the empty string give nothing; a
    // value beyond int makes from_chars report result_out_of_range, which also gives nothing.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1); // from_chars takes '-' but not '+'
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

namespace {

// A refinement key missing from a file of settings reads as off: a file written before the
// refinements existed gives the results it gave then. Without any settings (a first start) the
// defaults hold.
bool AbsentSwitch(const SettingDescriptor& field, const Options& defaults, bool anyStored)
{
    // For a file that holds only ModeOfSearch=2, RefineNumbers reads as false; with no stored key
    // at all it keeps the first-run default of true.
    return anyStored && field.Key.starts_with("Refine") ? false : defaults.*field.Switch;
}

bool AnyKeyStored(const IniFile& ini)
{
    // Only keys in the options section count; a file holding only the LANG section counts as
    // having nothing stored.
    for (const SettingDescriptor& field : Table)
        if (!field.Key.empty() && ini.Value(OptionsSection, field.Key))
            return true;
    return false;
}

} // namespace

Options ReadSettings(const IniFile& ini, std::string_view programFolder)
{
    // DefaultOptions supplies the paths and the first-run refinements; all other defaults come
    // from the record's initial values.
    const Options defaults = DefaultOptions(programFolder);
    // Switches are set in file order, so that a later one can undo an earlier one as at start-up
    // (the two upgrade rules start off, as the controls do).
    Options options = defaults;
    const bool anyStored = AnyKeyStored(ini);
    for (const SettingDescriptor& field : Table) {
        if (field.Key.empty())
            continue;
        const std::optional<std::string> stored = ini.Value(OptionsSection, field.Key);
        // Paths take the stored text as it is, and an empty stored value empties the path.
        if (field.Text != nullptr) {
            if (stored)
                options.*field.Text = *stored;
            continue;
        }
        if (field.Number != nullptr) {
            if (stored)
                (options.*field.Number).SetText(*stored);
            continue;
        }
        // Any non-zero number turns a switch on ("2" included), while unreadable text such as
        // "yes" counts as absent.
        const std::optional<int> number = stored ? ParseInteger(*stored) : std::nullopt;
        if (field.Index != nullptr)
            options.*field.Index = number ? *number : defaults.*field.Index;
        else
            SetSwitch(options, field.Switch, number ? *number != 0 : AbsentSwitch(field, defaults, anyStored));
    }
    return options;
}

Options ReadSettings(const std::filesystem::path& settingsFile, std::string_view programFolder)
{
    // A missing file reads as having no keys, so the first-run defaults apply, refinements
    // included.
    return ReadSettings(IniFile::Load(settingsFile), programFolder);
}

void StoreSettings(const Options& options, IniFile& ini)
{
    // Keys already in the file are rewritten in place; missing ones are appended after the
    // section's last key, in WriteOrder.
    for (const std::string_view key : WriteOrder) {
        const SettingDescriptor& field = FieldOf(key);
        if (field.Switch != nullptr)
            ini.SetValue(OptionsSection, key, options.*field.Switch ? "1" : "0");
        else if (field.Index != nullptr)
            ini.SetValue(OptionsSection, key, std::to_string(options.*field.Index));
        else if (field.Number != nullptr)
            ini.SetValue(OptionsSection, key, (options.*field.Number).Text());
        else
            ini.SetValue(OptionsSection, key, options.*field.Text);
    }
    // An empty LangFile is written as DefaultLangFile.
    ini.SetValue(LangSection, LangFileKey, options.LangFile.empty() ? DefaultLangFile : options.LangFile);
}

Result<Done> WriteSettings(const Options& options, const std::filesystem::path& settingsFile)
{
    // The existing file is loaded first, so its comments, unknown keys and other sections survive
    // the save.
    IniFile ini = IniFile::Load(settingsFile);
    StoreSettings(options, ini);
    return ini.Save(settingsFile);
}

} // namespace orvantis::settings
