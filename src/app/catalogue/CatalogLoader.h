#pragma once

// Loading catalogue files into a side: the open command, the load itself, the sheet tab change
// and viewing the file. A load reads into a new table and replaces the side's table only when it
// succeeded; a failed load leaves the side as it was (table, tabs, path, status bar).

#include "core/Result.h"
#include "core/formats/CatalogFile.h"
#include "core/text/RegionalFormats.h"

#include <QObject>
#include <QString>

namespace orvantis::app {

class CatalogPanel;
class UserDialogs;

class CatalogLoader final : public QObject
{
    Q_OBJECT
  public:
    CatalogLoader(UserDialogs& dialogs, text::RegionalFormats formats, QObject* parent = nullptr);

    // btOpenMasterXLSClick / btOpenSlaveXLSClick: the open dialog, then LoadCatalogFile.
    void OpenFile(CatalogPanel& side);
    // Loads a .xls or .xlsx (first sheet, tabs filled) or .csv into the side and runs AfterCatalogLoad.
    // Any other extension only becomes the side's path. True when the side was loaded.
    bool LoadCatalogFile(CatalogPanel& side, const QString& path);
    // MasterTabChange / SlaveTabChange: reads the chosen sheet of the side's file again.
    void SheetChange(CatalogPanel& side, int index);
    void ShownSheetClicked(CatalogPanel& side);
    // btViewMasterFileClick / btViewSlaveFileClick: the loaded file in its associated application.
    void ViewFile(CatalogPanel& side);

    // True while the sheet names of a newly chosen workbook are put on the tab strip.
    bool WorkbookLoading() const noexcept { return m_workbookLoading; }
    const text::RegionalFormats& Formats() const noexcept { return m_formats; }

  private:
    void ReportFailure(catalog::CatalogKind kind, const Error& error, const QString& path);

    UserDialogs& m_dialogs;
    text::RegionalFormats m_formats;
    bool m_workbookLoading = false;
    QString m_openFolder; // shared by both sides, like one open dialog
};

} // namespace orvantis::app
