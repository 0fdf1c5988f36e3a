#pragma once

// File-name rules of the save dialogue.

#include "UserDialogs.h"

#include <QString>

namespace orvantis::app {

// ".xls", ".csv" or ".xlsx".
QString ExtensionOf(SaveType type);

// The path with the type's extension appended unless it already ends in it (compared ignoring
// case): "result" -> "result.csv", "list.txt" -> "list.txt.csv", "a.CSV" stays.
QString WithTypeExtension(const QString& path, SaveType type);

// What the dialog's name box shows after the user picks another type: the name without any folder
// part (up to the last '/', '\' or ':'), its extension replaced by extension or, without one, added.
QString SwapExtension(const QString& name, const QString& extension);

// The folder part of a path (everything before the last separator); empty when there is none.
QString FolderPart(const QString& path);

} // namespace orvantis::app
