#include "core/io/FileReplace.h"

#include "core/io/FileRead.h"
#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace orvantis::io {

namespace {

Error CannotWrite(const std::filesystem::path& path);

// A file another program holds or the user may not write; a read-only file system is no lock
// the user could wait out, so it is the write error with its reason.
Error Locked(const std::filesystem::path& path, int error = EACCES)
{
    if (error == EROFS) {
        Error readOnly = CannotWrite(path);
        readOnly.Detail += '\n';
        readOnly.Detail += texts::ReadOnlyFileSystem;
        return readOnly;
    }
    return Error{ErrorCode::FileLocked, path.string(), std::string(texts::TargetFileLocked)};
}

Error CannotWrite(const std::filesystem::path& path)
{
    return Error{ErrorCode::CannotWrite, path.string(),
                 std::string(texts::CannotWriteFile) + " " + text::Utf8ToCp1251(path.string())};
}

// The temporary files being written now, for a signal handler to remove: fixed slots filled
// before they are marked used, so that the handler reads them without locks or allocation.
struct PendingFile
{
    std::atomic<bool> Used{false};
    char Path[4096] = {};
};
std::array<PendingFile, 8> g_pending;
std::mutex g_pendingLock; // between writers; the handler never takes it

int NotePending(const std::string& path)
{
    if (path.size() >= sizeof(PendingFile::Path))
        return -1;
    const std::lock_guard lock(g_pendingLock);
    for (std::size_t i = 0; i < g_pending.size(); ++i) {
        if (!g_pending[i].Used.load(std::memory_order_relaxed)) {
            std::memcpy(g_pending[i].Path, path.c_str(), path.size() + 1);
            g_pending[i].Used.store(true, std::memory_order_release);
            return static_cast<int>(i);
        }
    }
    return -1; // more writes at once than slots: that one is not cleaned up on a signal
}

void ForgetPending(int slot)
{
    if (slot >= 0)
        g_pending[static_cast<std::size_t>(slot)].Used.store(false, std::memory_order_release);
}

extern "C" void RemovePendingAndDie(int signal)
{
    for (PendingFile& file : g_pending)
        if (file.Used.load(std::memory_order_acquire))
            ::unlink(file.Path);
    // The handler was reset on entry: the signal, raised again, ends the process as it would have.
    ::raise(signal);
}

bool IsPermissionError(int error) noexcept
{
    return error == EACCES || error == EPERM || error == EROFS || error == EBUSY;
}

// The file the bytes must go to: the path with its symbolic links followed, the last one too when
// it dangles (then the file it names is created). Nothing for a loop of links.
std::optional<std::filesystem::path> FinalTarget(const std::filesystem::path& path)
{
    std::filesystem::path at = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info
        {};
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return at;
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(at, error);
        if (error)
            return std::nullopt;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return std::nullopt;
}

// A short name of our own in the folder: the target's name may already take all 255 bytes.
std::string TemporaryName(const std::filesystem::path& folder, const char* suffix)
{
    static thread_local std::mt19937 random{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, ".orvantis-%08x%s", static_cast<unsigned>(random()), suffix);
    return ((folder.empty() ? std::filesystem::path(".") : folder) / name).string();
}

// A new file under such a name; errno is kept on failure.
int CreateTemporary(const std::filesystem::path& folder, const char* suffix, std::string& path)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string candidate = TemporaryName(folder, suffix);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            path = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Flushes a folder's entries, so that a rename survives a crash; best effort.
void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// ---- StagedFile ----

struct StagedFile::State
{
    std::filesystem::path Requested; // as given, for messages
    std::filesystem::path Target;    // links followed
    std::string Temporary;           // empty once renamed
    int PendingSlot = -1;
    bool Existed = false;
    mode_t Mode = 0; // the old file's permissions

    ~State()
    {
        ForgetPending(PendingSlot);
        if (!Temporary.empty())
            ::unlink(Temporary.c_str());
    }
};

StagedFile::StagedFile(std::unique_ptr<State> state) : m_state(std::move(state)) {}
StagedFile::StagedFile(StagedFile&&) noexcept = default;
StagedFile& StagedFile::operator=(StagedFile&&) noexcept = default;
StagedFile::~StagedFile() = default;

Result<StagedFile> StagedFile::Stage(const std::filesystem::path& path, std::string_view bytes)
{
    return Stage(path, [bytes](const ContentSink& sink) { return sink(bytes); });
}

// The checks before a write and the temporary file beside the target, noted for the signal
// handler; the open descriptor, or the error.
Result<int> StagedFile::Prepare(State& state, const std::filesystem::path& path, std::uintmax_t atLeast)
{
    state.Requested = path;
    const std::optional<std::filesystem::path> target = FinalTarget(path);
    if (!target)
        return CannotWrite(path);
    state.Target = *target;
    struct stat old
    {};
    state.Existed = ::stat(target->c_str(), &old) == 0;
    state.Mode = old.st_mode & 07777;
    // A device, FIFO, socket or folder is not ours to replace; as root a link to /dev/null would
    // otherwise turn it into a plain file.
    if (state.Existed && !S_ISREG(old.st_mode))
        return CannotWrite(path);
    // A file the user may not write is one the user's system would refuse to delete.
    if (state.Existed && ::access(target->c_str(), W_OK) != 0)
        return Locked(path, errno);

    // Both files stand side by side until the rename: the new one needs its whole size free.
    if (atLeast > 0) {
        std::error_code error;
        const std::filesystem::space_info room = std::filesystem::space(target->parent_path(), error);
        if (!error && room.available < atLeast)
            return CannotWrite(path);
    }

    const int fd = CreateTemporary(target->parent_path(), ".tmp", state.Temporary);
    if (fd < 0)
        return state.Existed && IsPermissionError(errno) ? Locked(path, errno) : CannotWrite(path);
    state.PendingSlot = NotePending(state.Temporary);
    return fd;
}

// Gives the new file the old one's permissions and flushes it to disk, so that the rename never
// publishes a file the system has not stored; closes fd.
bool StagedFile::Finish(const State& state, int fd, bool ok)
{
    if (ok && state.Existed)
        ok = ::fchmod(fd, state.Mode) == 0;
    ok = ok && ::fsync(fd) == 0;
    return (::close(fd) == 0) && ok;
}

Result<StagedFile> StagedFile::Stage(const std::filesystem::path& path, const ContentSource& source,
                                     std::uintmax_t atLeast)
{
    auto state = std::make_unique<State>();
    const Result<int> fd = Prepare(*state, path, atLeast);
    if (!fd)
        return fd.error();
    bool ok = false;
    try {
        bool written = true;
        ok =
            source([fd = *fd, &written](std::string_view piece) { return written = written && WriteAll(fd, piece); }) &&
            written;
    } catch (...) {
        ::close(*fd); // the state removes the temporary file
        throw;
    }
    if (!Finish(*state, *fd, ok))
        return CannotWrite(path); // the state removes the temporary file
    return StagedFile(std::move(state));
}

Result<StagedFile> StagedFile::Stage(const std::filesystem::path& path, const PathWriter& writer)
{
    auto state = std::make_unique<State>();
    const Result<int> fd = Prepare(*state, path, 0);
    if (!fd)
        return fd.error();
    ::close(*fd);
    // The library writes by name; the file is opened again to flush what it wrote.
    const bool ok = writer(state->Temporary);
    const int written = ::open(state->Temporary.c_str(), O_WRONLY | O_CLOEXEC);
    if (written < 0 || !Finish(*state, written, ok))
        return CannotWrite(path); // the state removes the temporary file
    return StagedFile(std::move(state));
}

Result<Done> StagedFile::Commit()
{
    State& state = *m_state;
    if (state.Temporary.empty())
        return Done{};
    if (::rename(state.Temporary.c_str(), state.Target.c_str()) != 0)
        return state.Existed && IsPermissionError(errno) ? Locked(state.Requested, errno)
                                                         : CannotWrite(state.Requested);
    ForgetPending(state.PendingSlot);
    state.PendingSlot = -1;
    state.Temporary.clear();
    SyncFolder(state.Target.parent_path());
    return Done{};
}

Result<Done> ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes)
{
    Result<StagedFile> staged = StagedFile::Stage(path, bytes);
    if (!staged)
        return staged.error();
    return staged->Commit();
}

Result<Done> ReplaceFileContents(const std::filesystem::path& path, const PathWriter& writer)
{
    Result<StagedFile> staged = StagedFile::Stage(path, writer);
    if (!staged)
        return staged.error();
    return staged->Commit();
}

Result<Done> ReplaceFileContents(const std::filesystem::path& path, const ContentSource& source, std::uintmax_t atLeast)
{
    Result<StagedFile> staged = StagedFile::Stage(path, source, atLeast);
    if (!staged)
        return staged.error();
    return staged->Commit();
}

// ---- KeptFile ----

struct KeptFile::State
{
    std::filesystem::path Target;
    std::string Kept; // empty when there was no file
    bool Restored = false;

    ~State()
    {
        if (!Kept.empty() && !Restored)
            ::unlink(Kept.c_str());
    }
};

KeptFile::KeptFile(std::unique_ptr<State> state) : m_state(std::move(state)) {}
KeptFile::KeptFile(KeptFile&&) noexcept = default;
KeptFile& KeptFile::operator=(KeptFile&&) noexcept = default;
KeptFile::~KeptFile() = default;

Result<KeptFile> KeptFile::Keep(const std::filesystem::path& path)
{
    auto state = std::make_unique<State>();
    const std::optional<std::filesystem::path> target = FinalTarget(path);
    if (!target)
        return CannotWrite(path);
    state->Target = *target;
    struct stat info
    {};
    if (::stat(target->c_str(), &info) != 0)
        return KeptFile(std::move(state)); // nothing there: restoring means removing
    if (!S_ISREG(info.st_mode))
        return CannotWrite(path);
    // A second name for the same content costs nothing; where links are not possible, a copy.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string name = TemporaryName(target->parent_path(), ".old");
        if (::link(target->c_str(), name.c_str()) == 0) {
            state->Kept = name;
            return KeptFile(std::move(state));
        }
        if (errno != EEXIST)
            break;
    }
    const std::optional<std::string> content = ReadRegularFile(*target);
    if (!content)
        return CannotWrite(path);
    const int copy = CreateTemporary(target->parent_path(), ".old", state->Kept);
    if (copy < 0)
        return CannotWrite(path);
    const bool written = WriteAll(copy, *content) && ::fchmod(copy, info.st_mode & 07777) == 0 && ::fsync(copy) == 0;
    if (::close(copy) != 0 || !written)
        return CannotWrite(path); // the state removes the copy
    return KeptFile(std::move(state));
}

bool KeptFile::Restore()
{
    State& state = *m_state;
    if (state.Restored)
        return true;
    const bool done = state.Kept.empty() ? ::unlink(state.Target.c_str()) == 0 || errno == ENOENT
                                         : ::rename(state.Kept.c_str(), state.Target.c_str()) == 0;
    state.Restored = done;
    return done;
}

void RemoveTemporaryFilesOnSignals()
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old
        {};
        if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue; // ignored on purpose (nohup): stays ignored
        struct sigaction action
        {};
        action.sa_handler = RemovePendingAndDie;
        sigemptyset(&action.sa_mask);
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace orvantis::io
