#include "support/SearchDifferential.h"

#include "core/catalog/CatalogTable.h"
#include "core/search/ProgressTexts.h"
#include "core/text/Cp1251.h"

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace orvantis::testing {

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Pieces of names, UTF-8 here: joining words, "the", "va", "ks", letters that transliterate into
// several, letters that fold, digits and years.
const char* const Syllables[] = {"ka", "lo",  "mer", "an", "the", "va",  "ks",   "ft", "and", "vs",
                                 "ri", "son", "a",   "b",  "ка",  "ло",  "мер",  "ёж", "щи",  "Хо",
                                 "х",  "ці",  "єр",  "ъь", "Ё",   "ДДТ", "1999", "7"};
const char* const Separators[] = {" ", " ", " ", "", "-", " & ", ". ", "'", "/", " - ", "!", "(", ")"};
const char* const Odd[] = {"", "", "!!!", "The", "x", "a", "V/A", "Various Artists", "The The", "-", "#", "2112"};
const char* const Editions[] = {"Live", "(Remastered)", "CD1", "[Deluxe Edition]", "2001", "Ltd."};
const char* const Bitrates[] = {"320", "128", "192 kbps", "",     "VBR", "APE",
                                "256", "160", "96",       "1411", "cd",  "256-320"};

class Draw
{
  public:
    explicit Draw(std::uint32_t seed) : m_random(seed) {}
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    template <typename T, std::size_t N> const T& Pick(const T (&items)[N])
    {
        return items[static_cast<std::size_t>(Int(0, static_cast<int>(N) - 1))];
    }

    std::string Name(int words)
    {
        if (Chance(6))
            return Pick(Odd);
        std::string name;
        for (int w = 0; w < words; ++w) {
            if (w > 0)
                name += Pick(Separators);
            const int syllables = Int(1, 3);
            for (int s = 0; s < syllables; ++s)
                name += Pick(Syllables);
        }
        if (Chance(3)) // a key at the 255-byte edge of the gestalt measure
            while (name.size() < static_cast<std::size_t>(Int(240, 270)))
                name += Pick(Syllables);
        if (Chance(20))
            name[0] = static_cast<char>(text::ToUpper(name[0]));
        return name;
    }

    // The same name as another catalogue might write it.
    std::string Variant(std::string s)
    {
        switch (Int(0, 9)) {
        case 0:
            return text::Cp1251ToUtf8(text::UpperCase(text::Utf8ToCp1251(s)));
        case 1:
            if (s.size() > 2)
                s.erase(static_cast<std::size_t>(Int(1, static_cast<int>(s.size()) - 1)), 1);
            return s;
        case 2:
            if (!s.empty())
                s.insert(static_cast<std::size_t>(Int(0, static_cast<int>(s.size()) - 1)), 1, 'o');
            return s;
        case 3:
            return s + Pick(Separators) + Pick(Syllables);
        case 4:
            return std::string(Pick(Syllables)) + s;
        case 5:
            return s.substr(0, s.size() / 2 + 1);
        case 6:
            return s + " " + Pick(Editions);
        default:
            return s;
        }
    }

    std::mt19937& Random() { return m_random; }

  private:
    std::mt19937 m_random;
};

std::shared_ptr<const catalog::CatalogTable> Table(const Rows& rows, int columns)
{
    auto table = std::make_shared<catalog::CatalogTable>();
    table->SetColCount(columns + 1);
    table->SetRowCount(static_cast<int>(rows.size()) + 1);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size() && static_cast<int>(c) < columns; ++c)
            table->SetCell(static_cast<int>(c) + 1, static_cast<int>(r) + 1, text::Utf8ToCp1251(rows[r][c]));
    catalog::NumberHeaderAndRows(*table);
    return table;
}

std::vector<std::string> Row(Draw& d, const std::string& artist, const std::string& album, bool joined)
{
    const std::string bitrate = d.Pick(Bitrates);
    if (joined) {
        const std::string year = d.Chance(50) ? " - " + std::to_string(d.Int(1960, 2030)) + " - " : " ";
        return {artist + year + album, "", bitrate};
    }
    return {artist, album, bitrate};
}

const char* const Tolerances[] = {"90", "80", "70", "50", "100", "20", "99", "67", "0", "-5", "101", "150", "x"};

void DrawOptions(Draw& d, settings::Options& o)
{
    o.DiffMatchPercent = d.Pick(Tolerances);
    o.DupMatchPercent = d.Pick(Tolerances);
    o.SearchMatchPercent = d.Pick(Tolerances);
    o.IgnoreWordsDiff = d.Chance(60);
    o.IgnoreWordsDup = d.Chance(60);
    o.DiffGreedMode = d.Chance(40);
    o.DupGreedMode = d.Chance(50);
    o.GreedModeSearchArt = d.Chance(50);
    o.LookFavorites = d.Chance(40);
    o.Work2Bitr = d.Chance(60);
    o.OgrBitrMin = d.Chance(40);
    o.MinBitrate = std::to_string(d.Int(16, 400));
    o.UnknBitrtWish = d.Int(0, 1);
    o.OgrBitrBest = d.Chance(40);
    o.BestBitrate = !o.OgrBitrBest && d.Chance(50);
    o.MinBitrateIfFound = std::to_string(d.Int(96, 256));
    o.BestBitrateInSlave = std::to_string(d.Int(160, 400));
    o.BestBitrateValue = std::to_string(d.Int(1, 200));
    o.CheckBitrNeedArt = d.Chance(40);
    o.SeeNeedArtBitrate = d.Chance(50);
    o.MinBitrForSearchArtists = std::to_string(d.Int(16, 320));
    o.UnknBitrNeedArt = d.Int(0, 2);
}

std::string Utf8ToCp(const std::string& s)
{
    return text::Utf8ToCp1251(s);
}

} // namespace

search::SearchRequest GeneratedRequest(std::uint32_t seed, int rows)
{
    Draw d(seed);
    search::SearchRequest request;
    request.Mode = static_cast<search::SearchMode>(d.Int(0, 3));
    DrawOptions(d, request.Options);
    const int masterStructure = d.Chance(60) ? 0 : d.Int(0, 4);
    const int slaveStructure = d.Chance(60) ? 0 : d.Int(0, 4);

    // Artists repeat with several albums; some Master rows are near-duplicates of others.
    const int artistCount = std::max(2, rows / d.Int(2, 6));
    std::vector<std::string> artists;
    for (int a = 0; a < artistCount; ++a)
        artists.push_back(d.Name(d.Int(1, 2)));
    Rows master;
    std::vector<std::pair<std::string, std::string>> masterPairs;
    const int masterRows = d.Int(rows / 2 + 1, rows + 2);
    for (int r = 0; r < masterRows; ++r) {
        std::string artist = artists[static_cast<std::size_t>(d.Int(0, artistCount - 1))];
        std::string album = d.Name(d.Int(1, 3));
        if (!masterPairs.empty() && d.Chance(15)) {
            const auto& [a, l] =
                masterPairs[static_cast<std::size_t>(d.Int(0, static_cast<int>(masterPairs.size()) - 1))];
            artist = d.Chance(50) ? d.Variant(a) : a;
            album = d.Chance(50) ? d.Variant(l) : l;
        }
        masterPairs.emplace_back(artist, album);
        master.push_back(Row(d, artist, album, masterStructure >= 3));
    }
    Rows slave;
    const int slaveRows = d.Int(rows / 2 + 1, rows + 2);
    for (int r = 0; r < slaveRows; ++r) {
        std::string artist;
        std::string album;
        if (d.Chance(55)) {
            const auto& [a, l] =
                masterPairs[static_cast<std::size_t>(d.Int(0, static_cast<int>(masterPairs.size()) - 1))];
            artist = d.Chance(60) ? a : d.Variant(a);
            album = d.Chance(60) ? l : d.Variant(l);
        } else {
            artist = d.Chance(70) ? artists[static_cast<std::size_t>(d.Int(0, artistCount - 1))] : d.Name(d.Int(1, 2));
            album = d.Name(d.Int(1, 3));
        }
        slave.push_back(Row(d, artist, album, slaveStructure >= 3));
    }
    // A data row that reads like the numbered header row.
    if (d.Chance(20))
        slave.insert(slave.begin() + d.Int(0, static_cast<int>(slave.size())), {"1", "x", "320"});

    const int columns = d.Chance(10) ? 2 : 3;
    const auto side = [&](const Rows& rowsOfSide, int structure) {
        search::SideSnapshot s;
        s.Table = Table(rowsOfSide, columns);
        s.Path = "catalog.csv";
        s.ArtistColumn = d.Chance(5) ? 2 : 1;
        s.AlbumColumn = structure >= 3 ? 0 : (s.ArtistColumn == 2 ? 1 : 2);
        s.BitrateColumn = d.Chance(10) ? 0 : 3;
        s.Structure = static_cast<matching::CatalogStructure>(structure);
        return s;
    };
    request.Master = side(master, masterStructure);
    request.Slave = side(slave, slaveStructure);
    for (const char* word : {"DELUXE EDITION", "REMASTERED", "LIVE", "CD", "ка"})
        if (d.Chance(70))
            request.IgnoreList.push_back(Utf8ToCp(word));
    const int names = d.Int(0, 6);
    for (int n = 0; n < names; ++n) {
        std::string name = d.Chance(70) ? artists[static_cast<std::size_t>(d.Int(0, artistCount - 1))] : d.Name(1);
        if (d.Chance(30))
            name = d.Variant(name);
        request.SearchList.push_back(Utf8ToCp(text::Cp1251ToUtf8(text::UpperCase(Utf8ToCp(name)))));
    }
    if (request.SearchList.empty() && request.Mode == search::SearchMode::SearchListArtists && d.Chance(80))
        request.SearchList.push_back(Utf8ToCp(artists.front()));
    auto calls = std::make_shared<int>(0);
    request.Clock = [calls]() { return std::int64_t{(*calls)++ == 0 ? 1000 : 66432}; };
    return request;
}

search::SearchRequest RequestFromBytes(std::string_view bytes)
{
    std::size_t at = 0;
    const auto next = [&]() -> unsigned { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : 0u; };
    search::SearchRequest request;
    const unsigned head = next();
    request.Mode = static_cast<search::SearchMode>(head & 3);
    Draw d(next() | (next() << 8));
    DrawOptions(d, request.Options);
    const int masterStructure = static_cast<int>((head >> 2) % 5);
    const int slaveStructure = static_cast<int>((head >> 5) % 5);
    // The rest: cells separated by byte 0, rows by byte 1, the two catalogues by byte 2; the
    // search list after byte 3, names separated by byte 0.
    Rows tables[2];
    std::vector<std::string> names;
    int table = 0;
    bool inNames = false;
    std::vector<std::string> row(1);
    const auto endRow = [&]() {
        if (!inNames)
            tables[table].push_back(row);
        row.assign(1, {});
    };
    while (at < bytes.size()) {
        const char c = bytes[at++];
        if (inNames) {
            if (c == 0)
                names.emplace_back();
            else if (!names.empty())
                names.back() += c;
            else
                names.emplace_back(1, c);
            continue;
        }
        switch (c) {
        case 0:
            row.emplace_back();
            break;
        case 1:
            endRow();
            break;
        case 2:
            endRow();
            table = 1;
            break;
        case 3:
            endRow();
            inNames = true;
            break;
        default:
            row.back() += c;
        }
    }
    if (!inNames)
        endRow();
    const auto side = [](const Rows& rows, int structure) {
        auto t = std::make_shared<catalog::CatalogTable>();
        t->SetColCount(4);
        t->SetRowCount(static_cast<int>(rows.size()) + 1);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size() && c < 3; ++c)
                t->SetCell(static_cast<int>(c) + 1, static_cast<int>(r) + 1, rows[r][c]);
        catalog::NumberHeaderAndRows(*t);
        search::SideSnapshot s;
        s.Table = std::move(t);
        s.ArtistColumn = 1;
        s.AlbumColumn = structure >= 3 ? 0 : 2;
        s.BitrateColumn = 3;
        s.Structure = static_cast<matching::CatalogStructure>(structure);
        return s;
    };
    request.Master = side(tables[0], masterStructure);
    request.Slave = side(tables[1], slaveStructure);
    request.SearchList = names;
    request.IgnoreList = {Utf8ToCp("REMASTERED"), Utf8ToCp("LIVE"), Utf8ToCp("CD")};
    request.Clock = [] { return std::int64_t{0}; };
    return request;
}

std::string OutcomeDifference(const search::RunOutcome& e, const search::RunOutcome& a)
{
    const auto differ = [](const std::string& what, const std::string& x, const std::string& y) {
        return what + ": expected \"" + text::Cp1251ToUtf8(x) + "\", got \"" + text::Cp1251ToUtf8(y) + "\"";
    };
    if (e.Status != a.Status)
        return differ("status", std::to_string(static_cast<int>(e.Status)), std::to_string(static_cast<int>(a.Status)));
    if (e.MessageLines != a.MessageLines || e.Kind != a.Kind)
        return differ("message", search::JoinedMessage(e.MessageLines), search::JoinedMessage(a.MessageLines));
    if (e.TableTouched != a.TableTouched || e.RowsFound != a.RowsFound)
        return differ("rows found", std::to_string(e.RowsFound), std::to_string(a.RowsFound));
    if (e.FitColumnWidths != a.FitColumnWidths || e.FitColumn != a.FitColumn)
        return "column sizing differs";
    const catalog::CatalogTable& x = e.Result;
    const catalog::CatalogTable& y = a.Result;
    if (x.RowCount() != y.RowCount() || x.ColCount() != y.ColCount())
        return differ("table shape", std::to_string(x.RowCount()) + "x" + std::to_string(x.ColCount()),
                      std::to_string(y.RowCount()) + "x" + std::to_string(y.ColCount()));
    for (int r = 0; r < x.RowCount(); ++r)
        for (int c = 0; c < x.ColCount(); ++c) {
            const std::string where = "cell " + std::to_string(c) + "," + std::to_string(r);
            if (x.Cell(c, r) != y.Cell(c, r))
                return differ(where, std::string(x.Cell(c, r)), std::string(y.Cell(c, r)));
            if (x.Comment(c, r) != y.Comment(c, r))
                return differ(where + " comment", std::string(x.Comment(c, r)), std::string(y.Comment(c, r)));
            if (x.CellColour(c, r) != y.CellColour(c, r))
                return differ(where + " colour", std::to_string(x.CellColour(c, r)),
                              std::to_string(y.CellColour(c, r)));
        }
    // The progress is compared as the user reads it.
    const search::ProgressTexts p = search::TextsOf(e.LastProgress);
    const search::ProgressTexts q = search::TextsOf(a.LastProgress);
    if (p.Operation != q.Operation)
        return differ("last operation text", p.Operation, q.Operation);
    if (p.Master != q.Master || p.Slave != q.Slave)
        return differ("last file texts", p.Master + p.Slave, q.Master + q.Slave);
    if (p.Percent != q.Percent)
        return differ("last percent text", p.Percent, q.Percent);
    if (p.Found != q.Found)
        return differ("last counter text", p.Found, q.Found);
    const search::RunProgress& pb = e.LastProgress;
    const search::RunProgress& qb = a.LastProgress;
    if (pb.Bar != qb.Bar || pb.BarMax != qb.BarMax)
        return differ("last bar", std::to_string(pb.Bar), std::to_string(qb.Bar));
    return {};
}

} // namespace orvantis::testing
