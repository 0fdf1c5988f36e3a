#include "core/catalog/CellSum.h"

#include "core/text/RegionalText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace orvantis::catalog {

namespace {

constexpr std::array<std::string_view, 5> Units = {"1:1", "Gb", "b", "Mb", "Gb"};

bool InBlock(const CellBlock& block, int col, int row) noexcept
{
    return col >= block.FirstCol && col <= block.LastCol && row >= block.FirstRow && row <= block.LastRow;
}

double Converted(double sum, int mode) noexcept
{
    constexpr double k = 1024.0;
    switch (static_cast<SumMode>(mode)) {
    case SumMode::MbToGb:
        return sum / k;
    case SumMode::MbToBytes:
        return sum * k * k;
    case SumMode::BytesToMb:
        return sum / k / k;
    case SumMode::BytesToGb:
        return sum / k / k / k;
    case SumMode::Plain:
        break;
    }
    return sum;
}

// Fixed notation with two decimals and a comma, after rounding to four decimals halves to even;
// the second rounding (to two) takes halves away from zero, as a decimal fixed format does.
std::string TwoDecimals(double value)
{
    const double scaled = value * 10000.0;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.0e18) {
        // Beyond 64 bits the value has no decimals left to round.
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.2f", value);
        std::string text = buffer;
        std::replace(text.begin(), text.end(), '.', ',');
        return text;
    }
    const auto tenThousandths = static_cast<std::int64_t>(std::nearbyint(scaled)); // default mode: halves to even
    const bool negative = tenThousandths < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(tenThousandths) : static_cast<std::uint64_t>(tenThousandths);
    const std::uint64_t hundredths = (magnitude + 50) / 100;
    std::string text = negative && hundredths != 0 ? "-" : "";
    text += std::to_string(hundredths / 100);
    text += ',';
    const std::uint64_t cents = hundredths % 100;
    text += static_cast<char>('0' + cents / 10);
    text += static_cast<char>('0' + cents % 10);
    return text;
}

} // namespace

std::string_view SumUnit(int mode) noexcept
{
    return mode >= 0 && mode < static_cast<int>(Units.size()) ? Units[static_cast<std::size_t>(mode)] : Units[0];
}

double SumCells(const CatalogTable& table, const std::vector<CellBlock>& blocks, char decimalSeparator)
{
    double sum = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const CellBlock& block = blocks[b];
        const int lastCol = std::min(block.LastCol, table.ColCount() - 1);
        const int lastRow = std::min(block.LastRow, table.RowCount() - 1);
        for (int c = std::max(block.FirstCol, 0); c <= lastCol; ++c) {
            for (int r = std::max(block.FirstRow, 0); r <= lastRow; ++r) {
                const bool counted = std::any_of(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(b),
                                                 [&](const CellBlock& earlier) { return InBlock(earlier, c, r); });
                if (counted)
                    continue;
                if (const auto value = text::ParseRegionalFloat(table.Cell(c, r), decimalSeparator))
                    sum += *value;
            }
        }
    }
    return sum;
}

std::string FormatSum(double sum, int mode, char decimalSeparator)
{
    if (mode < 1 || mode >= static_cast<int>(Units.size()))
        return text::FormatNumber15(sum, decimalSeparator);
    return TwoDecimals(Converted(sum, mode));
}

ShownSum SumSelectedCells(const CatalogTable& table, const std::vector<CellBlock>& blocks, int mode,
                          const text::RegionalFormats& formats)
{
    return {FormatSum(SumCells(table, blocks, formats.DecimalSeparator), mode, formats.DecimalSeparator),
            SumUnit(mode)};
}

} // namespace orvantis::catalog
