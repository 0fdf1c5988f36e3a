#include "platform/UserDialogs.h"

#include "AppTexts.h"
#include "core/formats/SavePaths.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace orvantis::app {

QString ExtensionOf(SaveType type)
{
    switch (type) {
    case SaveType::Csv:
        return QStringLiteral(".csv");
    case SaveType::Xlsx:
        return QStringLiteral(".xlsx");
    case SaveType::Xls:
        break;
    }
    return QStringLiteral(".xls");
}

QString QtDialogs::ChooseFileToOpen(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(m_parent, title, folder, filter);
}

std::optional<SaveChoice> QtDialogs::ChooseFileToSave(const QString& folder, SaveType type)
{
    // Not the native dialog: only Qt's own reports the type change in time to rename the file.
    QFileDialog dialog(m_parent, texts::SaveDialogTitle(), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString xls = texts::SaveFilterXls();
    const QString csv = texts::SaveFilterCsv();
    const QString xlsx = texts::SaveFilterXlsx();
    const auto typeOf = [csv, xlsx](const QString& filter) {
        return filter == csv ? SaveType::Csv : filter == xlsx ? SaveType::Xlsx : SaveType::Xls;
    };
    dialog.setNameFilters({xls, csv, xlsx});
    dialog.selectNameFilter(type == SaveType::Csv ? csv : type == SaveType::Xlsx ? xlsx : xls);
    dialog.selectFile(texts::ProposedResultName() + ExtensionOf(type));
    // SDTypeChange: the name in the box takes the extension of the newly chosen type.
    // The name as typed is what the dialog would save to, relative to the folder it shows (the
    // folder itself while the name is empty).
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, typeOf](const QString& filter) {
        const QStringList chosen = dialog.selectedFiles();
        const QString path = chosen.isEmpty() ? QString() : chosen.constFirst();
        const QString current =
            path.isEmpty() || QFileInfo(path).isDir() ? QString() : dialog.directory().relativeFilePath(path);
        const QString renamed = QString::fromStdString(
            catalog::SwapSaveExtension(current.toStdString(), ExtensionOf(typeOf(filter)).toStdString()));
        dialog.selectFile(renamed);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return SaveChoice{dialog.selectedFiles().constFirst(), typeOf(dialog.selectedNameFilter())};
}

QMessageBox::StandardButton QtDialogs::Message(const QString& text, MessageKind kind,
                                               QMessageBox::StandardButtons buttons)
{
    return ShowCentredMessage(text, kind, buttons);
}

QMessageBox::StandardButton QtDialogs::Question(const QString& caption, const QString& text,
                                                QMessageBox::StandardButtons buttons)
{
    return AskQuestion(caption, text, buttons);
}

void QtDialogs::OpenWithApplication(const QString& path)
{
    // Help, "open after save" and a status bar's folder would otherwise do nothing at all.
    if (!OpenWithAssociatedApplication(path))
        Message(NoLauncherText(QDir::toNativeSeparators(path)), MessageKind::Warning, QMessageBox::Ok);
}

void QtDialogs::StartCalculator()
{
    StartDesktopCalculator();
}

} // namespace orvantis::app
