/*
 * Builds the records that give worksheet cells hidden notes in a BIFF8 workbook. NotesOf collects
 * the table's non-empty comments as zero-based positions sorted by row, then column.
 * AddDrawingGroup writes the workbook-level drawing group sized for that many notes; AddNotes
 * writes, per note, a drawing record, an OBJ record, a text-box record and TXO text, then all the
 * NOTE records. The group takes FirstShapeId and note i takes FirstShapeId + 1 + i, so both
 * writers must get the same note count.
 */
#include "core/formats/xls/WorkbookNotes.h"

#include "core/formats/xls/Biff8Records.h"

#include <algorithm>

namespace orvantis::catalog::detail {

using biff::Put16;
using biff::Put32;
using biff::Put8;

namespace {

constexpr int NoteFontIndex = 5; // the fifth font record (font index 4 does not exist)
constexpr std::uint32_t FirstShapeId = 1024;
constexpr std::string_view NoteAuthor = "Orvantis";

// Eight-byte header: version in the low 4 bits and instance above it, then type and length;
// ArtHeader(2, 202, ...) starts with 2 | 202 << 4 = 0x0CA2.
std::string ArtHeader(unsigned version, unsigned instance, unsigned type, std::uint32_t length)
{
    std::string out;
    Put16(out, version | (instance << 4));
    Put16(out, type);
    Put32(out, length);
    return out;
}

std::string NoteShape(const PlacedNote& note, std::uint32_t shapeId)
{
    std::string shape = ArtHeader(2, 202, 0xF00A, 8); // a text box
    Put32(shape, shapeId);
    Put32(shape, 0x0A00); // has an anchor and a shape type
    std::string options;
    for (const auto& [id, value] : {std::pair<unsigned, std::uint32_t>{0x0080, 0},
                                    {0x00BF, 0x00080008u},
                                    {0x0158, 0},
                                    {0x0181, 0x08000050u}, // tooltip background
                                    {0x0183, 0x08000050u},
                                    {0x01BF, 0x00110010u},
                                    {0x0201, 0},
                                    {0x023F, 0x00030003u},    // shadow
                                    {0x03BF, 0x000A0002u}}) { // hidden until the cell is pointed at
        Put16(options, id);
        Put32(options, value);
    }
    shape += ArtHeader(3, 9, 0xF00B, static_cast<std::uint32_t>(options.size())) + options;
    // The box beside the cell: one column right, from a row above, three columns by four rows.
    const unsigned col = std::min(note.Col + 1, 255u);
    // A note at zero-based row 5, column 2 anchors columns 3 to 5 and rows 4 to 8; row 0 is not
    // stepped back, and columns are clamped to 255.
    const unsigned row = note.Row > 0 ? note.Row - 1 : 0;
    std::string anchor;
    for (const unsigned value :
         {3u, col, 0xF0u, row, 0x69u, std::min(col + 2, 255u), 0xF0u, std::min(row + 4, 65535u), 0xC4u})
        Put16(anchor, value);
    shape += ArtHeader(0, 0, 0xF010, static_cast<std::uint32_t>(anchor.size())) + anchor;
    shape += ArtHeader(0, 0, 0xF011, 0);
    return shape;
}

std::string CommentObject(unsigned objectId)
{
    // Common data of 18 bytes (three 16-bit fields plus 12 zero bytes), the 22-byte note
    // structure, then a zero end marker; objectId must equal the id in the matching NOTE record.
    std::string body;
    Put16(body, 0x0015); // common object data
    Put16(body, 18);
    Put16(body, 0x0019); // a comment
    Put16(body, objectId);
    Put16(body, 0x4011); // locked, printable, automatic fill and line
    body.append(12, '\0');
    Put16(body, 0x000D); // note structure
    Put16(body, 22);
    body.append(22, '\0');
    Put32(body, 0); // end
    return body;
}

void AddNoteText(biff::RecordStream& out, std::string_view text)
{
    const biff::StoredText stored = biff::StoreText(text);
    std::string txo;
    Put16(txo, 0x0212); // left, top, locked text
    Put16(txo, 0);
    txo.append(6, '\0');
    Put16(txo, static_cast<unsigned>(stored.Chars));
    Put16(txo, 16); // two formatting runs
    Put16(txo, 0);
    Put16(txo, 0);
    out.Add(biff::Txo, txo);
    const std::size_t unit = stored.Wide ? 2 : 1;
    // Each CONTINUE holds a flag byte plus at most 8223 narrow or 8222 wide bytes, staying within
    // MaxRecordData and never splitting a UTF-16 unit. Empty text writes only the runs.
    const std::size_t perRecord = (biff::MaxRecordData - 1) / unit * unit;
    for (std::size_t done = 0; done < stored.Bytes.size(); done += perRecord) {
        std::string part;
        Put8(part, stored.Wide ? 1u : 0u);
        part.append(stored.Bytes, done, perRecord);
        out.Add(biff::Continue, part);
    }
    // The first run starts at character 0 with NoteFontIndex; the second sits at the text's length
    // and closes it.
    std::string runs;
    Put16(runs, 0);
    Put16(runs, NoteFontIndex);
    Put32(runs, 0);
    Put16(runs, static_cast<unsigned>(stored.Chars));
    Put16(runs, 0);
    Put32(runs, 0);
    out.Add(biff::Continue, runs);
}

} // namespace

void AddDrawingGroup(biff::RecordStream& out, std::size_t noteCount)
{
    // Three notes give 4 shapes, one cluster and next free id 1028, one past the ids AddNotes
    // uses: 1024 for the group, 1025 to 1027 for the notes.
    const std::size_t shapes = noteCount + 1; // the notes and their group
    const std::size_t clusters = (shapes + 1023) / 1024;
    std::string dgg;
    Put32(dgg, static_cast<std::uint32_t>(FirstShapeId + shapes)); // next free shape id
    Put32(dgg, static_cast<std::uint32_t>(clusters + 1));
    Put32(dgg, static_cast<std::uint32_t>(shapes));
    Put32(dgg, 1); // drawings
    for (std::size_t left = shapes; left > 0; left -= std::min<std::size_t>(left, 1024)) {
        Put32(dgg, 1);
        Put32(dgg, static_cast<std::uint32_t>(std::min<std::size_t>(left, 1024)));
    }
    std::string options;
    for (const auto& [id, value] :
         {std::pair<unsigned, std::uint32_t>{0x00BF, 0x00080008u}, {0x0181, 0x08000041u}, {0x01C0, 0x08000040u}}) {
        Put16(options, id);
        Put32(options, value);
    }
    std::string menuColours;
    for (const std::uint32_t value : {0x0800000Du, 0x0800000Cu, 0x08000017u, 0x100000F7u})
        Put32(menuColours, value);
    std::string content = ArtHeader(0, 0, 0xF006, static_cast<std::uint32_t>(dgg.size())) + dgg +
                          ArtHeader(3, 3, 0xF00B, static_cast<std::uint32_t>(options.size())) + options +
                          ArtHeader(0, 4, 0xF11E, static_cast<std::uint32_t>(menuColours.size())) + menuColours;
    out.Add(biff::MsoDrawingGroup, ArtHeader(0xF, 0, 0xF000, static_cast<std::uint32_t>(content.size())) + content);
}

void AddNotes(biff::RecordStream& out, const std::vector<PlacedNote>& notes)
{
    if (notes.empty())
        return;
    // 120 is NoteShape's 112 bytes (16 + 62 + 26 + 8) plus the 8-byte text-box header written
    // after the OBJ; 40 is the group's 24- and 16-byte records.
    constexpr std::uint32_t ShapeLength = 120; // shape container content with its text box
    constexpr std::uint32_t GroupLength = 40;
    const auto count = static_cast<std::uint32_t>(notes.size());
    const std::uint32_t groupContent = (8 + GroupLength) + (8 + ShapeLength) * count;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string drawing;
        // Only the first drawing record opens the drawing and group containers, whose lengths
        // already cover every note's shape.
        if (i == 0) {
            std::string head = ArtHeader(0, 1, 0xF008, 8); // drawing 1
            Put32(head, count + 1);                        // shapes
            Put32(head, FirstShapeId + count);             // last shape id
            head += ArtHeader(0xF, 0, 0xF003, groupContent);
            head += ArtHeader(0xF, 0, 0xF004, GroupLength);
            head += ArtHeader(1, 0, 0xF009, 16) + std::string(16, '\0');
            head += ArtHeader(2, 0, 0xF00A, 8);
            Put32(head, FirstShapeId);
            Put32(head, 0x0005); // group, patriarch
            drawing = ArtHeader(0xF, 0, 0xF002, 16 + 8 + groupContent) + head;
        }
        drawing += ArtHeader(0xF, 0, 0xF004, ShapeLength) + NoteShape(notes[i], FirstShapeId + 1 + i);
        out.Add(biff::MsoDrawing, drawing);
        out.Add(biff::Obj, CommentObject(i + 1));
        out.Add(biff::MsoDrawing, ArtHeader(0, 0, 0xF00D, 0)); // the text box
        AddNoteText(out, notes[i].Text);
    }
    // Each NOTE names its cell, a zero flag, its OBJ id (i + 1) and NoteAuthor, followed by one
    // zero byte.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string note;
        Put16(note, notes[i].Row);
        Put16(note, notes[i].Col);
        Put16(note, 0); // hidden
        Put16(note, i + 1);
        note += biff::UnicodeString(NoteAuthor);
        Put8(note, 0);
        out.Add(biff::Note, note);
    }
}

std::vector<PlacedNote> NotesOf(const CatalogTable& table)
{
    std::vector<PlacedNote> notes;
    // Turns 1-based coordinates into zero-based ones and drops comments with empty text or a
    // column or row below 1.
    table.ForEachComment([&](int col, int row, std::string_view text) {
        if (col >= 1 && row >= 1 && !text.empty())
            notes.push_back({static_cast<unsigned>(row - 1), static_cast<unsigned>(col - 1), text});
    });
    std::sort(notes.begin(), notes.end(),
              [](const PlacedNote& a, const PlacedNote& b) { return a.Row != b.Row ? a.Row < b.Row : a.Col < b.Col; });
    return notes;
}

} // namespace orvantis::catalog::detail
