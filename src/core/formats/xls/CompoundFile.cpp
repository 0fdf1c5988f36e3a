/*
 * Uses libgsf to take the "Workbook" stream out of an OLE2 compound-file image held in memory, and
 * to build a new image holding one named stream. Library objects live in GsfPtr handles that drop
 * their reference on scope exit, so every early return releases what was opened. Both entry points
 * first run InitialiseOnce. Reading reports what it found as a ContainerStatus; writing returns an
 * empty string on any library failure.
 */
#include "core/formats/xls/CompoundFile.h"

#include <algorithm>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>
#include <memory>
#include <mutex>

namespace orvantis::catalog::detail {

namespace {

struct ObjectUnref
{
    // The null check lets this deleter run on handles that were never filled.
    void operator()(void* object) const noexcept
    {
        if (object != nullptr)
            g_object_unref(object);
    }
};
template <typename T> using GsfPtr = std::unique_ptr<T, ObjectUnref>;

struct ErrorFree
{
    void operator()(GError* error) const noexcept { g_error_free(error); }
};

// A damaged file makes the library log warnings and failed assertions before it gives up; the
// reader reports the failure itself, so the log stays quiet.
void IgnoreLog(const gchar* /*domain*/, GLogLevelFlags /*level*/, const gchar* /*message*/, gpointer /*data*/) {}

void InitialiseOnce()
{
    static std::once_flag once;
    // call_once starts the library and installs the handlers once, even when several threads open
    // files at the same time. G_LOG_LEVEL_ERROR is not in the mask, so those messages still reach
    // the default handler.
    std::call_once(once, [] {
        gsf_init();
        const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING |
                                                        G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG);
        for (const char* domain : {"libgsf", "libgsf:msole"})
            g_log_set_handler(domain, levels, IgnoreLog, nullptr);
    });
}

bool NameIs(const char* name, std::string_view wanted)
{
    if (name == nullptr)
        return false;
    const std::string_view have(name);
    // The four-iterator std::equal also requires equal lengths, so "WORKBOOK" matches "Workbook"
    // but "Workbook1" does not; only A to Z are folded.
    return std::equal(have.begin(), have.end(), wanted.begin(), wanted.end(), [](char a, char b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(a) == lower(b);
    });
}

// Index of the child with that name (compared ignoring ASCII case), or -1.
int ChildIndex(GsfInfile* root, std::string_view name)
{
    const int count = gsf_infile_num_children(root);
    for (int i = 0; i < count; ++i)
        if (NameIs(gsf_infile_name_by_index(root, i), name))
            return i;
    return -1;
}

} // namespace

ContainerRead ReadWorkbookStream(std::string_view fileImage)
{
    InitialiseOnce();
    ContainerRead read;
    // Short images are refused before the library sees them, leaving Status at its default,
    // NotCompoundFile.
    if (fileImage.size() < 512)
        return read;
    GsfPtr<GsfInput> source(gsf_input_memory_new(reinterpret_cast<const guint8*>(fileImage.data()),
                                                 static_cast<gsf_off_t>(fileImage.size()), FALSE));
    if (!source)
        return read;
    GError* rawError = nullptr;
    GsfPtr<GsfInfile> root(gsf_infile_msole_new(source.get(), &rawError));
    const std::unique_ptr<GError, ErrorFree> error(rawError);
    if (!root || error)
        return read;

    const int workbook = ChildIndex(root.get(), "Workbook");
    if (workbook < 0) {
        // Without a Workbook stream, these names only choose which status to report, checked in
        // this order; nothing is read.
        if (ChildIndex(root.get(), "Book") >= 0)
            read.Status = ContainerStatus::OlderWorkbook;
        else if (ChildIndex(root.get(), "EncryptedPackage") >= 0)
            read.Status = ContainerStatus::EncryptedPackage;
        else
            read.Status = ContainerStatus::NoWorkbookStream;
        return read;
    }
    GsfPtr<GsfInput> stream(gsf_infile_child_by_index(root.get(), workbook));
    if (!stream) {
        read.Status = ContainerStatus::NotCompoundFile;
        return read;
    }
    // A stream cannot be longer than the file that holds it; a size beyond that is a lie.
    const gsf_off_t size = gsf_input_size(stream.get());
    if (size < 0 || static_cast<std::size_t>(size) > fileImage.size())
        return read;
    // The buffer is sized once and filled in reads of at most 64 KiB; a failed read clears it and
    // returns with Status still NotCompoundFile, so a partial stream is never marked Ok.
    read.Stream.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < read.Stream.size()) {
        const std::size_t chunk = std::min<std::size_t>(read.Stream.size() - done, 1 << 16);
        if (gsf_input_read(stream.get(), chunk, reinterpret_cast<guint8*>(read.Stream.data() + done)) == nullptr) {
            read.Stream.clear();
            return read;
        }
        done += chunk;
    }
    read.Status = ContainerStatus::Ok;
    return read;
}

std::string MakeCompoundFile(const char* streamName, std::string_view bytes)
{
    InitialiseOnce();
    GsfPtr<GsfOutput> sink(gsf_output_memory_new());
    if (!sink)
        return {};
    {
        // The inner scope releases root and child before the sink's bytes are taken. Both closes
        // run even after a failed write, since all three results are computed before any is
        // checked.
        GsfPtr<GsfOutfile> root(gsf_outfile_msole_new(sink.get()));
        if (!root)
            return {};
        GsfPtr<GsfOutput> child(gsf_outfile_new_child(root.get(), streamName, FALSE));
        if (!child)
            return {};
        const bool written =
            gsf_output_write(child.get(), bytes.size(), reinterpret_cast<const guint8*>(bytes.data())) != FALSE;
        const bool childClosed = gsf_output_close(child.get()) != FALSE;
        const bool rootClosed = gsf_output_close(reinterpret_cast<GsfOutput*>(root.get())) != FALSE;
        if (!written || !childClosed || !rootClosed)
            return {};
    }
    if (gsf_output_is_closed(sink.get()) == FALSE)
        gsf_output_close(sink.get());
    const auto* image = gsf_output_memory_get_bytes(reinterpret_cast<GsfOutputMemory*>(sink.get()));
    const gsf_off_t size = gsf_output_size(sink.get());
    if (image == nullptr || size <= 0)
        return {};
    // The bytes belong to the sink, so they are copied into the string before the sink handle is
    // released.
    return std::string(reinterpret_cast<const char*>(image), static_cast<std::size_t>(size));
}

} // namespace orvantis::catalog::detail
