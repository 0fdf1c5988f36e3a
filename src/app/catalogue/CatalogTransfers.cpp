#include "catalogue/CatalogTransfers.h"

#include "AppTexts.h"
#include "catalogue/CatalogLoader.h"
#include "catalogue/CatalogPanel.h"
#include "core/formats/CatalogFile.h"
#include "core/formats/SavePaths.h"
#include "core/io/ShellLink.h"
#include "core/text/Texts.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/GridPane.h"
#include "grid/StatusPanels.h"
#include "platform/FilePaths.h"
#include "platform/TextConvert.h"
#include "platform/Translations.h"
#include "platform/UserDialogs.h"

#include <QDir>
#include <QFileInfo>

namespace orvantis::app {

namespace {

bool IsCatalogPath(const QString& path)
{
    return catalog::KindOfPath(ToFsPath(path)) != catalog::CatalogKind::Other;
}

bool IsExistingFile(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isAbsolute() && info.isFile();
}

// The dropped path as the side should read it: a symbolic link by its final target (a broken or
// cyclic link stays as it is and is then not found), a shortcut by the file it points to.
QString FollowDroppedPath(QString path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            path = target;
    }
    if (io::IsShortcutName(ToFsPath(path)))
        path = FromFsPath(io::ResolveShortcut(ToFsPath(path)));
    return path;
}

} // namespace

CatalogTransfers::CatalogTransfers(UserDialogs& dialogs, CatalogLoader& loader, MyCatAccess myCat, QObject* parent)
    : QObject(parent), m_dialogs(dialogs), m_loader(loader), m_myCat(std::move(myCat))
{}

void CatalogTransfers::ChooseMyCat(const QString& programFolder)
{
    const QString current = m_myCat.Get();
    const QString folder = QString::fromStdString(
        catalog::FolderPart((QFileInfo(current).isFile() ? current : programFolder).toStdString()));
    const QString chosen = m_dialogs.ChooseFileToOpen(texts::MyCatDialogTitle(), folder, texts::MyCatDialogFilter());
    if (chosen.isEmpty() || !IsCatalogPath(chosen))
        return;
    m_myCat.Set(chosen);
}

void CatalogTransfers::LoadMyCat(CatalogPanel& side)
{
    const QString path = m_myCat.Get();
    if (!IsExistingFile(path)) {
        m_dialogs.Message(texts::MyCatNotLoaded(side.IsMaster()), MessageKind::Warning);
        return;
    }
    if (!IsCatalogPath(path))
        return;
    m_loader.LoadCatalogFile(side, path);
}

void CatalogTransfers::DropFiles(CatalogPanel& side, const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    const QString path = FollowDroppedPath(paths.constFirst());
    side.SetFilePath(path);
    if (!IsExistingFile(path)) {
        m_dialogs.Message(texts::FileNotFound(side.IsMaster()), MessageKind::Warning);
        return;
    }
    if (!IsCatalogPath(path)) {
        // The side keeps its table; saying why is better than a drop that seems to do nothing.
        m_dialogs.Message(texts::NotACatalogue(QDir::toNativeSeparators(path)), MessageKind::Warning);
        return;
    }
    m_loader.LoadCatalogFile(side, path);
}

void CatalogTransfers::CopyResultTo(CatalogPanel& side, const CatalogTableModel& result, bool resultIsEmpty)
{
    if (resultIsEmpty) {
        m_dialogs.Message(texts::ResultIsEmptyForCopy(), MessageKind::Warning);
        return;
    }
    if (m_dialogs.Question(CoreText(orvantis::texts::QuestionCaption), texts::CopyResultQuestion(side.IsMaster()),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Texts, comments and colours of every cell, header row and row numbers included.
    // Ctrl+Z on the side brings its catalogue back.
    side.Frame()->ChangeWithUndo([&] { side.Model().SetTable(result.Table()); });
    side.ReplaceTabs({ToQString(orvantis::texts::ResultSheetName)});
    side.SetFilePath(QString());
    side.SetShownPath(ToQString(orvantis::texts::ResultSheetName));
    side.Bar()->SetText(0, QString::number(side.Model().Table().RowCount() - 1));
    // Twice: the toggle ends as it was and lays the columns out by that state.
    side.Grid()->ToggleColumnWidths();
    side.Grid()->ToggleColumnWidths();
    side.ReapplyStructure();
}

} // namespace orvantis::app
