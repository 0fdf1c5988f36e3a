/*
 * Colours the rows of a finished result by the text in its Reason column. MarkResultRows turns
 * four markers into a row colour and, where markers combine, a second colour on the artist cell.
 * MarkFoundPositions only turns rows carrying the found-position text money green. Both find the
 * column through ReasonColumnFor and start below the caption row. ColourName turns a colour back
 * into a readable name.
 */
#include "core/search/Marking.h"

#include "core/search/ResultTable.h"
#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <cstdio>
#include <string>

namespace orvantis::search {

namespace {

// The Reason column and the rows worth looking at; -1 when the routine must do nothing.
int ReasonColumnFor(const catalog::CatalogTable& result, int artistColumn)
{
    const int column = FindColumnByHeader(result, texts::ReasonHeader);
    // Either condition makes the caller a no-op: there is no column to read, or an artistColumn
    // below 1 leaves no cell to colour.
    if (column == -1 || artistColumn < 1)
        return -1;
    return column;
}

} // namespace

void MarkResultRows(catalog::CatalogTable& result, int artistColumn)
{
    const int column = ReasonColumnFor(result, artistColumn);
    if (column == -1)
        return;
    // Starts at 1, past the caption row.
    for (int r = 1; r < result.RowCount(); ++r) {
        const std::string_view reason = result.Cell(column, r);
        if (reason.empty())
            continue;
        // Each marker is looked for case-insensitively anywhere in the cell, so one reason can
        // carry several at once.
        const bool hq = text::ContainsIgnoreCase(reason, texts::UpgradeMarker);
        const bool found = text::ContainsIgnoreCase(reason, texts::SearchedFound);
        const bool guess = text::ContainsIgnoreCase(reason, texts::SearchedGuess);
        const bool unknown = text::ContainsIgnoreCase(reason, texts::UnknownBitrateReason);
        // Later steps override earlier ones; a cell colour set after the row colour shows on top.
        if (hq && !found)
            result.SetRowColour(r, clAqua);
        if (found && !hq)
            result.SetRowColour(r, clLime);
        if (guess && !hq)
            result.SetRowColour(r, clSilver);
        if (unknown)
            result.SetRowColour(r, clYellow);
        // A reason with both the upgrade marker and the found tag skips the single-marker branches
        // above, since each needs the other marker absent; the row ends aqua and only the artist
        // cell lime.
        if (hq && found) {
            result.SetRowColour(r, clAqua);
            result.SetCellColour(artistColumn, r, clLime);
        }
        if (hq && guess) {
            result.SetRowColour(r, clAqua);
            result.SetCellColour(artistColumn, r, clSilver);
        }
        // When the unknown-bitrate, upgrade and found markers all hold, this later step repaints
        // the aqua row yellow, and the artist cell stays lime.
        if (unknown && found) {
            result.SetRowColour(r, clYellow);
            result.SetCellColour(artistColumn, r, clLime);
        }
        if (unknown && guess) {
            result.SetRowColour(r, clYellow);
            result.SetCellColour(artistColumn, r, clSilver);
        }
    }
}

void MarkFoundPositions(catalog::CatalogTable& result, int artistColumn)
{
    const int column = ReasonColumnFor(result, artistColumn);
    if (column == -1)
        return;
    for (int r = 1; r < result.RowCount(); ++r) {
        const std::string_view reason = result.Cell(column, r);
        // Unlike the markers above, this test is case-sensitive.
        if (!reason.empty() && reason.find(texts::FoundPosition) != std::string_view::npos)
            result.SetRowColour(r, clMoneyGreen);
    }
}

std::string ColourName(catalog::Colour colour)
{
    switch (colour) {
    case catalog::NoColour:
        return "-";
    case clAqua:
        return "clAqua";
    case clLime:
        return "clLime";
    case clSilver:
        return "clSilver";
    case clYellow:
        return "clYellow";
    case clMoneyGreen:
        return "clMoneyGreen";
    default:
        break;
    }
    // Any colour not named above prints as "$" followed by at least six uppercase hex digits of
    // its value.
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "$%06X", static_cast<unsigned>(colour));
    return buffer;
}

} // namespace orvantis::search
