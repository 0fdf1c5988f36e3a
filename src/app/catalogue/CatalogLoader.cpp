#include "catalogue/CatalogLoader.h"

#include "AppTexts.h"
#include "catalogue/CatalogPanel.h"
#include "core/formats/SavePaths.h"
#include "core/text/Texts.h"
#include "grid/CatalogTableModel.h"
#include "grid/StatusPanels.h"
#include "platform/FilePaths.h"
#include "platform/TextConvert.h"
#include "platform/Translations.h"
#include "platform/UserDialogs.h"
#include "platform/WaitCursor.h"

#include <QDir>
#include <QFileInfo>
#include <QTabBar>

namespace orvantis::app {

namespace {

// Resets a flag when the scope ends, also when a load throws.
class FlagScope
{
  public:
    FlagScope(bool& flag, bool on) : m_flag(flag), m_on(on)
    {
        if (m_on)
            m_flag = true;
    }
    ~FlagScope()
    {
        if (m_on)
            m_flag = false;
    }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& m_flag;
    bool m_on;
};

QStringList ToQStringList(const std::vector<std::string>& names)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string& name : names)
        list.append(ToQString(name));
    return list;
}

} // namespace

CatalogLoader::CatalogLoader(UserDialogs& dialogs, text::RegionalFormats formats, QObject* parent)
    : QObject(parent), m_dialogs(dialogs), m_formats(std::move(formats))
{}

void CatalogLoader::OpenFile(CatalogPanel& side)
{
    const QString folder = QString::fromStdString(catalog::FolderPart(side.FilePath().toStdString()));
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        m_openFolder = folder;
    const QString path =
        m_dialogs.ChooseFileToOpen(texts::OpenDialogTitle(side.IsMaster()), m_openFolder, texts::OpenDialogFilter());
    if (path.isEmpty())
        return;
    LoadCatalogFile(side, path);
}

bool CatalogLoader::LoadCatalogFile(CatalogPanel& side, const QString& path)
{
    const std::filesystem::path file = ToFsPath(path);
    const catalog::CatalogKind kind = catalog::KindOfPath(file);
    if (kind == catalog::CatalogKind::Other) {
        side.SetFilePath(path);
        return false;
    }
    Result<catalog::LoadedCatalog> loaded = [&] {
        const WaitCursor hourglass;
        const FlagScope guard(m_workbookLoading, kind == catalog::CatalogKind::Workbook);
        return catalog::LoadCatalogFile(file, 0, m_formats);
    }();
    if (!loaded) {
        ReportFailure(kind, loaded.error(), path);
        return false;
    }
    {
        const FlagScope guard(m_workbookLoading, kind == catalog::CatalogKind::Workbook);
        side.Model().SetTable(std::move(loaded->Table));
        side.ReplaceTabs(ToQStringList(loaded->SheetNames));
    }
    side.SetFilePath(path);
    side.AfterCatalogLoad(path);
    side.Bar()->SetText(2, texts::LostTextNote(loaded->LostCells, loaded->LostCharacters));
    return true;
}

// The tab stays as it is; only a side without its file hears about it, as a change of tab would.
void CatalogLoader::ShownSheetClicked(CatalogPanel& side)
{
    if (!m_workbookLoading && !QFileInfo(side.FilePath()).isFile())
        m_dialogs.Message(texts::FileNotFound(side.IsMaster()), MessageKind::Warning);
}

void CatalogLoader::SheetChange(CatalogPanel& side, int index)
{
    if (m_workbookLoading || index == side.ShownSheet())
        return;
    const QString path = side.FilePath();
    if (!QFileInfo(path).isFile()) {
        side.SelectTabQuietly(side.ShownSheet());
        m_dialogs.Message(texts::FileNotFound(side.IsMaster()), MessageKind::Warning);
        return;
    }
    const std::filesystem::path file = ToFsPath(path);
    const catalog::CatalogKind kind = catalog::KindOfPath(file);
    if (kind == catalog::CatalogKind::Other)
        return;
    Result<catalog::LoadedCatalog> loaded = [&] {
        const WaitCursor hourglass;
        return catalog::LoadCatalogFile(file, index, m_formats);
    }();
    if (!loaded) {
        side.SelectTabQuietly(side.ShownSheet());
        ReportFailure(kind, loaded.error(), path);
        return;
    }
    side.Model().SetTable(std::move(loaded->Table));
    if (kind == catalog::CatalogKind::Workbook)
        side.SetShownSheet(index);
    else
        side.ReplaceTabs({QFileInfo(path).fileName()});
    side.AfterCatalogLoad(path);
    side.Bar()->SetText(2, texts::LostTextNote(loaded->LostCells, loaded->LostCharacters));
}

void CatalogLoader::ViewFile(CatalogPanel& side)
{
    const QString path = side.ShownPath();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        m_dialogs.Message(texts::FileNotFound(side.IsMaster()), MessageKind::Warning);
        return;
    }
    m_dialogs.OpenWithApplication(path);
}

void CatalogLoader::ReportFailure(catalog::CatalogKind kind, const Error& error, const QString& path)
{
    if (kind == catalog::CatalogKind::Workbook) {
        m_dialogs.Message(error.Detail.empty() ? CoreText(orvantis::texts::XlsReadError) : CoreText(error.Detail),
                          MessageKind::Warning);
        return;
    }
    const QString text = error.Detail.empty() ? CoreText(orvantis::texts::CannotOpenFile) + QLatin1Char(' ') + path
                                              : CoreText(error.Detail);
    m_dialogs.Message(text, MessageKind::Error);
}

} // namespace orvantis::app
