#include "TableGenerator.h"

#include "core/text/Cp1251.h"

#include <array>
#include <string>
#include <string_view>

namespace orvantis::bench {

namespace {

using namespace orvantis::text::literals;

// A small linear congruential generator: the same numbers with every standard library.
class Random
{
  public:
    explicit Random(std::uint32_t seed) : m_state(seed) {}
    std::uint32_t Next(std::uint32_t below)
    {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) % below;
    }

  private:
    std::uint32_t m_state;
};

constexpr std::array<std::string_view, 12> Artists = {
    "Кино"_w, "ABBA",         "Ария"_w,          "Queen", "Ёлка"_w,  "Metallica",
    "ДДТ"_w,  "Led Zeppelin", "Алла Пугачёва"_w, "Muse",  "Сплин"_w, "The Beatles",
};
constexpr std::array<std::string_view, 10> Words = {
    "Gold", "Группа"_w, "крови"_w, "Hits", "Live", "Remastered", "Герой"_w, "асфальта"_w, "Night", "Deluxe",
};
constexpr std::array<std::string_view, 6> Formats = {"MP3", "FLAC", "APE", "OGG", "AAC", "WAV"};

} // namespace

catalog::CatalogTable GenerateGridTable(int rows, std::uint32_t seed)
{
    constexpr int columns = 8;
    Random random(seed);
    catalog::CatalogTable table;
    table.SetColCount(columns + 1);
    table.SetRowCount(rows + 1);
    std::string cell;
    for (int r = 1; r <= rows; ++r) {
        table.SetCell(1, r, Artists[random.Next(Artists.size())]);
        cell.assign(Words[random.Next(Words.size())]);
        cell += ' ';
        cell += Words[random.Next(Words.size())];
        table.SetCell(2, r, cell);
        table.SetCell(3, r, std::to_string(1960 + random.Next(64)));
        table.SetCell(4, r, std::to_string(64 * (1 + random.Next(5))));
        table.SetCell(5, r, std::to_string(random.Next(900)) + "," + std::to_string(random.Next(100)));
        table.SetCell(6, r, Formats[random.Next(Formats.size())]);
        if (random.Next(5) != 0) // a fifth of the notes are empty
            table.SetCell(7, r, std::string(Words[random.Next(Words.size())]) + " / " + std::to_string(r));
        table.SetCell(8, r, std::string("D:\\Music\\") + std::to_string(random.Next(1000)) + ".cue");
    }
    catalog::NumberHeaderAndRows(table);
    return table;
}

} // namespace orvantis::bench
