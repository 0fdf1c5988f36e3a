#pragma once

// Writing a whole file so that a failure never costs the file that was there: the bytes go to a
// temporary file in the target's folder, which is renamed over the target only when complete.

#include "core/Result.h"

#include <filesystem>
#include <string_view>

namespace orvantis::io {

// Errors (Error::Detail is the user's message, Windows-1251):
//   FileLocked   the target exists and cannot be replaced (read-only, or its folder is):
//                "Файл используется другим приложением, запись невозможна!"
//   CannotWrite  anything else (missing folder, disk full, a folder at the path):
//                "Не могу записать файл: <path>"
// The target is unchanged after a failure, and no temporary file is left behind. A target that is
// a symbolic link keeps its link: the file it points to is replaced. Keeps the old file's permissions.
[[nodiscard]] Result<Done> ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes);

} // namespace orvantis::io
