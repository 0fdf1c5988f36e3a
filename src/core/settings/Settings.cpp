#include "core/settings/Settings.h"

#include <array>
#include <charconv>
#include <stdexcept>

namespace orvantis::settings {

namespace {

// One stored setting: its key and the field that holds it (exactly one pointer is set).
struct StoredField
{
    std::string_view Key;
    bool Options::*Switch = nullptr;
    int Options::*Index = nullptr;
    std::string Options::*Text = nullptr; // number text or path, stored unchanged
};

constexpr StoredField SwitchKey(std::string_view key, bool Options::*field)
{
    return StoredField{key, field, nullptr, nullptr};
}
constexpr StoredField IndexKey(std::string_view key, int Options::*field)
{
    return StoredField{key, nullptr, field, nullptr};
}
constexpr StoredField TextKey(std::string_view key, std::string Options::*field)
{
    return StoredField{key, nullptr, nullptr, field};
}

// The order of reading matters: a switch set later can undo an earlier one (the upgrade rules).
constexpr std::array<StoredField, StoredKeyCount> ReadOrder = {
    IndexKey("ModeOfSearch", &Options::ModeOfSearch),
    SwitchKey("IgnoreWordsDiff", &Options::IgnoreWordsDiff),
    SwitchKey("IgnoreWordsDup", &Options::IgnoreWordsDup),
    TextKey("DiffMatchPercent", &Options::DiffMatchPercent),
    TextKey("DupMatchPercent", &Options::DupMatchPercent),
    TextKey("SearchMatchPercent", &Options::SearchMatchPercent),
    SwitchKey("FindType", &Options::FindType),
    SwitchKey("OpenFile", &Options::OpenFile),
    TextKey("LastPathToSave", &Options::LastPathToSave),
    TextKey("LastPathMaster", &Options::LastPathMaster),
    TextKey("LastPathSlave", &Options::LastPathSlave),
    TextKey("MyCatPath", &Options::MyCatPath),
    SwitchKey("CloseQuery", &Options::CloseQuery),
    SwitchKey("AllHintsHide", &Options::AllHintsHide),
    SwitchKey("GridHintsHide", &Options::GridHintsHide),
    SwitchKey("Work2Bitr", &Options::Work2Bitr),
    SwitchKey("OgrBitrMin", &Options::OgrBitrMin),
    TextKey("MinBitrate", &Options::MinBitrate),
    TextKey("BestBitrateInSlave", &Options::BestBitrateInSlave),
    TextKey("BestBitrateValue", &Options::BestBitrateValue),
    SwitchKey("OgrBitrBest", &Options::OgrBitrBest),
    TextKey("MinBitrateIfFound", &Options::MinBitrateIfFound),
    TextKey("MinBitrForSearchArtists", &Options::MinBitrForSearchArtists),
    SwitchKey("SeeNeedArtBitrate", &Options::SeeNeedArtBitrate),
    SwitchKey("GreedModeSearchArt", &Options::GreedModeSearchArt),
    SwitchKey("SimpleGridView", &Options::SimpleGridView),
    SwitchKey("LookFavorites", &Options::LookFavorites),
    SwitchKey("AutoSetBitrateCol", &Options::AutoSetBitrateCol),
    SwitchKey("DupGreedMode", &Options::DupGreedMode),
    IndexKey("SummMode", &Options::SummMode),
    SwitchKey("Test_IgnoreValues", &Options::Test_IgnoreValues),
    SwitchKey("BestBitrate", &Options::BestBitrate),
    SwitchKey("ShowMasterRightPanel", &Options::ShowMasterRightPanel),
    SwitchKey("ShowSlaveRightPanel", &Options::ShowSlaveRightPanel),
    SwitchKey("ShowResultRightPanel", &Options::ShowResultRightPanel),
    SwitchKey("CheckBitrNeedArt", &Options::CheckBitrNeedArt),
    IndexKey("UnknBitrNeedArt", &Options::UnknBitrNeedArt),
};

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
};

constexpr bool WriteOrderCoversEveryKeyOnce()
{
    for (const StoredField& field : ReadOrder) {
        int seen = 0;
        for (const std::string_view key : WriteOrder)
            seen += key == field.Key ? 1 : 0;
        if (seen != 1)
            return false;
    }
    return true;
}
static_assert(WriteOrderCoversEveryKeyOnce());

const StoredField& FieldOf(std::string_view key)
{
    for (const StoredField& field : ReadOrder)
        if (field.Key == key)
            return field;
    throw std::logic_error("unknown settings key"); // the two tables disagree: a bug
}

// Sets one switch as a click by the user would, with the handlers that keep the two upgrade
// rules exclusive.
void SetSwitch(Options& options, bool Options::*field, bool on)
{
    if (options.*field == on)
        return;
    options.*field = on;
    if (field == &Options::OgrBitrBest && on && options.BestBitrate)
        options.BestBitrate = false;
    if (field == &Options::BestBitrate && on && options.OgrBitrBest)
        options.OgrBitrBest = false;
}

} // namespace

std::optional<int> ParseInteger(std::string_view text) noexcept
{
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

Options ReadSettings(const IniFile& ini, std::string_view programFolder)
{
    const Options defaults = DefaultOptions(programFolder);
    // Switches are set in file order, so that a later one can undo an earlier one as at start-up
    // (the two upgrade rules start off, as the controls do).
    Options options = defaults;
    for (const StoredField& field : ReadOrder) {
        const std::optional<std::string> stored = ini.Value(OptionsSection, field.Key);
        if (field.Text != nullptr) {
            if (stored)
                options.*field.Text = *stored;
            continue;
        }
        const std::optional<int> number = stored ? ParseInteger(*stored) : std::nullopt;
        if (field.Index != nullptr)
            options.*field.Index = number ? *number : defaults.*field.Index;
        else
            SetSwitch(options, field.Switch, number ? *number != 0 : defaults.*field.Switch);
    }
    return options;
}

Options ReadSettings(const std::filesystem::path& settingsFile, std::string_view programFolder)
{
    return ReadSettings(IniFile::Load(settingsFile), programFolder);
}

void StoreSettings(const Options& options, IniFile& ini)
{
    for (const std::string_view key : WriteOrder) {
        const StoredField& field = FieldOf(key);
        if (field.Switch != nullptr)
            ini.SetValue(OptionsSection, key, options.*field.Switch ? "1" : "0");
        else if (field.Index != nullptr)
            ini.SetValue(OptionsSection, key, std::to_string(options.*field.Index));
        else
            ini.SetValue(OptionsSection, key, options.*field.Text);
    }
    ini.SetValue(LangSection, LangFileKey, options.LangFile.empty() ? DefaultLangFile : options.LangFile);
}

Result<Done> WriteSettings(const Options& options, const std::filesystem::path& settingsFile)
{
    IniFile ini = IniFile::Load(settingsFile);
    StoreSettings(options, ini);
    return ini.Save(settingsFile);
}

} // namespace orvantis::settings
