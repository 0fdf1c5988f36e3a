/*
 * Builds read-only lookup structures over the distinct keys of an entry list. Build runs
 * IndexEntries first, because it fills m_keys, which every later step reads. It then builds
 * first-letter buckets, length buckets, the byte and case-folded sort orders and an open-addressed
 * hash table, charging the budget between steps and returning false as soon as it refuses. Both
 * bucket kinds use the counting sort in Bucket, and BuildBlocks and BuildTexts then pack each
 * bucket into 64-key blocks and a contiguous text arena. The suffix array for containment is built
 * only on demand by PrepareContainment, with a radix pass on four-byte heads followed by a
 * comparison sort of equal heads.
 */
#include "core/search/fast/CandidateIndex.h"

#include "core/search/QuickSort.h"
#include "core/text/Cp1251.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace orvantis::search::fast {

namespace {

// Key lengths from 256 on all mark the last presence flag, so ForKeysInside only learns that some
// key of at least 256 bytes exists.
constexpr std::size_t LengthCap = 256;

// Lets the run breathe between the steps of a build, which are linear but long on big lists.
bool Breathe(Budget* budget, std::size_t work)
{
    // A null budget always continues; the work is clamped to 2^30 so the cast to 32 bits cannot
    // wrap.
    return budget == nullptr || budget->Spend(static_cast<std::uint32_t>(std::min<std::size_t>(work, 1u << 30)));
}

// Counting sort of keys into buckets 0 .. bucketCount - 1.
template <typename BucketOf>
void Bucket(std::size_t keyCount, std::size_t bucketCount, const BucketOf& bucketOf, std::vector<std::uint32_t>& start,
            std::vector<std::uint32_t>& items)
{
    // start[b + 1] first counts bucket b, and the prefix sums then turn start[b] into its first
    // slot. Keys 0, 1, 2 in buckets 1, 0, 1 give counts [0, 1, 2], bounds [0, 1, 3] and items [1,
    // 0, 2].
    start.assign(bucketCount + 1, 0);
    for (std::uint32_t k = 0; k < keyCount; ++k)
        ++start[bucketOf(k) + 1];
    for (std::size_t b = 0; b < bucketCount; ++b)
        start[b + 1] += start[b];
    items.resize(keyCount);
    // The write cursors advance while keys are visited in ascending order, so the sort is stable;
    // BuildLetterBuckets relies on this to keep the shortest keys first.
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (std::uint32_t k = 0; k < keyCount; ++k)
        items[fill[bucketOf(k)]++] = k;
}

// The first four bytes of a text, big-endian, zero-padded: ordering these orders the texts up to
// ties, which the full comparison then settles.
std::uint32_t Head(std::string_view text) noexcept
{
    std::uint32_t head = 0;
    for (std::size_t i = 0; i < 4; ++i)
        head = (head << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    return head;
}

// Blocks of up to 64 consecutive items of one length within each bucket.
void BuildBlocks(const std::vector<BucketItem>& items, const std::vector<std::uint32_t>& bucketStart,
                 std::vector<KeyBlock>& blocks, std::vector<std::uint32_t>& blockStart)
{
    const std::size_t buckets = bucketStart.size() - 1;
    blockStart.assign(buckets + 1, 0);
    for (std::size_t b = 0; b < buckets; ++b) {
        // Block bounds are global indices into blocks, while block.First below counts from the
        // start of the bucket.
        blockStart[b] = static_cast<std::uint32_t>(blocks.size());
        const std::uint32_t begin = bucketStart[b];
        const std::uint32_t end = bucketStart[b + 1];
        for (std::uint32_t i = begin; i < end;) {
            KeyBlock block{};
            block.First = i - begin;
            block.Length = items[i].Length;
            // A block closes at the end of the bucket, at 64 items (the width of a Has mask) or at
            // a change of length. For example, 70 keys of one length followed by 3 of the next
            // give blocks of 64, 6 and 3.
            while (i < end && block.Count < 64 && items[i].Length == block.Length) {
                // Each step clears the lowest set bit. Classes 0b1010 on the third item set bit 2
                // of both Has[1] and Has[3].
                for (std::uint64_t rest = items[i].Classes; rest != 0; rest &= rest - 1)
                    block.Has[static_cast<std::size_t>(std::countr_zero(rest))] |= std::uint64_t{1} << block.Count;
                ++block.Count;
                ++i;
            }
            blocks.push_back(block);
        }
    }
    // The closing bound lets the last bucket's block count be read as a difference, like the
    // others.
    blockStart[buckets] = static_cast<std::uint32_t>(blocks.size());
}

// A suffix of a key in the arena, with its first four bytes.
struct SuffixItem
{
    // End is the end of the owning key, so a suffix never runs into the next key's bytes; Key is
    // the local key number.
    std::uint32_t Head, Start, End, Key;
};

// Every suffix of every key; keyStart holds where each key starts in the arena, then its end.
std::vector<SuffixItem> SuffixesOf(std::string_view arena, const std::vector<std::uint32_t>& keyStart)
{
    std::vector<SuffixItem> suffixes;
    // There is exactly one suffix per arena byte.
    suffixes.reserve(arena.size());
    for (std::uint32_t k = 0; k + 1 < keyStart.size(); ++k)
        for (std::uint32_t p = keyStart[k]; p < keyStart[k + 1]; ++p)
            suffixes.push_back({Head(arena.substr(p, keyStart[k + 1] - p)), p, keyStart[k + 1], k});
    return suffixes;
}

// By the first four bytes, radix, a byte a round; false when the user stopped the run.
bool SortByHead(std::vector<SuffixItem>& suffixes, Budget* budget)
{
    std::vector<SuffixItem> swapped(suffixes.size());
    // Least-significant-byte radix sort: each round is a stable counting sort, so after four
    // rounds the suffixes are ordered by the whole head.
    for (int shift = 0; shift < 32; shift += 8) {
        std::array<std::size_t, 257> start{};
        for (const SuffixItem& s : suffixes)
            ++start[((s.Head >> shift) & 0xFFu) + 1];
        for (std::size_t b = 0; b < 256; ++b)
            start[b + 1] += start[b];
        for (const SuffixItem& s : suffixes)
            swapped[start[(s.Head >> shift) & 0xFFu]++] = s;
        suffixes.swap(swapped);
        if (!Breathe(budget, suffixes.size()))
            return false;
    }
    return true;
}

// Each run of equal heads by the rest of the suffix; false when the user stopped the run.
bool SortEqualHeads(std::vector<SuffixItem>& suffixes, std::string_view arena, Budget* budget)
{
    const auto rest = [arena](const SuffixItem& x, const SuffixItem& y) {
        // string_view comparison orders bytes as unsigned char, the same order Head uses, so
        // sorting each run keeps the array sorted as a whole.
        return arena.substr(x.Start, x.End - x.Start) < arena.substr(y.Start, y.End - y.Start);
    };
    for (std::size_t first = 0; first < suffixes.size();) {
        std::size_t last = first + 1;
        // After SortByHead, equal heads are contiguous.
        while (last < suffixes.size() && suffixes[last].Head == suffixes[first].Head)
            ++last;
        if (last - first > 1)
            std::sort(suffixes.begin() + static_cast<std::ptrdiff_t>(first),
                      suffixes.begin() + static_cast<std::ptrdiff_t>(last), rest);
        // The budget is charged four units per suffix of each run, single ones included.
        if (!Breathe(budget, 4 * (last - first)))
            return false;
        first = last;
    }
    return true;
}

} // namespace

void CandidateIndex::BuildTexts(const std::vector<BucketItem>& items, std::string& arena,
                                std::vector<std::string_view>& texts) const
{
    std::size_t bytes = 0;
    for (const BucketItem& item : items)
        bytes += Text(item.Local).size();
    arena.clear();
    arena.reserve(bytes);
    for (const BucketItem& item : items)
        arena.append(Text(item.Local));
    texts.clear();
    texts.reserve(items.size());
    std::size_t at = 0;
    for (const BucketItem& item : items) {
        const std::size_t size = Text(item.Local).size();
        texts.emplace_back(arena.data() + at, size);
        at += size;
    }
}

bool CandidateIndex::Build(const EntryList& list, Budget* budget, Field field)
{
    IndexEntries(list, field);
    // The charge for indexing is a quarter unit per listed entry.
    if (!Breathe(budget, list.Order.size() / 4))
        return false;
    BuildLetterBuckets();
    BuildLengthBuckets();
    m_all.reserve(m_keys.size());
    // m_all is in local order and carries letter classes and byte length, like the first-letter
    // items.
    for (std::uint32_t k = 0; k < m_keys.size(); ++k)
        m_all.push_back({Features(k).Letters, Features(k).Length, k});
    if (!Breathe(budget, m_keys.size()) || !SortKeys(budget))
        return false;
    BuildHashTable();
    return Breathe(budget, m_keys.size());
}

void CandidateIndex::IndexEntries(const EntryList& list, Field field)
{
    // Indexed by pool KeyId, with -1 for keys that no listed entry has. Local numbers follow first
    // appearance along list.Order: keys 7, 3, 7 give m_keys [7, 3] and locals 0, 1, 0.
    m_localOf.assign(m_pool.Size(), -1);
    // Only ids in list.Order are written; the other slots keep 0 and are never read.
    std::vector<std::uint32_t> keyOfEntry(list.Entries.size(), 0);
    for (const std::uint32_t id : list.Order) {
        const KeyId key = field == Field::Artist ? list.Entries[id].Artist : list.Entries[id].Album;
        if (m_localOf[key] < 0) {
            m_localOf[key] = static_cast<std::int32_t>(m_keys.size());
            m_keys.push_back(key);
        }
        keyOfEntry[id] = static_cast<std::uint32_t>(m_localOf[key]);
    }
    const std::size_t keyCount = m_keys.size();

    // Entries by key.
    m_entryStart.assign(keyCount + 1, 0);
    // This is the same counting-sort layout as Bucket, so each key's entries keep their list.Order
    // order.
    for (const std::uint32_t id : list.Order)
        ++m_entryStart[keyOfEntry[id] + 1];
    for (std::size_t k = 0; k < keyCount; ++k)
        m_entryStart[k + 1] += m_entryStart[k];
    m_entries.resize(list.Order.size());
    std::vector<std::uint32_t> fill(m_entryStart.begin(), m_entryStart.end() - 1);
    for (const std::uint32_t id : list.Order)
        m_entries[fill[keyOfEntry[id]]++] = id;
}

// First-letter buckets, shortest keys first (lengths from 65535 on share the last place: they
// reach no tolerance anyway).
void CandidateIndex::BuildLetterBuckets()
{
    const std::size_t keyCount = m_keys.size();
    std::size_t longestCapped = 0;
    // Capping at 65535 keeps the bucket count at most 65,536.
    for (std::uint32_t k = 0; k < keyCount; ++k)
        longestCapped = std::max(longestCapped, std::min<std::size_t>(Text(k).size(), 65535));
    // As many buckets as lengths present: a small catalogue does not pay for 65,536 of them.
    std::vector<std::uint32_t> lengthStart;
    std::vector<std::uint32_t> byLength;
    Bucket(
        keyCount, longestCapped + 1, [this](std::uint32_t k) { return std::min<std::size_t>(Text(k).size(), 65535); },
        lengthStart, byLength);
    // Keys are never empty; an empty one would sit in no first-letter bucket (bucket 256).
    const auto letterOf = [this, &byLength](std::uint32_t i) -> std::size_t {
        const std::string_view t = Text(byLength[i]);
        return t.empty() ? 256 : static_cast<unsigned char>(text::ToUpper(t.front()));
    };
    std::vector<std::uint32_t> items;
    Bucket(keyCount, 257, letterOf, m_letterStart, items);
    m_byLetter.reserve(keyCount);
    for (const std::uint32_t i : items) {
        // The bucketed position is translated back to its key here.
        const std::uint32_t k = byLength[i];
        m_byLetter.push_back({Features(k).Letters, Features(k).Length, k});
    }
    // m_letterStart holds 258 bounds for 257 buckets, so m_blockStart does too.
    BuildBlocks(m_byLetter, m_letterStart, m_blocks, m_blockStart);
    BuildTexts(m_byLetter, m_letterArena, m_letterTexts);
}

// Buckets by the 16-bit length; within a length, by length without blanks, so that blocks hold
// one such length.
void CandidateIndex::BuildLengthBuckets()
{
    const std::size_t keyCount = m_keys.size();
    std::size_t longest = 0;
    for (std::uint32_t k = 0; k < keyCount; ++k)
        longest = std::max(longest, Text(k).size() & 0xFFFFu);
    std::vector<std::uint32_t> items;
    Bucket(
        keyCount, longest + 1, [this](std::uint32_t k) { return Text(k).size() & 0xFFFFu; }, m_lengthStart, items);
    // The stable sort by ScanLength within each byte length gives BuildBlocks runs of a single
    // ScanLength, the Length these items carry.
    for (std::size_t l = 0; l + 1 < m_lengthStart.size(); ++l)
        std::stable_sort(
            items.begin() + m_lengthStart[l], items.begin() + m_lengthStart[l + 1],
            [this](std::uint32_t x, std::uint32_t y) { return Features(x).ScanLength < Features(y).ScanLength; });
    m_byLength.reserve(keyCount);
    for (const std::uint32_t k : items)
        m_byLength.push_back({Features(k).Pairs, Features(k).ScanLength, k});
    BuildBlocks(m_byLength, m_lengthStart, m_lengthBlocks, m_lengthBlockStart);
    BuildTexts(m_byLength, m_lengthArena, m_lengthTexts);
}

// Keys by their bytes, for prefixes, and ignoring case, for equal texts; false when the user
// stopped the run.
bool CandidateIndex::SortKeys(Budget* budget)
{
    const std::size_t keyCount = m_keys.size();
    m_sorted.resize(keyCount);
    for (std::uint32_t k = 0; k < keyCount; ++k)
        m_sorted[k] = k;
    const auto self = [](std::uint32_t k) { return k; };
    // Partitions under 4096 elements are not charged.
    const auto pause = [budget](int elements) {
        return elements < 4096 || Breathe(budget, static_cast<std::size_t>(elements));
    };
    const auto compare = [this](std::uint32_t x, std::uint32_t y) {
        const int c = Text(x).compare(Text(y));
        // Any negative or positive result from compare is clamped to -1 or 1.
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    };
    if (!detail::QuickSort(m_sorted, 0, static_cast<int>(keyCount) - 1, self, compare, pause))
        return false;
    // The folded sort starts from the byte order rather than from local order.
    m_byFolded = m_sorted;
    const auto compareFolded = [this](std::uint32_t x, std::uint32_t y) {
        return text::CompareIgnoreCase(Text(x), Text(y));
    };
    return detail::QuickSort(m_byFolded, 0, static_cast<int>(keyCount) - 1, self, compareFolded, pause);
}

// A hash table of the keys' texts and the lengths present, for substrings.
void CandidateIndex::BuildHashTable()
{
    const std::size_t keyCount = m_keys.size();
    // The table has at least 16 slots and at least twice as many slots as keys, rounded to a power
    // of two so that masking picks the slot; 100 keys get 256. At most half the slots are full, so
    // every probe reaches an empty slot.
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(16, 2 * keyCount));
    m_hashSlots.assign(slots, 0);
    m_hashKeys.assign(slots, 0);
    m_lengthPresent.assign(LengthCap + 1, 0);
    for (std::uint32_t k = 0; k < keyCount; ++k) {
        const std::string_view t = Text(k);
        m_lengthPresent[std::min(t.size(), LengthCap)] = 1;
        std::size_t slot = RollingHash::Of(t) & (slots - 1);
        // Linear probing, with 0 marking an empty slot; RollingHash::Of never returns 0.
        while (m_hashSlots[slot] != 0)
            slot = (slot + 1) & (slots - 1);
        m_hashSlots[slot] = RollingHash::Of(t);
        m_hashKeys[slot] = k;
    }
}

std::span<const std::uint32_t> CandidateIndex::EntriesOf(std::uint32_t local) const noexcept
{
    return {m_entries.data() + m_entryStart[local], m_entryStart[local + 1] - m_entryStart[local]};
}

std::span<const BucketItem> CandidateIndex::FirstLetterBucket(std::string_view probe) const noexcept
{
    // An empty probe gets an empty span. Otherwise the bucket is chosen by the probe's upper-cased
    // first byte, the same mapping letterOf used.
    if (probe.empty())
        return {};
    const auto b = static_cast<unsigned char>(text::ToUpper(probe.front()));
    return {m_byLetter.data() + m_letterStart[b], m_letterStart[b + 1u] - m_letterStart[b]};
}

std::span<const KeyBlock> CandidateIndex::FirstKeyBlocks(std::string_view probe) const noexcept
{
    if (probe.empty())
        return {};
    const auto b = static_cast<unsigned char>(text::ToUpper(probe.front()));
    // The blocks' First fields are offsets into the span that FirstLetterBucket returns for the
    // same probe.
    return {m_blocks.data() + m_blockStart[b], m_blockStart[b + 1u] - m_blockStart[b]};
}

std::span<const std::string_view> CandidateIndex::FirstLetterTexts(std::string_view probe) const noexcept
{
    if (probe.empty())
        return {};
    const auto b = static_cast<unsigned char>(text::ToUpper(probe.front()));
    return {m_letterTexts.data() + m_letterStart[b], m_letterStart[b + 1u] - m_letterStart[b]};
}

std::span<const KeyBlock> CandidateIndex::LengthBlocks(std::size_t probeLength) const noexcept
{
    // A length past the longest bucketed length yields an empty span.
    if (probeLength + 1 >= m_lengthStart.size())
        return {};
    return {m_lengthBlocks.data() + m_lengthBlockStart[probeLength],
            m_lengthBlockStart[probeLength + 1] - m_lengthBlockStart[probeLength]};
}

std::span<const std::string_view> CandidateIndex::LengthTexts(std::size_t probeLength) const noexcept
{
    if (probeLength + 1 >= m_lengthStart.size())
        return {};
    return {m_lengthTexts.data() + m_lengthStart[probeLength],
            m_lengthStart[probeLength + 1] - m_lengthStart[probeLength]};
}

std::span<const BucketItem> CandidateIndex::LengthBucket(std::size_t probeLength) const noexcept
{
    // A longer probe has a length text that no 16-bit length shows.
    if (probeLength + 1 >= m_lengthStart.size())
        return {};
    return {m_byLength.data() + m_lengthStart[probeLength],
            m_lengthStart[probeLength + 1] - m_lengthStart[probeLength]};
}

std::size_t CandidateIndex::LowerBoundSorted(std::string_view text) const noexcept
{
    // Binary search over the byte order, giving the first position whose text is not less than
    // text.
    return static_cast<std::size_t>(
        std::lower_bound(m_sorted.begin(), m_sorted.end(), text,
                         [this](std::uint32_t k, std::string_view t) { return Text(k) < t; }) -
        m_sorted.begin());
}

std::int32_t CandidateIndex::FindByHash(std::uint64_t hash, std::string_view text) const noexcept
{
    const std::size_t mask = m_hashSlots.size() - 1;
    // The scan stops at the first empty slot. The full text is compared after the hash to rule out
    // collisions, and the first match is returned.
    for (std::size_t slot = hash & mask; m_hashSlots[slot] != 0; slot = (slot + 1) & mask)
        if (m_hashSlots[slot] == hash && Text(m_hashKeys[slot]) == text)
            return static_cast<std::int32_t>(m_hashKeys[slot]);
    return -1;
}

bool CandidateIndex::PrepareContainment(Budget* budget)
{
    // Once built, later calls return at once. After a refusal m_containment stays false, and the
    // next call rebuilds from a cleared arena.
    if (m_containment)
        return true;
    m_arena.clear();
    std::vector<std::uint32_t> keyStart;
    for (std::uint32_t k = 0; k < m_keys.size(); ++k) {
        keyStart.push_back(static_cast<std::uint32_t>(m_arena.size()));
        m_arena.append(Text(k));
    }
    // keyStart ends with the arena size, giving keyCount + 1 bounds.
    keyStart.push_back(static_cast<std::uint32_t>(m_arena.size()));
    std::vector<SuffixItem> suffixes = SuffixesOf(m_arena, keyStart);
    if (!SortByHead(suffixes, budget) || !SortEqualHeads(suffixes, m_arena, budget))
        return false;
    m_suffixStart.clear();
    m_suffixEnd.clear();
    m_suffixKey.clear();
    m_suffixStart.reserve(suffixes.size());
    m_suffixEnd.reserve(suffixes.size());
    m_suffixKey.reserve(suffixes.size());
    // Three parallel arrays, indexed by suffix rank.
    for (const SuffixItem& s : suffixes) {
        m_suffixStart.push_back(s.Start);
        m_suffixEnd.push_back(s.End);
        m_suffixKey.push_back(s.Key);
    }
    m_containment = true;
    return true;
}

std::size_t CandidateIndex::LowerBoundSuffix(std::string_view text) const noexcept
{
    std::size_t low = 0;
    std::size_t high = m_suffixStart.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        // Each suffix stops at its key's end, so a match never spans two keys. The result is the
        // first suffix not less than text, and ForKeysContaining walks on from there while
        // suffixes start with text.
        if (Suffix(middle) < text)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

} // namespace orvantis::search::fast
