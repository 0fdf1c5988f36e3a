#pragma once

// Reading and writing "Orvantis.ini": section "Options" with one key per setting and section
// "LANG" with LangFile. Switches are written "1"/"0" and read as on for any integer but 0; indexes
// are decimal; number texts and paths are stored exactly as shown. A missing key, and a switch or
// index that is not an integer, take the default.

#include "core/Result.h"
#include "core/settings/IniFile.h"
#include "core/settings/Options.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

namespace orvantis::settings {

inline constexpr std::string_view OptionsSection = "Options";
inline constexpr std::string_view LangSection = "LANG";
inline constexpr std::string_view LangFileKey = "LangFile";
inline constexpr std::string_view DefaultLangFile = "Default";
inline constexpr int StoredKeyCount = 46; // keys of "Options"

enum class SettingKind
{
    Switch, // "1"/"0"; a check box
    Index,  // decimal index; a selector or radio group
    Number, // the number field's text, stored unchanged; a number field with a range
    Path,   // text stored unchanged
};

// One setting: its key in the file, the field of Options that holds it, the control that shows it
// and that control's range. Reading, writing and the controls of the window all go by this table;
// the defaults are the initialisers of Options (paths: the program folder), and nothing else
// repeats them.
struct SettingDescriptor
{
    std::string_view Key; // empty: not stored; the record still carries it and its control
    SettingKind Kind = SettingKind::Switch;
    bool Options::*Switch = nullptr;       // Kind Switch
    int Options::*Index = nullptr;         // Kind Index
    NumberText Options::*Number = nullptr; // Kind Number
    std::string Options::*Text = nullptr;  // Kind Path
    std::string_view Control;              // object name of the control; empty: kept in memory only
    int Minimum = 0;                       // Number and Index: the range of the control
    int Maximum = 0;
};

inline constexpr int SettingCount = StoredKeyCount + 2; // the stored keys and the two without a key

// Every setting in the order the program reads them at start-up (a switch read later can undo an
// earlier one), then the two without a key.
const std::array<SettingDescriptor, SettingCount>& SettingsTable() noexcept;
// The setting of a key or of a control name; null when none.
const SettingDescriptor* SettingByKey(std::string_view key) noexcept;
const SettingDescriptor* SettingByControl(std::string_view control) noexcept;
// The setting of a field of the record; null for a field that is not in the table.
const SettingDescriptor* SettingOf(bool Options::*field) noexcept;
const SettingDescriptor* SettingOf(int Options::*field) noexcept;
const SettingDescriptor* SettingOf(NumberText Options::*field) noexcept;
const SettingDescriptor* SettingOf(std::string Options::*field) noexcept;

// The two upgrade rules exclude each other: the switch that turning field on turns off, or null.
bool Options::*SwitchTurnedOffBy(bool Options::*field) noexcept;

// Optional sign and decimal digits that fit an int; nothing else (no blanks).
std::optional<int> ParseInteger(std::string_view text) noexcept;

// The settings the file holds, the defaults for what it lacks; paths default to programFolder
// (Windows-1251, no trailing separator). As when the switches are set one by one at start-up,
// the two upgrade rules stay exclusive: when both are stored on, only BestBitrate stays on.
// LangFile is never read.
Options ReadSettings(const IniFile& ini, std::string_view programFolder);
// The same from a file; a missing or unreadable file reads as a file without keys.
Options ReadSettings(const std::filesystem::path& settingsFile, std::string_view programFolder);

// All the keys into "Options" in the program's write order, then "LANG"/LangFile (the LangFile
// text, or "Default" when it is empty). Other lines of the file are kept.
void StoreSettings(const Options& options, IniFile& ini);

// StoreSettings over the current file, written through a temporary file: on failure the old file
// is untouched and the error carries "Не могу записать файл: <path>" (Windows-1251) in Detail.
[[nodiscard]] Result<Done> WriteSettings(const Options& options, const std::filesystem::path& settingsFile);

} // namespace orvantis::settings
