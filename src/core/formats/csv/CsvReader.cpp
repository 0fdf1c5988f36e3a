#include "core/formats/csv/CsvReader.h"

#include "core/io/FileRead.h"
#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace orvantis::catalog {

namespace {

constexpr char Quote = '"';
constexpr char VerticalTab = '\x0B';
constexpr char EndOfFileMark = '\x1A';
constexpr std::size_t BufferSize = std::size_t{1} << 20;

// Splits a byte source into lines: a line ends at LF (the CR of CR LF and every lone CR are
// dropped), Ctrl+Z ends the input, a last line without terminator still counts.
class LineSource
{
  public:
    virtual ~LineSource() = default;
    // Next line into `line` (a view valid until the next call); false at the end.
    virtual bool Next(std::string_view& line) = 0;
    // Number of lines left, without splitting them (the sizing pass).
    virtual std::int64_t CountLines() = 0;
    virtual bool Failed() const { return false; }
};

// Lines in a block of bytes that ends the input: one per LF, plus a last unterminated one.
std::int64_t CountLinesIn(std::string_view bytes, bool& pendingTail)
{
    std::int64_t lines = 0;
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (lf == nullptr) {
            pendingTail = true;
            break;
        }
        ++lines;
        pendingTail = false;
        p = lf + 1;
    }
    return lines;
}

// Drops every CR of a raw line segment (LF already excluded) into storage when needed.
std::string_view WithoutCarriageReturns(std::string_view raw, std::string& storage)
{
    // The common case: the CR of a CR LF ending, and no other.
    if (!raw.empty() && raw.back() == '\r')
        raw.remove_suffix(1);
    if (raw.empty() || std::memchr(raw.data(), '\r', raw.size()) == nullptr)
        return raw;
    storage.clear();
    storage.reserve(raw.size());
    for (const char c : raw)
        if (c != '\r')
            storage.push_back(c);
    return storage;
}

class MemoryLines final : public LineSource
{
  public:
    explicit MemoryLines(std::string_view bytes)
    {
        const std::size_t end = bytes.find(EndOfFileMark);
        m_rest = end == std::string_view::npos ? bytes : bytes.substr(0, end);
    }
    bool Next(std::string_view& line) override
    {
        if (m_rest.empty())
            return false;
        const std::size_t lf = m_rest.find('\n');
        std::string_view raw = lf == std::string_view::npos ? m_rest : m_rest.substr(0, lf);
        m_rest = lf == std::string_view::npos ? std::string_view{} : m_rest.substr(lf + 1);
        line = WithoutCarriageReturns(raw, m_storage);
        return true;
    }
    std::int64_t CountLines() override
    {
        bool tail = false;
        const std::int64_t lines = CountLinesIn(m_rest, tail);
        m_rest = {};
        return lines + (tail ? 1 : 0);
    }

  private:
    std::string_view m_rest;
    std::string m_storage;
};

class FileLines final : public LineSource
{
  public:
    FileLines(std::FILE* file, std::size_t blockSize)
        : m_file(file), m_blockSize(blockSize), m_buffer(std::make_unique<char[]>(blockSize))
    {}

    bool Next(std::string_view& line) override
    {
        m_pending.clear();
        bool havePending = false;
        while (true) {
            if (m_pos == m_size && !Refill())
                break;
            const char* begin = m_buffer.get() + m_pos;
            const std::size_t available = m_size - m_pos;
            const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', available));
            const std::size_t take = lf ? static_cast<std::size_t>(lf - begin) : available;
            if (lf && !havePending) {
                m_pos += take + 1;
                line = WithoutCarriageReturns({begin, take}, m_storage);
                return true;
            }
            m_pending.append(begin, take);
            havePending = true;
            m_pos += take + (lf ? 1 : 0);
            if (lf)
                break;
        }
        if (!havePending)
            return false;
        line = WithoutCarriageReturns(m_pending, m_storage);
        if (line.data() == m_storage.data() && !m_storage.empty()) {
            m_pending.swap(m_storage);
            line = m_pending;
        }
        return true;
    }

    std::int64_t CountLines() override
    {
        std::int64_t lines = 0;
        bool tail = false;
        if (m_pos < m_size)
            lines += CountLinesIn({m_buffer.get() + m_pos, m_size - m_pos}, tail);
        while (Refill())
            lines += CountLinesIn({m_buffer.get(), m_size}, tail);
        m_pos = m_size;
        return lines + (tail ? 1 : 0);
    }

    bool Failed() const override { return m_failed; }

  private:
    bool Refill()
    {
        if (m_ended)
            return false;
        m_pos = 0;
        m_size = std::fread(m_buffer.get(), 1, m_blockSize, m_file);
        if (m_size < m_blockSize) {
            m_ended = true;
            m_failed = std::ferror(m_file) != 0;
        }
        if (const void* mark = std::memchr(m_buffer.get(), EndOfFileMark, m_size)) {
            m_size = static_cast<std::size_t>(static_cast<const char*>(mark) - m_buffer.get());
            m_ended = true;
        }
        return m_size > 0;
    }

    std::FILE* m_file;
    std::size_t m_blockSize;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_size = 0;
    bool m_ended = false;
    bool m_failed = false;
    std::string m_pending;
    std::string m_storage;
};

std::string VerticalTabsToLineBreaks(std::string text)
{
    if (text.find(VerticalTab) == std::string::npos)
        return text;
    std::string out;
    out.reserve(text.size() + 16);
    for (const char c : text) {
        if (c == VerticalTab)
            out += "\r\n";
        else
            out.push_back(c);
    }
    return out;
}

// A field's text as stored: quotes resolved, vertical tabs turned into line breaks.
std::string FieldText(std::string_view raw)
{
    return VerticalTabsToLineBreaks(Unquote(raw));
}

// Adds one field to the row being built. `plainLine`: the line holds no quote and no vertical
// tab, so fields are stored as they stand.
void PutField(RowCells& cells, std::string_view raw, bool plainLine)
{
    if (plainLine || std::none_of(raw.begin(), raw.end(), [](char c) { return c == Quote || c == VerticalTab; }))
        cells.Add(raw);
    else
        cells.Add(FieldText(raw));
}

// More columns than a table can number.
constexpr int MaxColumns = std::numeric_limits<int>::max() - 1;

// Splits one line into the cells of a row (column 0 left empty for the row number). Every field
// passed counts as a column, an empty one included, so the table grows to hold them all.
// False when the line has more fields than a table holds.
bool SplitLine(RowCells& cells, std::string_view line, char separator)
{
    cells.Clear();
    cells.Add({});
    const bool plain = line.empty() || (std::memchr(line.data(), Quote, line.size()) == nullptr &&
                                        std::memchr(line.data(), VerticalTab, line.size()) == nullptr);
    std::size_t p = line.find(separator);
    while (p != std::string_view::npos) {
        bool discardRest = false;
        if (!line.empty() && line.front() == Quote) {
            line.remove_prefix(1);
            const std::size_t q = ClosingQuoteEnd(line);
            if (q == 0) {
                PutField(cells, {}, plain);
                p = line.find(separator);
            } else {
                PutField(cells, line.substr(0, q - 1), plain);
                line.remove_prefix(q);
                p = line.find(separator);
                // Text after a closing quote with no separator behind it: the line is malformed
                // and its rest is discarded.
                discardRest = p == std::string_view::npos;
            }
        } else {
            PutField(cells, line.substr(0, p), plain);
        }
        if (discardRest)
            line = {};
        else
            line.remove_prefix(p + 1);
        p = line.find(separator);
        if (cells.Count() >= MaxColumns)
            return false;
    }
    if (!line.empty()) {
        if (line.front() == Quote)
            line.remove_prefix(1);
        if (!line.empty() && line.back() == Quote)
            line.remove_suffix(1);
        PutField(cells, line, plain);
    }
    return true;
}

enum class FillStatus
{
    Done,
    ReadFailed,
    TooLarge, // more lines or fields than a table holds
};

// Detection, counting and filling over any line source; makeSource() starts it from the beginning.
template <typename MakeSource>
FillStatus Fill(CatalogTable& table, MakeSource makeSource, char defaultSeparator, bool detect)
{
    char separator = defaultSeparator;
    if (detect) {
        auto source = makeSource();
        std::string_view view;
        std::string line1;
        std::string line2;
        if (source->Next(view)) {
            line1.assign(view);
            if (source->Next(view))
                line2.assign(view);
        }
        if (source->Failed())
            return FillStatus::ReadFailed;
        separator = DetectSeparator(line1, line2, defaultSeparator);
    }

    std::int64_t lines = 0;
    {
        auto source = makeSource();
        lines = source->CountLines();
        if (source->Failed())
            return FillStatus::ReadFailed;
    }
    // Row 0 is the header, and a reserve of 1000 rows may follow if the file grows meanwhile.
    constexpr std::int64_t MaxLines = std::numeric_limits<int>::max() - 1002;
    if (lines > MaxLines)
        return FillStatus::TooLarge;
    table.SetRowCount(static_cast<int>(lines) + 1);

    int row = 1;
    {
        auto source = makeSource();
        std::string_view line;
        RowCells cells;
        while (source->Next(line)) {
            if (row > MaxLines)
                return FillStatus::TooLarge;
            if (row >= table.RowCount())
                table.SetRowCount(row + 1000); // only when the file grew between the passes
            if (!SplitLine(cells, line, separator))
                return FillStatus::TooLarge;
            if (cells.Count() > table.ColCount())
                table.SetColCount(cells.Count());
            table.SetRow(row, cells);
            ++row;
        }
        if (source->Failed())
            return FillStatus::ReadFailed;
    } // the longest line's buffers go before the numbering below copies rows again
    table.SetRowCount(row);
    NumberHeaderAndRows(table);
    return FillStatus::Done;
}

Error FileError(ErrorCode code, std::string_view message, const std::filesystem::path& path)
{
    std::string detail(message);
    detail += ' ';
    detail += text::Utf8ToCp1251(path.string());
    return Error{code, path.string(), std::move(detail)};
}

Error CannotOpenError(const std::filesystem::path& path)
{
    return FileError(ErrorCode::CannotOpen, texts::CannotOpenFile, path);
}

} // namespace

int CountOddRuns(char ch, std::string_view line) noexcept
{
    int count = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] != ch) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < line.size() && line[j] == ch)
            ++j;
        if ((j - i) % 2 == 1 || j == line.size())
            ++count;
        i = j;
    }
    return count;
}

std::size_t ClosingQuoteEnd(std::string_view line) noexcept
{
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] != Quote) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < line.size() && line[j] == Quote)
            ++j;
        if (j == line.size())
            return line.size();
        if ((j - i) % 2 == 1)
            return j; // 1-based position of the run's last quote
        i = j;
    }
    return 0;
}

std::string Unquote(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != Quote) {
            out.push_back(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == Quote) {
            out.push_back(Quote);
            ++i;
        }
    }
    return out;
}

char DetectSeparator(std::string_view line1, std::string_view line2, char defaultSeparator) noexcept
{
    char separator = defaultSeparator;
    int best = 0;
    for (const char ch : SeparatorCandidates) {
        const int m1 = CountOddRuns(ch, line1);
        const int m2 = CountOddRuns(ch, line2);
        if (m1 == m2 && m1 > best) {
            separator = ch;
            best = m1;
        }
    }
    const auto occurrences = [](char ch, std::string_view line) {
        return static_cast<int>(std::count(line.begin(), line.end(), ch));
    };
    if (best == 0) {
        for (const char ch : SeparatorCandidates) {
            const int m1 = occurrences(ch, line1);
            const int m2 = occurrences(ch, line2);
            if (m1 == m2 && m1 > best) {
                separator = ch;
                best = m1;
            }
        }
    }
    if (best == 0) {
        for (const char ch : SeparatorCandidates) {
            const int m1 = occurrences(ch, line1);
            const int m2 = occurrences(ch, line2);
            if (m1 > best || m2 > best) {
                separator = ch;
                best = std::max(m1, m2);
            }
        }
    }
    return separator;
}

CatalogTable ParseCsvCatalog(std::string_view bytes, char defaultSeparator, bool detectSeparator)
{
    CatalogTable table;
    const FillStatus status = Fill(
        table, [bytes] { return std::make_unique<MemoryLines>(bytes); }, defaultSeparator, detectSeparator);
    if (status != FillStatus::Done)
        return CatalogTable();
    return table;
}

Result<CatalogTable> ParseCsvCatalogOf(const std::filesystem::path& path, std::string_view bytes, char defaultSeparator,
                                       bool detectSeparator)
{
    try {
        CatalogTable table;
        const FillStatus status = Fill(
            table, [bytes] { return std::make_unique<MemoryLines>(bytes); }, defaultSeparator, detectSeparator);
        if (status == FillStatus::TooLarge)
            return FileError(ErrorCode::OutOfMemory, texts::TooManyRowsOrColumns, path);
        return table;
    } catch (const std::bad_alloc&) {
        return FileError(ErrorCode::OutOfMemory, texts::NotEnoughMemory, path);
    }
}

Result<CatalogTable> ReadCsvCatalog(const std::filesystem::path& path, char defaultSeparator, bool detectSeparator)
{
    return detail::ReadCsvCatalogInBlocks(path, defaultSeparator, detectSeparator, BufferSize);
}

Result<CatalogTable> detail::ReadCsvCatalogInBlocks(const std::filesystem::path& path, char defaultSeparator,
                                                    bool detectSeparator, std::size_t blockSize)
{
    // Only a regular file: a FIFO would block for ever, a link to a device read without end.
    const io::FilePtr file = io::OpenRegularFile(path);
    if (!file)
        return CannotOpenError(path);
    try {
        CatalogTable table;
        const FillStatus status = Fill(
            table,
            [&file, blockSize] {
                std::rewind(file.get());
                return std::make_unique<FileLines>(file.get(), std::max<std::size_t>(blockSize, 1));
            },
            defaultSeparator, detectSeparator);
        switch (status) {
        case FillStatus::Done:
            return table;
        case FillStatus::ReadFailed:
            return CannotOpenError(path);
        case FillStatus::TooLarge:
            return FileError(ErrorCode::OutOfMemory, texts::TooManyRowsOrColumns, path);
        }
    } catch (const std::bad_alloc&) {
        // The table under construction is gone already; the caller's tables are untouched.
        return FileError(ErrorCode::OutOfMemory, texts::NotEnoughMemory, path);
    }
    return CannotOpenError(path);
}

} // namespace orvantis::catalog
