#pragma once

// The distinct keys of a candidate list and the ways a pass reaches them: the bucket of a first
// letter (keys sorted by length), the bucket of a key length, and by content (keys equal to,
// starting with, contained in or containing a text). Built on the run's thread; read-only
// afterwards, so any thread may query it.

#include "core/search/fast/EntryList.h"
#include "core/search/fast/KeyPool.h"
#include "core/search/fast/Workers.h"
#include "core/text/Cp1251.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvantis::search::fast {

// A key of a bucket with what the bounds read of it, so that a scan over a bucket reads one array.
struct BucketItem
{
    std::uint64_t Classes; // letter classes (first-letter buckets) or pair classes (length buckets)
    std::uint32_t Length;  // bytes (first-letter buckets) or bytes other than blanks (length buckets)
    std::uint32_t Local;
};

// Up to 64 keys of a bucket with one length, their classes transposed (bit i of Has[c]: key
// First + i of the bucket has class c), so that a bound tests them together: letter classes and
// byte lengths in first-letter buckets, pair classes and lengths without blanks in length buckets.
struct KeyBlock
{
    std::array<std::uint64_t, 64> Has;
    std::uint32_t First; // within the bucket
    std::uint32_t Count;
    std::uint32_t Length;
};

class CandidateIndex
{
  public:
    enum class Field
    {
        Artist,
        Album,
    };

    explicit CandidateIndex(const KeyPool& pool) : m_pool(pool) {}
    // Indexes the keys of the listed entries (those in list.Order). False when the user stopped
    // the run meanwhile (the index is then unusable).
    bool Build(const EntryList& list, Budget* budget = nullptr, Field field = Field::Artist);

    std::size_t KeyCount() const noexcept { return m_keys.size(); }
    KeyId Key(std::uint32_t local) const noexcept { return m_keys[local]; }
    std::string_view Text(std::uint32_t local) const noexcept { return m_pool.Text(m_keys[local]); }
    const KeyFeatures& Features(std::uint32_t local) const noexcept { return m_pool.Features(m_keys[local]); }
    // Entry ids of a key, in no particular order.
    std::span<const std::uint32_t> EntriesOf(std::uint32_t local) const noexcept;
    // The local number of a pool key, or -1 when no entry has it.
    std::int32_t LocalOf(KeyId key) const noexcept { return key < m_localOf.size() ? m_localOf[key] : -1; }

    // Keys whose first byte equals the probe's through the upper-case table, shortest first.
    std::span<const BucketItem> FirstLetterBucket(std::string_view probe) const noexcept;
    // The same bucket in blocks, shortest first; the texts of its keys in bucket order.
    std::span<const KeyBlock> FirstKeyBlocks(std::string_view probe) const noexcept;
    std::span<const std::string_view> FirstLetterTexts(std::string_view probe) const noexcept;
    // Keys whose 16-bit length is the probe's length; in blocks; their texts.
    std::span<const BucketItem> LengthBucket(std::size_t probeLength) const noexcept;
    std::span<const KeyBlock> LengthBlocks(std::size_t probeLength) const noexcept;
    std::span<const std::string_view> LengthTexts(std::size_t probeLength) const noexcept;
    // Keys equal to a text ignoring case (the Windows-1251 case pairs).
    template <typename F> void ForKeysEqualIgnoringCase(std::string_view text, const F& f) const;
    // Every key, with its letters.
    std::span<const BucketItem> AllKeys() const noexcept { return m_all; }

    // Keys that start with `text`; keys of minLength bytes or more that `text` starts with (and
    // are shorter than it); keys of minLength bytes or more that occur inside `text` (shorter than
    // it); keys that contain `text`. Only starting-with reports each key once; the others report a
    // key once per occurrence. Keys containing a text need PrepareContainment() first (false when
    // the user stopped the run meanwhile).
    template <typename F> void ForKeysStartingWith(std::string_view text, const F& f) const;
    template <typename F> void ForKeysPrefixOf(std::string_view text, std::size_t minLength, const F& f) const;
    template <typename F> void ForKeysInside(std::string_view text, std::size_t minLength, const F& f) const;
    template <typename F> void ForKeysContaining(std::string_view text, const F& f) const;
    bool PrepareContainment(Budget* budget = nullptr);

  private:
    // The steps of Build.
    void IndexEntries(const EntryList& list, Field field);
    void BuildLetterBuckets();
    void BuildLengthBuckets();
    bool SortKeys(Budget* budget);
    void BuildHashTable();
    void BuildTexts(const std::vector<BucketItem>& items, std::string& arena,
                    std::vector<std::string_view>& texts) const;
    std::size_t LowerBoundSorted(std::string_view text) const noexcept;
    std::size_t LowerBoundSuffix(std::string_view text) const noexcept;
    std::int32_t FindByHash(std::uint64_t hash, std::string_view text) const noexcept;
    std::string_view Suffix(std::size_t i) const noexcept
    {
        return std::string_view(m_arena).substr(m_suffixStart[i], m_suffixEnd[i] - m_suffixStart[i]);
    }

    const KeyPool& m_pool;
    std::vector<KeyId> m_keys;
    std::vector<std::int32_t> m_localOf;
    std::vector<std::uint32_t> m_entryStart; // CSR: entries of key k at [start[k], start[k + 1])
    std::vector<std::uint32_t> m_entries;
    std::vector<std::uint32_t> m_letterStart; // 257 bounds into m_byLetter
    std::vector<BucketItem> m_byLetter;
    std::vector<std::uint32_t> m_blockStart; // 257 bounds into m_blocks
    std::vector<KeyBlock> m_blocks;
    std::string m_letterArena; // the keys' texts in first-letter bucket order
    std::vector<std::string_view> m_letterTexts;
    std::vector<std::uint32_t> m_lengthBlockStart; // bounds into m_lengthBlocks, by 16-bit length
    std::vector<KeyBlock> m_lengthBlocks;
    std::string m_lengthArena; // and in length bucket order
    std::vector<std::string_view> m_lengthTexts;
    std::vector<std::uint32_t> m_byFolded;    // keys by CompareIgnoreCase
    std::vector<std::uint32_t> m_lengthStart; // bounds into m_byLength, by 16-bit length up to the longest
    std::vector<BucketItem> m_byLength;
    std::vector<BucketItem> m_all;
    std::vector<std::uint32_t> m_sorted;    // keys by their bytes
    std::vector<std::uint64_t> m_hashSlots; // open addressing: hash, 0 = empty
    std::vector<std::uint32_t> m_hashKeys;
    std::vector<std::uint8_t> m_lengthPresent; // by length (capped), for the inside look-ups
    // Suffix array over all key bytes.
    std::string m_arena;
    std::vector<std::uint32_t> m_suffixStart;
    std::vector<std::uint32_t> m_suffixEnd;
    std::vector<std::uint32_t> m_suffixKey;
    bool m_containment = false;
};

// Polynomial hash of a text as the inside look-ups compute it from prefix hashes.
struct RollingHash
{
    static constexpr std::uint64_t Base = 0x100000001B3ull;
    static std::uint64_t Of(std::string_view text) noexcept
    {
        std::uint64_t h = 0;
        for (const char c : text)
            h = h * Base + static_cast<unsigned char>(c) + 1;
        return h | 1; // never 0, the empty slot
    }
};

template <typename F> void CandidateIndex::ForKeysStartingWith(std::string_view text, const F& f) const
{
    for (std::size_t i = LowerBoundSorted(text); i < m_sorted.size(); ++i) {
        if (!Text(m_sorted[i]).starts_with(text))
            break;
        f(m_sorted[i]);
    }
}

template <typename F>
void CandidateIndex::ForKeysPrefixOf(std::string_view text, std::size_t minLength, const F& f) const
{
    std::uint64_t h = 0;
    for (std::size_t length = 1; length < text.size(); ++length) {
        h = h * RollingHash::Base + static_cast<unsigned char>(text[length - 1]) + 1;
        if (length < minLength)
            continue;
        const std::int32_t local = FindByHash(h | 1, text.substr(0, length));
        if (local >= 0)
            f(static_cast<std::uint32_t>(local));
    }
}

template <typename F> void CandidateIndex::ForKeysInside(std::string_view text, std::size_t minLength, const F& f) const
{
    const std::size_t n = text.size();
    std::vector<std::uint64_t> prefix(n + 1, 0);
    std::vector<std::uint64_t> power(n + 1, 1);
    for (std::size_t i = 0; i < n; ++i) {
        prefix[i + 1] = prefix[i] * RollingHash::Base + static_cast<unsigned char>(text[i]) + 1;
        power[i + 1] = power[i] * RollingHash::Base;
    }
    const std::size_t cap = m_lengthPresent.size() - 1;
    for (std::size_t length = minLength; length < n; ++length) {
        if (!m_lengthPresent[length < cap ? length : cap])
            continue;
        for (std::size_t start = 0; start + length <= n; ++start) {
            const std::uint64_t h = (prefix[start + length] - prefix[start] * power[length]) | 1;
            const std::int32_t local = FindByHash(h, text.substr(start, length));
            if (local >= 0)
                f(static_cast<std::uint32_t>(local));
        }
    }
}

template <typename F> void CandidateIndex::ForKeysEqualIgnoringCase(std::string_view text, const F& f) const
{
    std::size_t low = 0;
    std::size_t high = m_byFolded.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (text::CompareIgnoreCase(Text(m_byFolded[middle]), text) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    for (; low < m_byFolded.size() && text::CompareIgnoreCase(Text(m_byFolded[low]), text) == 0; ++low)
        f(m_byFolded[low]);
}

template <typename F> void CandidateIndex::ForKeysContaining(std::string_view text, const F& f) const
{
    for (std::size_t i = LowerBoundSuffix(text); i < m_suffixStart.size(); ++i) {
        if (!Suffix(i).starts_with(text))
            break;
        f(m_suffixKey[i]);
    }
}

} // namespace orvantis::search::fast
