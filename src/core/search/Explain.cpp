/*
 * Explains, row by row, why a search operation did or did not pair a row, by replaying the fast
 * engine's passes for that single probe. Explainer::Impl builds the entry lists, key pool,
 * candidate index, pass kernels and refiner a run would use. For each row it tries the user's Same
 * decisions first, then the passes in order, and falls back to the nearest Master row at or above
 * a floor score. JudgePair recomputes each key's measure and score for the pair found, and
 * ExplanationCells turns the result into cells in ExplanationHeader's order. NameExplainer serves
 * the "artists" mode, and ResultExplainer chooses between a rules explainer and a
 * missing-in-Master explainer for reconcile results.
 */
#include "core/search/Explain.h"

#include "core/matching/Bitrate.h"
#include "core/matching/Similarity.h"
#include "core/matching/SimilarityBounds.h"
#include "core/search/Decisions.h"
#include "core/search/Reconcile.h"
#include "core/search/RunContext.h"
#include "core/search/fast/CandidateIndex.h"
#include "core/search/fast/FastRun.h"
#include "core/search/fast/PassTables.h"
#include "core/text/Texts.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <unordered_map>

namespace orvantis::search {

namespace {

using fast::KeyRule;
using matching::ContainsEntry;
using matching::GestaltSimilarity;
using matching::RunSimilarity;
using matching::StartsWithEntry;

// At tolerance 100 only equal keys hold, and the score is still computed for display (100 when
// equal). Otherwise the Gestalt score decides, and ExactKey is shown only for equal keys that
// hold.
KeyVerdict Similar(const fast::MatchSettings& settings, std::string_view p, std::string_view c) noexcept
{
    if (settings.Tolerance == 100)
        return {c == p, c == p ? MeasureKind::ExactKey : MeasureKind::Gestalt, c == p ? 100 : GestaltSimilarity(c, p)};
    const int score = GestaltSimilarity(c, p);
    const bool holds = score >= settings.Tolerance;
    return {holds, holds && c == p ? MeasureKind::ExactKey : MeasureKind::Gestalt, score};
}

// Returns whether one key passes its rule, the measure that decided, and a score, or -1 where the
// measure gives none. The Name rules take their verdict from fast::RuleHolds so that it agrees
// with the engine; their score is computed here only for display.
KeyVerdict JudgeKey(KeyRule rule, const fast::MatchSettings& settings, std::string_view p, std::string_view c) noexcept
{
    switch (rule) {
    case KeyRule::Always:
        return {true, MeasureKind::None, -1};
    case KeyRule::Similar:
        return Similar(settings, p, c);
    case KeyRule::SimilarOrPrefix:
    // Similarity is tried first. The prefix or containment fallback carries no score, and when
    // both fail, the failed similarity verdict is returned with its score.
    case KeyRule::SimilarOrContains: {
        const KeyVerdict similar = Similar(settings, p, c);
        if (similar.Holds)
            return similar;
        if (rule == KeyRule::SimilarOrPrefix && StartsWithEntry(c, p))
            return {true, MeasureKind::StartsWith, -1};
        if (rule == KeyRule::SimilarOrContains && ContainsEntry(c, p))
            return {true, MeasureKind::Contains, -1};
        return similar;
    }
    case KeyRule::RunsBothWays: {
        // The weaker of the two directions must reach the threshold: scores of 80 one way and 60
        // the other give 60.
        const int score = std::min(RunSimilarity(c, p, fast::MinRunLength), RunSimilarity(p, c, fast::MinRunLength));
        return {score >= fast::RunThreshold, MeasureKind::Runs, score};
    }
    case KeyRule::Contains:
        return {ContainsEntry(c, p), MeasureKind::Contains, -1};
    case KeyRule::NameSimilar: {
        // With NamePrefix the candidate is first cut to the name's length, so the name "ab"
        // against the key "abcd" compares "ab" and scores 100.
        const std::string_view x = settings.NamePrefix ? c.substr(0, p.size()) : c;
        const int score = x == p ? 100 : GestaltSimilarity(p, x);
        const bool holds = fast::RuleHolds(rule, settings, p, c);
        return {holds, holds && x == p ? MeasureKind::ExactKey : MeasureKind::Gestalt, score};
    }
    case KeyRule::NameRuns:
        return {fast::RuleHolds(rule, settings, p, c), MeasureKind::Runs, RunSimilarity(p, c, fast::MinRunLength)};
    case KeyRule::NameInside:
        return {fast::RuleHolds(rule, settings, p, c), MeasureKind::Contains, -1};
    }
    return {};
}

// Stronger measures rank higher; the pair shows its weaker key's.
int Rank(MeasureKind measure) noexcept
{
    // None ranks highest, so a key under the Always rule supplies the shown measure only when the
    // other key is also None; 0 covers values outside the list.
    switch (measure) {
    case MeasureKind::None:
        return 7;
    case MeasureKind::Decision:
        return 6;
    case MeasureKind::ExactKey:
        return 5;
    case MeasureKind::Gestalt:
        return 4;
    case MeasureKind::Runs:
        return 3;
    case MeasureKind::StartsWith:
        return 2;
    case MeasureKind::Contains:
        return 1;
    }
    return 0;
}

// Shows the weaker key's measure, and on equal ranks the artist key is used. When that measure has
// a score, the pair's score is the lowest score of either key, so it can come from the stronger
// key: artist Runs 70 with album Gestalt 60 shows Runs with 60. A weaker measure without a score,
// such as Contains, leaves the pair's score at -1.
void SetWeaker(PairVerdict& v)
{
    const KeyVerdict& weaker = Rank(v.Album.Measure) < Rank(v.Artist.Measure) ? v.Album : v.Artist;
    v.Measure = weaker.Measure;
    v.Score = -1;
    if (weaker.Score >= 0) {
        v.Score = weaker.Score;
        for (const KeyVerdict* k : {&v.Artist, &v.Album})
            if (k->Score >= 0)
                v.Score = std::min(v.Score, k->Score);
    }
}

} // namespace

// None has no name and gives an empty view, as does any value outside the list.
std::string_view MeasureName(MeasureKind measure) noexcept
{
    switch (measure) {
    case MeasureKind::None:
        break;
    case MeasureKind::ExactKey:
        return texts::MeasureExactKey;
    case MeasureKind::Gestalt:
        return texts::MeasureGestalt;
    case MeasureKind::Runs:
        return texts::MeasureRuns;
    case MeasureKind::StartsWith:
        return texts::MeasureStartsWith;
    case MeasureKind::Contains:
        return texts::MeasureContains;
    case MeasureKind::Decision:
        return texts::MeasureDecision;
    }
    return {};
}

// The pair holds only when both keys hold under the pass's rules; the scores and measures are
// recomputed here, not taken from a run.
PairVerdict JudgePair(const fast::PassRule& rule, const fast::MatchSettings& settings, RowKeys probe,
                      RowKeys candidate) noexcept
{
    PairVerdict v;
    v.Artist = JudgeKey(rule.Artist, settings, probe.Artist, candidate.Artist);
    v.Album = JudgeKey(rule.Album, settings, probe.Album, candidate.Album);
    v.Holds = v.Artist.Holds && v.Album.Holds;
    SetWeaker(v);
    return v;
}

// ---- The explainer ----

namespace {

// "artists": the search list's names and the Slave rows' keys, as that operation compares them.
// A row is reported by the first pass that meets it, under the first name (in list order) that
// meets it in that pass.
class NameExplainer
{
  public:
    // Without a Slave table nothing is set up, and every Explain returns only Row and Tolerance.
    // Search list names and Slave cells are normalized with the same switches. A Slave row keeps
    // an empty key, and is never compared, when its key is the empty mark, its cell is the
    // column's own number as text, or the bitrate check drops it.
    explicit NameExplainer(const SearchRequest& request)
    {
        const catalog::CatalogTable* slave = request.Slave.Table.get();
        if (slave == nullptr)
            return;
        const settings::Options& o = request.Options;
        m_joined = matching::IsJoined(request.Slave.Structure);
        m_greedy = o.GreedModeSearchArt;
        m_tolerance = o.SearchMatchPercent.Value();
        const matching::NormalizeSwitches switches{m_joined, m_joined};
        const matching::IgnoreEntries ignore(request.IgnoreList);
        for (const std::string& entry : request.SearchList)
            m_names.push_back(matching::NormalizeListEntry(entry, switches, ignore));
        const int column = request.Slave.ArtistColumn;
        const std::string columnNumber = DecimalText(column);
        const int limit = o.MinBitrForSearchArtists.Value();
        m_keys.resize(static_cast<std::size_t>(slave->RowCount()));
        for (int r = 0; r < slave->RowCount(); ++r) {
            std::string key = matching::NormalizeListEntry(slave->Cell(column, r), switches, ignore);
            const bool unusable = key == matching::EmptyMark || slave->Cell(column, r) == columnNumber;
            const bool dropped =
                o.CheckBitrNeedArt &&
                SearchListBitrateDrops(o, matching::ReadBitrate(slave->Cell(request.Slave.BitrateColumn, r)), limit);
            if (!unusable && !dropped)
                m_keys[static_cast<std::size_t>(r)] = std::move(key);
        }
    }

    // Walks the passes in order, skipping pass 2 for joined structures and pass 3 without greedy
    // mode, and within a pass the names in list order. The first name in the same bucket whose
    // rule holds is the partner. PartnerRow then holds that name's 1-based list position, not a
    // table row. A usable key with no such name gives NoCandidate.
    Explanation Explain(int row) const
    {
        Explanation e;
        e.Row = row;
        e.Tolerance = m_tolerance;
        if (row < 0 || static_cast<std::size_t>(row) >= m_keys.size() || m_keys[static_cast<std::size_t>(row)].empty())
            return e;
        e.ArtistKey = m_keys[static_cast<std::size_t>(row)];
        e.Kind = ExplainKind::NoCandidate;
        const fast::MatchSettings settings{m_tolerance, m_joined};
        for (int pass = 1; pass <= 3; ++pass) {
            if ((pass == 2 && m_joined) || (pass == 3 && !m_greedy))
                continue;
            const fast::PassRule& rule = fast::ArtistsPasses[pass - 1];
            for (std::size_t k = 0; k < m_names.size(); ++k) {
                const std::string& name = m_names[k];
                if (name == matching::EmptyMark || !InBucket(rule.Bucket, name, e.ArtistKey) ||
                    !fast::RuleHolds(rule.Artist, settings, name, e.ArtistKey))
                    continue;
                e.Kind = ExplainKind::Matched;
                e.Pass = pass;
                e.PartnerRow = static_cast<int>(k) + 1;
                e.PartnerInList = true;
                e.PartnerArtistKey = name;
                // Only artist keys are judged; the album sides are empty views.
                e.Verdict = JudgePair(rule, settings, {name, {}}, {e.ArtistKey, {}});
                return e;
            }
        }
        return e;
    }

  private:
    // The literal engine's buckets: the same first letter, or the same key length.
    static bool InBucket(fast::BucketRule bucket, std::string_view name, std::string_view key) noexcept
    {
        // FirstLetter compares the first bytes after ToUpper, and an empty name or key falls in no
        // bucket; KeyLength compares byte lengths.
        switch (bucket) {
        case fast::BucketRule::FirstLetter:
            return !name.empty() && !key.empty() && text::ToUpper(name[0]) == text::ToUpper(key[0]);
        case fast::BucketRule::KeyLength:
            return name.size() == key.size();
        case fast::BucketRule::Everything:
            return true;
        }
        return false;
    }

    std::vector<std::string> m_names;
    std::vector<std::string> m_keys; // by Slave row; empty: the row is not compared
    bool m_joined = false;
    bool m_greedy = false;
    // Reported as the tolerance when there is no Slave table, since the constructor then returns
    // before reading the option.
    int m_tolerance = 80;
};

} // namespace

// Holds everything one explainer replays: a copy of the request, the built lists and index, one
// kernel per pass plus one for the nearest row, and per-thread caches. Ready is set only when
// Build completes; until then every row explains with no keys.
struct Explainer::Impl
{
    Impl(const SearchRequest& request, int nearestFloor);

    void Build();
    // Rows of a list's entries: table row -> entry id.
    static std::vector<std::int32_t> IdsOfRows(const fast::EntryList& list, int rows);
    Explanation Explain(int row, fast::Budget& budget);
    std::optional<Explanation> Match(std::uint32_t probe, Explanation& e, fast::Budget& budget);
    // The candidate the user marked the same as the probe (the first in pass-1 order), if any.
    std::optional<std::uint32_t> DecidedSame(std::uint32_t probe) const;
    void Nearest(std::uint32_t probe, Explanation& e, fast::Budget& budget);
    struct ScoredArtist
    {
        int Score;
        std::uint32_t Local;
    };
    const std::vector<ScoredArtist>& NearArtistsOf(fast::KeyId artist, fast::Budget& budget);
    const matching::GestaltFilter& NearFilter(int score) const;
    const fast::KernelScratch& ArtistsOf(int pass, fast::KeyId artist, fast::Budget& budget);
    void SetPartner(Explanation& e, std::uint32_t candidate) const;

    // Request is declared before Context because Context is built on this member copy, not on the
    // caller's request, so the member order must stay.
    SearchRequest Request;
    SilentObserver Observer;
    RunContext Context;
    fast::Workers Work;
    fast::KeyPool Pool;
    fast::EntryList Master;
    fast::EntryList Slave;
    // Points to Master instead in the duplicates mode, where one list supplies both probes and
    // candidates.
    fast::EntryList* Probes = &Slave;
    bool Ready = false;
    bool Missing = false;
    bool Joined = false;
    bool Greedy = false;
    int Tolerance = 80;
    int Floor = DefaultNearestFloor;
    matching::BitrateRules Rules;
    // Maps a table row of the probe list to its entry id, or -1 for a row without an entry.
    std::vector<std::int32_t> ProbeIdOfRow;
    std::vector<std::int32_t> MasterRows; // by Master entry id
    std::vector<std::int32_t> ByArtist;   // position of each Master entry in pass 1
    std::vector<std::int32_t> ByLength;   // and in passes 2 and 3
    fast::CandidateIndex Index{Pool};
    std::vector<fast::PassRule> Passes;
    std::vector<std::unique_ptr<fast::PassKernel>> Kernels; // the passes', then the nearest row's
    // The refinements turn down what the engines turn down, on the same sides.
    ListInput MasterInput;
    ListInput ProbeInput;
    std::unique_ptr<fast::PairRefiner> Refiner;
    // What each of a Workers' two threads changes while it explains.
    struct ThreadState
    {
        std::vector<fast::KernelScratch> Scratch;
        // Per kernel: the candidate keys that pass the artist test of a probe's artist key, kept,
        // as many rows share an artist.
        std::vector<std::unordered_map<fast::KeyId, fast::KernelScratch>> Kept;
        std::vector<std::size_t> KeptSize;
        // The nearest row's artists of a probe's artist key, best [1] score first, kept likewise.
        std::unordered_map<fast::KeyId, std::vector<ScoredArtist>> NearArtists;
        std::size_t NearArtistsSize = 0;
    };
    // Indexed by Budget::Thread(), so each of the two threads keeps its own caches and scratch.
    std::array<ThreadState, 2> States;
    // A bound for every score the nearest row must reach, from the floor up.
    std::vector<std::unique_ptr<matching::GestaltFilter>> NearFilters;
    std::unique_ptr<NameExplainer> Names; // "artists" only
};

// The "artists" mode skips Build, so Ready stays false and only Names answers.
Explainer::Impl::Impl(const SearchRequest& request, int nearestFloor)
    : Request(request), Context(Request, Observer), Work(Context, 1), Floor(nearestFloor)
{
    if (request.Mode == SearchMode::SearchListArtists)
        Names = std::make_unique<NameExplainer>(Request);
    else
        Build();
}

// Inverts a list's entry order into a row table. The ids are sorted, a parallel copy is turned
// into their rows, and each row in range receives its id. E.g. in a six-row table, ids 0, 1, 2 on
// rows 3, 5, 4 give idOf[3]=0, idOf[5]=1, idOf[4]=2. Rows with no entry stay -1, and a negative
// row count gives an empty table.
std::vector<std::int32_t> Explainer::Impl::IdsOfRows(const fast::EntryList& list, int rows)
{
    std::vector<std::uint32_t> ids(list.Order);
    std::sort(ids.begin(), ids.end());
    std::vector<std::uint32_t> rowsOf(ids);
    list.IdsToRows(rowsOf);
    std::vector<std::int32_t> idOf(static_cast<std::size_t>(std::max(rows, 0)), -1);
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (rowsOf[i] < idOf.size())
            idOf[rowsOf[i]] = static_cast<std::int32_t>(ids[i]);
    return idOf;
}

// Builds what a run of this mode would build. A missing table, or one of two rows or fewer, leaves
// Ready false. Duplicates compares Master with itself; the other modes probe the Slave list
// against Master, using the ignore-words option of the missing or the found operations.
void Explainer::Impl::Build()
{
    const settings::Options& o = Request.Options;
    Missing = Request.Mode == SearchMode::MissingInMaster;
    const bool duplicates = Request.Mode == SearchMode::MasterDuplicates;
    const catalog::CatalogTable* master = Request.Master.Table.get();
    const catalog::CatalogTable* slave = Request.Slave.Table.get();
    if (master == nullptr || master->RowCount() <= 2 || (!duplicates && (slave == nullptr || slave->RowCount() <= 2)))
        return;
    matching::KeySwitches switches = duplicates
                                         ? matching::MakeKeySwitches(Request.Master.Structure, o.IgnoreWordsDup)
                                         : matching::MakeKeySwitches(Request.Master.Structure, Request.Slave.Structure,
                                                                     Missing ? o.IgnoreWordsDiff : o.IgnoreWordsDup);
    switches.Refine = RefineOptionsOf(o);
    Joined = switches.Joined;
    Greedy = Missing ? o.DiffGreedMode : o.DupGreedMode;
    Tolerance = Missing ? o.DiffMatchPercent.Value() : o.DupMatchPercent.Value();
    Rules = BitrateRulesFrom(o);

    MasterInput = ListInputFor(Request.Master, switches, Request.IgnoreList);
    MasterInput.ReadBitrates = Missing && o.Work2Bitr;
    // An empty Master list still leaves the probes to explain: without candidates.
    if (fast::BuildList(Context, Work, Pool, MasterInput, Master) == ListState::Cancelled)
        return;
    if (duplicates) {
        Probes = &Master;
        ProbeInput = MasterInput;
    } else {
        // Every Slave row is explained, also one the bitrate filter would leave out.
        ProbeInput = ListInputFor(Request.Slave, switches, Request.IgnoreList);
        ProbeInput.ReadBitrates = Missing && o.Work2Bitr;
        // Any state but Ready stops here, while the Master list stops only on Cancelled.
        if (fast::BuildList(Context, Work, Pool, ProbeInput, Slave) != ListState::Ready)
            return;
    }
    const catalog::CatalogTable& probeTable = duplicates ? *master : *slave;
    ProbeIdOfRow = IdsOfRows(*Probes, probeTable.RowCount());
    // MasterRows inverts Master's row table, so SetPartner can find the table row of each
    // candidate entry id.
    MasterRows.assign(Master.Entries.size(), -1);
    const std::vector<std::int32_t> masterIds = IdsOfRows(Master, master->RowCount());
    for (std::size_t row = 0; row < masterIds.size(); ++row)
        if (masterIds[row] >= 0)
            MasterRows[static_cast<std::size_t>(masterIds[row])] = static_cast<std::int32_t>(row);
    // ByArtist must be read before SortByKeyLength reorders Master; the index is then built on the
    // key-length order.
    ByArtist = Master.Positions();
    Master.SortByKeyLength(Pool);
    ByLength = Master.Positions();
    Index.Build(Master);
    Index.PrepareContainment();

    // Containment on word bounds runs the found operations' third pass without the greedy mode.
    const int passes = Missing ? fast::MissingPassCount(Greedy) : fast::FoundPassCount(Greedy || o.RefineWordBounds);
    for (int pass = 1; pass <= passes; ++pass)
        Passes.push_back(Missing ? fast::MissingRuleOf(pass, Greedy, Joined) : fast::FoundRuleOf(pass, Joined));
    for (const fast::PassRule& rule : Passes)
        Kernels.push_back(std::make_unique<fast::PassKernel>(rule, fast::MatchSettings{Tolerance, false}, Pool, Index));
    // The nearest row's kernel keeps the same first letter and tests the artist at the floor
    // rather than the tolerance, with the album untested, so it collects every artist that can
    // reach the floor.
    const fast::PassRule nearest{fast::BucketRule::FirstLetter, KeyRule::Similar, KeyRule::Always};
    Kernels.push_back(std::make_unique<fast::PassKernel>(nearest, fast::MatchSettings{Floor, false}, Pool, Index));
    Refiner = std::make_unique<fast::PairRefiner>(matching::RefineRun{switches, Request.IgnoreList, Tolerance},
                                                  MasterInput, Master, ProbeInput, *Probes, Pool);
    for (ThreadState& state : States) {
        state.Scratch.resize(Kernels.size());
        state.Kept.resize(Kernels.size());
        state.KeptSize.assign(Kernels.size(), 0);
    }
    // One slot per score from 0 to 100, filled from the clamped floor up. NearFilter clamps into
    // that range, so the empty slots are never read.
    NearFilters.resize(101);
    for (int score = std::clamp(Floor, 0, 100); score <= 100; ++score)
        NearFilters[static_cast<std::size_t>(score)] = std::make_unique<matching::GestaltFilter>(score);
    Ready = true;
}

// Rows of one artist share its look-up; the memory kept stays bounded.
const fast::KernelScratch& Explainer::Impl::ArtistsOf(int kernel, fast::KeyId artist, fast::Budget& budget)
{
    // A kernel's whole map is dropped when adding this artist would pass 2^20 units, counting one
    // unit per artist plus one per key it keeps. Only Keys and BucketHasCandidates are copied into
    // the cache.
    constexpr std::size_t MaxKept = std::size_t{1} << 20;
    const auto k = static_cast<std::size_t>(kernel);
    ThreadState& own = States[static_cast<std::size_t>(budget.Thread())];
    auto it = own.Kept[k].find(artist);
    if (it == own.Kept[k].end()) {
        Kernels[k]->MatchArtist(artist, own.Scratch[k], budget);
        if (own.KeptSize[k] + own.Scratch[k].Keys.size() + 1 > MaxKept) {
            own.Kept[k].clear();
            own.KeptSize[k] = 0;
        }
        own.KeptSize[k] += own.Scratch[k].Keys.size() + 1;
        fast::KernelScratch kept;
        kept.Keys = own.Scratch[k].Keys;
        kept.BucketHasCandidates = own.Scratch[k].BucketHasCandidates;
        it = own.Kept[k].emplace(artist, std::move(kept)).first;
    }
    return it->second;
}

const std::vector<Explainer::Impl::ScoredArtist>& Explainer::Impl::NearArtistsOf(fast::KeyId artist,
                                                                                 fast::Budget& budget)
{
    // Uses the same scheme with half the limit. Each artist key keeps the candidate artists of the
    // last kernel, scored by Gestalt against the probe's artist.
    constexpr std::size_t MaxKept = std::size_t{1} << 19;
    ThreadState& own = States[static_cast<std::size_t>(budget.Thread())];
    auto it = own.NearArtists.find(artist);
    if (it != own.NearArtists.end())
        return it->second;
    // Only the scores are kept: the keys themselves are not looked up again.
    const std::size_t k = Kernels.size() - 1;
    Kernels[k]->MatchArtist(artist, own.Scratch[k], budget);
    const fast::KernelScratch& scratch = own.Scratch[k];
    std::vector<ScoredArtist> scored;
    scored.reserve(scratch.Keys.size());
    for (const std::uint32_t local : scratch.Keys)
        scored.push_back({GestaltSimilarity(Index.Text(local), Pool.Text(artist)), local});
    // Best first, so that the search ends at the first artist that cannot beat the best row.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const ScoredArtist& a, const ScoredArtist& b) { return a.Score > b.Score; });
    if (own.NearArtistsSize + scored.size() + 1 > MaxKept) {
        own.NearArtists.clear();
        own.NearArtistsSize = 0;
    }
    own.NearArtistsSize += scored.size() + 1;
    return own.NearArtists.emplace(artist, std::move(scored)).first->second;
}

const matching::GestaltFilter& Explainer::Impl::NearFilter(int score) const
{
    // Clamps into the range from the floor to 100, so an out-of-range score reads a filled slot:
    // with floor 60, score 40 gets the 60 filter.
    return *NearFilters[static_cast<std::size_t>(std::clamp(score, std::clamp(Floor, 0, 100), 100))];
}

// PartnerRow is -1 for an entry with no table row, and ExplanationCells then shows no partner.
void Explainer::Impl::SetPartner(Explanation& e, std::uint32_t candidate) const
{
    const fast::Entry& c = Master.Entries[candidate];
    e.PartnerRow = MasterRows[candidate];
    e.PartnerArtistKey = std::string(Pool.Text(c.Artist));
    e.PartnerAlbumKey = std::string(Pool.Text(c.Album));
}

// Follows every Same decision on the probe's exact keys to the other side's artist in the pool and
// the index, then to Master entries with exactly that album text. The probe itself is skipped when
// Master is both lists. Among all hits, the one earliest in pass-1 order wins. An artist that the
// pool or the index does not know gives nothing.
std::optional<std::uint32_t> Explainer::Impl::DecidedSame(std::uint32_t probe) const
{
    const Decisions* decisions = DecisionsOf(Request);
    if (decisions == nullptr || !decisions->HasSame())
        return std::nullopt;
    const fast::Entry& p = Probes->Entries[probe];
    const std::string artist(Pool.Text(p.Artist));
    const std::string album(Pool.Text(p.Album));
    std::optional<std::uint32_t> best;
    for (const std::size_t i : decisions->Of(artist, album)) {
        const Decision& d = decisions->List()[i];
        if (d.What != Verdict::Same)
            continue;
        const bool first = d.Artist == artist && d.Album == album;
        const std::string& otherArtist = first ? d.OtherArtist : d.Artist;
        const std::string& otherAlbum = first ? d.OtherAlbum : d.Album;
        const std::optional<fast::KeyId> other = Pool.Find(otherArtist);
        const std::int32_t local = other ? Index.LocalOf(*other) : -1;
        if (local < 0)
            continue;
        for (const std::uint32_t cid : Index.EntriesOf(static_cast<std::uint32_t>(local))) {
            if ((Probes == &Master && cid == probe) || Pool.Text(Master.Entries[cid].Album) != otherAlbum)
                continue;
            if (!best || ByArtist[cid] < ByArtist[*best])
                best = cid;
        }
    }
    return best;
}

// A Same decision answers first and leaves Pass at 0, which Explain reads as a decision. Otherwise
// the passes run in order, and the first pass with a counting candidate wins, its partner being
// the candidate earliest in that pass's order. In the missing mode a candidate counts only when
// the bitrate rule says Found. The others are remembered from the first pass that met one and give
// KeptByBitrate when no pass finds a counting candidate.
std::optional<Explanation> Explainer::Impl::Match(std::uint32_t probe, Explanation& e, fast::Budget& budget)
{
    const fast::Entry& p = Probes->Entries[probe];
    const std::uint16_t own = Probes->Bitrate(probe);
    const Decisions* decisions = DecisionsOf(Request);
    if (const auto decided = DecidedSame(probe)) {
        e.Kind = ExplainKind::Matched;
        SetPartner(e, *decided);
        return e;
    }
    std::optional<std::uint32_t> keptBy;
    int keptPass = 0;
    for (std::size_t pass = 0; pass < Passes.size(); ++pass) {
        // Pass 1 ranks candidates by their artist-order position, later passes by their key-length
        // position.
        const std::vector<std::int32_t>& position = pass == 0 ? ByArtist : ByLength;
        std::int32_t best = INT_MAX;
        std::uint32_t found = 0;
        std::int32_t bestKept = INT_MAX;
        std::uint32_t kept = 0;
        // The kernel index equals the pass index, since Build created the pass kernels first and
        // in pass order.
        const fast::KernelScratch& scratch = ArtistsOf(static_cast<int>(pass), p.Artist, budget);
        const matching::KeyTest artistTest = fast::KeyTestOf(Passes[pass].Artist);
        const matching::KeyTest albumTest = fast::KeyTestOf(Passes[pass].Album);
        Kernels[pass]->ForEachMatch(scratch, p.Album, Master.Entries, budget, [&](std::uint32_t cid) {
            // With one list, a row is never its own partner.
            if (Probes == &Master && cid == probe)
                return true;
            const bool counts =
                !Missing || matching::ApplyMatchRule(Rules, Master.Bitrate(cid), own) == matching::MatchVerdict::Found;
            // Only a candidate met earlier than the best so far can change the outcome: the
            // refinements and the decisions, which only turn pairs down, are asked only then.
            if (position[cid] >= (counts ? best : bestKept))
                return true;
            // A refused or vetoed candidate is skipped without ending the visit, so another
            // candidate can still win the pass.
            if (Refiner->Active() && !Refiner->Keeps(artistTest, albumTest, cid, probe))
                return true;
            const fast::Entry& c = Master.Entries[cid];
            if (decisions != nullptr &&
                Vetoed(decisions, Pool.Text(p.Artist), Pool.Text(p.Album), Pool.Text(c.Artist), Pool.Text(c.Album)))
                return true;
            if (counts && position[cid] < best) {
                best = position[cid];
                found = cid;
            } else if (!counts && position[cid] < bestKept) {
                bestKept = position[cid];
                kept = cid;
            }
            return true;
        });
        if (best != INT_MAX) {
            e.Kind = ExplainKind::Matched;
            e.Pass = static_cast<int>(pass) + 1;
            SetPartner(e, found);
            return e;
        }
        // Only the first pass that kept a candidate is recorded; later passes may still find a
        // counting one.
        if (bestKept != INT_MAX && !keptBy) {
            keptBy = kept;
            keptPass = static_cast<int>(pass) + 1;
        }
    }
    if (keptBy) {
        e.Kind = ExplainKind::KeptByBitrate;
        e.Pass = keptPass;
        SetPartner(e, *keptBy);
        return e;
    }
    return std::nullopt;
}

// The Master row whose weaker key scores best by [1], among the artists of the probe's first
// letter that reach the floor; ties go to the row met first.
void Explainer::Impl::Nearest(std::uint32_t probe, Explanation& e, fast::Budget& budget)
{
    const fast::Entry& p = Probes->Entries[probe];
    const std::vector<ScoredArtist>& artists = NearArtistsOf(p.Artist, budget);
    const std::string_view album = Pool.Text(p.Album);
    // The album bound follows the best score so far: a row must reach it to win.
    int boundScore = Floor;
    std::optional<matching::GestaltProbe> bound;
    bound.emplace(NearFilter(boundScore), album);
    const Decisions* decisions = DecisionsOf(Request);
    int bestScore = -1;
    std::int32_t bestPosition = INT_MAX;
    std::uint32_t best = 0;
    // A pair scores at most its artist's score, so once that falls below the best the loop stops;
    // equal scores go on, as a tie can still win by an earlier position. E.g. with floor 50, an
    // artist at 90 with an album at 70 makes the best 70, and the next artist at 65 ends the
    // search.
    for (const ScoredArtist& artist : artists) {
        const int artistScore = artist.Score;
        if (artistScore < bestScore)
            break; // best first: no later artist reaches it
        // The bound rises to the best so far only between artists, so the candidates of one artist
        // share one filter. With joined structures the album is not scored and the bound is
        // unused.
        if (!Joined && std::max(Floor, bestScore) > boundScore) {
            boundScore = std::max(Floor, bestScore);
            bound.emplace(NearFilter(boundScore), album);
        }
        for (const std::uint32_t cid : Index.EntriesOf(artist.Local)) {
            if (Probes == &Master && cid == probe)
                continue;
            const fast::Entry& c = Master.Entries[cid];
            if (decisions != nullptr &&
                Vetoed(decisions, Pool.Text(p.Artist), Pool.Text(p.Album), Pool.Text(c.Artist), Pool.Text(c.Album)))
                continue; // the user said it is another album
            int score = artistScore;
            if (!Joined) {
                const fast::KeyId a = c.Album;
                const fast::KeyFeatures& f = Pool.Features(a);
                // The same album key id skips the filter, as its text is identical; otherwise
                // MayReach rules out, by letters and length, albums that cannot reach the bound's
                // score.
                if (a != p.Album && !bound->MayReach(f.Letters, f.Length))
                    continue;
                // The pair scores its weaker key: artist 90 with album 72 gives 72.
                score = std::min(score, GestaltSimilarity(Pool.Text(a), album));
            }
            if (score >= Floor && (score > bestScore || (score == bestScore && ByArtist[cid] < bestPosition))) {
                bestScore = score;
                bestPosition = ByArtist[cid];
                best = cid;
            }
        }
    }
    // No row reached the floor, which includes a probe whose artist found no artists in the
    // kernel.
    if (bestScore < 0) {
        e.Kind = ExplainKind::NoCandidate;
        return;
    }
    e.Kind = ExplainKind::Nearest;
    SetPartner(e, best);
}

Explainer::Explainer(const SearchRequest& request, int nearestFloor)
    : m_impl(std::make_unique<Impl>(request, nearestFloor))
{}

// The destructor is defined here, where Impl is complete, because std::unique_ptr must see the
// complete type to delete it.
Explainer::~Explainer() = default;

// Stable-sorts rows by their probe's artist key id, so rows of one artist are explained together
// and share the per-thread caches. Rows with no probe, or any row before Ready, sort last as
// UINT64_MAX and keep their order.
std::vector<int> Explainer::InArtistOrder(std::vector<int> rows) const
{
    const Impl& x = *m_impl;
    const auto artistOf = [&x](int row) -> std::uint64_t {
        if (!x.Ready || row < 0 || static_cast<std::size_t>(row) >= x.ProbeIdOfRow.size() ||
            x.ProbeIdOfRow[static_cast<std::size_t>(row)] < 0)
            return UINT64_MAX;
        return x.Probes->Entries[static_cast<std::size_t>(x.ProbeIdOfRow[static_cast<std::size_t>(row)])].Artist;
    };
    std::stable_sort(rows.begin(), rows.end(), [&artistOf](int a, int b) { return artistOf(a) < artistOf(b); });
    return rows;
}

Explanation Explainer::Explain(int row)
{
    // Uses the worker's own budget; the overload that takes a budget lets a caller supply one per
    // thread.
    fast::Budget budget = m_impl->Work.OwnBudget();
    return m_impl->Explain(row, budget);
}

Explanation Explainer::Explain(int row, fast::Budget& budget)
{
    return m_impl->Explain(row, budget);
}

// Answers in this order: the decision, then the passes (Matched or KeptByBitrate) with their
// rule's per-key verdict, then the nearest row. For a decision only Holds and Measure are set, and
// the key verdicts keep their defaults.
Explanation Explainer::Impl::Explain(int row, fast::Budget& budget)
{
    Impl& x = *this;
    if (x.Names)
        return x.Names->Explain(row);
    Explanation e;
    e.Row = row;
    e.Tolerance = x.Tolerance;
    if (!x.Ready || row < 0 || static_cast<std::size_t>(row) >= x.ProbeIdOfRow.size() ||
        x.ProbeIdOfRow[static_cast<std::size_t>(row)] < 0)
        return e;
    const auto probe = static_cast<std::uint32_t>(x.ProbeIdOfRow[static_cast<std::size_t>(row)]);
    const fast::Entry& p = x.Probes->Entries[probe];
    e.ArtistKey = std::string(x.Pool.Text(p.Artist));
    e.AlbumKey = std::string(x.Pool.Text(p.Album));
    const RowKeys probeKeys{e.ArtistKey, e.AlbumKey};
    if (x.Match(probe, e, budget) && e.Pass == 0) { // the user's decision
        e.Verdict.Holds = true;
        e.Verdict.Measure = MeasureKind::Decision;
        return e;
    }
    // When Match returned nothing, Kind is still as constructed, so any other kind means Match set
    // a pass from 1 up.
    if (e.Kind != ExplainKind::NotListed) {
        const fast::PassRule& rule = x.Passes[static_cast<std::size_t>(e.Pass - 1)];
        e.Verdict = JudgePair(rule, {x.Tolerance, false}, probeKeys, {e.PartnerArtistKey, e.PartnerAlbumKey});
        return e;
    }
    x.Nearest(probe, e, budget);
    if (e.Kind == ExplainKind::Nearest) {
        // The nearest row is judged at the search tolerance, not the floor, so its key verdicts
        // show which key fell short; with joined structures only the artist is tested.
        const fast::PassRule rule{fast::BucketRule::FirstLetter, KeyRule::Similar,
                                  x.Joined ? KeyRule::Always : KeyRule::Similar};
        e.Verdict = JudgePair(rule, {x.Tolerance, false}, probeKeys, {e.PartnerArtistKey, e.PartnerAlbumKey});
    }
    return e;
}

// ---- As a table ----

std::vector<std::string> ExplanationHeader()
{
    // Fifteen headers, in the same order as the fifteen cells of ExplanationCells; a column added
    // to one must be added to the other at the same place.
    std::vector<std::string> header;
    for (const std::string_view h :
         {texts::ExplainRowHeader, texts::ExplainArtistKeyHeader, texts::ExplainAlbumKeyHeader,
          texts::ExplainPartnerRowHeader, texts::ExplainPartnerArtistHeader, texts::ExplainPartnerAlbumHeader,
          texts::ExplainVerdictHeader, texts::ExplainPassHeader, texts::ReconcileMeasureHeader,
          texts::ReconcileScoreHeader, texts::ExplainToleranceHeader, texts::ExplainArtistMeasureHeader,
          texts::ExplainArtistScoreHeader, texts::ExplainAlbumMeasureHeader, texts::ExplainAlbumScoreHeader})
        header.emplace_back(h);
    return header;
}

namespace {

std::string_view KindText(ExplainKind kind) noexcept
{
    // NotListed, and any value outside the list, fall through to the not-listed text.
    switch (kind) {
    case ExplainKind::NotListed:
        break;
    case ExplainKind::Matched:
        return texts::ExplainMatched;
    case ExplainKind::KeptByBitrate:
        return texts::ExplainKeptByBitrate;
    case ExplainKind::Nearest:
        return texts::ExplainNearest;
    case ExplainKind::NoCandidate:
        return texts::ExplainNoCandidate;
    }
    return texts::ExplainNotListed;
}

std::string NumberOrEmpty(int n)
{
    // Negative numbers mean no row or no score here and show as empty cells.
    return n < 0 ? std::string() : DecimalText(n);
}

} // namespace

std::vector<std::string> ExplanationCells(const Explanation& e)
{
    // Measure and score cells are filled only when there is a partner row. The pass is blank when
    // it is 0 (a decision, the nearest row or no match), and the tolerance is blank for a row that
    // is not listed.
    const bool partner = e.PartnerRow >= 0;
    return {NumberOrEmpty(e.Row),
            e.ArtistKey,
            e.AlbumKey,
            NumberOrEmpty(e.PartnerRow),
            e.PartnerArtistKey,
            e.PartnerAlbumKey,
            std::string(KindText(e.Kind)),
            e.Pass > 0 ? DecimalText(e.Pass) : std::string(),
            partner ? std::string(MeasureName(e.Verdict.Measure)) : std::string(),
            partner ? NumberOrEmpty(e.Verdict.Score) : std::string(),
            e.Kind == ExplainKind::NotListed ? std::string() : DecimalText(e.Tolerance),
            partner ? std::string(MeasureName(e.Verdict.Artist.Measure)) : std::string(),
            partner ? NumberOrEmpty(e.Verdict.Artist.Score) : std::string(),
            partner ? std::string(MeasureName(e.Verdict.Album.Measure)) : std::string(),
            partner ? NumberOrEmpty(e.Verdict.Album.Score) : std::string()};
}

ResultExplainer::ResultExplainer(SearchRequest request) : m_request(std::move(request)) {}

ResultExplainer::~ResultExplainer() = default;

Explainer& ResultExplainer::ByRules()
{
    // Built on first use and kept; a reconcile request is explained by the present-in-Master
    // rules.
    if (!m_byRules) {
        SearchRequest rules = m_request;
        if (rules.Mode == SearchMode::Reconcile)
            rules.Mode = SearchMode::PresentInMaster;
        m_byRules = std::make_unique<Explainer>(rules, m_request.NearestFloor);
    }
    return *m_byRules;
}

Explainer& ResultExplainer::ByMissing()
{
    // A second explainer on the same request in the missing mode, built only when asked for.
    if (!m_byMissing) {
        SearchRequest rules = m_request;
        rules.Mode = SearchMode::MissingInMaster;
        m_byMissing = std::make_unique<Explainer>(rules, m_request.NearestFloor);
    }
    return *m_byMissing;
}

void ResultExplainer::Prepare()
{
    // Builds the needed explainers ahead of time, so the first Explain does not pay for Build.
    ByRules();
    if (m_request.Mode == SearchMode::Reconcile)
        ByMissing();
}

Explanation ResultExplainer::Explain(int row, std::optional<ReconcileStatus> status)
{
    // In reconcile, a NotInMaster status skips the rules explainer, and an InMaster status never
    // reaches the missing one. Any other status, or none, tries the rules first and falls back to
    // the missing explainer unless they matched. Other modes use only the rules explainer.
    const bool reconcile = m_request.Mode == SearchMode::Reconcile;
    Explanation e;
    if (!reconcile || status != ReconcileStatus::NotInMaster)
        e = ByRules().Explain(row);
    if (reconcile && status != ReconcileStatus::InMaster && e.Kind != ExplainKind::Matched)
        e = ByMissing().Explain(row);
    return e;
}

std::vector<Explanation> ExplainResult(const SearchRequest& request, const catalog::CatalogTable& result)
{
    std::vector<Explanation> out;
    if (result.RowCount() == 2 && result.Cell(0, 1).empty())
        return out; // the spare row of an empty result
    const bool reconcile = request.Mode == SearchMode::Reconcile;
    // The reconcile columns are the last ReconcileColumnCount ones, and the status sits in the
    // first of them.
    const int statusColumn = result.ColCount() - ReconcileColumnCount;
    ResultExplainer explainer(request);
    // Row 0 is the header, and column 0 of each result row holds the source row number. One
    // ResultExplainer serves every row, so its explainers are built once.
    for (int r = 1; r < result.RowCount(); ++r) {
        const int row = RowNumberOf(result.Cell(0, r));
        const auto status = reconcile ? StatusOfText(result.Cell(statusColumn, r)) : std::nullopt;
        out.push_back(explainer.Explain(row, status));
    }
    return out;
}

} // namespace orvantis::search
