#include "core/io/FileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvantis::io {

FilePtr OpenRegularFile(const std::filesystem::path& path)
{
    // Checked before opening, because opening some devices already does something...
    struct stat before
    {};
    if (::stat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode))
        return nullptr;
    // ...and after, on what was really opened, in case the path changed in between. O_NONBLOCK
    // keeps a FIFO put there meanwhile from blocking the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat opened
    {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    FilePtr file(::fdopen(fd, "rb"));
    if (!file)
        ::close(fd);
    return file;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path)
{
    FilePtr file = OpenRegularFile(path);
    if (!file)
        return std::nullopt;
    std::string bytes;
    struct stat info
    {};
    if (::fstat(::fileno(file.get()), &info) == 0 && info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    while (true) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.append(buffer, got);
        if (got < sizeof buffer)
            break;
    }
    if (std::ferror(file.get()) != 0)
        return std::nullopt;
    return bytes;
}

} // namespace orvantis::io
