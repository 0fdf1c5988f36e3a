/*
 * Record type numbers, substream identifiers and the little-endian helpers that both read and
 * write BIFF8 records. U16, U32, F64 and RkValue decode values from raw bytes, and the Put
 * functions append the same forms to a string. RecordStream gathers records as a 4-byte header
 * (type, then body length) followed by the body. StoreText and UnicodeString turn Windows-1251
 * text into the 8-bit or UTF-16LE form that records store.
 */
#pragma once

// Record numbers and little-endian helpers shared by the workbook reader and writer.
// Internal to the catalogue module.

#include "core/text/Cp1251.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace orvantis::catalog::biff {

enum Record : std::uint16_t
{
    Formula = 0x0006,
    Eof = 0x000A,
    CalcCount = 0x000C,
    CalcMode = 0x000D,
    Precision = 0x000E,
    RefMode = 0x000F,
    Delta = 0x0010,
    Iteration = 0x0011,
    Protect = 0x0012,
    Password = 0x0013,
    Note = 0x001C,
    DateMode = 0x0022,
    FilePass = 0x002F,
    Font = 0x0031,
    Window1 = 0x003D,
    Continue = 0x003C,
    Backup = 0x0040,
    CodePage = 0x0042,
    DefColWidth = 0x0055,
    WriteAccess = 0x005C,
    Obj = 0x005D,
    ColInfo = 0x007D,
    Country = 0x008C,
    HideObj = 0x008D,
    BoundSheet = 0x0085,
    FnGroupCount = 0x009C,
    MulRk = 0x00BD,
    MulBlank = 0x00BE,
    Mms = 0x00C1,
    RString = 0x00D6,
    BookBool = 0x00DA,
    Xf = 0x00E0,
    InterfaceHdr = 0x00E1,
    InterfaceEnd = 0x00E2,
    MsoDrawingGroup = 0x00EB,
    MsoDrawing = 0x00EC,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    ExtSst = 0x00FF,
    TabId = 0x013D,
    UsesElfs = 0x0160,
    Dsf = 0x0161,
    Prot4Rev = 0x01AF,
    Txo = 0x01B6,
    RefreshAll = 0x01B7,
    Prot4RevPass = 0x01BC,
    Dimensions = 0x0200,
    Blank = 0x0201,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    String = 0x0207,
    Window2 = 0x023E,
    Rk = 0x027E,
    Style = 0x0293,
    Format = 0x041E,
    Bof = 0x0809,
};

inline constexpr std::uint16_t Biff8Version = 0x0600;
inline constexpr std::uint16_t GlobalsSubstream = 0x0005;
inline constexpr std::uint16_t WorksheetSubstream = 0x0010;
inline constexpr std::uint16_t MacroSheetSubstream = 0x0040;
inline constexpr std::size_t MaxRecordData = 8224; // longest record body Excel reads

// Reads the byte at p as the low byte and the next as the high byte; nothing is bounds-checked, so
// the caller must know both bytes are there.
inline std::uint16_t U16(const char* p) noexcept
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
}
inline std::uint32_t U32(const char* p) noexcept
{
    return static_cast<std::uint32_t>(U16(p)) | (static_cast<std::uint32_t>(U16(p + 2)) << 16);
}
inline double F64(const char* p) noexcept
{
    std::uint64_t bits = static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The value of an RK number: a 30-bit integer or the upper 30 bits of a double, either one
// possibly divided by 100.
inline double RkValue(std::uint32_t rk) noexcept
{
    double value = 0;
    // Bit 1 set means the upper 30 bits are a signed integer: rk 0x66 (102) has bit 1 set and bit
    // 0 clear, giving 102 >> 2 = 25, while rk 0x67 also has bit 0 set and gives 0.25.
    if ((rk & 2u) != 0) {
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        // Otherwise both flag bits are cleared and the rest become the high 32 bits of the double,
        // with its low 32 bits zero.
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 1u) != 0 ? value / 100 : value;
}

// Keeps only the low byte; Put16 and Put32 build on it, so every multi-byte value goes out low
// byte first.
inline void Put8(std::string& out, unsigned value)
{
    out += static_cast<char>(value & 0xFFu);
}
inline void Put16(std::string& out, unsigned value)
{
    Put8(out, value);
    Put8(out, value >> 8);
}
inline void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFFu);
    Put16(out, value >> 16);
}
inline void PutF64(std::string& out, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Put32(out, static_cast<std::uint32_t>(bits));
    Put32(out, static_cast<std::uint32_t>(bits >> 32));
}

// Records being written, one after another.
class RecordStream
{
  public:
    // The length field keeps only the low 16 bits of the size, so a body must stay within
    // MaxRecordData to read back as written.
    void Add(std::uint16_t type, std::string_view body)
    {
        Put16(m_bytes, type);
        Put16(m_bytes, static_cast<unsigned>(body.size()));
        m_bytes.append(body);
    }
    std::size_t Size() const noexcept { return m_bytes.size(); }
    std::string& Bytes() noexcept { return m_bytes; }

  private:
    std::string m_bytes;
};

// A Windows-1251 text as Excel stores it: 8-bit when every character is below U+0100,
// otherwise UTF-16LE.
struct StoredText
{
    std::string Bytes;
    bool Wide = false;
    std::size_t Chars = 0;
};

inline StoredText StoreText(std::string_view cp1251)
{
    StoredText stored;
    stored.Chars = cp1251.size();
    // A single character above U+00FF, such as any Cyrillic letter, makes the whole string wide,
    // because the stored form has one flag for all of it; Chars is the byte count, one per
    // Windows-1251 character.
    stored.Wide = std::any_of(cp1251.begin(), cp1251.end(), [](char c) { return text::ToUnicode(c) > 0xFF; });
    stored.Bytes.reserve(cp1251.size() * (stored.Wide ? 2 : 1));
    for (const char c : cp1251) {
        const auto unit = static_cast<unsigned>(text::ToUnicode(c));
        // Narrow strings store the low byte of each code point, not the original Windows-1251
        // byte.
        if (stored.Wide)
            Put16(stored.Bytes, unit);
        else
            Put8(stored.Bytes, unit);
    }
    return stored;
}

// XLUnicodeString: 16-bit count, flags, characters.
inline std::string UnicodeString(std::string_view cp1251)
{
    const StoredText stored = StoreText(cp1251);
    std::string out;
    Put16(out, static_cast<unsigned>(stored.Chars));
    Put8(out, stored.Wide ? 1u : 0u);
    out += stored.Bytes;
    return out;
}

} // namespace orvantis::catalog::biff
