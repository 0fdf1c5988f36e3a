#pragma once

// The page "НАСТРОЙКИ": the ignore list and the search list with their commands, and the settings
// sub-pages "РАЗЛИЧИЯ", " ДУБЛИКАТЫ", "ПОИСК ИСПОЛНИТЕЛЕЙ", "РАЗНОЕ" and "ТЕСТ" (pc_2). Its
// controls hold the live settings from start-up to shut-down; the main window puts the settings
// in with SetOptions and takes them back with StoreOptions.

#include "core/settings/Options.h"
#include "core/settings/WordLists.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

namespace orvantis::app {
class SettingControls;
}

namespace Ui {
class TSettingsPage;
class DiffSettingsTab;
class DupSettingsTab;
class ArtistSearchSettingsTab;
class MiscSettingsTab;
class TestSettingsTab;
} // namespace Ui

class TSettingsPage final : public QWidget
{
    Q_OBJECT
  public:
    // Shows a warning with one OK button (the list messages).
    using WarningSink = std::function<void(const QString& text)>;
    // The file chosen in an open dialog, or an empty text when cancelled. filter is in Qt's form.
    using FileChooser = std::function<QString(const QString& title, const QString& folder, const QString& filter)>;

    explicit TSettingsPage(QWidget* parent = nullptr);
    ~TSettingsPage() override;

    // Both default to plain Qt dialogs parented to the page.
    void SetWarningSink(WarningSink sink);
    void SetFileChooser(FileChooser chooser);
    // The program's folder: add-from-file starts in its parent folder.
    void SetProgramFolder(const QString& folder);

    // Puts the page's own settings into its controls in the order of the settings table, so a
    // switch that changes runs its handler (and emits its signal) as a click would. ModeOfSearch,
    // SummMode, the side panels, LastPathToSave/Master/Slave and LangFile are not the page's and
    // are ignored. edPathMyCat shows MyCatPath only if that file exists.
    void SetOptions(const orvantis::settings::Options& options);
    // Takes the page's own settings back (number fields as their text, unchanged; a radio group
    // with no item chosen as -1); the other fields of options are left as they are. MyCatPath is
    // the last path set or typed, also when the field stayed empty.
    void StoreOptions(orvantis::settings::Options& options) const;

    // The lists as loaded at start-up (LoadIgnoreListFile, LoadSearchListFile): shown as given,
    // the first entry selected.
    void SetIgnoreEntries(std::vector<std::string> entries);
    void SetSearchEntries(std::vector<std::string> entries);
    const std::vector<std::string>& IgnoreEntries() const noexcept { return m_ignore.Entries(); }
    const std::vector<std::string>& SearchEntries() const noexcept { return m_search.Entries(); }

    // The entry fields show the first entry of their list (empty for an empty list) and the caption
    // is refreshed: start-up, and whenever the main window shows this page.
    void ShowFirstEntries();
    // lbSearchList: "Поисковый список [N]".
    void RefreshSearchListCaption();
    // Enables the bitrate controls of the sub-pages by chbWork2Bitr and chbCheckBitrNeedArt (the
    // column numbers are the main window's).
    void ApplyBitrateControls();
    // The own catalogue path as the field shows it (e.g. after choosing a file).
    void SetMyCatPath(const std::string& path);
    std::string MyCatPath() const { return m_myCatPath; }

    // The list commands, also reached by the main window's keys (Enter in an entry field, Del in a
    // list).
    void btAddWordClick();
    void btDelWordClick();
    void btAddArtClick();
    void btDelArtClick();
    // Focus in the artist entry field (after the warning about an empty search list).
    void FocusSearchEntry();
    // The entry fields and list boxes, for the keys that act on them.
    QLineEdit* ArtistField() const;
    QLineEdit* WordField() const;
    QListWidget* SearchListBox() const;
    QListWidget* IgnoreListBox() const;

    // The sub-page "ТЕСТ", for the controls of the test page.
    QWidget* TestPage() const;

  signals:
    void AutoSetNumColsTurnedOn();              // chbAutoSetNumCols checked: detect the column numbers
    void BitrateSwitchToggled();                // chbWork2Bitr or chbCheckBitrNeedArt changed
    void FindTypeToggled(bool checked);         // chbFind
    void GridViewToggled(bool checked);         // chbGridView
    void GridHintsToggled(bool checked);        // chbDisableGridHints
    void ControlHintsToggled(bool checked);     // chbDisableHints (checked: hints off)
    void MyCatPathChanged(const QString& path); // every change of edPathMyCat
    void PathMyCatRequested();                  // btPathMyCat: choose the own catalogue

  private:
    void ConnectLists();
    void ConnectSwitches();
    void ShowIgnoreList(int selected);
    void ShowSearchList(int selected);
    void Warn(std::string_view cp1251Text);

    void LB_IgnorClick();
    void lbSearchArtClick();
    void btAddFromFileClick();
    void edPathMyCatChange(const QString& text);

    std::unique_ptr<Ui::TSettingsPage> m_ui;
    std::unique_ptr<Ui::DiffSettingsTab> m_diff;
    std::unique_ptr<Ui::DupSettingsTab> m_dup;
    std::unique_ptr<Ui::ArtistSearchSettingsTab> m_artists;
    std::unique_ptr<Ui::MiscSettingsTab> m_misc;
    std::unique_ptr<Ui::TestSettingsTab> m_test;
    std::unique_ptr<orvantis::app::SettingControls> m_controls;

    orvantis::settings::IgnoreList m_ignore;
    orvantis::settings::SearchList m_search;
    std::string m_myCatPath;
    QString m_programFolder;
    WarningSink m_warn;
    FileChooser m_chooseFile;
    bool m_fillingLists = false; // selection changes made by the program are no clicks
};
