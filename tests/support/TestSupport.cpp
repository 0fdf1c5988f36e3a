#include "support/TestSupport.h"

#include "core/catalog/CatalogTable.h"
#include "core/text/Cp1251.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <tuple>
#include <unistd.h>

namespace orvantis::testing {

std::filesystem::path DataDir()
{
    return std::filesystem::path(ORVANTIS_TEST_DATA_DIR);
}

std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TempDir::TempDir()
{
    static std::atomic<int> counter{0};
    m_path = std::filesystem::temp_directory_path() /
             ("orvantis-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string DumpTable(const catalog::CatalogTable& table)
{
    std::string out;
    for (int r = 0; r < table.RowCount(); ++r) {
        for (int c = 0; c < table.ColCount(); ++c)
            out += (c > 0 ? "\t" : "") + EscapedUtf8(table.Cell(c, r));
        out += '\n';
    }
    std::vector<std::tuple<int, int, std::string>> comments;
    table.ForEachComment(
        [&](int col, int row, std::string_view t) { comments.emplace_back(row, col, EscapedUtf8(t)); });
    std::sort(comments.begin(), comments.end());
    for (const auto& [row, col, t] : comments)
        out += "comment\t" + std::to_string(col) + "\t" + std::to_string(row) + "\t" + t + "\n";
    return out;
}

std::vector<GoldenDump> GoldenDumps(const std::filesystem::path& books, const std::string& extension)
{
    std::vector<GoldenDump> cases;
    for (const auto& entry : std::filesystem::directory_iterator(books / "expected")) {
        const std::string name = entry.path().filename().string(); // book.sheet.locale.dump
        if (entry.path().extension() != ".dump")
            continue;
        const std::size_t first = name.find('.');
        const std::size_t second = name.find('.', first + 1);
        const std::size_t third = name.find('.', second + 1);
        const std::string book = name.substr(0, first);
        cases.push_back({books / (book + extension), book, std::stoi(name.substr(first + 1, second - first - 1)),
                         name.substr(second + 1, third - second - 1), entry.path()});
    }
    std::sort(cases.begin(), cases.end(),
              [](const GoldenDump& a, const GoldenDump& b) { return a.Expected < b.Expected; });
    return cases;
}

std::string EscapedUtf8(std::string_view cp1251)
{
    std::string out;
    for (const char c : cp1251) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return text::Cp1251ToUtf8(out);
}

std::vector<std::vector<std::string>> ReadTsv(const std::filesystem::path& path)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(ReadFileBytes(path));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        while (true) {
            const std::size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

} // namespace orvantis::testing
