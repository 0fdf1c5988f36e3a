#include "support/reference/TableReference.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <set>

namespace orvantis::reference {

using catalog::Colour;
using catalog::NoColour;

ReferenceTable::ReferenceTable()
{
    SetColCount(2);
    SetRowCount(2);
}

void ReferenceTable::SetColCount(int count)
{
    Cols = std::max(count, 0);
    for (auto& row : Cells)
        row.resize(static_cast<std::size_t>(Cols));
    for (auto& row : Colours)
        row.resize(static_cast<std::size_t>(Cols), NoColour);
    std::erase_if(Comments, [&](const auto& item) { return item.first.first >= Cols; });
}

void ReferenceTable::SetRowCount(int count)
{
    Rows = std::max(count, 0);
    Cells.resize(static_cast<std::size_t>(Rows), std::vector<std::string>(static_cast<std::size_t>(Cols)));
    Colours.resize(static_cast<std::size_t>(Rows), std::vector<Colour>(static_cast<std::size_t>(Cols), NoColour));
    std::erase_if(Comments, [&](const auto& item) { return item.first.second >= Rows; });
}

void ReferenceTable::SetCell(int col, int row, std::string_view text)
{
    if (Inside(col, row))
        Cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = std::string(text);
}

void ReferenceTable::SetRow(int row, const std::vector<std::string>& texts)
{
    if (row < 0 || row >= Rows)
        return;
    for (int c = 0; c < Cols; ++c)
        Cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] =
            c < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(c)] : std::string();
}

void ReferenceTable::SetRowTexts(int row, const std::vector<std::string>& texts)
{
    const int n = std::min(Cols, static_cast<int>(texts.size()));
    for (int c = 0; c < n; ++c)
        SetCell(c, row, texts[static_cast<std::size_t>(c)]);
}

void ReferenceTable::SetRowFrom(int row, const ReferenceTable& source, int sourceRow)
{
    if (row < 0 || row >= Rows)
        return;
    const int n = std::min(Cols, source.Cols);
    std::vector<std::string> texts;
    for (int c = 0; c < n; ++c)
        texts.push_back(source.Inside(c, sourceRow)
                            ? source.Cells[static_cast<std::size_t>(sourceRow)][static_cast<std::size_t>(c)]
                            : std::string());
    for (int c = 0; c < n; ++c)
        SetCell(c, row, texts[static_cast<std::size_t>(c)]);
}

void ReferenceTable::SetRowColour(int row, Colour colour)
{
    if (row < 0 || row >= Rows)
        return;
    for (int c = 1; c < Cols; ++c)
        Colours[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] = colour;
}

void ReferenceTable::ClearCells()
{
    for (auto& row : Cells)
        std::fill(row.begin(), row.end(), std::string());
    for (auto& row : Colours)
        std::fill(row.begin(), row.end(), NoColour);
    Comments.clear();
}

void ReferenceTable::ClearColumns(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, Cols - 1);
    for (int r = 0; r < Rows; ++r)
        for (int c = first; c <= last; ++c) {
            Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].clear();
            Colours[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = NoColour;
        }
    std::erase_if(Comments, [&](const auto& item) { return item.first.first >= first && item.first.first <= last; });
}

void ReferenceTable::RemoveRows(const std::vector<int>& rows)
{
    std::set<int> gone;
    for (const int r : rows)
        if (r >= 0 && r < Rows)
            gone.insert(r);
    std::vector<int> order;
    for (int r = 0; r < Rows; ++r)
        if (gone.count(r) == 0)
            order.push_back(r);
    std::vector<std::vector<std::string>> cells;
    std::vector<std::vector<Colour>> colours;
    std::map<std::pair<int, int>, std::string> comments;
    for (std::size_t i = 0; i < order.size(); ++i) {
        cells.push_back(Cells[static_cast<std::size_t>(order[i])]);
        colours.push_back(Colours[static_cast<std::size_t>(order[i])]);
        for (const auto& [key, text] : Comments)
            if (key.second == order[i])
                comments[{key.first, static_cast<int>(i)}] = text;
    }
    Cells = std::move(cells);
    Colours = std::move(colours);
    Comments = std::move(comments);
    Rows = static_cast<int>(order.size());
}

void ReferenceTable::RemoveColumns(const std::vector<int>& cols)
{
    std::set<int> gone;
    for (const int c : cols)
        if (c >= 0 && c < Cols)
            gone.insert(c);
    std::vector<int> kept;
    for (int c = 0; c < Cols; ++c)
        if (gone.count(c) == 0)
            kept.push_back(c);
    for (int r = 0; r < Rows; ++r) {
        std::vector<std::string> cells;
        std::vector<Colour> colours;
        for (const int c : kept) {
            cells.push_back(Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
            colours.push_back(Colours[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
        }
        Cells[static_cast<std::size_t>(r)] = std::move(cells);
        Colours[static_cast<std::size_t>(r)] = std::move(colours);
    }
    std::map<std::pair<int, int>, std::string> comments;
    for (std::size_t i = 0; i < kept.size(); ++i)
        for (const auto& [key, text] : Comments)
            if (key.first == kept[i])
                comments[{static_cast<int>(i), key.second}] = text;
    Comments = std::move(comments);
    Cols = static_cast<int>(kept.size());
}

bool ReferenceTable::ReorderRows(const std::vector<int>& order)
{
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(static_cast<std::size_t>(Rows));
    std::iota(all.begin(), all.end(), 0);
    if (sorted != all)
        return false;
    std::vector<std::vector<std::string>> cells;
    std::vector<std::vector<Colour>> colours;
    std::map<std::pair<int, int>, std::string> comments;
    for (std::size_t i = 0; i < order.size(); ++i) {
        cells.push_back(Cells[static_cast<std::size_t>(order[i])]);
        colours.push_back(Colours[static_cast<std::size_t>(order[i])]);
        for (const auto& [key, text] : Comments)
            if (key.second == order[i])
                comments[{key.first, static_cast<int>(i)}] = text;
    }
    Cells = std::move(cells);
    Colours = std::move(colours);
    Comments = std::move(comments);
    return true;
}

void ReferenceTable::NumberHeaderAndRows()
{
    for (int c = 1; c < Cols; ++c)
        SetCell(c, 0, std::to_string(c));
    for (int r = 1; r < Rows; ++r)
        SetCell(0, r, std::to_string(r));
    SetCell(0, 0, {});
}

std::string FirstDifference(const catalog::CatalogTable& table, const ReferenceTable& reference)
{
    if (table.ColCount() != reference.Cols || table.RowCount() != reference.Rows)
        return "shape " + std::to_string(table.ColCount()) + "x" + std::to_string(table.RowCount()) + " instead of " +
               std::to_string(reference.Cols) + "x" + std::to_string(reference.Rows);
    if (table.CommentCount() != reference.Comments.size())
        return "comment count " + std::to_string(table.CommentCount());
    const auto at = [](int c, int r) { return " at (" + std::to_string(c) + ", " + std::to_string(r) + ")"; };
    for (int r = 0; r < reference.Rows; ++r) {
        bool empty = true;
        for (int c = 0; c < reference.Cols; ++c) {
            const std::string& want = reference.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            empty = empty && (c == 0 || want.empty());
            if (table.Cell(c, r) != want)
                return "text \"" + std::string(table.Cell(c, r)) + "\" instead of \"" + want + "\"" + at(c, r);
            if (table.CellColour(c, r) != reference.Colours[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
                return "colour" + at(c, r);
            const auto comment = reference.Comments.find({c, r});
            if (table.HasComment(c, r) != (comment != reference.Comments.end()) ||
                (comment != reference.Comments.end() && table.Comment(c, r) != comment->second))
                return "comment" + at(c, r);
        }
        if (table.RowIsEmpty(r) != empty)
            return "RowIsEmpty of row " + std::to_string(r);
        int lastText = -1;
        for (int c = 0; c < reference.Cols; ++c)
            if (!reference.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].empty())
                lastText = c;
        if (table.LastTextColumn(r) != lastText)
            return "LastTextColumn of row " + std::to_string(r);
    }
    if (!table.Cell(reference.Cols, 0).empty() || !table.Cell(0, reference.Rows).empty())
        return "text outside the table";
    return {};
}

namespace {

// Reads small numbers from the input; zeros once it runs out.
class ByteSource
{
  public:
    explicit ByteSource(std::string_view bytes) : m_bytes(bytes) {}
    bool Empty() const noexcept { return m_pos >= m_bytes.size(); }
    unsigned Byte() noexcept { return Empty() ? 0u : static_cast<unsigned char>(m_bytes[m_pos++]); }
    // An index from -1 to limit + 1, so that edits outside the table take part too.
    int Index(int limit) noexcept { return static_cast<int>(Byte() % static_cast<unsigned>(limit + 3)) - 1; }

  private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

std::string TextFor(unsigned pick)
{
    static const std::array<std::string, 8> texts = {
        "", "a", "xyz", "1234567", "12345678", std::string("nul\0in", 6), "42", std::string(150, 'L')};
    return texts[pick % texts.size()];
}

std::vector<int> IndexList(ByteSource& in, int limit)
{
    std::vector<int> indices(in.Byte() % 6);
    for (int& i : indices)
        i = in.Index(limit);
    return indices;
}

struct Pair
{
    catalog::CatalogTable Table;
    ReferenceTable Reference;
};

unsigned ApplyOne(ByteSource& in, Pair& self, Pair& other)
{
    catalog::CatalogTable& t = self.Table;
    ReferenceTable& ref = self.Reference;
    const int cols = ref.Cols;
    const int rows = ref.Rows;
    const unsigned op = in.Byte() % 17;
    switch (op) {
    case 0: {
        const int n = static_cast<int>(in.Byte() % 140);
        t.SetColCount(n);
        ref.SetColCount(n);
        break;
    }
    case 1: {
        const int n = static_cast<int>(in.Byte() % 200);
        t.SetRowCount(n);
        ref.SetRowCount(n);
        break;
    }
    case 2: {
        const int c = in.Index(cols);
        const int r = in.Index(rows);
        const std::string text = TextFor(in.Byte());
        t.SetCell(c, r, text);
        ref.SetCell(c, r, text);
        break;
    }
    case 3:
    case 4: {
        const bool whole = in.Byte() % 2 == 0;
        const int r = in.Index(rows);
        const int n = static_cast<int>(in.Byte() % 3 == 0 ? in.Byte() % 150 : in.Byte() % 8);
        const unsigned seed = in.Byte();
        std::vector<std::string> texts;
        catalog::RowCells cells;
        for (int k = 0; k < n; ++k) {
            texts.push_back(TextFor((seed + static_cast<unsigned>(k) * 7) / 3));
            cells.Add(texts.back());
        }
        if (whole) {
            t.SetRow(r, cells);
            ref.SetRow(r, texts);
        } else {
            t.SetRowTexts(r, texts);
            ref.SetRowTexts(r, texts);
        }
        break;
    }
    case 5: {
        Pair& source = in.Byte() % 2 == 0 ? self : other;
        const int r = in.Index(rows);
        const int sr = in.Index(source.Reference.Rows);
        t.SetRowFrom(r, source.Table, sr);
        ref.SetRowFrom(r, source.Reference, sr);
        break;
    }
    case 6: {
        const int c = in.Index(cols);
        const int r = in.Index(rows);
        if (in.Byte() % 3 == 0) {
            t.RemoveComment(c, r);
            ref.Comments.erase({c, r});
        } else {
            const std::string text = "note " + TextFor(in.Byte());
            t.SetComment(c, r, text);
            if (ref.Inside(c, r))
                ref.Comments[{c, r}] = text;
        }
        break;
    }
    case 7:
    case 8: {
        const bool row = in.Byte() % 2 == 0;
        const int c = in.Index(cols);
        const int r = in.Index(rows);
        const Colour colour = in.Byte() % 4 == 0 ? NoColour : 0x10101u * (in.Byte() % 5);
        if (row) {
            t.SetRowColour(r, colour);
            ref.SetRowColour(r, colour);
        } else {
            t.SetCellColour(c, r, colour);
            if (ref.Inside(c, r))
                ref.Colours[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = colour;
        }
        break;
    }
    case 9: {
        const int first = in.Index(cols);
        const int last = in.Index(cols);
        t.ClearColumns(first, last);
        ref.ClearColumns(first, last);
        break;
    }
    case 10: {
        std::vector<int> list;
        if (in.Byte() % 2 == 0) {
            const int first = std::max(in.Index(rows), 0);
            const int last = in.Index(rows);
            t.RemoveRows(first, last);
            for (int r = first; r <= last; ++r)
                list.push_back(r);
        } else {
            list = IndexList(in, rows);
            t.RemoveRows(list);
        }
        ref.RemoveRows(list);
        break;
    }
    case 11: {
        std::vector<int> list;
        if (in.Byte() % 2 == 0) {
            const int first = std::max(in.Index(cols), 0);
            const int last = in.Index(cols);
            t.RemoveColumns(first, last);
            for (int c = first; c <= last; ++c)
                list.push_back(c);
        } else {
            list = IndexList(in, cols);
            t.RemoveColumns(list);
        }
        ref.RemoveColumns(list);
        break;
    }
    case 12: {
        std::vector<int> order(static_cast<std::size_t>(rows));
        std::iota(order.begin(), order.end(), 0);
        std::mt19937 shuffle(in.Byte());
        std::shuffle(order.begin(), order.end(), shuffle);
        if (in.Byte() % 5 == 0 && !order.empty())
            order[0] = order.back(); // not a permutation: refused
        const bool done = t.ReorderRows(order);
        if (done != ref.ReorderRows(order))
            ref.Cols = -1; // reported as a shape difference
        break;
    }
    case 13:
        t.NumberHeaderAndRows();
        ref.NumberHeaderAndRows();
        break;
    case 14:
        if (in.Byte() % 2 == 0) {
            t.ClearCells();
            ref.ClearCells();
        } else {
            catalog::ClearGrid(t);
            ref.ClearCells();
            ref.SetColCount(2);
            ref.SetRowCount(2);
        }
        break;
    case 15:
        other.Table = t; // copies share pages until one side writes
        other.Reference = ref;
        break;
    default: {
        catalog::CatalogTable moved = std::move(t);
        t = moved;
        break;
    }
    }
    return op;
}

} // namespace

std::string RunTableEdits(std::string_view bytes)
{
    Pair pairs[2];
    ByteSource in(bytes);
    std::string trail;
    for (int step = 0; step < 64 && !in.Empty(); ++step) {
        const unsigned which = in.Byte() % 2;
        trail += " " + std::to_string(which) + ":" + std::to_string(ApplyOne(in, pairs[which], pairs[1 - which]));
        for (const Pair& pair : pairs)
            if (std::string difference = FirstDifference(pair.Table, pair.Reference); !difference.empty())
                return "step " + std::to_string(step) + ": " + difference + " (table:edit" + trail + ")";
    }
    return {};
}

} // namespace orvantis::reference
