#pragma once

// Reading and writing the small text files the program keeps for itself (settings, word lists).
// Reading is forgiving about encodings and line ends; writing never leaves a half-written file
// in place of a good one.

#include "core/Result.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvantis::settings {

// The whole file as bytes. Fails with ErrorCode::CannotOpen and the message
// "Не могу открыть файл: <path>" (Windows-1251) when it is missing, not a regular file or unreadable.
[[nodiscard]] Result<std::string> ReadWholeFile(const std::filesystem::path& path);

// File bytes as Windows-1251 text: a UTF-8 byte-order mark means UTF-8, FF FE / FE FF mean UTF-16
// (converted, accented letters folded, '?' for what the code page cannot hold); anything else is
// taken as Windows-1251 already.
std::string DecodeTextFile(std::string_view bytes);
// The same for a word list, which an editor may also have saved as UTF-8 without a mark: valid
// UTF-8 with a non-ASCII character is read as UTF-8. The settings file, which only the program
// writes, stays as DecodeTextFile reads it, so that it always reads back as written.
std::string DecodeListFile(std::string_view bytes);

// Lines ended by CR LF, LF or a lone CR; a terminator at the very end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

// Writes bytes to a new temporary file in the target's folder, flushes it to disk and renames it
// over the target, so the old file survives any failure (full disk, crash, no permission).
// A symbolic link is followed: its target is replaced, the link stays. Fails with
// ErrorCode::CannotWrite and the message "Не могу записать файл: <path>" (Windows-1251).
[[nodiscard]] Result<Done> WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace orvantis::settings
