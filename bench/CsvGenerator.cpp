#include "CsvGenerator.h"

#include "core/text/Cp1251.h"

#include <array>
#include <random>

namespace orvantis::bench {

namespace {

const std::array<const char*, 12> LatinArtists = {"Pink Floyd",   "Led Zeppelin",      "The Beatles", "Metallica",
                                                  "Depeche Mode", "Simon & Garfunkel", "Queen",       "Nirvana",
                                                  "ABBA",         "Deep Purple",       "Radiohead",   "Portishead"};
const std::array<const char*, 8> CyrillicArtists = {"Кино", "Ария",  "Алла Пугачёва", "Аквариум",
                                                    "ДДТ",  "Сплин", "Мумий Тролль",  "Ёлка"};
const std::array<const char*, 10> Albums = {
    "Greatest Hits",  "Live at Wembley", "Звезда по имени Солнце", "Герой асфальта", "The Wall",
    "Deluxe Edition", "Remastered",      "Кровь за кровь",         "Innuendo",       "Violator"};
const std::array<const char*, 6> Bitrates = {"320", "192 kbps", "128/44", "VBR", "APE", "256"};
const std::array<const char*, 5> Genres = {"Rock", "Pop", "Рок", "Electronic", "Jazz, Blues"};

} // namespace

std::string GenerateCsvCatalogue(int lines, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    const auto pick = [&rng](const auto& list) { return list[rng() % list.size()]; };
    std::string out;
    out.reserve(static_cast<std::size_t>(lines) * 64);
    out += "Artist;Album;Year;Bitrate;Size;Genre\r\n";
    for (int i = 1; i < lines; ++i) {
        const bool cyr = rng() % 3 == 0;
        out += text::Utf8ToCp1251(cyr ? pick(CyrillicArtists) : pick(LatinArtists));
        if (rng() % 4 == 0) {
            out += ' ';
            out += std::to_string(rng() % 100);
        }
        out += ';';
        const int year = 1960 + static_cast<int>(rng() % 60);
        const std::string album = text::Utf8ToCp1251(pick(Albums));
        if (rng() % 10 == 0) {
            out += '"';
            out += album;
            out += "; \"\"Vol. ";
            out += std::to_string(rng() % 9);
            out += "\"\"\"";
        } else {
            out += album;
            out += " (";
            out += std::to_string(year);
            out += ')';
        }
        out += ';' + std::to_string(year) + ';' + pick(Bitrates) + ';';
        out += std::to_string(rng() % 900 + 50) + ',' + std::to_string(rng() % 100) + ';';
        const std::string genre = text::Utf8ToCp1251(pick(Genres));
        if (genre.find(',') != std::string::npos) {
            out += '"';
            out += genre;
            out += '"';
        } else {
            out += genre;
        }
        out += "\r\n";
    }
    return out;
}

} // namespace orvantis::bench
