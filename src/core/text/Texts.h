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
inline constexpr std::string_view MainWindowCaption = "Kelvatra: Orvantis v.2.3b"_w;
inline constexpr std::string_view NotSaved = "Не сохранено..."_w;
inline constexpr std::string_view SettingsFileName = "Orvantis.ini"_w;
inline constexpr std::string_view SearchListFileName = "Artists.txt"_w;
inline constexpr std::string_view IgnoreListFileName = "IgnoreStrings.txt"_w;
inline constexpr std::string_view TempSlaveFileName = "Tmp_SlaveGrid.csv"_w;
inline constexpr std::string_view TempResultFileName = "Tmp_RezultGrid.csv"_w;
inline constexpr std::string_view QuestionCaption = "Запрос"_w;

// ---- Files ----
inline constexpr std::string_view CannotOpenFile = "Не могу открыть файл:"_w;  // + " " + path
inline constexpr std::string_view CannotWriteFile = "Не могу записать файл:"_w; // + " " + path

// ---- Catalogue loading (workbooks, sheets) ----

// ---- Saving the result ----

// ---- Column detection ----

// ---- Settings and lists ----
inline constexpr std::string_view EmptyEntryField = "В текстовом поле не задано значение!"_w;
inline constexpr std::string_view DuplicateEntry = "Такое значение уже имеется в списке!"_w;
inline constexpr std::string_view CannotLoadArtists = "Не могу загрузить исполнителей из списка!"_w;
inline constexpr std::string_view SearchListCaption = "Поисковый список"_w; // + " [" + count + "]"
inline constexpr std::string_view AddArtistsFromFileTitle = "Добавление списка исполнителей из файла"_w;
inline constexpr std::string_view AddArtistsFromFileFilter = "TXT - files|*.txt"_w;

// ---- Search runs ----

} // namespace orvantis::texts
