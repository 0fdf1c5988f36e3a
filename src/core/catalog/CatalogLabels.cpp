#include "core/catalog/CatalogLabels.h"

namespace orvantis::catalog::detail {

namespace {

// Width of every slot of a chunk: the digits of its largest number.
std::size_t SlotWidth(std::uint32_t firstOfChunk, unsigned chunkBits)
{
    return DecimalDigits(firstOfChunk + ((1u << chunkBits) - 1));
}

} // namespace

LabelPool::LabelPool() = default;
LabelPool::~LabelPool() = default;

const char* LabelPool::Chunk(std::uint32_t n) const
{
    const std::size_t chunkIndex = n >> ChunkBits;
    const std::size_t blockIndex = chunkIndex >> BlockBits;
    const std::size_t inBlock = chunkIndex & ((std::size_t{1} << BlockBits) - 1);

    Block* block = m_blocks[blockIndex].load(std::memory_order_acquire);
    if (block != nullptr)
        if (const char* chunk = (*block)[inBlock].load(std::memory_order_acquire))
            return chunk;

    const std::lock_guard<std::mutex> lock(m_mutex);
    block = m_blocks[blockIndex].load(std::memory_order_relaxed);
    if (block == nullptr) {
        m_ownedBlocks.push_back(std::make_unique<Block>());
        block = m_ownedBlocks.back().get();
        m_bytes += sizeof(Block);
        m_blocks[blockIndex].store(block, std::memory_order_release);
    }
    if (const char* chunk = (*block)[inBlock].load(std::memory_order_relaxed))
        return chunk;

    const auto first = static_cast<std::uint32_t>(chunkIndex << ChunkBits);
    const std::size_t width = SlotWidth(first, ChunkBits);
    const std::size_t slots = std::size_t{1} << ChunkBits;
    auto digits = std::make_unique_for_overwrite<char[]>(slots * width);
    for (std::size_t i = 0; i < slots; ++i) {
        std::uint32_t value = first + static_cast<std::uint32_t>(i);
        char* slot = digits.get() + i * width;
        const std::size_t length = DecimalDigits(value);
        for (std::size_t k = length; k-- > 0; value /= 10)
            slot[k] = static_cast<char>('0' + value % 10);
    }
    const char* chunk = digits.get();
    m_ownedChunks.push_back(std::move(digits));
    m_bytes += slots * width;
    (*block)[inBlock].store(chunk, std::memory_order_release);
    return chunk;
}

std::string_view LabelPool::Text(std::uint32_t n) const
{
    const char* chunk = Chunk(n);
    const std::uint32_t first = n & ~((1u << ChunkBits) - 1);
    const std::size_t width = SlotWidth(first, ChunkBits);
    return {chunk + (n - first) * width, DecimalDigits(n)};
}

std::size_t LabelPool::MemoryUsage() const noexcept
{
    return sizeof(*this) + m_bytes.load(std::memory_order_relaxed);
}

} // namespace orvantis::catalog::detail
