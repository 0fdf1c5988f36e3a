/*
 * Translates messages that the core writes in Windows-1251 Russian into English UTF-8, using a
 * fixed table of Russian–English twins. EnglishMessage splits a message at each '\n'. AppendLine
 * sets aside the carriage returns at both ends of each line. AppendText then replaces the longest
 * twin that starts the line and ends on a word boundary (checked by EndsWord), and only re-encodes
 * the rest. EnglishOf looks up one whole text, and EnglishTwins exposes the table; since the table
 * is constant, the functions share no mutable state.
 */
#include "core/text/TextsEnglish.h"

#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <array>

namespace orvantis::texts {

namespace {

// The Russian side names the Texts.h constant, so the two can never drift apart. Texts without
// Cyrillic letters (file names, result column words) read the same in both languages and have no
// twin; neither have the decisions file's words, which are a file format, not a message.
constexpr std::array Twins = {
    EnglishTwin{NotSaved, "Not saved..."},
    EnglishTwin{QuestionCaption, "Question"},
    // Files
    EnglishTwin{CannotOpenFile, "Cannot open the file:"},
    EnglishTwin{CannotWriteFile, "Cannot write the file:"},
    EnglishTwin{NotEnoughMemory, "Not enough memory to load the file:"},
    EnglishTwin{NotEnoughMemoryForRun, "Not enough memory for this operation!"},
    EnglishTwin{TooManyRowsOrColumns, "Too many rows or columns in the file:"},
    // Catalogue loading
    EnglishTwin{XlsReadError, "Error loading the file (XLS READ)!"},
    EnglishTwin{XlsxReadError, "Error loading the file (XLSX READ)!"},
    EnglishTwin{XlsxNotZip, "The file is not an .xlsx workbook (it is not a zip archive)."},
    EnglishTwin{XlsxEncrypted, "The workbook is password-protected."},
    EnglishTwin{XlsxPartMissing, "The workbook lacks the part:"},
    EnglishTwin{XlsxPartTooLarge, "A part of the workbook is larger than allowed:"},
    EnglishTwin{XlsxPartDamaged, "A part of the workbook is damaged:"},
    EnglishTwin{XlsxPartNotXml, "A part of the workbook is not well-formed XML:"},
    EnglishTwin{XlsxPartDoctype, "A part of the workbook declares a DTD, which is not allowed:"},
    EnglishTwin{XlsxCellOutsideSheet, "A cell reference lies outside the sheet:"},
    EnglishTwin{XlsxNoSheets, "The workbook has no sheets."},
    EnglishTwin{XlsxSharedStringMissing, "A cell refers to a string the workbook does not have:"},
    EnglishTwin{XlsxSheetNotWorksheet, "A sheet of the workbook points to a part of another kind:"},
    EnglishTwin{XlsxDuplicateRelationship, "A relationship ID is given twice:"},
    EnglishTwin{XlsxTooManyItems, "A part of the workbook has more items than a workbook can hold:"},
    EnglishTwin{XlsxValueTooLong, "A part of the workbook has a value longer than a workbook can hold:"},
    EnglishTwin{LostCellsNote, "Cells with characters replaced by \"?\":"},
    EnglishTwin{LostCharactersNote, "Characters replaced by \"?\":"},
    // Saving the result
    EnglishTwin{TargetFileLocked, "The file is in use by another program and cannot be written!"},
    EnglishTwin{ReadOnlyFileSystem, "The file system is read-only."},
    EnglishTwin{ResultTooLargeForXls, "The result does not fit in an XLS sheet (at most 65536 rows and 256 columns)!"},
    EnglishTwin{ResultTooLargeForXlsx,
                "The result does not fit in an XLSX sheet (at most 1048576 rows and 16384 columns)!"},
    EnglishTwin{XlsxCellTooLong, "A cell's text is longer than 32767 characters and does not fit in XLSX:"},
    EnglishTwin{XlsCellTooLong, "A cell's text is longer than 32767 characters and does not fit in XLS:"},
    // Settings and lists
    EnglishTwin{EmptyEntryField, "The text field is empty!"},
    EnglishTwin{DuplicateEntry, "This entry is already in the list!"},
    EnglishTwin{CannotLoadArtists, "Cannot load the artists from the list!"},
    EnglishTwin{SearchListCaption, "Search list"},
    EnglishTwin{AddArtistsFromFileTitle, "Add artists from a file"},
    // Progress window
    EnglishTwin{OperationCaption, "Operation: "},
    EnglishTwin{PercentCaption, "Done: "},
    EnglishTwin{FoundCaption, "Found: "},
    EnglishTwin{ToBeAddedCaption, "To be added to the result: "},
    EnglishTwin{OperationMasterValues, "Operation: Preparing the Master values"},
    EnglishTwin{OperationSlaveValues, "Operation: Preparing the Slave values"},
    EnglishTwin{OperationMissingInMaster, "Operation: Finding Slave albums missing in Master"},
    EnglishTwin{OperationPresentInMaster, "Operation: Finding Slave albums already in Master"},
    EnglishTwin{OperationMasterDuplicates, "Operation: Finding duplicates in Master"},
    EnglishTwin{OperationSearchListArtists, "Operation: Finding the listed artists in Slave"},
    EnglishTwin{OperationTagSearchList, "Operation: Marking artists from the search list"},
    EnglishTwin{OperationOutput, "Operation: Writing the result"},
    EnglishTwin{CompletedPercent, "Done: 100%"},
    EnglishTwin{CompletedPercentBlank, "Done: 100%"},
    // Final messages and start checks
    EnglishTwin{NothingFound, "Nothing found!"},
    EnglishTwin{CancelledByUser, "Cancelled by the user!"},
    EnglishTwin{ElapsedCaption, "Time taken: "},
    EnglishTwin{MasterNotLoaded, "No Master file loaded!"},
    EnglishTwin{SlaveNotLoaded, "No Slave file loaded!"},
    EnglishTwin{SearchListEmpty, "The search list has no artists!"},
    // Explanations and the reconciliation
    EnglishTwin{OperationReconcile, "Operation: Reconciling Slave with Master"},
    EnglishTwin{StatusInMaster, "In Master"},
    EnglishTwin{StatusNotInMaster, "Missing in Master"},
    EnglishTwin{StatusDoubtful, "Doubtful"},
    EnglishTwin{ReconcileStatusHeader, "Status"},
    EnglishTwin{ReconcileRowHeader, "Master row"},
    EnglishTwin{ReconcileArtistHeader, "Master: artist"},
    EnglishTwin{ReconcileAlbumHeader, "Master: album"},
    EnglishTwin{ReconcileMeasureHeader, "Measure"},
    EnglishTwin{MeasureExactKey, "exact key"},
    EnglishTwin{MeasureGestalt, "Match [1]"},
    EnglishTwin{MeasureRuns, "Match [2]"},
    EnglishTwin{MeasureContains, "Contains [3]"},
    EnglishTwin{MeasureStartsWith, "Starts with"},
    EnglishTwin{MeasureDecision, "your decision"},
    EnglishTwin{ExplainMatched, "match"},
    EnglishTwin{ExplainKeptByBitrate, "match, kept for its bitrate"},
    EnglishTwin{ExplainNearest, "nearest row"},
    EnglishTwin{ExplainNoCandidate, "no candidates"},
    EnglishTwin{ExplainNotListed, "not compared"},
    EnglishTwin{ExplainRowHeader, "Row"},
    EnglishTwin{ExplainArtistKeyHeader, "Artist key"},
    EnglishTwin{ExplainAlbumKeyHeader, "Album key"},
    EnglishTwin{ExplainPartnerRowHeader, "Partner row"},
    EnglishTwin{ExplainPartnerArtistHeader, "Partner artist key"},
    EnglishTwin{ExplainPartnerAlbumHeader, "Partner album key"},
    EnglishTwin{ExplainPassHeader, "Pass"},
    EnglishTwin{ExplainArtistMeasureHeader, "Artist: measure"},
    EnglishTwin{ExplainArtistScoreHeader, "Artist: %"},
    EnglishTwin{ExplainAlbumMeasureHeader, "Album: measure"},
    EnglishTwin{ExplainAlbumScoreHeader, "Album: %"},
    EnglishTwin{ExplainToleranceHeader, "Tolerance, %"},
    EnglishTwin{ExplainVerdictHeader, "Verdict"},
    EnglishTwin{DecisionLinesSkipped, "Unreadable lines skipped in the decisions file:"},
    EnglishTwin{SameAlbumCommand, "Same album"},
    EnglishTwin{OtherAlbumCommand, "Different album"},
    EnglishTwin{RefinedNumbersDiffer, "different numbers: "},
    EnglishTwin{RefinedNotOnWordBounds, "contained, but not as whole words"},
};

// Tells whether cutting line at position at falls on a word boundary, so a twin is taken only when
// it covers whole words at the start of the line. For example, if a 5-byte twin matches a line
// whose 5th and 6th bytes are both letters, the cut splits a word and the twin is rejected.
bool EndsWord(std::string_view line, std::size_t at)
{
    // A cut at the very start of the line, or at or past its end (the twin covers the whole line),
    // always counts as a boundary.
    if (at == 0 || at >= line.size())
        return true;
    const auto isLetter = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Word characters are digits, ASCII letters and the listed high bytes; in Windows-1251,
        // bytes from 0xC0 up are Cyrillic letters, and 0xA8 and 0xB8 are the two cases of Ё.
        return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0xC0 || u == 0xA8 ||
               u == 0xB8;
    };
    // A cut is refused only between two word characters; a blank, a colon or a '?' on either side
    // makes it a boundary.
    return !isLetter(line[at - 1]) || !isLetter(line[at]);
}

// Translates one line that holds no '\n' and no edge '\r'. Of the twins whose Russian text starts
// the line and ends on a boundary, it writes the English of the longest and converts what follows.
// When one Russian text begins another, the longer one wins.
void AppendText(std::string& out, std::string_view line)
{
    const EnglishTwin* best = nullptr;
    // Scans the whole table; since only a strictly longer text replaces best, the earlier twin
    // stays on equal lengths.
    for (const EnglishTwin& twin : Twins)
        if (line.starts_with(twin.Russian) && (best == nullptr || twin.Russian.size() > best->Russian.size()) &&
            EndsWord(line, twin.Russian.size()))
            best = &twin;
    // When no twin starts the line (a path, a count, free text), the line is only re-encoded.
    if (best == nullptr) {
        out += text::Cp1251ToUtf8(line);
        return;
    }
    out += best->English;
    std::string_view rest = line.substr(best->Russian.size());
    // Russian captions sometimes pad a number with a second blank; English keeps one.
    if (!out.empty() && out.back() == ' ')
        while (rest.starts_with(' '))
            rest.remove_prefix(1);
    // The remainder, such as a file name or number the core appended, changes only its encoding.
    out += text::Cp1251ToUtf8(rest);
}

// The carriage returns are taken off both ends before translating, because a leading '\r' would
// stop every twin from matching at the start of the line. The same counts are then put back around
// the English text.
void AppendLine(std::string& out, std::string_view line)
{
    // Carriage returns around a line (the message box joins lines with "\n\r") stay where they are.
    while (line.starts_with('\r')) {
        out += '\r';
        line.remove_prefix(1);
    }
    // Trailing returns are only counted so they can follow the translated text; for example, a
    // line ending in two returns gets two back.
    std::size_t returns = 0;
    while (line.ends_with('\r')) {
        ++returns;
        line.remove_suffix(1);
    }
    AppendText(out, line);
    out.append(returns, '\r');
}

} // namespace

// The span points at the static array, so it stays valid for the life of the program and copies
// nothing.
std::span<const EnglishTwin> EnglishTwins() noexcept
{
    return Twins;
}

std::string_view EnglishOf(std::string_view russian) noexcept
{
    // Uses whole-text equality, unlike the prefix match of EnglishMessage, so a Russian text with
    // anything appended yields the empty view.
    for (const EnglishTwin& twin : Twins)
        if (twin.Russian == russian)
            return twin.English;
    return {};
}

// Handles the message one '\n'-separated line at a time and puts a '\n' back between the
// translated lines. The piece after the last '\n' is the final line, so a message without '\n' is
// translated as one line.
std::string EnglishMessage(std::string_view cp1251)
{
    std::string out;
    // Reserves half again the input size, because a Cyrillic letter takes two bytes in UTF-8 but
    // one in Windows-1251; the string simply grows if the output is longer.
    out.reserve(cp1251.size() + cp1251.size() / 2);
    for (;;) {
        const std::size_t end = cp1251.find('\n');
        AppendLine(out, cp1251.substr(0, end));
        // When find returns npos, substr takes the rest of the view, so the last line is
        // translated before returning.
        if (end == std::string_view::npos)
            return out;
        out += '\n';
        // An input that ends in '\n' leaves an empty view here, which becomes a final, empty line.
        cp1251.remove_prefix(end + 1);
    }
}

} // namespace orvantis::texts
