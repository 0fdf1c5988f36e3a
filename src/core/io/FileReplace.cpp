#include "core/io/FileReplace.h"

#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace orvantis::io {

namespace {

Error Locked(const std::filesystem::path& path)
{
    return Error{ErrorCode::FileLocked, path.string(), std::string(texts::TargetFileLocked)};
}

Error CannotWrite(const std::filesystem::path& path)
{
    return Error{ErrorCode::CannotWrite, path.string(),
                 std::string(texts::CannotWriteFile) + " " + text::Utf8ToCp1251(path.string())};
}

// Closes the descriptor and removes the temporary file unless released.
class TempFile
{
  public:
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile()
    {
        Close();
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }

    // Creates a new file next to target; errno is kept on failure.
    bool Create(const std::filesystem::path& target)
    {
        std::random_device seed;
        std::mt19937_64 random(seed());
        for (int attempt = 0; attempt < 16; ++attempt) {
            std::filesystem::path candidate = target;
            candidate += ".tmp" + std::to_string(random() % 1'000'000'000);
            const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) {
                m_fd = fd;
                m_path = candidate.string();
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    bool Write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    // Flushes to disk so that the rename never publishes a file the system has not stored.
    bool Finish(const std::filesystem::path& target)
    {
        struct stat old
        {};
        if (::stat(target.c_str(), &old) == 0)
            ::fchmod(m_fd, old.st_mode & 07777);
        const bool synced = ::fsync(m_fd) == 0;
        return Close() && synced;
    }

    bool RenameTo(const std::filesystem::path& target)
    {
        if (::rename(m_path.c_str(), target.c_str()) != 0)
            return false;
        m_path.clear();
        return true;
    }

  private:
    bool Close()
    {
        if (m_fd < 0)
            return true;
        const bool closed = ::close(m_fd) == 0;
        m_fd = -1;
        return closed;
    }

    int m_fd = -1;
    std::string m_path;
};

// Where the bytes must go: the file itself, or the file a symbolic link points to (so that a
// linked settings or result file stays linked).
std::filesystem::path ResolvedTarget(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target;
}

} // namespace

Result<Done> ReplaceFileContents(const std::filesystem::path& requested, std::string_view bytes)
{
    const std::filesystem::path path = ResolvedTarget(requested);
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    const bool exists = std::filesystem::exists(status);
    if (exists && std::filesystem::is_directory(status))
        return CannotWrite(path);
    // A file the user may not write is one the user's system would refuse to delete.
    if (exists && ::access(path.c_str(), W_OK) != 0)
        return Locked(path);

    TempFile temp;
    if (!temp.Create(path))
        return exists && (errno == EACCES || errno == EPERM || errno == EROFS) ? Locked(path) : CannotWrite(path);
    if (!temp.Write(bytes) || !temp.Finish(path))
        return CannotWrite(path);
    if (!temp.RenameTo(path))
        return exists && (errno == EACCES || errno == EPERM || errno == EBUSY || errno == EROFS) ? Locked(path)
                                                                                                 : CannotWrite(path);
    return Done{};
}

} // namespace orvantis::io
