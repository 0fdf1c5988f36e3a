// The matching hot path: the similarity measures on comparison keys and the normalisation orders
// on catalogue cells. Inputs come from fixed-seed generators; time is per call (items/s = calls/s).

#include "core/matching/Normalize.h"
#include "core/matching/Similarity.h"
#include "core/text/Cp1251.h"

#include <array>
#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace matching = orvantis::matching;

constexpr std::size_t PoolSize = 1024; // a power of two: the index wraps with a mask

class Generator
{
  public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    // A comparison key: lower-case Latin syllables, length in [low, high].
    std::string Key(int low, int high)
    {
        static constexpr std::string_view consonants = "bcdfghklmnprstvz";
        static constexpr std::string_view vowels = "aeiouy";
        const auto length = static_cast<std::size_t>(Uniform(low, high));
        std::string out;
        while (out.size() < length) {
            out += consonants[static_cast<std::size_t>(Uniform(0, static_cast<int>(consonants.size()) - 1))];
            out += vowels[static_cast<std::size_t>(Uniform(0, static_cast<int>(vowels.size()) - 1))];
        }
        out.resize(length);
        return out;
    }

    // A copy with one or two edits, as two spellings of one name.
    std::string Variant(std::string key)
    {
        const int edits = Uniform(1, 2);
        for (int e = 0; e < edits && key.size() > 2; ++e) {
            const auto pos = static_cast<std::size_t>(Uniform(1, static_cast<int>(key.size()) - 1));
            if (Uniform(0, 1) == 0)
                key.erase(pos, 1);
            else
                key.insert(pos, 1, 'x');
        }
        return key;
    }

    template <typename T, std::size_t N> const T& Pick(const std::array<T, N>& items)
    {
        return items[static_cast<std::size_t>(Uniform(0, static_cast<int>(N) - 1))];
    }

  private:
    std::mt19937 m_random;
};

enum class PairKind
{
    SameFirstLetter, // the gestalt pass: a bucket of keys that begin alike, mostly different names
    Similar,         // two spellings of one name
    Long,            // 255-byte keys, the longest the gestalt measure accepts
};

std::vector<std::pair<std::string, std::string>> MakePairs(PairKind kind)
{
    Generator g(1234u);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i < PoolSize; ++i) {
        if (kind == PairKind::Long) {
            pairs.emplace_back(g.Key(255, 255), g.Key(255, 255));
            continue;
        }
        std::string a = g.Key(8, 25);
        std::string b = kind == PairKind::Similar ? g.Variant(a) : g.Key(8, 25);
        b[0] = a[0];
        pairs.emplace_back(std::move(a), std::move(b));
    }
    return pairs;
}

template <typename Measure> void RunPairs(benchmark::State& state, PairKind kind, Measure measure)
{
    const auto pairs = MakePairs(kind);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = pairs[i++ & (PoolSize - 1)];
        benchmark::DoNotOptimize(measure(a, b));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

int Gestalt(const std::string& a, const std::string& b)
{
    return matching::GestaltSimilarity(a, b);
}

int Run(const std::string& a, const std::string& b)
{
    return matching::RunSimilarity(a, b, 3);
}

void BM_GestaltSimilarity(benchmark::State& state)
{
    RunPairs(state, static_cast<PairKind>(state.range(0)), Gestalt);
}

void BM_RunSimilarity(benchmark::State& state)
{
    RunPairs(state, static_cast<PairKind>(state.range(0)), Run);
}

void BM_ContainsEntry(benchmark::State& state)
{
    RunPairs(state, PairKind::SameFirstLetter,
             [](const std::string& a, const std::string& b) { return matching::ContainsEntry(a, b); });
}

void PairArgs(benchmark::internal::Benchmark* b)
{
    b->ArgName("kind");
    b->Arg(static_cast<int>(PairKind::SameFirstLetter));
    b->Arg(static_cast<int>(PairKind::Similar));
    b->Arg(static_cast<int>(PairKind::Long));
}

BENCHMARK(BM_GestaltSimilarity)->Apply(PairArgs);
BENCHMARK(BM_RunSimilarity)->Apply(PairArgs);
BENCHMARK(BM_ContainsEntry);
BENCHMARK(BM_GestaltSimilarity)->Arg(0)->Name("BM_GestaltSimilarity/Smoke");

// ---- normalisation ----

// Catalogue cells as they come: artist and album texts, Latin and Cyrillic, years, edition words.
std::vector<std::string> MakeCells()
{
    using namespace orvantis::text::literals;
    static constexpr std::array<std::string_view, 10> artists = {"The Rolling Stones", "Simon & Garfunkel",
                                                                 "Led Zeppelin",       "Pink Floyd",
                                                                 "Deep Purple",        "Ария"_w,
                                                                 "Алла Пугачёва"_w,    "Кино"_w,
                                                                 "Various Artists",    "Nick Cave feat. Kylie"};
    static constexpr std::array<std::string_view, 10> albums = {
        "Abbey Road",           "The Dark Side Of The Moon", "Герой асфальта"_w, "Machine Head",       "Группа крови"_w,
        "Bridge over Troubled", "Physical Graffiti",         "Let It Bleed",     "Wish You Were Here", "IV"};
    static constexpr std::array<std::string_view, 5> extras = {"", " (Remastered)", " [Deluxe Edition]", " - Live",
                                                               " (CD1)"};
    Generator g(42u);
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < PoolSize; ++i) {
        std::string cell(g.Pick(artists));
        cell += " - ";
        cell += g.Pick(albums);
        cell += g.Pick(extras);
        if (g.Uniform(0, 1) == 1) {
            cell += ' ';
            cell += std::to_string(g.Uniform(1965, 2024));
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

const std::vector<std::string>& IgnoreList()
{
    static const std::vector<std::string> list = {"DELUXE EDITION", "REMASTERED", "BOX SET", "BOOTLEG", "SINGLE",
                                                  "VINYL",          "LIVE",       "EP",      "LP",      "CD"};
    return list;
}

enum class Order
{
    Artist,
    Album,
    Joined,
    ListEntry,
    TestValue,
};

std::string NormalizeBy(Order order, std::string_view cell)
{
    constexpr matching::NormalizeSwitches on{true, true};
    switch (order) {
    case Order::Artist:
        return matching::NormalizeArtist(cell);
    case Order::Album:
        return matching::NormalizeAlbum(cell, on, IgnoreList());
    case Order::Joined:
        return matching::NormalizeJoined(cell, on, IgnoreList());
    case Order::ListEntry:
        return matching::NormalizeListEntry(cell, on, IgnoreList());
    case Order::TestValue:
        break;
    }
    return matching::NormalizeTestValue(cell, true, IgnoreList());
}

void BM_Normalize(benchmark::State& state)
{
    const auto order = static_cast<Order>(state.range(0));
    const std::vector<std::string> cells = MakeCells();
    std::size_t i = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string& cell = cells[i++ & (PoolSize - 1)];
        bytes += cell.size();
        benchmark::DoNotOptimize(NormalizeBy(order, cell));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

BENCHMARK(BM_Normalize)->ArgName("order")->DenseRange(0, 4);
BENCHMARK(BM_Normalize)->Arg(1)->Name("BM_Normalize/Smoke");

} // namespace

BENCHMARK_MAIN();
