#pragma once

// Wing "catalogue": the two sides (this panel), loading a file into a side, copying between the
// sides and the result, the own catalogue and dropped files.
//
// One catalogue side of the catalogue page (Master above, Slave below): the header strip with the
// file buttons, the structure selector and the three column numbers, the table, the sheet tab
// strip and the status bar. Owns the side's table model, its column numbers and its file path.

#include "core/catalog/ColumnDetection.h"

#include <QStringList>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QSpinBox;
class QTabBar;
class QToolButton;

namespace orvantis::app {

class CatalogGrid;
class CatalogTableModel;
class FileDropTarget;
class GridPane;
class SettingsModel;
class StatusPanels;

enum class CatalogSide
{
    Master,
    Slave,
};

class CatalogPanel final : public QWidget
{
    Q_OBJECT
  public:
    // settings (AutoSetBitrateCol, Work2Bitr) are read when needed; they outlive the panel.
    CatalogPanel(CatalogSide side, const SettingsModel& settings, QWidget* parent = nullptr);

    CatalogSide Side() const noexcept { return m_side; }
    bool IsMaster() const noexcept { return m_side == CatalogSide::Master; }
    CatalogTableModel& Model() noexcept { return *m_model; }
    CatalogGrid* Grid() const noexcept { return m_grid; }
    QTabBar* Tabs() const noexcept { return m_tabs; }
    StatusPanels* Bar() const noexcept { return m_bar; }
    QToolButton* OpenButton() const noexcept { return m_btOpen; }
    QToolButton* ViewButton() const noexcept { return m_btView; }
    // The table buttons' panel at the right of the table, and the switch that shows it.
    QFrame* RightPanel() const noexcept { return m_rightPanel; }
    QCheckBox* PanelSwitch() const noexcept { return m_chbPanel; }
    // The table with its search panel and the commands of its side panel.
    GridPane* Frame() const noexcept { return m_frame; }
    // MasterDropFiles / SlaveDropFiles, switched on at start-up.
    FileDropTarget* DropFiles() const noexcept { return m_drop; }

    // The side's file: the one re-read on a sheet change and where the open dialog starts.
    const QString& FilePath() const noexcept { return m_filePath; }
    void SetFilePath(const QString& path) { m_filePath = path; }

    // What panel 1 of the status bar shows: the file of the table (native separators), empty at
    // start-up. The progress window of a run names the side by it.
    const QString& ShownPath() const noexcept { return m_shownPath; }
    void SetShownPath(const QString& text);

    const catalog::SideColumns& Columns() const noexcept { return m_columns; }
    int Structure() const;

    // Tabs along the bottom edge; the first one becomes current without a change signal.
    void ReplaceTabs(const QStringList& names);
    // Makes tab index current without a change signal (undoing a sheet change that failed).
    void SelectTabQuietly(int index);
    // Index of the sheet the table shows.
    int ShownSheet() const noexcept { return m_shownSheet; }
    void SetShownSheet(int index) noexcept { m_shownSheet = index; }

    // Status bar, structure back to its first entry (without its handler), column numbers from the
    // new table (and the detection when switched on), evenly spread columns.
    void AfterCatalogLoad(const QString& path);
    // cbModeChange: the bitrate number is in use only for the first operation with bitrates on.
    void SetBitrateInUse(bool inUse);
    // Runs the column detection again with the side's current structure.
    void AutoSetColumnNumbers();
    // The bitrate number alone from the detection (the album number when no column looks like one).
    void DetectBitrateNumber();
    // The structure change as if the user had chosen the current structure again: column-number
    // ranges, the album number's state, the detection when switched on.
    void ReapplyStructure();

  signals:
    void OpenRequested();
    void ViewRequested();
    void LoadMyCatRequested();      // btLoadMyCatToMaster / btLoadMyCatToSlave
    void CopyFromResultRequested(); // btCopyToMaster / btCopyToSlave
    void SheetChosen(int index);
    // A click on the tab already shown: the file is looked for again (after a copy back there is none).
    void ShownSheetClicked();

  private:
    enum Number
    {
        Artist,
        Album,
        Bitrate,
    };

    void BuildHeaderStrip();
    void AddCaption(QHBoxLayout& row, QFrame* strip, const QString& name);
    void AddFileButtons(QHBoxLayout& row, QFrame* strip, const QString& name);
    void AddStructureAndColumns(QHBoxLayout& row, QFrame* strip, const QString& name);
    void StructureChange(int index);
    void NumberChange(Number number, int value);
    // Shows the column numbers in the spin fields; a field whose value changes runs its handler.
    void ShowColumns(const catalog::SideColumns& columns);
    catalog::ColumnNumber& NumberOf(Number number);

    CatalogSide m_side;
    const SettingsModel& m_settings;
    CatalogTableModel* m_model = nullptr;
    CatalogGrid* m_grid = nullptr;
    GridPane* m_frame = nullptr;
    FileDropTarget* m_drop = nullptr;
    QTabBar* m_tabs = nullptr;
    StatusPanels* m_bar = nullptr;
    QToolButton* m_btOpen = nullptr;
    QToolButton* m_btView = nullptr;
    QComboBox* m_cbStructure = nullptr;
    QFrame* m_rightPanel = nullptr;
    QCheckBox* m_chbPanel = nullptr;
    std::array<QSpinBox*, 3> m_numbers{};
    catalog::SideColumns m_columns;
    bool m_bitrateInUse = false;
    QString m_filePath;
    QString m_shownPath;
    int m_shownSheet = 0;
};

} // namespace orvantis::app
