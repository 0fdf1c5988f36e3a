#pragma once

// Fixed-seed generator of Master/Slave catalogue pairs for the search benchmarks: Latin and
// Cyrillic artists with several albums each, years, edition words and bitrates in free text;
// the Slave shares part of its albums with the Master, often spelled differently (case, typos,
// edition words, years, "The", "&"), and the Master holds a few near-duplicates of itself.

#include <cstdint>
#include <string>
#include <vector>

namespace orvantis::bench {

struct CatalogPair
{
    // Windows-1251 .csv texts, ';' separated, CR LF line ends, a header line
    // "Artist;Album;Year;Bitrate" and `rows` lines below it.
    std::string MasterCsv;
    std::string SlaveCsv;
    // Artists worth looking for (about half of them occur in the Slave), Windows-1251.
    std::vector<std::string> SearchList;
};

// What a real catalogue adds to the plain pair: compilations under one collective artist name,
// and the spread of a real collection (most artists with one to three albums, a few hundred
// with 50 to 300). The default shape writes the plain pair, byte for byte as it always did.
struct PairShape
{
    int VariousPercent = 0; // share of rows by "Various Artists", "VA", "Сборник", "OST"...
    bool LongTail = false;
};

CatalogPair GenerateCatalogPair(int rows, std::uint32_t seed = 20240611, const PairShape& shape = {});

} // namespace orvantis::bench
