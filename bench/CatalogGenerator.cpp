#include "CatalogGenerator.h"

#include "core/text/Cp1251.h"

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <string_view>

namespace orvantis::bench {

namespace {

using namespace orvantis::text::literals;

constexpr std::array<std::string_view, 16> LatinSyllables = {"ka",  "lo", "mer", "vin", "dra", "so",  "tel", "ri",
                                                             "mon", "gu", "ber", "lin", "po",  "zar", "nes", "cor"};
// Cyrillic syllables as Windows-1251 bytes.
constexpr std::array<std::string_view, 16> CyrillicSyllables = {"ка"_w,  "ло"_w,  "мер"_w, "вин"_w, "дра"_w, "со"_w,
                                                                "тел"_w, "ри"_w,  "мон"_w, "гу"_w,  "бер"_w, "лин"_w,
                                                                "по"_w,  "зар"_w, "нёс"_w, "кор"_w};
constexpr std::array<std::string_view, 12> KnownArtists = {
    "Pink Floyd", "Led Zeppelin", "The Beatles",     "Metallica",  "Depeche Mode", "Simon & Garfunkel",
    "Кино"_w,     "Ария"_w,       "Алла Пугачёва"_w, "Аквариум"_w, "ДДТ"_w,        "Мумий Тролль"_w};
constexpr std::array<std::string_view, 24> AlbumWords = {
    "Night",   "Road",   "Electric", "Dreams",  "Stone",    "Heaven",   "Machine", "River",
    "Silver",  "Echoes", "Fire",     "Wall",    "Звезда"_w, "Солнце"_w, "Герой"_w, "Асфальт"_w,
    "Кровь"_w, "Ночь"_w, "Дорога"_w, "Город"_w, "Песни"_w,  "Море"_w,   "Ветер"_w, "Небо"_w};
constexpr std::array<std::string_view, 7> CollectiveArtists = {
    "Various Artists", "VA", "Various", "OST", "Сборник"_w, "Разные исполнители"_w, "Саундтрек"_w};
constexpr std::array<std::string_view, 8> EditionWords = {"(Remastered)",   "[Deluxe Edition]", "Live", "CD1",
                                                          "(Bonus Tracks)", "Remaster",         "Ltd.", "EP"};
constexpr std::array<std::string_view, 10> Bitrates = {"320", "256", "192 kbps", "128", "VBR",
                                                       "APE", "",    "320/44",   "224", "160"};

struct Row
{
    std::string Artist;
    std::string Album;
    std::string Year;
    std::string Bitrate;
};

class Generator
{
  public:
    explicit Generator(std::uint32_t seed) : m_random(seed) {}

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }
    template <typename T, std::size_t N> const T& Pick(const std::array<T, N>& items)
    {
        return items[static_cast<std::size_t>(Uniform(0, static_cast<int>(N) - 1))];
    }

    std::string Word(bool cyrillic)
    {
        std::string word;
        const int syllables = Uniform(2, 3);
        for (int s = 0; s < syllables; ++s)
            word += cyrillic ? Pick(CyrillicSyllables) : Pick(LatinSyllables);
        word[0] = text::ToUpper(word[0]);
        return word;
    }

    std::string Artist()
    {
        if (Chance(3))
            return std::string(Pick(KnownArtists));
        const bool cyrillic = Chance(35);
        std::string name = Word(cyrillic);
        if (Chance(60))
            name += " " + Word(cyrillic);
        if (!cyrillic && Chance(8))
            name = "The " + name;
        return name;
    }

    std::string Album()
    {
        std::string album(Pick(AlbumWords));
        const int words = Uniform(0, 3);
        for (int w = 0; w < words; ++w)
            album += " " + (Chance(50) ? std::string(Pick(AlbumWords)) : Word(Chance(30)));
        if (Chance(10))
            album += " " + std::string(Pick(EditionWords));
        return album;
    }

    Row NewRow(const std::string& artist)
    {
        const std::string year = std::to_string(Uniform(1965, 2023));
        std::string album = Album();
        if (Chance(15))
            album += " (" + year + ")";
        return {artist, album, year, std::string(Pick(Bitrates))};
    }

    // One character changed, dropped or doubled.
    std::string Typo(std::string s)
    {
        if (s.size() < 4)
            return s;
        const auto pos = static_cast<std::size_t>(Uniform(1, static_cast<int>(s.size()) - 2));
        switch (Uniform(0, 2)) {
        case 0:
            s[pos] = s[pos + 1];
            break;
        case 1:
            s.erase(pos, 1);
            break;
        default:
            s.insert(pos, 1, s[pos]);
            break;
        }
        return s;
    }

    // The same album as another catalogue might write it.
    Row Variant(Row row)
    {
        const int kind = Uniform(1, 100);
        if (kind <= 45) {
            // as it is
        } else if (kind <= 58) {
            row.Artist = text::UpperCase(row.Artist);
        } else if (kind <= 70) {
            if (Chance(50))
                row.Artist = Typo(row.Artist);
            else
                row.Album = Typo(row.Album);
        } else if (kind <= 80) {
            row.Album += " " + std::string(Pick(EditionWords));
        } else if (kind <= 88) {
            row.Album += " " + row.Year;
        } else if (kind <= 94) {
            row.Artist = row.Artist.rfind("The ", 0) == 0 ? row.Artist.substr(4) : "The " + row.Artist;
        } else {
            const std::size_t amp = row.Artist.find(" & ");
            row.Artist = amp != std::string::npos ? row.Artist.replace(amp, 3, " and ") : row.Artist + " & Friends";
        }
        if (Chance(40))
            row.Bitrate = std::string(Pick(Bitrates));
        return row;
    }

    std::mt19937& Engine() { return m_random; }

  private:
    std::mt19937 m_random;
};

std::string Field(const std::string& text)
{
    return text.find_first_of(";\"") == std::string::npos ? text : "\"" + text + "\"";
}

std::string ToCsv(const std::vector<Row>& rows)
{
    std::string out = "Artist;Album;Year;Bitrate\r\n";
    out.reserve(rows.size() * 48);
    for (const Row& row : rows)
        out += Field(row.Artist) + ";" + Field(row.Album) + ";" + row.Year + ";" + Field(row.Bitrate) + "\r\n";
    return out;
}

// Picks the artist of a new row: uniformly, or by the long-tail weights; now and then a
// collective name instead.
class ArtistPicker
{
  public:
    ArtistPicker(Generator& g, const std::vector<std::string>& artists, const PairShape& shape)
        : m_g(g), m_artists(artists), m_various(shape.VariousPercent)
    {
        if (!shape.LongTail)
            return;
        std::vector<int> weights;
        weights.reserve(artists.size());
        for (std::size_t a = 0; a < artists.size(); ++a) {
            const int kind = g.Uniform(1, 1000);
            weights.push_back(kind <= 900 ? g.Uniform(1, 3) : kind <= 990 ? g.Uniform(4, 20) : g.Uniform(50, 300));
        }
        m_weighted.emplace(weights.begin(), weights.end());
    }

    const std::string& operator()()
    {
        if (m_various > 0 && m_g.Chance(m_various)) {
            m_collective = std::string(m_g.Pick(CollectiveArtists));
            return m_collective;
        }
        if (m_weighted)
            return m_artists[static_cast<std::size_t>((*m_weighted)(m_g.Engine()))];
        return m_artists[static_cast<std::size_t>(m_g.Uniform(0, static_cast<int>(m_artists.size()) - 1))];
    }

  private:
    Generator& m_g;
    const std::vector<std::string>& m_artists;
    int m_various;
    std::optional<std::discrete_distribution<int>> m_weighted;
    std::string m_collective;
};

} // namespace

CatalogPair GenerateCatalogPair(int rows, std::uint32_t seed, const PairShape& shape)
{
    Generator g(seed);
    // about eight albums per artist; the long tail averages under five
    const int artistCount = std::max(4, shape.LongTail ? rows * 10 / 46 : rows / 8);
    std::vector<std::string> masterArtists;
    for (int a = 0; a < artistCount; ++a)
        masterArtists.push_back(g.Artist());
    ArtistPicker masterArtist(g, masterArtists, shape);

    std::vector<Row> master;
    while (static_cast<int>(master.size()) < rows) {
        if (!master.empty() && g.Chance(3)) // a near-duplicate of an earlier row
            master.push_back(
                g.Variant(master[static_cast<std::size_t>(g.Uniform(0, static_cast<int>(master.size()) - 1))]));
        else
            master.push_back(g.NewRow(masterArtist()));
    }

    std::vector<std::string> newArtists;
    for (int a = 0; a < artistCount / 2; ++a)
        newArtists.push_back(g.Artist());
    ArtistPicker newArtist(g, newArtists, shape);
    std::vector<Row> slave;
    while (static_cast<int>(slave.size()) < rows) {
        const int kind = g.Uniform(1, 100);
        if (kind <= 55)
            slave.push_back(g.Variant(master[static_cast<std::size_t>(g.Uniform(0, rows - 1))]));
        else if (kind <= 80)
            slave.push_back(g.NewRow(masterArtist()));
        else
            slave.push_back(g.NewRow(newArtist()));
    }

    CatalogPair pair;
    pair.MasterCsv = ToCsv(master);
    pair.SlaveCsv = ToCsv(slave);
    const int wanted = std::min(100, std::max(4, rows / 100));
    for (int w = 0; w < wanted; ++w) {
        const auto& pool = w % 2 == 0 ? masterArtists : newArtists;
        pair.SearchList.push_back(
            text::UpperCase(pool[static_cast<std::size_t>(g.Uniform(0, static_cast<int>(pool.size()) - 1))]));
    }
    return pair;
}

} // namespace orvantis::bench
