// normalize, similarity and detect-columns: the matching core driven from the command line.
// Arguments are UTF-8 and so is what is printed for them; standard input and output in the
// batch forms carry raw Windows-1251 bytes, one value (or pair) per LF-terminated line.

#include "CliSupport.h"
#include "Commands.h"
#include "core/catalog/ColumnDetection.h"
#include "core/formats/CatalogFile.h"
#include "core/matching/Normalize.h"
#include "core/matching/Similarity.h"
#include "core/settings/WordLists.h"
#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace orvantis::cli {

namespace {

std::string ReadStandardInput()
{
    // Untying cin from cout stops cout from being flushed before reads. The whole input is read at
    // once, with its bytes unchanged.
    std::cin.tie(nullptr);
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

// Calls f(line, number) for every line; a trailing CR is removed, a last line without LF counts.
template <typename F> void ForEachLine(std::string_view input, F&& f)
{
    // Line numbers start at 1; similarity uses them in its skip messages.
    int number = 0;
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        // Only one CR is removed, so CRLF lines compare the same as LF lines.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        f(line, ++number);
        // For example, "a\nb" gives two lines; "a\n" gives one, because the empty remainder ends
        // the loop; "\n" gives one empty line.
        if (end == std::string_view::npos)
            break;
        input.remove_prefix(end + 1);
    }
}

std::string PathText(const std::filesystem::path& path)
{
    // Paths arrive as UTF-8 and are converted so they can be joined to Windows-1251 core texts
    // before PrintError.
    return text::Utf8ToCp1251(path.string());
}

// ---- normalize ----

struct NormalizeArgs
{
    // Restricted by the CLI check to artist, album, joined, list or test.
    std::string Order;
    bool Years = false;
    bool Ignore = false;
    // When empty, no ignore list is loaded and the normalizers get an empty list.
    std::string IgnoreListFile;
    // UTF-8 values from the command line; when there are none, values are read from standard
    // input.
    std::vector<std::string> Texts;
};

std::string Normalize(const NormalizeArgs& args, std::string_view value, matching::IgnoreEntries ignoreList)
{
    // Built once per value; the artist order uses neither the switches nor the ignore list.
    const matching::NormalizeSwitches switches{args.Years, args.Ignore};
    if (args.Order == "artist")
        return matching::NormalizeArtist(value);
    if (args.Order == "album")
        return matching::NormalizeAlbum(value, switches, ignoreList);
    if (args.Order == "joined")
        return matching::NormalizeJoined(value, switches, ignoreList);
    if (args.Order == "list")
        return matching::NormalizeListEntry(value, switches, ignoreList);
    // Reached only for "test", which takes the Ignore flag but not Years.
    return matching::NormalizeTestValue(value, args.Ignore, ignoreList);
}

int RunNormalize(const NormalizeArgs& args)
{
    std::vector<std::string> ignoreList;
    if (!args.IgnoreListFile.empty()) {
        const std::filesystem::path path(args.IgnoreListFile);
        std::error_code error;
        // A missing ignore-list file stops the command with exit 2 before any value is processed.
        if (!std::filesystem::is_regular_file(path, error)) {
            PrintError(std::string(texts::CannotOpenFile) + " " + PathText(path));
            return ExitUnreadable;
        }
        ignoreList = settings::LoadIgnoreListFile(path);
    }
    std::string out;
    if (!args.Texts.empty()) {
        // Arguments are converted to Windows-1251, normalized and converted back to UTF-8, whereas
        // standard-input lines are normalized and written as raw bytes.
        for (const std::string& utf8 : args.Texts)
            out += text::Cp1251ToUtf8(Normalize(args, text::Utf8ToCp1251(utf8), ignoreList)) + '\n';
    } else {
        ForEachLine(ReadStandardInput(), [&](std::string_view line, int) {
            out += Normalize(args, line, ignoreList);
            out += '\n';
        });
    }
    // All output is written in one go, after every value has been processed.
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    std::cout.flush();
    return std::cout ? ExitOk : ExitNotRun;
}

// ---- similarity ----

struct SimilarityArgs
{
    std::vector<std::string> Texts;
};

void AppendScores(std::string& out, std::string_view a, std::string_view b)
{
    // Prints five tab-separated fields: the gestalt score, the run score in both argument orders,
    // then 1 or 0 for contains and for starts-with.
    out += std::to_string(matching::GestaltSimilarity(a, b));
    out += '\t';
    out += std::to_string(matching::RunSimilarity(a, b, 3));
    out += '\t';
    out += std::to_string(matching::RunSimilarity(b, a, 3));
    out += matching::ContainsEntry(a, b) ? "\t1" : "\t0";
    out += matching::StartsWithEntry(a, b) ? "\t1\n" : "\t0\n";
}

int RunSimilarityCommand(const SimilarityArgs& args)
{
    std::string out;
    int status = ExitOk;
    // Exactly two arguments are scored directly; one argument or three or more are rejected with
    // exit 1; no arguments means pairs are read from standard input.
    if (args.Texts.size() == 2) {
        AppendScores(out, text::Utf8ToCp1251(args.Texts[0]), text::Utf8ToCp1251(args.Texts[1]));
    } else if (!args.Texts.empty()) {
        PrintError("similarity: give two texts, or none to read tab-separated pairs from standard input");
        return ExitBadArguments;
    } else {
        ForEachLine(ReadStandardInput(), [&](std::string_view line, int number) {
            const std::size_t tab = line.find('\t');
            // A line needs exactly one tab: "a\tb" is scored, while "a" and "a\tb\tc" are skipped.
            if (tab == std::string_view::npos || line.find('\t', tab + 1) != std::string_view::npos) {
                PrintError("similarity: line " + std::to_string(number) +
                           " is not two texts separated by one tab; skipped");
                // A bad line does not stop processing: later lines are still scored, and the
                // command exits with 2 at the end.
                status = ExitUnreadable;
                return;
            }
            AppendScores(out, line.substr(0, tab), line.substr(tab + 1));
        });
    }
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    std::cout.flush();
    // A failed write to standard output overrides any status set by skipped lines.
    return std::cout ? status : ExitNotRun;
}

// ---- detect-columns ----

struct DetectArgs
{
    std::string File;
    // Stays at -1 when --structure is not given, so no structure change is applied.
    int Structure = -1; // -1: not given
    int Sheet = 0;
};

int RunDetectColumns(const DetectArgs& args)
{
    const std::filesystem::path path(args.File);
    // detect-columns has no --locale option; it always takes its formats from the environment.
    auto loaded = catalog::LoadCatalogFile(path, args.Sheet, FormatsForLocale(""));
    if (!loaded) {
        PrintLoadError(args.File, loaded.error());
        return ExitUnreadable;
    }
    const catalog::CatalogTable& table = loaded->Table;
    catalog::SideColumns columns;
    // The default settings switch the automatic detection on.
    catalog::ColumnsAfterLoad(columns, table, true);
    // Applied after automatic detection, so the given structure overrides the detected columns.
    if (args.Structure >= 0)
        catalog::ApplyStructureChange(columns, table, args.Structure, true);
    // Prints the three column numbers on one line, separated by spaces.
    std::cout << columns.Artist.Value << ' ' << columns.Album.Value << ' ' << columns.Bitrate.Value << '\n';
    std::cout.flush();
    return std::cout ? ExitOk : ExitNotRun;
}

void AddNormalize(CLI::App& app, int& status)
{
    auto args = std::make_shared<NormalizeArgs>();
    CLI::App* cmd = app.add_subcommand("normalize", "Print the comparison form of each value");
    cmd->add_option("ORDER", args->Order, "artist, album, joined, list or test")
        ->required()
        ->check(CLI::IsMember({"artist", "album", "joined", "list", "test"}));
    cmd->add_flag("--years", args->Years, "Remove year-like numbers (album, joined, list)");
    cmd->add_flag("--ignore", args->Ignore, "Remove ignore-list entries (album, joined, list, test)");
    cmd->add_option("--ignore-list", args->IgnoreListFile, "Ignore list file, one entry per line");
    // A positional list that takes every remaining argument, so several values can be normalized
    // in one call.
    cmd->add_option("TEXT", args->Texts,
                    "Values (UTF-8); without them raw Windows-1251 lines are read from standard input");
    cmd->callback([args, &status] { status = RunNormalize(*args); });
}

void AddSimilarity(CLI::App& app, int& status)
{
    auto args = std::make_shared<SimilarityArgs>();
    CLI::App* cmd =
        app.add_subcommand("similarity", "Print gestalt, run(a,b), run(b,a), contains and starts-with of two texts");
    // One list rather than two optional positionals, so that "--" before texts that begin with a
    // hyphen works; the count is checked when the command runs.
    cmd->add_option("TEXTS", args->Texts,
                    "A and B (UTF-8); without them tab-separated Windows-1251 pairs are read from standard input");
    cmd->callback([args, &status] { status = RunSimilarityCommand(*args); });
}

void AddDetectColumns(CLI::App& app, int& status)
{
    auto args = std::make_shared<DetectArgs>();
    CLI::App* cmd = app.add_subcommand("detect-columns", "Print the artist, album and bitrate column numbers");
    cmd->add_option("FILE", args->File, "Catalogue (.csv, .xls or .xlsx)")->required();
    // Only structures 0 to 4 are accepted; anything else is rejected during parsing, before the
    // callback runs.
    cmd->add_option("--structure", args->Structure, "Catalogue structure 0..4, applied after loading")
        ->check(CLI::Range(0, 4));
    cmd->add_option("--sheet", args->Sheet, "Workbook sheet, 0 = the first")->check(CLI::NonNegativeNumber);
    cmd->callback([args, &status] { status = RunDetectColumns(*args); });
}

} // namespace

void AddMatchingCommands(CLI::App& app, int& status)
{
    AddNormalize(app, status);
    AddSimilarity(app, status);
    AddDetectColumns(app, status);
}

} // namespace orvantis::cli
