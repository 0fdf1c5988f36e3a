#include "core/search/fast/KeyPool.h"

#include "core/matching/SimilarityBounds.h"

namespace orvantis::search::fast {

KeyFeatures FeaturesOf(std::string_view key) noexcept
{
    const matching::ClassCounts pairs = matching::PairCounts(key);
    return {matching::LetterClasses(key), pairs.Classes, static_cast<std::uint32_t>(key.size()), pairs.Length};
}

KeyId KeyPool::Intern(std::string_view key)
{
    if (const auto it = m_ids.find(key); it != m_ids.end())
        return it->second;
    const auto id = static_cast<KeyId>(m_features.size());
    const std::string& stored = m_texts.emplace_back(key);
    m_features.push_back(FeaturesOf(stored));
    m_ids.emplace(std::string_view(stored), id);
    return id;
}

} // namespace orvantis::search::fast
