#include "core/search/Reconcile.h"
#include "core/search/RunContext.h"
#include "core/search/Search.h"
#include "core/search/fast/FastEngine.h"
#include "core/search/literal/LiteralEngine.h"
#include "core/text/Texts.h"

#include <new>
#include <system_error>

namespace orvantis::search {

namespace {

bool Loaded(const catalog::CatalogTable* table)
{
    return table != nullptr && !(table->ColCount() == 2 && table->RowCount() == 2);
}

} // namespace

RunOutcome RunSearch(const SearchRequest& request, RunObserver& observer)
{
    if (request.Mode == SearchMode::Reconcile)
        return RunReconcile(request, observer);
    if (request.Engine == SearchEngine::Fast) {
        switch (request.Mode) {
        case SearchMode::MissingInMaster:
            return fast::RunMissingInMaster(request, observer);
        case SearchMode::PresentInMaster:
            return fast::RunPresentInMaster(request, observer);
        case SearchMode::MasterDuplicates:
            return fast::RunMasterDuplicates(request, observer);
        case SearchMode::SearchListArtists:
            return fast::RunSearchListArtists(request, observer);
        case SearchMode::Reconcile:
            break;
        }
        return NotRunOutcome();
    }
    switch (request.Mode) {
    case SearchMode::MissingInMaster:
        return literal::RunMissingInMaster(request, observer);
    case SearchMode::PresentInMaster:
        return literal::RunPresentInMaster(request, observer);
    case SearchMode::MasterDuplicates:
        return literal::RunMasterDuplicates(request, observer);
    case SearchMode::SearchListArtists:
        return literal::RunSearchListArtists(request, observer);
    case SearchMode::Reconcile:
        break;
    }
    return NotRunOutcome();
}

std::string RunFailureText(const std::exception& failure)
{
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr)
        return std::string(texts::NotEnoughMemoryForRun);
    // A worker thread that cannot be started: the system is out of memory or of threads.
    if (const auto* system = dynamic_cast<const std::system_error*>(&failure);
        system != nullptr &&
        (system->code() == std::errc::resource_unavailable_try_again || system->code() == std::errc::not_enough_memory))
        return std::string(texts::NotEnoughMemoryForRun);
    return failure.what();
}

std::string JoinedMessage(const std::vector<std::string>& lines)
{
    // Line feed then carriage return, as the message box has always shown the lines.
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i)
        joined.append(i == 0 ? "" : "\n\r").append(lines[i]);
    return joined;
}

std::optional<ValidationFailure> ValidateSearch(SearchMode mode, const catalog::CatalogTable* master,
                                                const catalog::CatalogTable* slave,
                                                const std::vector<std::string>& searchList)
{
    switch (mode) {
    case SearchMode::MissingInMaster:
    case SearchMode::PresentInMaster:
    case SearchMode::Reconcile:
        if (!Loaded(master))
            return ValidationFailure{texts::MasterNotLoaded};
        if (!Loaded(slave))
            return ValidationFailure{texts::SlaveNotLoaded};
        break;
    case SearchMode::MasterDuplicates:
        if (!Loaded(master))
            return ValidationFailure{texts::MasterNotLoaded};
        break;
    case SearchMode::SearchListArtists:
        if (!Loaded(slave))
            return ValidationFailure{texts::SlaveNotLoaded};
        if (searchList.empty())
            return ValidationFailure{texts::SearchListEmpty, AfterWarning::FocusSearchListEntry};
        break;
    }
    return std::nullopt;
}

} // namespace orvantis::search
