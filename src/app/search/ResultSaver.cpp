#include "search/ResultSaver.h"

#include "AppTexts.h"
#include "core/formats/ResultWriters.h"
#include "core/formats/SavePaths.h"
#include "core/text/Texts.h"
#include "grid/CatalogTableModel.h"
#include "platform/FilePaths.h"
#include "platform/TextConvert.h"
#include "platform/Translations.h"
#include "platform/WaitCursor.h"
#include "search/ResultState.h"

#include <QDir>
#include <QFileInfo>

namespace orvantis::app {

namespace {

// The core's save-name rules look only at ASCII characters, so UTF-8 passes through unchanged.
QString FolderOf(const QString& path)
{
    return QString::fromStdString(catalog::FolderPart(path.toStdString()));
}

} // namespace

ResultSaver::ResultSaver(UserDialogs& dialogs, const CatalogTableModel& result, ResultState& state,
                         text::RegionalFormats formats, QObject* parent)
    : QObject(parent), m_dialogs(dialogs), m_result(result), m_state(state), m_formats(std::move(formats))
{}

bool ResultSaver::SaveResult(bool openAfterSave)
{
    if (!m_state.HasContent()) {
        m_dialogs.Message(texts::ResultEmpty(), MessageKind::Warning);
        return false;
    }
    if (!QFileInfo(FolderOf(LastPathToSave)).isDir())
        LastPathToSave = ProgramFolder;
    const std::optional<SaveChoice> choice = m_dialogs.ChooseFileToSave(FolderOf(LastPathToSave), m_type);
    if (!choice) {
        m_state.MarkNotSaved();
        return false;
    }
    m_type = choice->Type;
    const QString path = QString::fromStdString(
        catalog::WithSaveExtension(choice->Path.toStdString(), ExtensionOf(choice->Type).toStdString()));
    LastPathToSave = path;

    const Result<Done> written = [&] {
        const WaitCursor hourglass;
        const catalog::ResultFormat format = choice->Type == SaveType::Csv    ? catalog::ResultFormat::Csv
                                             : choice->Type == SaveType::Xlsx ? catalog::ResultFormat::Xlsx
                                                                              : catalog::ResultFormat::Xls;
        return catalog::WriteResult(m_result.Table(), ToFsPath(path), format, m_formats);
    }();
    if (written) {
        m_dialogs.Message(texts::ResultSaved(), MessageKind::Information);
        if (openAfterSave)
            m_dialogs.OpenWithApplication(path);
        m_state.MarkSaved(QDir::toNativeSeparators(path));
        return true;
    }
    const Error& error = written.error();
    if (error.Code == ErrorCode::FileLocked) {
        m_dialogs.Message(error.Detail.empty() ? CoreText(orvantis::texts::TargetFileLocked) : CoreText(error.Detail),
                          MessageKind::Warning);
        m_dialogs.Message(texts::ResultSaveFailed(), MessageKind::Warning);
        return false;
    }
    // A write error ends the save with the error itself; the saved state stays as it was.
    m_dialogs.Message(error.Detail.empty() ? CoreText(orvantis::texts::CannotWriteFile) + QLatin1Char(' ') + path
                                           : CoreText(error.Detail),
                      MessageKind::Error);
    return false;
}

bool ResultSaver::MayClose(bool askFirst, bool openAfterSave, const std::function<void()>& showResult)
{
    if (!askFirst || m_state.Saved() || !m_state.HasContent())
        return true;
    const QMessageBox::StandardButton answer =
        m_dialogs.Question(CoreText(orvantis::texts::QuestionCaption), texts::CloseUnsavedQuestion(),
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return true;
    if (answer == QMessageBox::No) {
        showResult();
        SaveResult(openAfterSave);
    }
    return false;
}

} // namespace orvantis::app
