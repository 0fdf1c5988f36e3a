/*
 * Keeps the program's live settings record and the two word lists, and announces each setting
 * whose value changes. Load walks the settings table and routes each entry to the setter for its
 * kind. Each setter compares, stores and then calls Announce, so an unchanged value stays silent.
 * Announce emits Changed and, for some switches, a signal of their own. ReadLists and ReadSettings
 * fill the model from the files of m_files, and ReadSettings ends in Load; WriteSettings and
 * WriteListsAndCleanUp write the same state back.
 */
#include "settings/SettingsModel.h"

#include "core/settings/WordLists.h"
#include "platform/FilePaths.h"

#include <filesystem>
#include <system_error>

namespace orvantis::app {

using settings::SettingDescriptor;
using settings::SettingKind;

using settings::SettingOf;

// The defaults can read m_files here because m_files is declared before m_options, so it is
// already initialised when m_options is built.
SettingsModel::SettingsModel(settings::ProgramFiles files, QObject* parent)
    : QObject(parent), m_files(std::move(files)), m_options(settings::DefaultOptions(m_files.ProgramFolderText()))
{}

void SettingsModel::Load(const settings::Options& options)
{
    // Table order matters: a switch set later can turn off one set earlier through SetSwitch, so
    // the last one switched on in the table is the one that stays on.
    for (const SettingDescriptor& setting : settings::SettingsTable()) {
        switch (setting.Kind) {
        case SettingKind::Switch:
            SetSwitch(setting.Switch, options.*setting.Switch);
            break;
        case SettingKind::Index:
            SetIndex(setting.Index, options.*setting.Index);
            break;
        case SettingKind::Number:
            // The text is passed rather than the value, so a number that is out of range keeps its
            // text as written.
            SetNumberText(setting.Number, (options.*setting.Number).Text());
            break;
        case SettingKind::Path:
            SetPath(setting.Text, options.*setting.Text);
            break;
        }
    }
    // LangFile is copied outside the table and goes through no setter, so its change is never
    // announced.
    m_options.LangFile = options.LangFile;
}

void SettingsModel::SetSwitch(bool settings::Options::*field, bool on)
{
    // The early return keeps repeated loads from re-announcing and ends the chain of SetSwitch
    // calls made below.
    if (m_options.*field == on)
        return;
    m_options.*field = on;
    // A field that is missing from the table is still stored, only without a signal.
    if (const SettingDescriptor* setting = SettingOf(field))
        Announce(*setting);
    // Switching A on calls SetSwitch(B, false); if B is already off, that returns at once.
    // Switching off never follows a pairing, so the recursion is at most one level deep.
    if (bool settings::Options::*other = settings::SwitchTurnedOffBy(field); on && other != nullptr)
        SetSwitch(other, false);
}

void SettingsModel::SetIndex(int settings::Options::*field, int index)
{
    if (m_options.*field == index)
        return;
    m_options.*field = index;
    if (const SettingDescriptor* setting = SettingOf(field))
        Announce(*setting);
}

void SettingsModel::SetNumberText(settings::NumberText settings::Options::*field, std::string text)
{
    // The texts are compared as strings, so "010" after "10" counts as a change even if both parse
    // alike.
    if ((m_options.*field).Text() == text)
        return;
    (m_options.*field).SetText(std::move(text));
    if (const SettingDescriptor* setting = SettingOf(field))
        Announce(*setting);
}

void SettingsModel::SetPath(std::string settings::Options::*field, std::string text)
{
    if (m_options.*field == text)
        return;
    m_options.*field = std::move(text);
    if (const SettingDescriptor* setting = SettingOf(field))
        Announce(*setting);
}

QString SettingsModel::PathOf(std::string settings::Options::*field) const
{
    return FromFsPath(settings::PathFromText(m_options.*field));
}

void SettingsModel::SetPathOf(std::string settings::Options::*field, const QString& path)
{
    SetPath(field, settings::TextFromPath(ToFsPath(path)));
}

void SettingsModel::Announce(const SettingDescriptor& setting)
{
    emit Changed(setting);
    // Only switches have dedicated signals; the other kinds end with Changed.
    if (setting.Kind != SettingKind::Switch)
        return;
    const bool on = m_options.*setting.Switch;
    // Both bitrate switches share one signal because its handler re-reads both values.
    if (setting.Switch == &settings::Options::Work2Bitr || setting.Switch == &settings::Options::CheckBitrNeedArt)
        emit BitrateSwitchToggled();
    else if (setting.Switch == &settings::Options::AutoSetBitrateCol && on)
        emit AutoSetNumColsTurnedOn();
    else if (setting.Switch == &settings::Options::FindType)
        emit FindTypeToggled(on);
    else if (setting.Switch == &settings::Options::SimpleGridView)
        emit GridViewToggled(on);
    else if (setting.Switch == &settings::Options::GridHintsHide)
        emit GridHintsToggled(on);
    else if (setting.Switch == &settings::Options::AllHintsHide)
        emit ControlHintsToggled(on);
}

void SettingsModel::ReadLists()
{
    m_search = settings::SearchList(settings::LoadSearchListFile(m_files.SearchListFile()));
    // A first start (no file yet) begins with the default list; exit writes it out.
    m_ignore = settings::IgnoreList(settings::LoadIgnoreListOrDefault(m_files.IgnoreListFile()));
}

void SettingsModel::ReadSettings()
{
    const std::filesystem::path file = m_files.SettingsFile();
    std::error_code error;
    // The check runs before ReadSettings. With the error_code form a failed check does not throw;
    // it reads as absent and so counts as a first start. An empty file path is never treated as a
    // first start.
    const bool firstStart = !file.empty() && !std::filesystem::exists(file, error);
    settings::Options options = settings::ReadSettings(file, m_files.ProgramFolderText());
    // A new user meets 21 picture-only buttons first: their hints are on until the user turns
    // them off (a settings file without the key keeps the usual default).
    if (firstStart)
        options.AllHintsHide = false;
    // The hint override is made before Load, so its change is announced like any other.
    Load(options);
}

Result<Done> SettingsModel::WriteSettings() const
{
    return settings::WriteSettings(m_options, m_files.SettingsFile());
}

void SettingsModel::WriteListsAndCleanUp() const
{
    const auto listsSaved =
        settings::SaveLists(m_ignore.Entries(), m_search.Entries(), m_files.IgnoreListFile(), m_files.SearchListFile());
    // Temporary files are kept when the lists could not be saved.
    if (listsSaved)
        settings::DeleteTemporaryFiles(m_files);
}

} // namespace orvantis::app
