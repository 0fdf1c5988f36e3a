/*
 * Holds the core's user-visible messages, file names, result-column values and marker strings as
 * string_view constants built with the _w literal, grouped by the module that shows them. Nothing
 * here holds state or depends on call order. Many entries are prefixes that the caller completes
 * with a path, count or value, so their trailing colon or blank is part of the text and must be
 * kept when editing.
 */
#pragma once

// Every user-visible text of the core, once, as Windows-1251 (converted at compile time).
// The GUI and the command line show these words; captions of windows live in the .ui files.
// Each module keeps its texts in its own section below.

#include "core/text/Cp1251.h"

#include <string_view>

namespace orvantis::texts {

using namespace orvantis::text::literals;

// ---- Program and workspace ----
inline constexpr std::string_view ProgramTitle = "Kelvatra: Orvantis v.2.3"_w;
// Differs from ProgramTitle only by one trailing letter; keep the two apart when editing either.
inline constexpr std::string_view MainWindowCaption = "Kelvatra: Orvantis v.2.3b"_w;
// Means "Not saved..."; the three dots belong to the text.
inline constexpr std::string_view NotSaved = "Не сохранено..."_w;
// These file names are plain ASCII, which Windows-1251 maps to the same bytes, so conversion
// leaves them exactly as written.
inline constexpr std::string_view SettingsFileName = "Orvantis.ini"_w;
inline constexpr std::string_view SearchListFileName = "Artists.txt"_w;
inline constexpr std::string_view IgnoreListFileName = "IgnoreStrings.txt"_w;
// Any code that reads or deletes these temporary CSV files must use exactly these strings.
inline constexpr std::string_view TempSlaveFileName = "Tmp_SlaveGrid.csv"_w;
inline constexpr std::string_view TempResultFileName = "Tmp_RezultGrid.csv"_w;
// Caption for question dialogs ("Request").
inline constexpr std::string_view QuestionCaption = "Запрос"_w;

// ---- Files ----
inline constexpr std::string_view CannotOpenFile = "Не могу открыть файл:"_w;                    // + " " + path
// Each of these messages ends at the colon, so the separating blank must come from the caller.
inline constexpr std::string_view CannotWriteFile = "Не могу записать файл:"_w;                  // + " " + path
inline constexpr std::string_view NotEnoughMemory = "Недостаточно памяти для загрузки файла:"_w; // + " " + path
// Unlike NotEnoughMemory, this names no file and ends with an exclamation mark, so it is shown as
// it stands.
inline constexpr std::string_view NotEnoughMemoryForRun = "Недостаточно памяти для выполнения операции!"_w;
inline constexpr std::string_view TooManyRowsOrColumns = "Слишком много строк или колонок в файле:"_w; // + " " + path

// ---- Catalogue loading (workbooks, sheets) ----
inline constexpr std::string_view XlsReadError = "Ошибка при загрузке файла (XLS READ)!"_w;
// The XLS and XLSX read errors differ only in the format tag in parentheses.
inline constexpr std::string_view XlsxReadError = "Ошибка при загрузке файла (XLSX READ)!"_w;
// The reason follows the message on a line of its own; part names follow the first four.
inline constexpr std::string_view XlsxNotZip = "Файл не является книгой .xlsx (это не zip-архив)."_w;
// XlsxNotZip, XlsxEncrypted and XlsxNoSheets end with a full stop and stand alone; the texts
// ending in a colon expect a name or value after them.
inline constexpr std::string_view XlsxEncrypted = "Книга защищена паролем."_w;
inline constexpr std::string_view XlsxPartMissing = "В книге нет части:"_w;
inline constexpr std::string_view XlsxPartTooLarge = "Часть книги больше допустимого размера:"_w;
inline constexpr std::string_view XlsxPartDamaged = "Часть книги повреждена:"_w;
inline constexpr std::string_view XlsxPartNotXml = "Часть книги не является правильным XML:"_w;
inline constexpr std::string_view XlsxPartDoctype = "Часть книги содержит объявление DTD, оно не допускается:"_w;
inline constexpr std::string_view XlsxCellOutsideSheet = "Ссылка на ячейку за пределами листа:"_w;
inline constexpr std::string_view XlsxNoSheets = "В книге нет ни одного листа."_w;
inline constexpr std::string_view XlsxSharedStringMissing = "Ячейка ссылается на строку, которой нет в книге:"_w;
inline constexpr std::string_view XlsxSheetNotWorksheet = "Лист книги указывает на часть другого вида:"_w;
inline constexpr std::string_view XlsxDuplicateRelationship = "Связь с одним идентификатором указана дважды:"_w;
inline constexpr std::string_view XlsxTooManyItems = "В части книги больше элементов, чем бывает в книге:"_w;
inline constexpr std::string_view XlsxValueTooLong = "В части книги значение длиннее, чем бывает в книге:"_w;
// Status bar: characters Windows-1251 cannot hold became '?' (+ count).
inline constexpr std::string_view LostCellsNote = "Ячеек с символами, заменёнными на «?»:"_w;
// Every character in these literals must be one Windows-1251 holds, as the guillemets and "ё" used
// here are.
inline constexpr std::string_view LostCharactersNote = "Символов, заменённых на «?»:"_w;

// ---- Saving the result ----
inline constexpr std::string_view TargetFileLocked = "Файл используется другим приложением, запись невозможна!"_w;
// The reason line after CannotWriteFile when the target's file system is mounted read-only.
inline constexpr std::string_view ReadOnlyFileSystem = "Файловая система доступна только для чтения."_w;
// The sheet name of the result is ASCII, unlike the surrounding messages.
inline constexpr std::string_view ResultSheetName = "Result"_w;
// The row and column limits are written into the text itself and taken from no constant, so they
// must be edited by hand if the limits change.
inline constexpr std::string_view ResultTooLargeForXls =
    "Результат не помещается в лист XLS (не более 65536 строк и 256 колонок)!"_w;
inline constexpr std::string_view ResultTooLargeForXlsx =
    "Результат не помещается в лист XLSX (не более 1048576 строк и 16384 колонок)!"_w;
// + " " + column + ", " + row
inline constexpr std::string_view XlsxCellTooLong = "Текст ячейки длиннее 32767 символов, в XLSX не помещается:"_w;
// The XLS and XLSX versions differ only in the format name; each writes out the 32767 limit
// itself.
inline constexpr std::string_view XlsCellTooLong = "Текст ячейки длиннее 32767 символов, в XLS не помещается:"_w;

// ---- Column detection ----

// ---- Settings and lists ----
inline constexpr std::string_view EmptyEntryField = "В текстовом поле не задано значение!"_w;
inline constexpr std::string_view DuplicateEntry = "Такое значение уже имеется в списке!"_w;
inline constexpr std::string_view CannotLoadArtists = "Не могу загрузить исполнителей из списка!"_w;
inline constexpr std::string_view SearchListCaption = "Поисковый список"_w; // + " [" + count + "]"
inline constexpr std::string_view AddArtistsFromFileTitle = "Добавление списка исполнителей из файла"_w;
// A description and a wildcard pattern separated by "|".
inline constexpr std::string_view AddArtistsFromFileFilter = "TXT - files|*.txt"_w;

// ---- Search runs ----
// Progress window
inline constexpr std::string_view OperationCaption = "Операция: "_w;
inline constexpr std::string_view MasterCaption = "Master: "_w;
inline constexpr std::string_view SlaveCaption = "Slave: "_w;
inline constexpr std::string_view PercentCaption = "Выполнено: "_w;
inline constexpr std::string_view FoundCaption = "Найдено: "_w;
inline constexpr std::string_view ToBeAddedCaption = "В результат будет добавлено: "_w;
// Each Operation... text repeats the whole "Операция: " prefix rather than being joined to
// OperationCaption, so changing that prefix means changing each of them.
inline constexpr std::string_view OperationMasterValues = "Операция: Обработка значений Master-файла"_w;
inline constexpr std::string_view OperationSlaveValues = "Операция: Обработка значений Slave-файла"_w;
inline constexpr std::string_view OperationMissingInMaster =
    "Операция: Поиск в Slave-файле альбомов, отсутствующих в Master-файле"_w;
inline constexpr std::string_view OperationPresentInMaster =
    "Операция: Поиск в Slave-файле альбомов, имеющихся в Master-файле"_w;
inline constexpr std::string_view OperationMasterDuplicates = "Операция: Поиск дубликатов в Master-файле"_w;
inline constexpr std::string_view OperationSearchListArtists = "Операция: Поиск исполнителей в Slave-файле"_w;
inline constexpr std::string_view OperationTagSearchList = "Операция: Поиск исполнителей из поискового списка"_w;
inline constexpr std::string_view OperationOutput = "Операция: Вывод в результат"_w;
// The share done when a run completes: the first and fourth operations, the second and third
inline constexpr std::string_view CompletedPercent = "Выполнено: 100%"_w;
// Differs from CompletedPercent only by a second blank after the colon.
inline constexpr std::string_view CompletedPercentBlank = "Выполнено:  100%"_w;
// Final messages (their first line; the elapsed time follows as the second)
inline constexpr std::string_view NothingFound = "Ничего не найдено!"_w;
inline constexpr std::string_view CancelledByUser = "Отменено пользователем!"_w;
inline constexpr std::string_view ElapsedCaption = "Время операции: "_w;
// Start checks
inline constexpr std::string_view MasterNotLoaded = "Master - файл не загружен!"_w;
inline constexpr std::string_view SlaveNotLoaded = "Slave - файл не загружен!"_w;
inline constexpr std::string_view SearchListEmpty = "Не задано ни одного Исполнителя в списке для поиска!"_w;
// Result column and reasons
inline constexpr std::string_view ReasonHeader = "Reason"_w;
inline constexpr std::string_view UnknownBitrateReason = "Unknown Bitrate"_w;
inline constexpr std::string_view UpgradeMarker = "HQ:"_w;
// SearchedFound, SearchedGuess and SearchedTag differ only in a trailing "!", "?" or nothing, so
// any comparison with one of them must use the exact constant.
inline constexpr std::string_view SearchedFound = "Searched!"_w;
inline constexpr std::string_view SearchedGuess = "Searched?"_w;
inline constexpr std::string_view SearchedTag = "Searched"_w;
// Has a blank on each side, so two joined tags read "A & B".
inline constexpr std::string_view TagJoiner = " & "_w;
inline constexpr std::string_view FoundPosition = "Found Position!"_w;

// ---- Explanations and the reconciliation ----
inline constexpr std::string_view OperationReconcile = "Операция: Сверка Slave с Master"_w;
// Three status texts meaning "in Master", "not in Master" and "doubtful".
inline constexpr std::string_view StatusInMaster = "Есть в Master"_w;
inline constexpr std::string_view StatusNotInMaster = "Нет в Master"_w;
inline constexpr std::string_view StatusDoubtful = "Сомнительно"_w;
inline constexpr std::string_view ReconcileStatusHeader = "Статус"_w;
inline constexpr std::string_view ReconcileRowHeader = "Строка Master"_w;
inline constexpr std::string_view ReconcileArtistHeader = "Master: исполнитель"_w;
inline constexpr std::string_view ReconcileAlbumHeader = "Master: альбом"_w;
inline constexpr std::string_view ReconcileMeasureHeader = "Мера"_w;
// The score column header is the percent sign alone.
inline constexpr std::string_view ReconcileScoreHeader = "%"_w;
// Measures as the explanations name them
inline constexpr std::string_view MeasureExactKey = "точный ключ"_w;
// MeasureGestalt and MeasureRuns share the same word and differ only in the bracketed number.
inline constexpr std::string_view MeasureGestalt = "Совпадение [1]"_w;
inline constexpr std::string_view MeasureRuns = "Совпадение [2]"_w;
inline constexpr std::string_view MeasureContains = "Вхождение [3]"_w;
inline constexpr std::string_view MeasureStartsWith = "Начало"_w;
inline constexpr std::string_view MeasureDecision = "решение пользователя"_w;
// What an explanation found
inline constexpr std::string_view ExplainMatched = "совпадение"_w;
// Begins with the whole of ExplainMatched, so a prefix test for ExplainMatched would also accept
// it.
inline constexpr std::string_view ExplainKeptByBitrate = "совпадение, оставлено по битрейту"_w;
inline constexpr std::string_view ExplainNearest = "ближайшая строка"_w;
inline constexpr std::string_view ExplainNoCandidate = "нет кандидатов"_w;
inline constexpr std::string_view ExplainNotListed = "не участвует в сравнении"_w;
// Columns of an explanation
inline constexpr std::string_view ExplainRowHeader = "Строка"_w;
inline constexpr std::string_view ExplainArtistKeyHeader = "Ключ исполнителя"_w;
inline constexpr std::string_view ExplainAlbumKeyHeader = "Ключ альбома"_w;
inline constexpr std::string_view ExplainPartnerRowHeader = "Строка пары"_w;
inline constexpr std::string_view ExplainPartnerArtistHeader = "Ключ исполнителя пары"_w;
inline constexpr std::string_view ExplainPartnerAlbumHeader = "Ключ альбома пары"_w;
inline constexpr std::string_view ExplainPassHeader = "Проход"_w;
inline constexpr std::string_view ExplainArtistMeasureHeader = "Исполнитель: мера"_w;
inline constexpr std::string_view ExplainArtistScoreHeader = "Исполнитель: %"_w;
inline constexpr std::string_view ExplainAlbumMeasureHeader = "Альбом: мера"_w;
inline constexpr std::string_view ExplainAlbumScoreHeader = "Альбом: %"_w;
inline constexpr std::string_view ExplainToleranceHeader = "Допуск, %"_w;
inline constexpr std::string_view ExplainVerdictHeader = "Итог"_w;
// The decisions file
inline constexpr std::string_view DecisionsFileName = "Decisions.tsv"_w;
// Five column names separated by tabs, matching the .tsv file named above.
inline constexpr std::string_view DecisionsHeader = "Решение\tИсполнитель\tАльбом\tИсполнитель пары\tАльбом пары"_w;
inline constexpr std::string_view DecisionSame = "тот же"_w;
inline constexpr std::string_view DecisionDifferent = "другой"_w;
inline constexpr std::string_view DecisionLinesSkipped = "В файле решений пропущены непонятные строки:"_w; // + " " + N
// The two commands mean "this is the same album" and "this is a different album", in line with
// DecisionSame and DecisionDifferent.
inline constexpr std::string_view SameAlbumCommand = "Это тот же альбом"_w;
inline constexpr std::string_view OtherAlbumCommand = "Это другой альбом"_w;
// Why the refined test turns a pair down (the test page)
inline constexpr std::string_view RefinedNumbersDiffer = "разные номера: "_w; // + the two numbers
// Unlike RefinedNumbersDiffer, this reason is complete and takes nothing after it.
inline constexpr std::string_view RefinedNotOnWordBounds = "вхождение не по границам слов"_w;

} // namespace orvantis::texts
