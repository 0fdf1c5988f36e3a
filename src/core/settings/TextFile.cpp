#include "core/settings/TextFile.h"

#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <system_error>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define ORVANTIS_HAVE_FSYNC 1
#endif

namespace orvantis::settings {

namespace {

struct FileCloser
{
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

Error FileError(ErrorCode code, std::string_view message, const std::filesystem::path& path)
{
    std::string detail(message);
    detail += ' ';
    detail += text::Utf8ToCp1251(path.string());
    return Error{code, path.string(), std::move(detail)};
}

std::u16string Utf16FromBytes(std::string_view bytes, bool bigEndian)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(bigEndian ? static_cast<char16_t>((first << 8) | second)
                                  : static_cast<char16_t>((second << 8) | first));
    }
    return units;
}

// A fresh file beside the target: its name, ".tmp" and a random number; created exclusively,
// so it never reuses or follows a name that exists.
FilePtr CreateTemporarySibling(const std::filesystem::path& target, std::filesystem::path& temp)
{
    std::random_device random;
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp = target;
        temp += ".tmp" + std::to_string(random() % 1000000000u);
        if (FilePtr file{std::fopen(temp.c_str(), "wbx")})
            return file;
    }
    return nullptr;
}

// Where the bytes must go: the file itself, or the file a symbolic link points to.
std::filesystem::path ResolvedTarget(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target;
}

bool WriteAndSync(std::FILE* file, std::string_view bytes)
{
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        return false;
    if (std::fflush(file) != 0)
        return false;
#ifdef ORVANTIS_HAVE_FSYNC
    if (::fsync(::fileno(file)) != 0)
        return false;
#endif
    return true;
}

} // namespace

Result<std::string> ReadWholeFile(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return FileError(ErrorCode::CannotOpen, texts::CannotOpenFile, path);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return FileError(ErrorCode::CannotOpen, texts::CannotOpenFile, path);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return FileError(ErrorCode::CannotOpen, texts::CannotOpenFile, path);
    return bytes;
}

std::string DecodeTextFile(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return text::Utf8ToCp1251(bytes.substr(3));
    if (bytes.substr(0, 2) == "\xFF\xFE")
        return text::Utf16ToCp1251(Utf16FromBytes(bytes.substr(2), false));
    if (bytes.substr(0, 2) == "\xFE\xFF")
        return text::Utf16ToCp1251(Utf16FromBytes(bytes.substr(2), true));
    return std::string(bytes);
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

Result<Done> WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    const std::filesystem::path target = ResolvedTarget(path);
    std::filesystem::path temp;
    FilePtr file = CreateTemporarySibling(target, temp);
    if (!file)
        return FileError(ErrorCode::CannotWrite, texts::CannotWriteFile, path);

    const bool written = WriteAndSync(file.get(), bytes);
    const bool closed = std::fclose(file.release()) == 0;
    std::error_code error;
    if (written && closed) {
        // Keep the permissions the user gave the old file.
        const auto old = std::filesystem::status(target, error);
        if (!error && std::filesystem::exists(old))
            std::filesystem::permissions(temp, old.permissions(), error);
        error.clear();
        std::filesystem::rename(temp, target, error);
        if (!error)
            return Done{};
    }
    std::filesystem::remove(temp, error);
    return FileError(ErrorCode::CannotWrite, texts::CannotWriteFile, path);
}

} // namespace orvantis::settings
