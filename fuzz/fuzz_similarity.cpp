// The optimised similarity measures against the plain reference on arbitrary byte pairs.
// Input: one byte n, then text a (the next n bytes, as many as there are) and text b (the rest).

#include "FuzzExpect.h"
#include "core/matching/Similarity.h"
#include "support/reference/SimilarityReference.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

namespace matching = orvantis::matching;
namespace reference = orvantis::reference;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view all(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = data[0] < all.size() ? data[0] : all.size();
    const std::string_view a = all.substr(0, split);
    const std::string_view b = all.substr(split);

    Expect(matching::GestaltSimilarity(a, b) == reference::GestaltSimilarity(a, b));
    Expect(matching::RunSimilarity(a, b, 3) == reference::RunSimilarity(a, b, 3));
    Expect(matching::RunSimilarity(b, a, 3) == reference::RunSimilarity(b, a, 3));
    Expect(matching::ContainsEntry(a, b) == reference::ContainsEntry(a, b));
    Expect(matching::StartsWithEntry(a, b) == reference::StartsWithEntry(a, b));
    if (!a.empty() && !b.empty()) {
        const int la = static_cast<int>(a.size());
        const int lb = static_cast<int>(b.size());
        const matching::CommonRun fast = matching::LongestCommonRun(a, b, 1, la, 1, lb);
        const reference::Run plain = reference::LongestCommonRun(a, b, 1, la, 1, lb);
        Expect(fast.Length == plain.Length);
        Expect(plain.Length == 0 || (fast.StartA == plain.StartA && fast.StartB == plain.StartB));
    }
    return 0;
}
