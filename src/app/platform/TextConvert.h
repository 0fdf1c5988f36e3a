#pragma once

// Wing "platform": the desktop's services behind small functions: text and path conversion, the
// clipboard, the shell, regional formats and Qt's own translations.
//
// The one crossing between the core's Windows-1251 text and Qt's UTF-16 strings.

#include <QString>
#include <string>
#include <string_view>

// Windows-1251 bytes as a QString (every byte has a character; nothing is lost).
QString ToQString(std::string_view cp1251);

// A QString as Windows-1251 bytes; a character the code page cannot hold becomes '?'.
std::string FromQString(const QString& text);
