#pragma once

// Filling a side without the open dialog: the own catalogue (its path in the settings, chosen with
// btPathMyCat, loaded with btLoadMyCatToMaster / btLoadMyCatToSlave), files dropped from the file
// manager (shortcuts and symbolic links followed), and copying the result table into a side.

#include <QObject>
#include <QString>
#include <functional>

namespace orvantis::app {

class CatalogLoader;
class CatalogPanel;
class CatalogTableModel;
class UserDialogs;

class CatalogTransfers final : public QObject
{
    Q_OBJECT
  public:
    // The own catalogue's path as the settings hold it (MyCatPath), read and written through these.
    struct MyCatAccess
    {
        std::function<QString()> Get;
        std::function<void(const QString&)> Set;
    };

    CatalogTransfers(UserDialogs& dialogs, CatalogLoader& loader, MyCatAccess myCat, QObject* parent = nullptr);

    // btPathMyCatClick: the file dialog; a chosen catalogue file becomes the own catalogue.
    void ChooseMyCat(const QString& programFolder);
    // btLoadMyCatToMasterClick / btLoadMyCatToSlaveClick.
    void LoadMyCat(CatalogPanel& side);
    // MasterDropFilesDropFiles / SlaveDropFilesDropFiles: loads the first path.
    void DropFiles(CatalogPanel& side, const QStringList& paths);
    // btCopyToMasterClick / btCopyToSlaveClick. resultIsEmpty: the result has no result row.
    void CopyResultTo(CatalogPanel& side, const CatalogTableModel& result, bool resultIsEmpty);

  private:
    UserDialogs& m_dialogs;
    CatalogLoader& m_loader;
    MyCatAccess m_myCat;
};

} // namespace orvantis::app
