#pragma once

// Texts of the desktop program that are not captions in a .ui file: messages, dialog titles and
// filters, list entries, each through Qt's translation (context "AppTexts"). The core's texts
// (core/text/Texts.h) are shown through CoreText, in the interface's language.

#include "core/text/Texts.h"
#include "platform/TextConvert.h"
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QString>

namespace orvantis::app::texts {

// ---- Catalogue sides ----
inline QString OpenDialogTitle(bool master)
{
    return master ? QCoreApplication::translate("AppTexts", "Открыть Master - файл")
                  : QCoreApplication::translate("AppTexts", "Открыть Slave - файл");
}
inline QString OpenDialogFilter()
{
    return QStringLiteral("XLS, XLSX, CSV - files (*.xls *.xlsx *.csv);;All files (*)");
}
inline QString FileNotFound(bool master)
{
    return master ? QCoreApplication::translate("AppTexts", "Master-файл не найден!")
                  : QCoreApplication::translate("AppTexts", "Slave-файл не найден!");
}
// Status bar: what a load turned into "?"; empty when nothing was lost.
inline QString LostTextNote(std::size_t cells, std::size_t characters)
{
    if (cells > 0)
        return CoreText(orvantis::texts::LostCellsNote) + QLatin1Char(' ') + QString::number(cells);
    if (characters > 0)
        return CoreText(orvantis::texts::LostCharactersNote) + QLatin1Char(' ') + QString::number(characters);
    return {};
}
inline QString FirstSheetTab()
{
    return QCoreApplication::translate("AppTexts", "Лист 1");
}

// ---- Saving the result ----
inline QString SaveDialogTitle()
{
    return QCoreApplication::translate("AppTexts", "Сохранение результата");
}
inline QString SaveFilterXls()
{
    return QStringLiteral("XLS - file (*.xls)");
}
inline QString SaveFilterCsv()
{
    return QStringLiteral("CSV - file (*.csv)");
}
inline QString SaveFilterXlsx()
{
    return QStringLiteral("XLSX - file (*.xlsx)");
}
inline QString ProposedResultName()
{
    return QStringLiteral("Compare_Result");
}
inline QString ResultEmpty()
{
    return QCoreApplication::translate("AppTexts", "Результат - пуст! Сохранение не требуется.");
}
inline QString ResultSaved()
{
    return QCoreApplication::translate("AppTexts", "Результат успешно сохранён!");
}
inline QString ResultSaveFailed()
{
    return QCoreApplication::translate("AppTexts", "Ошибка при сохранении результата!");
}
inline QString CloseUnsavedQuestion()
{
    return QCoreApplication::translate("AppTexts", "Результат не был сохранён. Закрыть программу?");
}

// ---- Search ----
inline QString SearchUnsavedQuestion()
{
    return QCoreApplication::translate("AppTexts", "Результат не был сохранён. Сохранить?");
}

// ---- Own catalogue, dropped files, copying the result back ----
inline QString MyCatDialogTitle()
{
    return QCoreApplication::translate("AppTexts", "Выбор \"своего каталога\"");
}
inline QString MyCatDialogFilter()
{
    return QStringLiteral("XLS, XLSX, CSV - files (*.xls *.xlsx *.csv)");
}
// Two lines; the first names the side.
inline QString MyCatNotLoaded(bool master)
{
    return (master ? QCoreApplication::translate("AppTexts", "Не могу загрузить в Master \"свой каталог\"!")
                   : QCoreApplication::translate("AppTexts", "Не могу загрузить в Slave \"свой каталог\"!")) +
           QLatin1Char('\n') +
           QCoreApplication::translate("AppTexts",
                                       "Проверьте наличие файла и правильность указанного в настройках пути");
}
inline QString NotACatalogue(const QString& path)
{
    return QCoreApplication::translate("AppTexts", "Файл не является каталогом (XLS, XLSX, CSV):") + QLatin1Char('\n') +
           path;
}
inline QString ResultIsEmptyForCopy()
{
    return QCoreApplication::translate("AppTexts", "Результат пуст!");
}
inline QString CopyResultQuestion(bool master)
{
    return master ? QCoreApplication::translate("AppTexts", "Копировать из Результата в Master?")
                  : QCoreApplication::translate("AppTexts", "Копировать из Результата в Slave?");
}
inline QString ClipboardBusy()
{
    return QCoreApplication::translate("AppTexts",
                                       "Не удалось скопировать в буфер обмена: он занят другой программой.");
}

// ---- Command line (orvantis --help) ----
inline QString CommandLineDescription()
{
    return QCoreApplication::translate("AppTexts", "Сравнивает два музыкальных каталога (.xls, .xlsx, .csv).");
}
inline QString CommandLineCatalogue(bool master)
{
    return master ? QCoreApplication::translate("AppTexts", "каталог, открываемый как Master")
                  : QCoreApplication::translate("AppTexts", "каталог, открываемый как Slave");
}

// ---- Help ----
inline QString HelpNotFound(const QString& path)
{
    return QCoreApplication::translate("AppTexts", "Файл справки [%1] не найден!").arg(path);
}

// ---- "Why" pane and the user's decisions ----
inline QString WhyPaneTitle()
{
    return QCoreApplication::translate("AppTexts", "Почему?");
}
inline QString SameAlbumCommand()
{
    return QCoreApplication::translate("AppTexts", "Это тот же альбом");
}
inline QString OtherAlbumCommand()
{
    return QCoreApplication::translate("AppTexts", "Это другой альбом");
}
inline QString WhyNoRowSelected()
{
    return QCoreApplication::translate("AppTexts", "Выберите строку результата.");
}
inline QString WhyNotFromSearch()
{
    return QCoreApplication::translate("AppTexts", "Объяснение есть только для результата поиска этого сеанса.");
}
inline QString WhyPreparing()
{
    return QCoreApplication::translate("AppTexts", "Готовлю объяснение...");
}
// The explained row's side: Master for the duplicates, Slave otherwise.
inline QString WhyRowOf(bool master, int row)
{
    return (master ? QCoreApplication::translate("AppTexts", "Строка Master %1")
                   : QCoreApplication::translate("AppTexts", "Строка Slave %1"))
        .arg(row);
}
inline QString WhyPartnerRow(int row)
{
    return QCoreApplication::translate("AppTexts", "Пара: строка Master %1").arg(row);
}
inline QString WhySearchListLine(int line)
{
    return QCoreApplication::translate("AppTexts", "Поисковый список: строка %1").arg(line);
}
inline QString WhyNoPartner()
{
    return QCoreApplication::translate("AppTexts", "Пары в Master нет.");
}
inline QString DecisionSaved(bool same)
{
    return same ? QCoreApplication::translate("AppTexts",
                                              "Решение сохранено: тот же альбом. Оно действует со следующего поиска.")
                : QCoreApplication::translate("AppTexts",
                                              "Решение сохранено: другой альбом. Оно действует со следующего поиска.");
}
inline QString DecisionsTabTitle()
{
    return QCoreApplication::translate("AppTexts", "РЕШЕНИЯ");
}
inline QString UseDecisionsCaption()
{
    return QCoreApplication::translate("AppTexts", "Учитывать мои решения");
}
inline QString NearestFloorCaption()
{
    return QCoreApplication::translate("AppTexts", "Ближайшая строка Master для отсутствующих - от, %");
}
inline QString DecisionsListCaption()
{
    return QCoreApplication::translate("AppTexts", "Мои решения (новое решение о паре заменяет прежнее):");
}
// A decision in the settings page's list (the file keeps its own words whatever the language).
inline QString DecisionShown(bool same)
{
    return same ? QCoreApplication::translate("AppTexts", "тот же") : QCoreApplication::translate("AppTexts", "другой");
}
inline QString DeleteDecisionCommand()
{
    return QCoreApplication::translate("AppTexts", "Удалить решение");
}

} // namespace orvantis::app::texts
