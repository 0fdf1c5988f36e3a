#pragma once

// The page "НАСТРОЙКИ": the ignore list and the search list with their commands, and the settings
// sub-pages "РАЗЛИЧИЯ", " ДУБЛИКАТЫ", "ПОИСК ИСПОЛНИТЕЛЕЙ", "РАЗНОЕ" and "ТЕСТ" (pc_2). Its
// controls show the settings model and write into it; the lists it edits are the model's.

#include "settings/TestPage.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

namespace orvantis::app {
class DecisionsTab;
class SettingBinding;
class SettingsModel;
} // namespace orvantis::app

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

    // model outlives the page.
    explicit TSettingsPage(orvantis::app::SettingsModel& model, QWidget* parent = nullptr);
    ~TSettingsPage() override;

    // Both default to plain Qt dialogs parented to the page.
    void SetWarningSink(WarningSink sink);
    void SetFileChooser(FileChooser chooser);
    // The program's folder: add-from-file starts in its parent folder.
    void SetProgramFolder(const QString& folder);

    // Shows the model's lists as they are now (after reading them at start-up), the first entry
    // of each selected.
    void ShowLists();

    // The entry fields show the first entry of their list (empty for an empty list) and the caption
    // is refreshed: start-up, and whenever the main window shows this page.
    void ShowFirstEntries();
    // lbSearchList: "Поисковый список [N]".
    void RefreshSearchListCaption();
    // Enables the bitrate controls of the sub-pages by Work2Bitr and CheckBitrNeedArt (the
    // column numbers are the main window's).
    void ApplyBitrateControls();
    // The own catalogue path (Windows-1251) into the model, shown by the field as it is (e.g.
    // after choosing a file).
    void SetMyCatPath(const std::string& path);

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

    // The sub-page "ТЕСТ" and its controls.
    QWidget* TestPage() const;
    orvantis::app::TestPageControls TestPageControls() const;
    // The sub-page of the user's decisions.
    orvantis::app::DecisionsTab* Decisions() const noexcept { return m_decisions; }

  signals:
    void PathMyCatRequested(); // btPathMyCat: choose the own catalogue

  private:
    void BindSettings();
    void ConnectLists();
    void ConnectSwitches();
    void ShowMyCatPath();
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
    orvantis::app::SettingsModel& m_model;
    orvantis::app::SettingBinding* m_binding = nullptr;
    orvantis::app::DecisionsTab* m_decisions = nullptr;
    QString m_programFolder;
    WarningSink m_warn;
    FileChooser m_chooseFile;
    bool m_fillingLists = false; // selection changes made by the program are no clicks
};
