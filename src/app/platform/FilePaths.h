#pragma once

// File names between Qt and the core: the core takes std::filesystem::path in the file system's
// own encoding, the GUI shows QString.

#include <QFile>
#include <QString>
#include <filesystem>

namespace orvantis::app {

inline std::filesystem::path ToFsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

inline QString FromFsPath(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

} // namespace orvantis::app
