#pragma once

// Why a row of a result is there: the row's comparison keys, the partner row the operation met
// first (or, for a row without one, the nearest Master row), the pass and the measure that
// decided and the score against the tolerance. Computed after the run from the same request;
// explaining never changes a result.

#include "core/search/Reconcile.h"
#include "core/search/Search.h"
#include "core/search/fast/PassKernel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvantis::search {

enum class MeasureKind : std::uint8_t
{
    None,       // no test (the album of the joined comparison)
    ExactKey,   // equal keys
    Gestalt,    // [1]
    Runs,       // [2], both directions: the lower score
    StartsWith, // one key begins with the other
    Contains,   // [3]
    Decision,   // the user's own verdict on the pair
};

// The measure's name as the explanations show it (Windows-1251); empty for None.
std::string_view MeasureName(MeasureKind measure) noexcept;

// One key test: whether it holds, and the measure and score (0..100; -1 for the yes/no measures)
// that decided it.
struct KeyVerdict
{
    bool Holds = false;
    MeasureKind Measure = MeasureKind::None;
    int Score = -1;
};

struct PairVerdict
{
    bool Holds = false;
    KeyVerdict Artist;
    KeyVerdict Album;
    // The weaker of the two tests that ran: the pair is as good as its worse key.
    MeasureKind Measure = MeasureKind::None;
    int Score = -1;
};

// The comparison keys of a row.
struct RowKeys
{
    std::string_view Artist;
    std::string_view Album;
};

// Whether a probe row meets a candidate row under a pass rule, and by which measure. The one place
// where a pair is judged for an explanation: its Holds is the engines' rule (RuleHolds) for both keys.
[[nodiscard]] PairVerdict JudgePair(const fast::PassRule& rule, const fast::MatchSettings& settings, RowKeys probe,
                                    RowKeys candidate) noexcept;

enum class ExplainKind : std::uint8_t
{
    NotListed,     // the row takes no part (empty keys, the caption row, out of range)
    Matched,       // the operation's passes meet the partner
    KeptByBitrate, // "missing": the keys meet the partner, but the bitrate rule keeps the row
    Nearest,       // no pass meets a Master row; the partner is the nearest one
    NoCandidate,   // no pass meets a Master row and none scores at least the floor
};

struct Explanation
{
    int Row = -1; // the explained row: of Slave, of Master for "duplicates"
    ExplainKind Kind = ExplainKind::NotListed;
    std::string ArtistKey; // Windows-1251 comparison keys; empty when not listed
    std::string AlbumKey;
    int PartnerRow = -1;        // a Master row (for "artists", a line of the search list from 1), -1 for none
    bool PartnerInList = false; // "artists": the partner is a name of the search list
    std::string PartnerArtistKey;
    std::string PartnerAlbumKey;
    int Pass = 0;        // 1..3 for Matched and KeptByBitrate
    PairVerdict Verdict; // of the pair with the partner (Nearest: Gestalt scores)
    int Tolerance = 0;   // of the operation's first pass, per cent
};

// The floor of the nearest row, per cent.
inline constexpr int DefaultNearestFloor = 50;

// Explains rows under the rules of one operation: "missing", "present", "duplicates" or "artists"
// (the reconciliation explains as "present"). Construction builds the operation's lists and indexes Master once
// (about one run's list building); each Explain is then a look-up in the probe's buckets.
// Not thread-safe; the request's tables must outlive the explainer.
class Explainer
{
  public:
    explicit Explainer(const SearchRequest& request, int nearestFloor = DefaultNearestFloor);
    ~Explainer();
    Explainer(const Explainer&) = delete;
    Explainer& operator=(const Explainer&) = delete;

    // Row `row` of the explained table (Slave; Master for "duplicates"). The partner is the Master
    // row the literal engine meets first in the first pass that meets one.
    [[nodiscard]] Explanation Explain(int row);
    // The same on a worker's budget: safe from both threads of one Workers at once.
    [[nodiscard]] Explanation Explain(int row, fast::Budget& budget);

    // The rows in the order that explains them fastest: rows of one artist together, so that they
    // share its look-ups (the explanations do not depend on the order).
    [[nodiscard]] std::vector<int> InArtistOrder(std::vector<int> rows) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The columns of an explanation as a table (Windows-1251): the header, and one line's cells.
std::vector<std::string> ExplanationHeader();
std::vector<std::string> ExplanationCells(const Explanation& explanation);

// Explains the rows of one result as ExplainResult does, one at a time: the reconciliation's rows
// by the rules that decided their status, every other operation's by its own. Keeps a copy of the
// request (the tables are shared, not copied). Not thread-safe, but it may be built and prepared on
// one thread and then used on another.
class ResultExplainer
{
  public:
    explicit ResultExplainer(SearchRequest request);
    ~ResultExplainer();
    ResultExplainer(const ResultExplainer&) = delete;
    ResultExplainer& operator=(const ResultExplainer&) = delete;

    const SearchRequest& Request() const noexcept { return m_request; }
    // Builds every explainer the result may need now, so that no later Explain waits for one.
    void Prepare();
    // The row with this number (column 0 of the result: a Slave row, a Master row for
    // "duplicates"); status is the row's reconciliation status, nothing for other operations.
    [[nodiscard]] Explanation Explain(int row, std::optional<ReconcileStatus> status);

  private:
    Explainer& ByRules();
    Explainer& ByMissing();

    SearchRequest m_request;
    std::unique_ptr<Explainer> m_byRules;   // the operation's (the reconciliation: "present")
    std::unique_ptr<Explainer> m_byMissing; // the reconciliation's rows that "present" does not meet
};

// Every result row explained, in result order, by the row number in its column 0.
std::vector<Explanation> ExplainResult(const SearchRequest& request, const catalog::CatalogTable& result);

} // namespace orvantis::search
