// Word lists and the settings file: sorting the lists as loaded (entries/s) and reading settings.

#include "core/settings/Settings.h"
#include "core/settings/WordLists.h"

#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Fixed-seed artist-like entries: Latin and Cyrillic capitals and small letters, 2 to 24 bytes.
std::vector<std::string> MakeEntries(std::size_t count)
{
    std::mt19937 random(1251);
    std::vector<std::string> entries(count);
    for (std::string& entry : entries) {
        const std::size_t length = 2 + random() % 23;
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned pick = random() % 4;
            const unsigned letter = random() % 26;
            const unsigned char c = pick == 0   ? static_cast<unsigned char>('A' + letter)
                                    : pick == 1 ? static_cast<unsigned char>('a' + letter)
                                    : pick == 2 ? static_cast<unsigned char>(0xC0 + letter)
                                                : static_cast<unsigned char>(0xE0 + letter);
            entry.push_back(static_cast<char>(c));
        }
    }
    return entries;
}

void BM_SortByLength(benchmark::State& state)
{
    const std::vector<std::string> entries = MakeEntries(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::string> copy = entries;
        orvantis::settings::SortByLength(copy);
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SortByLength)->Arg(100)->Name("BM_SortByLength/Smoke");
BENCHMARK(BM_SortByLength)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_SearchListSort(benchmark::State& state)
{
    const std::vector<std::string> entries = MakeEntries(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(orvantis::settings::SortedWithoutDuplicates(entries));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SearchListSort)->Arg(100)->Name("BM_SearchListSort/Smoke");
BENCHMARK(BM_SearchListSort)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_ReadSettings(benchmark::State& state)
{
    orvantis::settings::IniFile ini;
    orvantis::settings::StoreSettings(orvantis::settings::DefaultOptions("/opt/orvantis"), ini);
    const std::string text = ini.Text();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            orvantis::settings::ReadSettings(orvantis::settings::IniFile::Parse(text), "/opt/orvantis"));
}
BENCHMARK(BM_ReadSettings)->Name("BM_ReadSettings/Smoke");

} // namespace

BENCHMARK_MAIN();
