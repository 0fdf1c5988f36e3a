#pragma once

// Wing "settings": this model, the bindings of controls to it, the settings page with its lists,
// number fields and radio groups, and the test page.
//
// The live settings of the program from start-up to shut-down: the settings record, the two word
// lists (ignore list, search list) and where their files are. The controls write into it as the
// user changes them and show what it holds; everything else reads the settings here, never from a
// control. Number settings keep the text their field shows (also out of range) until the field
// clamps it.

#include "core/Result.h"
#include "core/settings/Options.h"
#include "core/settings/ProgramFiles.h"
#include "core/settings/Settings.h"
#include "core/settings/WordLists.h"

#include <QObject>
#include <QString>
#include <string>
#include <vector>

namespace orvantis::app {

class SettingsModel final : public QObject
{
    Q_OBJECT
  public:
    // files: where the settings and lists are read and written (empty: nowhere; the page alone).
    explicit SettingsModel(settings::ProgramFiles files = {}, QObject* parent = nullptr);

    const settings::Options& Options() const noexcept { return m_options; }
    const settings::ProgramFiles& Files() const noexcept { return m_files; }

    // Puts every setting in, in the order of the settings table, as if each were set one by one:
    // every value that changes is announced, so a switch runs its handlers as a click would and a
    // later switch can undo an earlier one (the upgrade rules).
    void Load(const settings::Options& options);

    // One setting. Nothing happens when the value is already held; otherwise Changed, and for a
    // switch its own signal below. Turning one upgrade rule on turns the other off.
    void SetSwitch(bool settings::Options::*field, bool on);
    void SetIndex(int settings::Options::*field, int index);
    void SetNumberText(settings::NumberText settings::Options::*field, std::string text);
    void SetPath(std::string settings::Options::*field, std::string text); // Windows-1251
    // A path setting as a file name of the desktop, and back.
    QString PathOf(std::string settings::Options::*field) const;
    void SetPathOf(std::string settings::Options::*field, const QString& path);

    // The lists, edited in place by the settings page.
    settings::IgnoreList& IgnoreWords() noexcept { return m_ignore; }
    settings::SearchList& SearchArtists() noexcept { return m_search; }
    const std::vector<std::string>& IgnoreEntries() const noexcept { return m_ignore.Entries(); }
    const std::vector<std::string>& SearchEntries() const noexcept { return m_search.Entries(); }

    // Start-up: the lists (a first start begins with the default ignore list), then the settings
    // file, put in with Load. Files missing or unreadable read as empty; without a settings file
    // (a first start) the controls' hints are shown.
    void ReadLists();
    void ReadSettings();
    // Shut-down: the settings file (its failure is the error, with the text to show), then the
    // lists and the temporary files; a list that cannot be written ends that step silently.
    [[nodiscard]] Result<Done> WriteSettings() const;
    void WriteListsAndCleanUp() const;

  signals:
    // Any setting whose value changed (also by Load).
    void Changed(const orvantis::settings::SettingDescriptor& setting);
    // The switches the window acts on.
    void BitrateSwitchToggled();           // Work2Bitr or CheckBitrNeedArt
    void AutoSetNumColsTurnedOn();         // AutoSetBitrateCol turned on: detect the column numbers
    void FindTypeToggled(bool on);         // FindType
    void GridViewToggled(bool on);         // SimpleGridView
    void GridHintsToggled(bool on);        // GridHintsHide
    void ControlHintsToggled(bool hidden); // AllHintsHide

  private:
    void Announce(const settings::SettingDescriptor& setting);

    settings::ProgramFiles m_files;
    settings::Options m_options;
    settings::IgnoreList m_ignore;
    settings::SearchList m_search;
};

} // namespace orvantis::app
