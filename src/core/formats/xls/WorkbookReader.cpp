#include "core/formats/xls/WorkbookReader.h"

#include "core/formats/xls/Biff8Records.h"
#include "core/formats/xls/BiffStream.h"
#include "core/formats/xls/CompoundFile.h"
#include "core/io/FileRead.h"
#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_map>

namespace orvantis::catalog {

namespace {

using biff::ContinuedReader;
using biff::ReadInlineString;
using biff::ReadUnicodeString;
using biff::RecordCursor;
using biff::RecordView;
using biff::U16;
using biff::U32;
using biff::WithContinues;

constexpr std::uint32_t NoText = 0xFFFFFFFFu;

Error ReadError(ErrorCode code)
{
    return Error{code, {}, std::string(texts::XlsReadError)};
}

// The BOF record numbers of BIFF2..BIFF4, which start a bare (container-less) file.
bool IsOlderWorkbookStart(std::string_view bytes) noexcept
{
    if (bytes.size() < 4)
        return false;
    const std::uint16_t first = U16(bytes.data());
    return first == 0x0009 || first == 0x0209 || first == 0x0409;
}

struct SheetEntry
{
    std::uint32_t Offset = 0;
    std::string Name;
};

struct Globals
{
    std::vector<SheetEntry> Sheets;
    std::vector<std::string> SharedStrings;
};

// False when the table is damaged: shorter than its header, fewer strings than it claims, or a
// string running past its CONTINUE records. A damaged table must not load as blank text cells.
bool ReadSharedStrings(std::string_view sstBody, RecordCursor& cursor, std::vector<std::string>& strings)
{
    if (sstBody.size() < 8)
        return false;
    const std::uint32_t claimed = U32(sstBody.data() + 4);
    ContinuedReader reader(WithContinues(sstBody.substr(8), cursor));
    // Every string takes at least 3 bytes, so the data bounds a count that lies.
    strings.reserve(std::min<std::size_t>(claimed, sstBody.size() / 3 + 1));
    std::u16string scratch;
    for (std::uint32_t i = 0; i < claimed; ++i) {
        reader.SkipFinishedParts();
        if (reader.Exhausted())
            return false;
        std::optional<std::string> string = ReadUnicodeString(reader, scratch);
        if (!string)
            return false;
        strings.push_back(std::move(*string));
    }
    return true;
}

Result<Globals> ReadGlobals(std::string_view stream)
{
    RecordCursor cursor(stream, 0);
    RecordView record;
    if (!cursor.Next(record) || record.Type != biff::Bof || record.Data.size() < 4) {
        return ReadError(IsOlderWorkbookStart(stream) ? ErrorCode::Unsupported : ErrorCode::BadFormat);
    }
    if (U16(record.Data.data()) != biff::Biff8Version)
        return ReadError(ErrorCode::Unsupported);
    if (U16(record.Data.data() + 2) != biff::GlobalsSubstream)
        return ReadError(ErrorCode::BadFormat);

    Globals globals;
    bool ended = false;
    bool haveStrings = false;
    while (!ended && cursor.Next(record)) {
        switch (record.Type) {
        case biff::FilePass:
            return ReadError(ErrorCode::Encrypted);
        case biff::Bof: // the globals run into a sheet: their EOF is missing
            return ReadError(ErrorCode::BadFormat);
        case biff::BoundSheet: {
            if (record.Data.size() < 8)
                return ReadError(ErrorCode::BadFormat);
            const auto kind = static_cast<unsigned char>(record.Data[5]);
            std::optional<std::string> name = ReadInlineString(record.Data, 6, false);
            if (!name)
                return ReadError(ErrorCode::BadFormat);
            if (kind == 0 || kind == 1) // worksheets and macro sheets hold cells; charts and modules do not
                globals.Sheets.push_back({U32(record.Data.data()), std::move(*name)});
            break;
        }
        case biff::Sst:
            if (haveStrings || !ReadSharedStrings(record.Data, cursor, globals.SharedStrings))
                return ReadError(ErrorCode::BadFormat); // damaged, or a second table
            haveStrings = true;
            break;
        case biff::Eof:
            ended = true;
            break;
        default:
            break;
        }
    }
    // Globals that stop before their EOF are cut short.
    if (cursor.Damaged() || !ended || globals.Sheets.empty())
        return ReadError(ErrorCode::BadFormat);
    return globals;
}

class SheetReader
{
  public:
    SheetReader(WorkbookData& data, int columnLimit)
        : m_data(data), m_sheet(data.Sheet), m_columnLimit(columnLimit), m_sharedStrings(data.Strings.size())
    {}

    bool Read(std::string_view stream, std::uint32_t offset)
    {
        if (offset >= stream.size())
            return false;
        RecordCursor cursor(stream, offset);
        RecordView record;
        if (!cursor.Next(record) || record.Type != biff::Bof || record.Data.size() < 4)
            return false;
        const std::uint16_t kind = U16(record.Data.data() + 2);
        if (U16(record.Data.data()) != biff::Biff8Version ||
            (kind != biff::WorksheetSubstream && kind != biff::MacroSheetSubstream))
            return false;
        int depth = 0; // embedded substreams (charts on the sheet) are skipped
        bool ended = false;
        while (!m_damaged && cursor.Next(record)) {
            if (record.Type == biff::Bof) {
                ++depth;
            } else if (record.Type == biff::Eof) {
                if (depth == 0) {
                    ended = true;
                    break;
                }
                --depth;
            } else if (depth == 0) {
                Handle(record, cursor);
            }
        }
        // A sheet cut short, a record shorter than its kind or a cell whose text is missing is a
        // damaged file, not a sheet with a few blanks.
        if (cursor.Damaged() || m_damaged || !ended || m_pendingString != NoText)
            return false;
        return ResolveNotes();
    }

  private:
    void Touch(std::size_t row, std::size_t col)
    {
        m_sheet.LastRow = std::max(m_sheet.LastRow, static_cast<int>(row));
        m_sheet.LastCol = std::max(m_sheet.LastCol, static_cast<int>(col));
    }

    WorkbookCell* Add(std::size_t row, std::size_t col, WorkbookCellKind kind)
    {
        Touch(row, col);
        if (m_pendingString != NoText)
            m_damaged = true; // a string formula without the STRING record that holds its text
        if (static_cast<int>(col) >= m_columnLimit)
            return nullptr;
        WorkbookCell& cell = m_sheet.Cells.emplace_back();
        cell.Row = static_cast<std::uint16_t>(row);
        cell.Col = static_cast<std::uint16_t>(col);
        cell.Kind = kind;
        return &cell;
    }

    void AddNumber(std::size_t row, std::size_t col, double value)
    {
        if (WorkbookCell* cell = Add(row, col, WorkbookCellKind::Number))
            cell->Number = value;
    }

    void AddText(std::size_t row, std::size_t col, std::string text)
    {
        if (WorkbookCell* cell = Add(row, col, WorkbookCellKind::Text)) {
            cell->TextIndex = static_cast<std::uint32_t>(m_data.Strings.size());
            m_data.Strings.push_back(std::move(text));
        }
    }

    void Handle(const RecordView& record, RecordCursor& cursor);
    // The records of one cell or a row of cells; false for any other record.
    bool HandleCell(const RecordView& record);
    bool HandleTextCell(const RecordView& record);
    // The fixed part of a record; shorter means the file is damaged.
    bool Needs(std::string_view d, std::size_t size) noexcept
    {
        if (d.size() < size)
            m_damaged = true;
        return !m_damaged;
    }
    void HandleFormula(std::string_view d);
    void HandleTxo(std::string_view d, RecordCursor& cursor);
    bool ResolveNotes();
    // Records of a row of cells (MULRK, MULBLANK): their first and last column must match the
    // entries between them; the number of entries, or 0 when the record is damaged.
    std::size_t MultiCount(std::string_view d, std::size_t entrySize);

    struct PendingNote
    {
        int Row = 0;
        int Col = 0;
        std::uint16_t ObjectId = 0;
        std::string Author;
    };

    WorkbookData& m_data;
    WorkbookSheet& m_sheet;
    int m_columnLimit;
    std::size_t m_sharedStrings = 0; // LABELSST indexes must stay below this
    bool m_damaged = false;
    std::uint32_t m_pendingString = NoText; // cell index of a formula waiting for its STRING record
    std::optional<std::uint16_t> m_lastObject;
    std::unordered_map<std::uint16_t, std::string> m_objectTexts;
    std::vector<PendingNote> m_notes;
};

std::size_t SheetReader::MultiCount(std::string_view d, std::size_t entrySize)
{
    if (d.size() < 6 + entrySize || (d.size() - 6) % entrySize != 0)
        return 0;
    const std::size_t count = (d.size() - 6) / entrySize;
    const std::size_t first = U16(d.data() + 2);
    const std::size_t last = U16(d.data() + d.size() - 2);
    return last == first + count - 1 ? count : 0;
}

bool SheetReader::HandleTextCell(const RecordView& record)
{
    const std::string_view d = record.Data;
    const char* p = d.data();
    switch (record.Type) {
    case biff::LabelSst:
        if (Needs(d, 10)) {
            const std::uint32_t index = U32(p + 6);
            if (index >= m_sharedStrings)
                m_damaged = true; // a text the shared-string table does not have
            else if (WorkbookCell* cell = Add(U16(p), U16(p + 2), WorkbookCellKind::Text))
                cell->TextIndex = index;
        }
        break;
    case biff::Label:
    case biff::RString:
        if (Needs(d, 9)) {
            std::optional<std::string> text = ReadInlineString(d, 6, true);
            if (!text)
                m_damaged = true;
            else
                AddText(U16(p), U16(p + 2), std::move(*text));
        }
        break;
    default:
        return false;
    }
    return true;
}

bool SheetReader::HandleCell(const RecordView& record)
{
    if (HandleTextCell(record))
        return true;
    const std::string_view d = record.Data;
    const char* p = d.data();
    switch (record.Type) {
    case biff::Number:
        if (Needs(d, 14))
            AddNumber(U16(p), U16(p + 2), biff::F64(p + 6));
        break;
    case biff::Rk:
        if (Needs(d, 10))
            AddNumber(U16(p), U16(p + 2), biff::RkValue(U32(p + 6)));
        break;
    case biff::MulRk: {
        // Entries of 6 bytes (format, RK) between the first column and the last column.
        const std::size_t count = MultiCount(d, 6);
        if (count == 0)
            m_damaged = true;
        for (std::size_t i = 0; i < count; ++i)
            AddNumber(U16(p), U16(p + 2) + i, biff::RkValue(U32(p + 4 + 6 * i + 2)));
        break;
    }
    case biff::Blank:
        if (Needs(d, 6))
            Touch(U16(p), U16(p + 2));
        break;
    case biff::MulBlank: {
        // 2-byte formats between the first column and the last column.
        const std::size_t count = MultiCount(d, 2);
        if (count == 0)
            m_damaged = true;
        else
            Touch(U16(p), U16(p + 2) + count - 1);
        break;
    }
    case biff::BoolErr:
        if (Needs(d, 8)) {
            const bool isError = p[7] != 0;
            if (WorkbookCell* cell =
                    Add(U16(p), U16(p + 2), isError ? WorkbookCellKind::Error : WorkbookCellKind::Boolean))
                cell->Code = isError ? static_cast<std::uint8_t>(p[6]) : static_cast<std::uint8_t>(p[6] != 0 ? 1 : 0);
        }
        break;
    default:
        return false;
    }
    return true;
}

void SheetReader::Handle(const RecordView& record, RecordCursor& cursor)
{
    if (HandleCell(record))
        return;
    const std::string_view d = record.Data;
    const char* p = d.data();
    switch (record.Type) {
    case biff::Formula:
        if (Needs(d, 22))
            HandleFormula(d);
        break;
    case biff::String:
        if (m_pendingString != NoText) {
            ContinuedReader reader(WithContinues(d, cursor));
            std::u16string scratch;
            std::optional<std::string> text = ReadUnicodeString(reader, scratch);
            if (!text) {
                m_damaged = true;
                break;
            }
            WorkbookCell& cell = m_sheet.Cells[m_pendingString];
            cell.TextIndex = static_cast<std::uint32_t>(m_data.Strings.size());
            m_data.Strings.push_back(std::move(*text));
            m_pendingString = NoText;
        }
        break;
    case biff::Obj:
        // The first sub-record is the common object data: type, id.
        if (d.size() >= 8 && U16(p) == 0x0015)
            m_lastObject = U16(p + 6);
        break;
    case biff::Txo:
        HandleTxo(d, cursor);
        break;
    case biff::Note:
        if (Needs(d, 8)) {
            std::optional<std::string> author = ReadInlineString(d, 8, true);
            m_notes.push_back({U16(p), U16(p + 2), U16(p + 6), author ? std::move(*author) : std::string()});
        }
        break;
    default:
        break;
    }
}

void SheetReader::HandleFormula(std::string_view d)
{
    if (d.size() < 14)
        return;
    const char* p = d.data();
    const std::size_t row = U16(p);
    const std::size_t col = U16(p + 2);
    if (static_cast<unsigned char>(p[12]) != 0xFF || static_cast<unsigned char>(p[13]) != 0xFF) {
        AddNumber(row, col, biff::F64(p + 6));
        return;
    }
    switch (static_cast<unsigned char>(p[6])) {
    case 0: // a string in the STRING record that follows
        if (WorkbookCell* cell = Add(row, col, WorkbookCellKind::Text)) {
            cell->TextIndex = NoText;
            m_pendingString = static_cast<std::uint32_t>(m_sheet.Cells.size() - 1);
        }
        break;
    case 1:
        if (WorkbookCell* cell = Add(row, col, WorkbookCellKind::Boolean))
            cell->Code = p[8] != 0 ? 1 : 0;
        break;
    case 2:
        if (WorkbookCell* cell = Add(row, col, WorkbookCellKind::Error))
            cell->Code = static_cast<std::uint8_t>(p[8]);
        break;
    default: // 3: the empty string
        if (WorkbookCell* cell = Add(row, col, WorkbookCellKind::Text))
            cell->TextIndex = NoText;
        break;
    }
}

// The text of a text object is in the CONTINUE records after it, each opening with its own
// compression flag. Fewer characters than the object claims is a damaged file.
void SheetReader::HandleTxo(std::string_view d, RecordCursor& cursor)
{
    if (!m_lastObject)
        return;
    if (d.size() < 14) {
        m_damaged = true;
        return;
    }
    std::size_t remaining = U16(d.data() + 10);
    std::u16string chars;
    RecordView next;
    while (remaining > 0 && cursor.PeekType() == biff::Continue && cursor.Next(next)) {
        if (next.Data.empty())
            continue;
        const bool highByte = (static_cast<unsigned char>(next.Data[0]) & 1u) != 0;
        const std::size_t available = std::min(remaining, (next.Data.size() - 1) / (highByte ? 2 : 1));
        const char* p = next.Data.data() + 1;
        for (std::size_t i = 0; i < available; ++i)
            chars += highByte ? static_cast<char16_t>(U16(p + 2 * i))
                              : static_cast<char16_t>(static_cast<unsigned char>(p[i]));
        remaining -= available;
    }
    if (remaining > 0)
        m_damaged = true;
    m_objectTexts[*m_lastObject] = text::Utf16ToCp1251(chars);
    m_lastObject.reset();
}

// A note whose text object is missing is damaged.
bool SheetReader::ResolveNotes()
{
    for (PendingNote& pending : m_notes) {
        const auto text = m_objectTexts.find(pending.ObjectId);
        if (text == m_objectTexts.end())
            return false;
        m_sheet.Notes.push_back({pending.Row, pending.Col, text->second, std::move(pending.Author)});
    }
    return true;
}

// The whole file, unless its first bytes already show that it is no workbook: a large file of
// another kind is never read into memory.
Result<std::string> ReadWholeFile(const std::filesystem::path& path)
{
    static constexpr std::string_view CompoundSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // Only a regular file: a FIFO would block for ever, a link to a device read without end.
    const io::FilePtr file = io::OpenRegularFile(path);
    if (!file)
        return ReadError(ErrorCode::CannotOpen);
    char start[8] = {};
    const std::size_t got = std::fread(start, 1, sizeof start, file.get());
    const std::string_view head(start, got);
    if (std::ferror(file.get()) != 0)
        return ReadError(ErrorCode::CannotOpen);
    if (head != CompoundSignature)
        return ReadError(IsOlderWorkbookStart(head) ? ErrorCode::Unsupported : ErrorCode::BadFormat);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::string bytes(head);
    if (!ec)
        bytes.reserve(static_cast<std::size_t>(size));
    char buffer[1 << 16];
    while (true) {
        const std::size_t read = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.append(buffer, read);
        if (read < sizeof buffer)
            break;
    }
    if (std::ferror(file.get()) != 0)
        return ReadError(ErrorCode::CannotOpen);
    return bytes;
}

} // namespace

Result<WorkbookData> ParseWorkbookStream(std::string_view stream, int sheetIndex, int columnLimit)
{
    Result<Globals> globals = ReadGlobals(stream);
    if (!globals)
        return globals.error();
    if (sheetIndex < 0 || static_cast<std::size_t>(sheetIndex) >= globals->Sheets.size())
        return ReadError(ErrorCode::InvalidArgument);

    WorkbookData data;
    data.Strings = std::move(globals->SharedStrings);
    data.SheetNames.reserve(globals->Sheets.size());
    for (SheetEntry& sheet : globals->Sheets)
        data.SheetNames.push_back(std::move(sheet.Name));
    SheetReader reader(data, columnLimit);
    if (!reader.Read(stream, globals->Sheets[static_cast<std::size_t>(sheetIndex)].Offset))
        return ReadError(ErrorCode::BadFormat);
    return data;
}

Result<WorkbookData> ReadWorkbookImage(std::string_view fileImage, int sheetIndex, int columnLimit)
{
    const detail::ContainerRead container = detail::ReadWorkbookStream(fileImage);
    switch (container.Status) {
    case detail::ContainerStatus::Ok:
        return ParseWorkbookStream(container.Stream, sheetIndex, columnLimit);
    case detail::ContainerStatus::OlderWorkbook:
        return ReadError(ErrorCode::Unsupported);
    case detail::ContainerStatus::EncryptedPackage:
        return ReadError(ErrorCode::Encrypted);
    case detail::ContainerStatus::NotCompoundFile:
    case detail::ContainerStatus::NoWorkbookStream:
        break;
    }
    // A bare BIFF2..BIFF4 file has no container; name it as the older kind it is.
    return ReadError(IsOlderWorkbookStart(fileImage) ? ErrorCode::Unsupported : ErrorCode::BadFormat);
}

Result<WorkbookData> ReadWorkbook(const std::filesystem::path& path, int sheetIndex, int columnLimit)
{
    Result<std::string> image = ReadWholeFile(path);
    if (!image) {
        Error error = image.error();
        error.Path = path.string();
        return error;
    }
    Result<WorkbookData> data = ReadWorkbookImage(*image, sheetIndex, columnLimit);
    if (!data) {
        Error error = data.error();
        error.Path = path.string();
        return error;
    }
    return data;
}

} // namespace orvantis::catalog
