#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace orvantis::app {

bool OpenWithAssociatedApplication(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString NoLauncherText(const QString& what)
{
    return QCoreApplication::translate("Shell",
                                       "Не удалось открыть %1: не найдена программа, которая открывает файлы и ссылки "
                                       "(xdg-open из пакета xdg-utils).")
        .arg(what);
}

QStringList CalculatorPrograms()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
            QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
}

bool StartDesktopCalculator()
{
    for (const QString& name : CalculatorPrograms()) {
        const QString program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty() && QProcess::startDetached(program, {}))
            return true;
    }
    return false;
}

} // namespace orvantis::app
