#pragma once

// Writing a whole file so that a failure never costs the file that was there: the bytes go to a
// temporary file in the target's folder, which is renamed over the target only when complete.
//
// The target is the path with every symbolic link followed, a dangling one included (the file it
// names is created and the link stays). A target that exists and is not a regular file (a
// device, a FIFO, a socket, a folder) is refused and left alone. The temporary file has a short
// name of its own (".orvantis-XXXXXXXX.tmp"), so a target name of up to 255 bytes can be saved.
// A target with other hard links gets a new file: the other names keep the old content.

#include "core/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace orvantis::io {

// Errors (Error::Detail is the user's message, Windows-1251, naming the path as given):
//   FileLocked   the target exists and cannot be replaced (read-only, or its folder is):
//                "Файл используется другим приложением, запись невозможна!"
//   CannotWrite  anything else (missing folder, disk full, not a regular file, a loop of links):
//                "Не могу записать файл: <path>"
// The target is unchanged after a failure, and no temporary file is left behind. Keeps the old
// file's permissions.
[[nodiscard]] Result<Done> ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes);

// Content made piece by piece, for files far larger than what they are made from: the source
// hands each piece to the sink, which returns false once a write has failed; the source returns
// false to give up (the target is then unchanged, as after any failure).
using ContentSink = std::function<bool(std::string_view piece)>;
using ContentSource = std::function<bool(const ContentSink& sink)>;
// `atLeast`: a size the content is known to reach. When the target's file system has less room
// than that, the write fails at once (CannotWrite) instead of filling the disk first.
[[nodiscard]] Result<Done> ReplaceFileContents(const std::filesystem::path& path, const ContentSource& source,
                                               std::uintmax_t atLeast = 0);

// Content a library writes itself, by path: it gets the temporary file's path (an empty file
// beside the target, removed on a signal like any other) and returns false to give up.
using PathWriter = std::function<bool(const std::filesystem::path& temporary)>;
[[nodiscard]] Result<Done> ReplaceFileContents(const std::filesystem::path& path, const PathWriter& writer);

// The first half of ReplaceFileContents: the complete new content, flushed to disk beside its
// target, renamed over it by Commit. Destroying an uncommitted one removes the temporary file.
class StagedFile
{
  public:
    [[nodiscard]] static Result<StagedFile> Stage(const std::filesystem::path& path, std::string_view bytes);
    [[nodiscard]] static Result<StagedFile> Stage(const std::filesystem::path& path, const ContentSource& source,
                                                  std::uintmax_t atLeast = 0);
    [[nodiscard]] static Result<StagedFile> Stage(const std::filesystem::path& path, const PathWriter& writer);
    StagedFile(StagedFile&&) noexcept;
    StagedFile& operator=(StagedFile&&) noexcept;
    ~StagedFile();

    // Errors as ReplaceFileContents; after a failure the target is unchanged.
    [[nodiscard]] Result<Done> Commit();

  private:
    struct State;
    explicit StagedFile(std::unique_ptr<State> state);
    static Result<int> Prepare(State& state, const std::filesystem::path& path, std::uintmax_t atLeast);
    static bool Finish(const State& state, int fd, bool ok);
    std::unique_ptr<State> m_state;
};

// A process ended by SIGINT, SIGTERM or SIGHUP while writing removes its temporary files first
// (then ends as the signal would have ended it). For programs to call once at start; signals
// that are ignored stay ignored.
void RemoveTemporaryFilesOnSignals();

// The content a path has now, kept aside in its folder (a hard link, or a copy where links are not
// possible), so that a later step can put it back; or the note that there was no file. The path
// must only be replaced meanwhile (as ReplaceFileContents does), never written in place.
class KeptFile
{
  public:
    // Fails (CannotWrite, naming the path) when the content exists but cannot be kept.
    [[nodiscard]] static Result<KeptFile> Keep(const std::filesystem::path& path);
    KeptFile(KeptFile&&) noexcept;
    KeptFile& operator=(KeptFile&&) noexcept;
    ~KeptFile(); // drops the kept content

    // Puts the kept content back at the path, or removes what is there when there was no file.
    bool Restore();

  private:
    struct State;
    explicit KeptFile(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

} // namespace orvantis::io
