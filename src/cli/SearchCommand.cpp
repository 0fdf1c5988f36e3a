// search: one of the five search operations on two catalogue files, the result written as the
// save command writes it. Arguments and printed texts are UTF-8; files keep Windows-1251.

#include "CliSupport.h"
#include "Commands.h"
#include "UserSettings.h"
#include "core/catalog/ColumnDetection.h"
#include "core/formats/CatalogFile.h"
#include "core/formats/ResultWriters.h"
#include "core/io/FileReplace.h"
#include "core/matching/Refinements.h"
#include "core/search/Decisions.h"
#include "core/search/Explain.h"
#include "core/search/Marking.h"
#include "core/search/Search.h"
#include "core/settings/Settings.h"
#include "core/settings/WordLists.h"
#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvantis::cli {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void OnInterrupt(int)
{
    g_interrupted = 1;
}

// Ctrl+C asks the run to stop at its next cancel point. Only while the run lasts: during the
// save Ctrl+C ends the program and removes the temporary file, as the README promises.
class InterruptObserver final : public search::RunObserver
{
  public:
    InterruptObserver()
    {
        struct sigaction action
        {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &m_previous);
    }
    // The handler before, with its flags (the one that removes temporary files resets itself).
    ~InterruptObserver() override { ::sigaction(SIGINT, &m_previous, nullptr); }
    InterruptObserver(const InterruptObserver&) = delete;
    InterruptObserver& operator=(const InterruptObserver&) = delete;

    void Report(const search::RunProgress&) override {}
    bool CancelRequested() override { return g_interrupted != 0; }

  private:
    struct sigaction m_previous
    {};
};

struct SideArgs
{
    std::string File;
    int Sheet = 0;
    int Structure = -1; // -1: as loaded (the first structure)
    std::string Columns;
};

struct SearchArgs
{
    std::string Mode;
    SideArgs Master;
    SideArgs Slave;
    UserSettingsArgs Files;
    bool DiffGreedy = false;
    bool UnknownBitrateSkip = false;
    std::string Out;
    std::string Separator;
    std::string Marks;
    std::string Engine = "fast";
    std::optional<std::string> Refine; // none: as the settings say (all on without a settings file)
    bool DefaultIgnoreList = false;
    std::string Explain;
    std::string DecisionsFile;
    bool IgnoreDecisions = false;
};

const std::map<std::string, search::SearchMode>& Modes()
{
    static const std::map<std::string, search::SearchMode> modes = {
        {"missing", search::SearchMode::MissingInMaster},     {"present", search::SearchMode::PresentInMaster},
        {"duplicates", search::SearchMode::MasterDuplicates}, {"artists", search::SearchMode::SearchListArtists},
        {"reconcile", search::SearchMode::Reconcile},
    };
    return modes;
}

std::filesystem::path PathOf(const std::string& utf8)
{
    return std::filesystem::path(utf8);
}

// "A,B,Q" -> three numbers; nothing when the text is not that.
std::optional<std::vector<int>> ParseColumns(const std::string& textValue)
{
    std::vector<int> numbers;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = textValue.find(',', start);
        const std::string part =
            textValue.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::optional<int> value = settings::ParseInteger(part);
        if (!value)
            return std::nullopt;
        numbers.push_back(*value);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (numbers.size() != 3)
        return std::nullopt;
    return numbers;
}

void CheckArguments(const SearchArgs& args, search::SearchMode mode)
{
    const bool needsMaster = mode != search::SearchMode::SearchListArtists;
    const bool needsSlave = mode != search::SearchMode::MasterDuplicates;
    if (needsMaster && args.Master.File.empty())
        throw CLI::ValidationError("--master", "this mode needs a Master catalogue");
    if (needsSlave && args.Slave.File.empty())
        throw CLI::ValidationError("--slave", "this mode needs a Slave catalogue");
    for (const SideArgs* side : {&args.Master, &args.Slave}) {
        if (side->Structure < -1 || side->Structure > 4)
            throw CLI::ValidationError("--*-structure", "the structure is a number from 0 to 4");
        if (!side->Columns.empty() && !ParseColumns(side->Columns))
            throw CLI::ValidationError("--*-columns", "expected three column numbers: ARTIST,ALBUM,BITRATE");
        if (side->Sheet < 0)
            throw CLI::ValidationError("--*-sheet", "the sheet index counts from 0");
    }
    if (catalog::KindOfPath(PathOf(args.Out)) == catalog::CatalogKind::Other)
        throw CLI::ValidationError("--out", "the result file must end in .csv, .xls or .xlsx");
    if (!args.Separator.empty() && text::Utf8ToCp1251(args.Separator).size() != 1)
        throw CLI::ValidationError("--separator", "the separator is one character");
    std::error_code ignored;
    if (!args.Marks.empty() && std::filesystem::weakly_canonical(PathOf(args.Marks), ignored) ==
                                   std::filesystem::weakly_canonical(PathOf(args.Out), ignored))
        throw CLI::ValidationError("--marks", "the marks go to a file of their own, not the result file");
    if (args.Refine && !matching::ParseRefineList(*args.Refine))
        throw CLI::ValidationError("--refine", "all, none, or refinements from numbers, wordbounds, wholewords, "
                                               "entities, aliases, credits, comma-separated");
    if (!args.Explain.empty() && mode == search::SearchMode::SearchListArtists)
        throw CLI::ValidationError("--explain", "the search-list operation has no explanation");
    if (!args.Explain.empty() && std::filesystem::weakly_canonical(PathOf(args.Explain), ignored) ==
                                     std::filesystem::weakly_canonical(PathOf(args.Out), ignored))
        throw CLI::ValidationError("--explain", "the explanation goes to a file of its own, not the result file");
}

// A file named on the command line must exist; prints the program's message when it does not.
bool Readable(const std::string& file)
{
    std::error_code ignored;
    if (std::filesystem::is_regular_file(PathOf(file), ignored))
        return true;
    PrintError(std::string(texts::CannotOpenFile) + " " + text::Utf8ToCp1251(file));
    return false;
}

// Loads a side as the program does after opening a file; nothing (message printed) when unreadable.
std::optional<search::SideSnapshot> LoadSide(const SideArgs& args, const settings::Options& options,
                                             const text::RegionalFormats& formats)
{
    if (args.File.empty())
        return search::MakeSideSnapshot(nullptr, "", {}, 0);
    auto loaded = catalog::LoadCatalogFile(PathOf(args.File), args.Sheet, formats);
    if (!loaded) {
        PrintLoadError(args.File, loaded.error());
        return std::nullopt;
    }
    auto table = std::make_shared<const catalog::CatalogTable>(std::move(loaded->Table));
    catalog::SideColumns columns;
    catalog::ColumnsAfterLoad(columns, *table, options.AutoSetBitrateCol);
    if (args.Structure >= 0)
        catalog::ApplyStructureChange(columns, *table, args.Structure, options.AutoSetBitrateCol);
    if (const auto numbers = ParseColumns(args.Columns)) {
        columns.Artist.Set((*numbers)[0]);
        columns.Album.Set((*numbers)[1]);
        columns.Bitrate.Set((*numbers)[2]);
    }
    return search::MakeSideSnapshot(std::move(table), text::Utf8ToCp1251(args.File), columns,
                                    std::max(args.Structure, 0));
}

// One line per result row: reason, row colour, artist-cell colour.
std::string MarksText(const catalog::CatalogTable& result, int artistColumn)
{
    std::string out;
    const int last = result.ColCount() - 1;
    const int plainColumn = last != artistColumn ? last : 1; // a cell that shows the row colour
    for (int r = 1; r < result.RowCount(); ++r) {
        out += text::Cp1251ToUtf8(result.Cell(last, r));
        out += '\t';
        out += search::ColourName(result.CellColour(plainColumn, r));
        out += '\t';
        out += search::ColourName(result.CellColour(artistColumn, r));
        out += '\n';
    }
    return out;
}

int WriteOutputs(const SearchArgs& args, catalog::CatalogTable result, int artistColumn,
                 const text::RegionalFormats& formats)
{
    const std::filesystem::path out = PathOf(args.Out);
    // With --marks, both files or neither: the marks are complete beside their target before the
    // result is written, and the earlier result is kept aside until the marks are in place.
    std::optional<io::StagedFile> marks;
    std::optional<io::KeptFile> earlier;
    if (!args.Marks.empty()) {
        Result<io::StagedFile> staged = io::StagedFile::Stage(PathOf(args.Marks), MarksText(result, artistColumn));
        if (!staged) {
            PrintError(staged.error().Detail);
            return ExitUnreadable;
        }
        Result<io::KeptFile> kept = io::KeptFile::Keep(out);
        if (!kept) {
            PrintError(kept.error().Detail);
            return ExitUnreadable;
        }
        marks.emplace(std::move(*staged));
        earlier.emplace(std::move(*kept));
    }
    const std::optional<char> separator =
        args.Separator.empty() ? std::nullopt : std::optional<char>(text::Utf8ToCp1251(args.Separator)[0]);
    const Result<Done> written =
        catalog::WriteResult(result, out, catalog::ResultFormatOfPath(out), formats, separator);
    if (!written) {
        PrintError(written.error().Detail);
        return ExitUnreadable;
    }
    if (marks) {
        if (const Result<Done> committed = marks->Commit(); !committed) {
            earlier->Restore();
            PrintError(committed.error().Detail);
            return ExitUnreadable;
        }
    }
    return ExitOk;
}

// The header, then one line per result row; cells UTF-8, tab-separated.
std::string ExplanationText(const search::SearchRequest& request, const catalog::CatalogTable& result)
{
    std::string out;
    const auto line = [&out](const std::vector<std::string>& cells) {
        for (std::size_t c = 0; c < cells.size(); ++c)
            out.append(c == 0 ? "" : "\t").append(text::Cp1251ToUtf8(cells[c]));
        out += '\n';
    };
    line(search::ExplanationHeader());
    for (const search::Explanation& e : search::ExplainResult(request, result))
        line(search::ExplanationCells(e));
    return out;
}

int WriteExplanation(const SearchArgs& args, const search::SearchRequest& request, const catalog::CatalogTable& result)
{
    if (args.Explain.empty())
        return ExitOk;
    const Result<Done> written = io::ReplaceFileContents(PathOf(args.Explain), ExplanationText(request, result));
    if (!written) {
        PrintError(written.error().Detail);
        return ExitUnreadable;
    }
    return ExitOk;
}

void PrintMessage(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        std::cout << MessageText(line) << '\n';
}

void SetRefinements(settings::Options& options, const matching::RefineOptions& refine)
{
    options.RefineNumbers = refine.Numbers;
    options.RefineWordBounds = refine.WordBounds;
    options.RefineWholeWords = refine.WholeWords;
    options.RefineEntities = refine.Entities;
    options.RefineAliases = refine.Aliases;
    options.RefineCredits = refine.Credits;
}

// The settings and the two lists; false when a file the arguments name is unreadable.
bool ReadSettingsAndLists(const SearchArgs& args, search::SearchRequest& request)
{
    std::optional<UserSettings> loaded = ReadUserSettings(args.Files);
    if (!loaded)
        return false;
    request.Options = std::move(loaded->Options);
    request.IgnoreList = std::move(loaded->IgnoreList);
    request.SearchList = std::move(loaded->SearchList);
    // Without a settings file the command line runs as a first start would: every refinement on.
    if (!loaded->FromSettingsFile)
        SetRefinements(request.Options, matching::RefineOptions::All());
    if (args.Refine)
        SetRefinements(request.Options, *matching::ParseRefineList(*args.Refine));
    if (args.DefaultIgnoreList && args.Files.IgnoreListFile.empty())
        request.IgnoreList = settings::DefaultIgnoreList();
    request.Options.DiffGreedMode = args.DiffGreedy;
    request.Options.UnknBitrtWish = args.UnknownBitrateSkip ? 1 : 0;
    request.NearestFloor = std::clamp(request.Options.NearestFloor.Value(), 0, 100);
    return true;
}

// The decisions the arguments name, or those beside the settings file; false when a named file
// cannot be read. Skipped lines are reported in one warning.
bool ReadDecisions(const SearchArgs& args, search::SearchRequest& request)
{
    // A file named on the command line is used whatever the settings' switch says.
    if (args.IgnoreDecisions || (args.DecisionsFile.empty() && !request.Options.UseDecisions))
        return true;
    std::filesystem::path path;
    if (!args.DecisionsFile.empty()) {
        if (!Readable(args.DecisionsFile))
            return false;
        path = PathOf(args.DecisionsFile);
    } else if (!args.Files.SettingsFile.empty()) {
        path = PathOf(args.Files.SettingsFile).parent_path() / text::Cp1251ToUtf8(texts::DecisionsFileName);
    } else if (!args.Files.NoUserSettings) {
        // Beside the desktop program's settings, as the window keeps them.
        path = DesktopFilesFolder() / text::Cp1251ToUtf8(texts::DecisionsFileName);
    } else {
        return true;
    }
    Result<search::LoadedDecisions> loaded = search::LoadDecisionsFile(path);
    if (!loaded) {
        PrintError(loaded.error().Detail);
        return false;
    }
    if (loaded->BadLines > 0)
        std::cerr << "orvantis-cli: " << MessageText(search::SkippedDecisionLinesWarning(loaded->BadLines)) << '\n';
    request.UserDecisions = std::make_shared<const search::Decisions>(std::move(loaded->Value));
    return true;
}

int RunSearchCommand(const SearchArgs& args)
{
    const search::SearchMode mode = Modes().at(args.Mode);
    CheckArguments(args, mode);
    const text::RegionalFormats formats = FormatsForLocale("");

    search::SearchRequest request;
    request.Mode = mode;
    request.Engine = args.Engine == "literal" ? search::SearchEngine::Literal : search::SearchEngine::Fast;
    if (!ReadSettingsAndLists(args, request) || !ReadDecisions(args, request))
        return ExitUnreadable;

    auto master = LoadSide(args.Master, request.Options, formats);
    if (!master)
        return ExitUnreadable;
    auto slave = LoadSide(args.Slave, request.Options, formats);
    if (!slave)
        return ExitUnreadable;
    request.Master = std::move(*master);
    request.Slave = std::move(*slave);

    if (const auto failure =
            search::ValidateSearch(mode, request.Master.Table.get(), request.Slave.Table.get(), request.SearchList)) {
        PrintError(failure->Warning);
        return ExitNotRun;
    }

    search::RunOutcome outcome;
    try {
        InterruptObserver observer;
        outcome = search::RunSearch(request, observer);
    } catch (const std::exception& e) {
        // Out of memory (or of threads) in the user's words, as while loading.
        PrintError(search::RunFailureText(e));
        return ExitUnreadable;
    }
    // Ctrl+C after the last cancel point: no result is written, as if it had come a moment later.
    if (g_interrupted != 0 && outcome.Status != search::RunStatus::Cancelled)
        std::raise(SIGINT);
    switch (outcome.Status) {
    case search::RunStatus::NotRun:
        std::cerr << "orvantis-cli: the search did not run: a catalogue it reads has fewer than two data rows\n";
        return ExitNotRun;
    case search::RunStatus::Cancelled:
        PrintMessage(outcome.MessageLines);
        return ExitNotRun;
    case search::RunStatus::NothingFound:
        outcome.Result.SetRowCount(1); // the header only: a file without rows
        break;
    case search::RunStatus::Completed:
        break;
    }
    if (const int explained = WriteExplanation(args, request, outcome.Result); explained != ExitOk)
        return explained;
    const int status = WriteOutputs(args, std::move(outcome.Result), request.Slave.ArtistColumn, formats);
    if (status == ExitOk)
        PrintMessage(outcome.MessageLines);
    return status;
}

} // namespace

void AddSearchCommand(CLI::App& app, int& status)
{
    auto args = std::make_shared<SearchArgs>();
    CLI::App* sub = app.add_subcommand(
        "search", "Run a search operation (missing, present, duplicates, artists, reconcile) and write its result");
    std::vector<std::string> modeNames;
    for (const auto& [name, mode] : Modes())
        modeNames.push_back(name);
    sub->add_option("mode", args->Mode, "missing | present | duplicates | artists | reconcile")
        ->required()
        ->check(CLI::IsMember(modeNames));
    sub->add_option("--master", args->Master.File, "Master catalogue (.csv, .xls or .xlsx)");
    sub->add_option("--slave", args->Slave.File, "Slave catalogue (.csv, .xls or .xlsx)");
    sub->add_option("--master-sheet", args->Master.Sheet, "Master sheet index, from 0");
    sub->add_option("--slave-sheet", args->Slave.Sheet, "Slave sheet index, from 0");
    sub->add_option("--master-structure", args->Master.Structure, "Master catalogue structure 0..4");
    sub->add_option("--slave-structure", args->Slave.Structure, "Slave catalogue structure 0..4");
    sub->add_option("--master-columns", args->Master.Columns, "Master ARTIST,ALBUM,BITRATE column numbers");
    sub->add_option("--slave-columns", args->Slave.Columns, "Slave ARTIST,ALBUM,BITRATE column numbers");
    AddUserSettingsOptions(*sub, args->Files);
    sub->add_flag("--diff-greedy", args->DiffGreedy, "greedy mode of the first operation");
    sub->add_flag("--unknown-bitrate-skip", args->UnknownBitrateSkip,
                  "leave out unknown bitrates in the first operation");
    sub->add_option("--out", args->Out, "result file, .csv, .xls or .xlsx")->required();
    sub->add_option("--separator", args->Separator, ".csv separator (default: by the regional settings)");
    sub->add_option("--marks", args->Marks, "file of reasons and colours, one line per result row");
    sub->add_option("--explain", args->Explain, "file of explanations (TSV), one line per result row");
    sub->add_option("--decisions", args->DecisionsFile,
                    "the user's decisions on pairs (default: Decisions.tsv beside the settings file)");
    sub->add_flag("--ignore-decisions", args->IgnoreDecisions, "run without the user's decisions");
    sub->add_option("--engine", args->Engine, "fast (default) or literal: the reference engine, same results")
        ->check(CLI::IsMember({"fast", "literal"}));
    sub->add_option("--refine", args->Refine,
                    "matching refinements: all | none | LIST of numbers,wordbounds,wholewords,entities,aliases,"
                    "credits (default: all, or as --settings says)");
    sub->add_flag("--default-ignore-list", args->DefaultIgnoreList,
                  "the ignore list of a first start (before --ignore-list, which replaces it)");
    sub->callback([args, &status]() { status = RunSearchCommand(*args); });
}

} // namespace orvantis::cli
