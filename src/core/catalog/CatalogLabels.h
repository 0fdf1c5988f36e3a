#pragma once

// Decimal texts of the numbers that head a table's rows and columns, made on demand. A table of
// millions of rows or columns keeps no per-row or per-column copy of "1", "2", ...: it asks the
// pool, which writes the numbers in blocks of 4096 only when one of them is first read.
// Thread-safe: several readers of one table may ask at once; texts never move once written.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace orvantis::catalog::detail {

class LabelPool
{
  public:
    LabelPool();
    LabelPool(const LabelPool&) = delete;
    LabelPool& operator=(const LabelPool&) = delete;
    ~LabelPool();

    // Decimal text of n (1 <= n < 2^31); valid as long as the pool lives.
    std::string_view Text(std::uint32_t n) const;
    // Bytes of the blocks written so far.
    std::size_t MemoryUsage() const noexcept;

  private:
    static constexpr unsigned ChunkBits = 12; // numbers per chunk: 4096
    static constexpr unsigned BlockBits = 10; // chunks per block: 1024
    static constexpr std::size_t BlockCount = std::size_t{1} << (31 - ChunkBits - BlockBits);
    using Block = std::array<std::atomic<const char*>, std::size_t{1} << BlockBits>;

    const char* Chunk(std::uint32_t n) const;

    mutable std::array<std::atomic<Block*>, BlockCount> m_blocks{};
    mutable std::mutex m_mutex; // guards writing blocks and chunks
    mutable std::vector<std::unique_ptr<Block>> m_ownedBlocks;
    mutable std::vector<std::unique_ptr<char[]>> m_ownedChunks;
    mutable std::atomic<std::size_t> m_bytes{0};
};

// Number of decimal digits of n.
constexpr std::size_t DecimalDigits(std::uint32_t n) noexcept
{
    std::size_t digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

} // namespace orvantis::catalog::detail
