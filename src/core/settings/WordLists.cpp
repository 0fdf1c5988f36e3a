/*
 * Holds the ignore and search lists in memory and moves them to and from their files. Reading goes
 * through TryReadListFile; the ignore list is then ordered by SortByLength and the search list by
 * SortedWithoutDuplicates. The two list classes share the refusal and removal helpers, and each
 * Add sorts again at once so its order holds. SaveLists writes both lists through
 * WriteFileAtomically.
 */
#include "core/settings/WordLists.h"

#include "core/settings/TextFile.h"
#include "core/text/Collation.h"
#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <algorithm>

namespace orvantis::settings {

namespace {

bool AlphabeticallyBefore(const std::string& a, const std::string& b) noexcept
{
    return text::CompareAlphabetically(a, b) < 0;
}

// rfind takes the last dot: "Names.TXT" passes, "names.txt.bak" fails, and a name without a dot
// fails.
bool HasTxtExtension(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && text::EqualsIgnoreCase(std::string_view(name).substr(dot), ".txt");
}

// Gives the first match in list order, or -1.
int FindIgnoringCase(const std::vector<std::string>& entries, std::string_view text)
{
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [text](const std::string& entry) { return text::EqualsIgnoreCase(entry, text); });
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

// Steps shared by both lists' add: the two refusals, then the new entry.
std::string_view RefusalOf(const std::vector<std::string>& entries, std::string_view text)
{
    // Emptiness is tested first, so an empty text is reported as empty, not as a duplicate.
    if (text.empty())
        return texts::EmptyEntryField;
    if (FindIgnoringCase(entries, text) >= 0)
        return texts::DuplicateEntry;
    return {};
}

int RemoveAt(std::vector<std::string>& entries, int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < entries.size())
        entries.erase(entries.begin() + index);
    // Gives 0 whenever entries remain, even when index was out of range and nothing was removed.
    return entries.empty() ? -1 : 0;
}

Result<Done> SaveListFile(const std::vector<std::string>& entries, const std::filesystem::path& path)
{
    if (entries.empty())
        return Done{};
    std::string bytes;
    for (const std::string& entry : entries) {
        bytes += entry;
        // Every line, the last one too, ends with CR LF; SplitLines adds no empty line for the
        // final terminator, so the file reads back as the same entries.
        bytes += "\r\n";
    }
    return WriteFileAtomically(path, bytes);
}

} // namespace

Result<std::vector<std::string>> TryReadListFile(const std::filesystem::path& path)
{
    Result<std::string> bytes = ReadWholeFile(path);
    // The CannotOpen error from ReadWholeFile, naming the path, is passed on unchanged.
    if (!bytes)
        return bytes.error();
    return SplitLines(DecodeListFile(*bytes));
}

std::vector<std::string> ReadListFile(const std::filesystem::path& path)
{
    Result<std::vector<std::string>> lines = TryReadListFile(path);
    return lines ? std::move(*lines) : std::vector<std::string>{};
}

void SortByLength(std::vector<std::string>& entries)
{
    // Taking the last of the longest each time reverses every group of equal length: the same as
    // a stable sort, longest first, of the reversed list.
    std::reverse(entries.begin(), entries.end());
    // Reversing first and then sorting stably flips each group of equal length. ["ab","cd","e"]
    // becomes ["e","cd","ab"], then ["cd","ab","e"]. Each further call flips the ties again.
    entries.erase(std::remove(entries.begin(), entries.end(), std::string{}), entries.end());
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

std::vector<std::string> LoadIgnoreListFile(const std::filesystem::path& path)
{
    std::vector<std::string> entries = ReadListFile(path);
    SortByLength(entries);
    return entries;
}

std::vector<std::string> DefaultIgnoreList()
{
    using namespace text::literals;
    // SortByLength fixes the final order, so entries of equal length come out in the reverse of
    // their order here: "[MONO]" lands before "(MONO)".
    static constexpr std::string_view Words[] = {
        // Reissues and remasters
        "DIGITALLY REMASTERED"_w,
        "REMASTERED"_w,
        "REMASTER"_w,
        "RE-ISSUE"_w,
        "REISSUE"_w,
        "RE-RELEASE"_w,
        // Editions
        "SUPER DELUXE EDITION"_w,
        "SUPER DELUXE"_w,
        "DELUXE EDITION"_w,
        "DELUXE VERSION"_w,
        "DELUXE"_w,
        "EXPANDED EDITION"_w,
        "ANNIVERSARY EDITION"_w,
        "ANNIVERSARY"_w,
        "SPECIAL EDITION"_w,
        "LIMITED EDITION"_w,
        "COLLECTOR'S EDITION"_w,
        "COLLECTORS EDITION"_w,
        "LEGACY EDITION"_w,
        // Extras
        "BONUS TRACK VERSION"_w,
        "BONUS TRACKS"_w,
        "BONUS TRACK"_w,
        "+ BONUS"_w,
        // Live, mono and stereo only in brackets: the bare words sit inside real titles
        "(LIVE)"_w,
        "[LIVE]"_w,
        "(MONO)"_w,
        "[MONO]"_w,
        "MONO VERSION"_w,
        "(STEREO)"_w,
        "[STEREO]"_w,
        "STEREO VERSION"_w,
        "(LYRIC VIDEO)"_w,
        "LYRIC VIDEO"_w,
        "OFFICIAL VIDEO"_w,
        // Russian forms
        "РЕМАСТЕРИНГ"_w,
        "РЕМАСТЕР"_w,
        "ПЕРЕИЗДАНИЕ"_w,
        "ЮБИЛЕЙНОЕ ИЗДАНИЕ"_w,
        "РАСШИРЕННОЕ ИЗДАНИЕ"_w,
        "КОЛЛЕКЦИОННОЕ ИЗДАНИЕ"_w,
        "ПОДАРОЧНОЕ ИЗДАНИЕ"_w,
        "КОЛЛЕКЦИОННОЕ"_w,
        "ПОДАРОЧНОЕ"_w,
        "ОГРАНИЧЕННОЕ ИЗДАНИЕ"_w,
        "СПЕЦИАЛЬНОЕ ИЗДАНИЕ"_w,
        "ДЕЛЮКС"_w,
        "БОНУС-ТРЕКИ"_w,
        "БОНУС ТРЕКИ"_w,
        "(КОНЦЕРТ)"_w,
        "(МОНО)"_w,
        "(СТЕРЕО)"_w,
    };
    std::vector<std::string> entries(std::begin(Words), std::end(Words));
    SortByLength(entries);
    return entries;
}

std::vector<std::string> LoadIgnoreListOrDefault(const std::filesystem::path& path)
{
    std::error_code ec;
    // Only a definite "does not exist" gives the defaults. When exists itself fails, ec is set and
    // the file path is read; a read that fails there gives an empty list, not the defaults.
    if (!std::filesystem::exists(path, ec) && !ec)
        return DefaultIgnoreList();
    return LoadIgnoreListFile(path);
}

std::vector<std::string> LoadSearchListFile(const std::filesystem::path& path)
{
    return SortedWithoutDuplicates(ReadListFile(path));
}

std::vector<std::string> SortedWithoutDuplicates(std::vector<std::string> entries)
{
    // The sort is stable, and std::unique keeps the first entry of each equal run. So among
    // entries equal ignoring case, the one given earliest survives.
    std::stable_sort(entries.begin(), entries.end(), AlphabeticallyBefore);
    entries.erase(
        std::unique(entries.begin(), entries.end(),
                    [](const std::string& a, const std::string& b) { return text::CompareAlphabetically(a, b) == 0; }),
        entries.end());
    return entries;
}

std::string SearchListCaption(std::size_t count)
{
    // For a count of 3, this gives the caption text followed by " [3]".
    return std::string(texts::SearchListCaption) + " [" + std::to_string(count) + "]";
}

ListEdit IgnoreList::Add(std::string_view text)
{
    if (const std::string_view refusal = RefusalOf(m_entries, text); !refusal.empty())
        return ListEdit{refusal, -1};
    m_entries.emplace_back(text);
    SortByLength(m_entries);
    // After the sort, the search finds exactly the new entry: anything equal to it ignoring case
    // was refused above. std::max only guards against -1.
    return ListEdit{{}, std::max(FindIgnoringCase(m_entries, text), 0)};
}

int IgnoreList::Remove(int index)
{
    return RemoveAt(m_entries, index);
}

ListEdit SearchList::Add(std::string_view text)
{
    if (const std::string_view refusal = RefusalOf(m_entries, text); !refusal.empty())
        return ListEdit{refusal, -1};
    m_entries.emplace_back(text);
    // The new entry was appended last, so the stable sort places it after any entry that compares
    // equal to it.
    std::stable_sort(m_entries.begin(), m_entries.end(), AlphabeticallyBefore);
    return ListEdit{{}, std::max(FindIgnoringCase(m_entries, text), 0)};
}

int SearchList::Remove(int index)
{
    return RemoveAt(m_entries, index);
}

Result<std::size_t> SearchList::AddFromFile(const std::filesystem::path& path)
{
    std::error_code error;
    // When is_regular_file fails, it sets error and returns false, so that case gets the same
    // CannotLoadArtists refusal as a missing file.
    if (!HasTxtExtension(path) || !std::filesystem::is_regular_file(path, error))
        return Error{ErrorCode::CannotOpen, path.string(), std::string(texts::CannotLoadArtists)};
    Result<std::vector<std::string>> lines = TryReadListFile(path);
    if (!lines)
        return lines.error();
    std::vector<std::string> merged = SortedWithoutDuplicates(std::move(*lines));
    // This counts distinct entries in the file, not new ones. For a file with "A", "a", "B" and a
    // list holding "b", it gives 2, and the list ends as "A", "B" in the file's forms.
    const std::size_t fromFile = merged.size();
    if (fromFile == 0)
        return fromFile;
    // The file's entries come first, so that of two equal entries the file's form stays.
    merged.insert(merged.end(), m_entries.begin(), m_entries.end());
    m_entries = SortedWithoutDuplicates(std::move(merged));
    return fromFile;
}

Result<Done> SaveLists(const std::vector<std::string>& ignoreEntries, const std::vector<std::string>& searchEntries,
                       const std::filesystem::path& ignoreFile, const std::filesystem::path& searchFile)
{
    const Result<Done> ignore = SaveListFile(ignoreEntries, ignoreFile);
    const Result<Done> search = SaveListFile(searchEntries, searchFile);
    // The search list is written even when the ignore list failed; the ignore error then takes
    // precedence.
    return ignore ? search : ignore;
}

} // namespace orvantis::settings
