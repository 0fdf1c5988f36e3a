#pragma once

// Texts of the desktop program that are not captions in a .ui file: messages, dialog titles and
// filters, list entries. The core's texts (core/text/Texts.h) are shown through ToQString.

#include "core/text/Texts.h"
#include "platform/TextConvert.h"

#include <QString>

namespace orvantis::app::texts {

// ---- Catalogue sides ----
inline QString OpenDialogTitle(bool master)
{
    return master ? QStringLiteral("Открыть Master - файл") : QStringLiteral("Открыть Slave - файл");
}
inline QString OpenDialogFilter()
{
    return QStringLiteral("XLS, XLSX, CSV - files (*.xls *.xlsx *.csv);;All files (*)");
}
inline QString FileNotFound(bool master)
{
    return master ? QStringLiteral("Master-файл не найден!") : QStringLiteral("Slave-файл не найден!");
}
// Status bar: what a load turned into "?"; empty when nothing was lost.
inline QString LostTextNote(std::size_t cells, std::size_t characters)
{
    if (cells > 0)
        return ToQString(orvantis::texts::LostCellsNote) + QLatin1Char(' ') + QString::number(cells);
    if (characters > 0)
        return ToQString(orvantis::texts::LostCharactersNote) + QLatin1Char(' ') + QString::number(characters);
    return {};
}
inline QString FirstSheetTab()
{
    return QStringLiteral("Лист 1");
}

// ---- Saving the result ----
inline QString SaveDialogTitle()
{
    return QStringLiteral("Сохранение результата");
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
    return QStringLiteral("Результат - пуст! Сохранение не требуется.");
}
inline QString ResultSaved()
{
    return QStringLiteral("Результат успешно сохранён!");
}
inline QString ResultSaveFailed()
{
    return QStringLiteral("Ошибка при сохранении результата!");
}
inline QString CloseUnsavedQuestion()
{
    return QStringLiteral("Результат не был сохранён. Закрыть программу?");
}

// ---- Search ----
inline QString SearchUnsavedQuestion()
{
    return QStringLiteral("Результат не был сохранён. Сохранить?");
}

// ---- Own catalogue, dropped files, copying the result back ----
inline QString MyCatDialogTitle()
{
    return QStringLiteral("Выбор \"своего каталога\"");
}
inline QString MyCatDialogFilter()
{
    return QStringLiteral("XLS, XLSX, CSV - files (*.xls *.xlsx *.csv)");
}
// Two lines; the first names the side.
inline QString MyCatNotLoaded(bool master)
{
    return (master ? QStringLiteral("Не могу загрузить в Master \"свой каталог\"!")
                   : QStringLiteral("Не могу загрузить в Slave \"свой каталог\"!")) +
           QStringLiteral("\nПроверьте наличие файла и правильность указанного в настройках пути");
}
inline QString NotACatalogue(const QString& path)
{
    return QStringLiteral("Файл не является каталогом (XLS, XLSX, CSV):\n") + path;
}
inline QString ResultIsEmptyForCopy()
{
    return QStringLiteral("Результат пуст!");
}
inline QString CopyResultQuestion(bool master)
{
    return master ? QStringLiteral("Копировать из Результата в Master?")
                  : QStringLiteral("Копировать из Результата в Slave?");
}
inline QString ClipboardBusy()
{
    return QStringLiteral("Не удалось скопировать в буфер обмена: он занят другой программой.");
}

// ---- Help ----
inline QString HelpNotFound(const QString& path)
{
    return QStringLiteral("Файл справки [") + path + QStringLiteral("] не найден!");
}

// ---- "Why" pane and the user's decisions ----
inline QString WhyPaneTitle()
{
    return QStringLiteral("Почему?");
}
inline QString SameAlbumCommand()
{
    return QStringLiteral("Это тот же альбом");
}
inline QString OtherAlbumCommand()
{
    return QStringLiteral("Это другой альбом");
}
inline QString WhyNoRowSelected()
{
    return QStringLiteral("Выберите строку результата.");
}
inline QString WhyNotFromSearch()
{
    return QStringLiteral("Объяснение есть только для результата поиска этого сеанса.");
}
inline QString WhyPreparing()
{
    return QStringLiteral("Готовлю объяснение...");
}
// The explained row's side: Master for the duplicates, Slave otherwise.
inline QString WhyRowOf(bool master, int row)
{
    return (master ? QStringLiteral("Строка Master ") : QStringLiteral("Строка Slave ")) + QString::number(row);
}
inline QString WhyPartnerRow(int row)
{
    return QStringLiteral("Пара: строка Master ") + QString::number(row);
}
inline QString WhyNoPartner()
{
    return QStringLiteral("Пары в Master нет.");
}
inline QString DecisionSaved(bool same)
{
    return same ? QStringLiteral("Решение сохранено: тот же альбом. Оно действует со следующего поиска.")
                : QStringLiteral("Решение сохранено: другой альбом. Оно действует со следующего поиска.");
}
inline QString DecisionsTabTitle()
{
    return QStringLiteral("РЕШЕНИЯ");
}
inline QString UseDecisionsCaption()
{
    return QStringLiteral("Учитывать мои решения");
}
inline QString NearestFloorCaption()
{
    return QStringLiteral("Ближайшая строка Master для отсутствующих - от, %");
}
inline QString DecisionsListCaption()
{
    return QStringLiteral("Мои решения (новое решение о паре заменяет прежнее):");
}
inline QString DeleteDecisionCommand()
{
    return QStringLiteral("Удалить решение");
}

} // namespace orvantis::app::texts
