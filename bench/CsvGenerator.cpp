#include "CsvGenerator.h"

#include "core/text/Cp1251.h"

#include <algorithm>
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

const std::vector<CsvShape>& CsvShapes()
{
    static const std::vector<CsvShape> shapes = {
        {"short_lines", "2,000,000 lines \"ab,cd\" (14 MB)"},
        {"shortest_lines", "3,500,000 lines \"a,b\" (14 MB)"},
        {"one_huge_line_of_commas", "one line of 20,000,000 commas (20 MB)"},
        {"one_huge_line_of_fields", "one line of 5,000,000 fields \"a\" (10 MB)"},
        {"tall_and_one_wide", "1,000,000 short lines and one line of 20,000 commas (7 MB)"},
        {"issue_example", "200,000 short lines and one line of 1,000 commas (1.4 MB)"},
        {"many_columns", "4,000 lines of 1,000 fields \"xy\" (12 MB)"},
        {"mix", "a 200,000-line catalogue with a 5,000-comma line every 10,000 lines and an empty line every 7"},
        {"empty_lines", "20,000,000 empty lines (20 MB)"},
    };
    return shapes;
}

std::string GenerateCsvShape(std::string_view name, int divisor)
{
    const auto n = [divisor](std::size_t count) {
        return std::max<std::size_t>(count / static_cast<std::size_t>(divisor), 1);
    };
    const auto repeat = [](std::string_view piece, std::size_t times) {
        std::string out;
        out.reserve(piece.size() * times);
        for (std::size_t i = 0; i < times; ++i)
            out += piece;
        return out;
    };
    if (name == "short_lines")
        return repeat("ab,cd\r\n", n(2'000'000));
    if (name == "shortest_lines")
        return repeat("a,b\n", n(3'500'000));
    if (name == "one_huge_line_of_commas")
        return std::string(n(20'000'000), ',') + "\n";
    if (name == "one_huge_line_of_fields")
        return repeat("a,", n(5'000'000)) + "\n";
    if (name == "tall_and_one_wide")
        return repeat("ab,cd\n", n(500'000)) + std::string(n(20'000), ',') + "\n" + repeat("ab,cd\n", n(500'000));
    if (name == "issue_example")
        return repeat("a,b\n", n(100'000)) + std::string(n(1'000), ',') + "\n" + repeat("a,b\n", n(100'000));
    if (name == "many_columns")
        return repeat(repeat("xy,", n(1'000)) + "\n", n(4'000));
    if (name == "empty_lines")
        return std::string(n(20'000'000), '\n');
    if (name == "mix") {
        const std::string catalogue = GenerateCsvCatalogue(static_cast<int>(n(200'000)));
        std::string out;
        out.reserve(catalogue.size() * 2);
        std::size_t line = 0;
        for (std::size_t start = 0; start < catalogue.size(); ++line) {
            const std::size_t end = catalogue.find('\n', start);
            const std::size_t stop = end == std::string::npos ? catalogue.size() : end + 1;
            out.append(catalogue, start, stop - start);
            if (line % 7 == 6)
                out += "\r\n";
            if (line % 10'000 == 9'999)
                out += std::string(5'000, ';') + "\r\n";
            start = stop;
        }
        return out;
    }
    return {};
}

} // namespace orvantis::bench
