/*
 * Turns a run's progress state into the five texts the user sees. TextsOf fills each field through
 * one helper. The helpers pick a caption constant from the step, the operation, the share kind and
 * the counter note. A pass step takes its wording from the operation and adds the pass number in
 * brackets. Whether a blank follows a caption depends on the operation, on whether the share is a
 * pass share, and on the counter note.
 */
#include "core/search/ProgressTexts.h"

#include "core/search/ResultTable.h"
#include "core/text/Texts.h"

namespace orvantis::search {

namespace {

std::string_view PassStep(SearchMode mode)
{
    // The search-list mode falls through to the text after the switch, and so does any value the
    // cases do not list.
    switch (mode) {
    case SearchMode::MissingInMaster:
        return texts::OperationMissingInMaster;
    case SearchMode::PresentInMaster:
        return texts::OperationPresentInMaster;
    case SearchMode::MasterDuplicates:
        return texts::OperationMasterDuplicates;
    case SearchMode::Reconcile:
        return texts::OperationReconcile;
    case SearchMode::SearchListArtists:
        break;
    }
    return texts::OperationSearchListArtists;
}

std::string OperationText(const RunProgress& p)
{
    // Starting, and any step not listed, shows the general operation caption.
    switch (p.Step) {
    case RunStep::Starting:
        break;
    case RunStep::MasterValues:
        return std::string(texts::OperationMasterValues);
    case RunStep::SlaveValues:
        return std::string(texts::OperationSlaveValues);
    case RunStep::Pass:
        // For example, Reconcile on pass 3 gives the Reconcile operation text followed by " [3]".
        return std::string(PassStep(p.Operation)) + " [" + DecimalText(p.Pass) + "]";
    case RunStep::Output:
        return std::string(texts::OperationOutput);
    case RunStep::TagSearchList:
        return std::string(texts::OperationTagSearchList);
    }
    return std::string(texts::OperationCaption);
}

// The first and fourth operations word their output share and completion with one blank after
// the caption, the others (and every pass) with two.
bool OneBlankOperation(SearchMode mode)
{
    return mode == SearchMode::MissingInMaster || mode == SearchMode::SearchListArtists;
}

std::string PercentText(const RunProgress& p)
{
    // Completion replaces the share text: the one-blank operations take CompletedPercent and the
    // others its Blank variant.
    if (p.Completed)
        return std::string(OneBlankOperation(p.Operation) ? texts::CompletedPercent : texts::CompletedPercentBlank);
    std::string s(texts::PercentCaption);
    // For example, MissingInMaster on an output share gets no blank, but the same mode on a pass
    // share gets one.
    if (p.PercentOf == ShareOf::Pass || !OneBlankOperation(p.Operation))
        s.append(" ");
    return s.append(DecimalText(p.Percent)).append("%");
}

std::string FoundText(const RunProgress& p)
{
    // Before its first step every run counts finds.
    const bool toBeAdded = p.Operation == SearchMode::MissingInMaster && p.Step != RunStep::Starting;
    std::string s(toBeAdded ? texts::ToBeAddedCaption : texts::FoundCaption);
    // The blank is dropped only when a better copy was turned down, or when a MasterDuplicates run
    // restarted.
    const bool blank = !(p.Note == CounterNote::BetterCopyTurnedDown ||
                         (p.Note == CounterNote::Restarted && p.Operation == SearchMode::MasterDuplicates));
    if (blank)
        s.append(" ");
    return s.append(DecimalText(p.Counter));
}

} // namespace

ProgressTexts TextsOf(const RunProgress& progress)
{
    ProgressTexts t;
    t.Operation = OperationText(progress);
    t.Master = std::string(texts::MasterCaption) + progress.MasterPath;
    t.Slave = std::string(texts::SlaveCaption) + progress.SlavePath;
    t.Percent = PercentText(progress);
    t.Found = FoundText(progress);
    return t;
}

} // namespace orvantis::search
