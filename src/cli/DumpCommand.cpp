// orvantis-cli dump: loads a catalogue as a side of the desktop program does and prints its table.

#include "CliSupport.h"
#include "Commands.h"
#include "core/formats/CatalogFile.h"
#include "core/text/Cp1251.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <tuple>
#include <vector>

namespace orvantis::cli {

namespace {

// Holds the dump options as CLI11 fills them in; the parser and the callback share it through a
// shared_ptr.
struct DumpArgs
{
    std::string File;
    // Zero-based sheet index; the CLI check rejects negative values.
    int Sheet = 0;
    bool Comments = false;
    // When empty, FormatsForLocale reads the formats from the environment.
    std::string Locale;
};

// Backslash, TAB, CR and LF escaped so that every cell stays on its line, then UTF-8.
void AppendEscaped(std::string& out, std::string_view cp1251)
{
    // Escaping is done on the Windows-1251 bytes before conversion. The escapes are ASCII, so they
    // pass through unchanged: a cell "a<TAB>b" prints as a\tb, and a literal backslash is doubled
    // so each escape can be read back without ambiguity.
    std::string escaped;
    escaped.reserve(cp1251.size());
    for (const char c : cp1251) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\n':
            escaped += "\\n";
            break;
        default:
            escaped += c;
        }
    }
    out += text::Cp1251ToUtf8(escaped);
}

// Written a piece at a time: every row prints every column, so a file of many short lines and
// one long one prints far more than it holds.
void WriteDump(std::ostream& stream, const catalog::CatalogTable& table, bool withComments)
{
    // A 1 MiB threshold: the buffer is written out whenever it reaches this size, which bounds
    // memory use even on very wide tables.
    constexpr std::size_t Piece = std::size_t{1} << 20;
    std::string out;
    // flush(Piece) writes only once at least Piece bytes have built up, while flush(0) always
    // writes whatever remains.
    const auto flush = [&stream, &out](std::size_t atLeast) {
        if (out.size() >= atLeast) {
            stream.write(out.data(), static_cast<std::streamsize>(out.size()));
            out.clear();
        }
    };
    for (int r = 0; r < table.RowCount(); ++r) {
        // Cell takes the column first and the row second.
        for (int c = 0; c < table.ColCount(); ++c) {
            if (c > 0)
                out += '\t';
            AppendEscaped(out, table.Cell(c, r));
            flush(Piece);
        }
        out += '\n';
    }
    if (withComments) {
        // Stored as (row, column, text) so that std::sort orders by row, then column, then text,
        // whatever order ForEachComment reports them in.
        std::vector<std::tuple<int, int, std::string_view>> comments; // row, column, text
        table.ForEachComment([&](int col, int row, std::string_view text) { comments.emplace_back(row, col, text); });
        std::sort(comments.begin(), comments.end());
        for (const auto& [row, col, text] : comments) {
            // The line prints the column before the row, the reverse of the sort key.
            out += "comment\t" + std::to_string(col) + '\t' + std::to_string(row) + '\t';
            AppendEscaped(out, text);
            out += '\n';
            flush(Piece);
        }
    }
    // The threshold of 0 forces out the last partial piece.
    flush(0);
}

int RunDump(const DumpArgs& args)
{
    const std::filesystem::path path(args.File);
    // Anything that is not a catalogue by its path is rejected before loading, with its own
    // message and exit status 2.
    if (catalog::KindOfPath(path) == catalog::CatalogKind::Other) {
        std::cerr << "orvantis-cli: " << args.File << ": not a catalogue (.xls, .xlsx or .csv)\n";
        return ExitUnreadable;
    }
    auto loaded = catalog::LoadCatalogFile(path, args.Sheet, FormatsForLocale(args.Locale));
    if (!loaded) {
        // An InvalidArgument error from the loader is reported as a missing sheet and counts as a
        // bad argument (1), not as unreadable input (2).
        if (loaded.error().Code == ErrorCode::InvalidArgument) {
            std::cerr << "orvantis-cli: " << args.File << " has no sheet " << args.Sheet << '\n';
            return ExitBadArguments;
        }
        PrintLoadError(args.File, loaded.error());
        return ExitUnreadable;
    }
    WriteDump(std::cout, loaded->Table, args.Comments);
    std::cout.flush();
    // If a write to standard output failed, the stream is left in a failed state and the command
    // reports ExitNotRun.
    return std::cout ? ExitOk : ExitNotRun;
}

} // namespace

void AddDumpCommand(CLI::App& app, int& status)
{
    // Shared so the options stay alive inside the callback after this function returns; CLI11
    // writes the parsed values into these fields.
    auto args = std::make_shared<DumpArgs>();
    CLI::App* cmd = app.add_subcommand(
        "dump", "Load a catalogue as the program does and print its table: one line per row, cells joined by TAB");
    cmd->add_option("FILE", args->File, "Catalogue (.xls, .xlsx or .csv)")->required();
    cmd->add_option("--sheet", args->Sheet, "Workbook sheet, 0 = the first")->check(CLI::NonNegativeNumber);
    cmd->add_flag("--comments", args->Comments, "Then one line per cell comment: comment, column, row, text");
    cmd->add_option("--locale", args->Locale, "Regional formats, e.g. ru_RU or en_US (default: the environment's)");
    // status is captured by reference, so the caller's variable must outlive parsing and the
    // callback run.
    cmd->callback([args, &status] { status = RunDump(*args); });
}

} // namespace orvantis::cli
