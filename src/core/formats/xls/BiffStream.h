#pragma once

// Walking the records of a BIFF8 stream: a cursor over the records, a reader that runs on across
// a record's CONTINUE records, and the string forms of the records. Internal to the .xls reader;
// nothing here allocates per record, and a record that runs past its stream marks it damaged.

#include "core/formats/xls/Biff8Records.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvantis::catalog::biff {

struct RecordView
{
    std::uint16_t Type = 0;
    std::string_view Data;
};

// Walks the records of a stream. A header or body that runs past the end marks the stream damaged.
class RecordCursor
{
  public:
    RecordCursor(std::string_view stream, std::size_t offset) : m_stream(stream), m_pos(offset) {}

    bool Next(RecordView& record)
    {
        if (m_pos >= m_stream.size())
            return false;
        if (m_stream.size() - m_pos < 4) {
            m_damaged = true;
            return false;
        }
        const char* header = m_stream.data() + m_pos;
        const std::size_t length = U16(header + 2);
        if (m_stream.size() - m_pos - 4 < length) {
            m_damaged = true;
            return false;
        }
        record.Type = U16(header);
        record.Data = m_stream.substr(m_pos + 4, length);
        m_pos += 4 + length;
        return true;
    }

    // The type of the next record without moving, or -1 at the end.
    int PeekType() const noexcept
    {
        if (m_stream.size() < 4 || m_pos > m_stream.size() - 4)
            return -1;
        return U16(m_stream.data() + m_pos);
    }

    bool Damaged() const noexcept { return m_damaged; }

  private:
    std::string_view m_stream;
    std::size_t m_pos;
    bool m_damaged = false;
};

// Reads across a record and its CONTINUE records. Plain bytes run on from one part to the next;
// characters of a string carry a fresh compression flag at the start of every continuation.
class ContinuedReader
{
  public:
    explicit ContinuedReader(std::vector<std::string_view> parts) : m_parts(std::move(parts)) {}

    bool Exhausted() const noexcept { return m_part >= m_parts.size(); }

    // Moves to the next non-empty part when the current one is used up (no flag byte read).
    void SkipFinishedParts() noexcept
    {
        while (m_part < m_parts.size() && m_pos >= m_parts[m_part].size()) {
            ++m_part;
            m_pos = 0;
        }
    }

    bool Bytes(std::size_t count, char* out)
    {
        while (count > 0) {
            SkipFinishedParts();
            if (Exhausted())
                return false;
            const std::size_t take = std::min(count, m_parts[m_part].size() - m_pos);
            if (out != nullptr) {
                std::copy_n(m_parts[m_part].data() + m_pos, take, out);
                out += take;
            }
            m_pos += take;
            count -= take;
        }
        return true;
    }
    bool Skip(std::size_t count) { return Bytes(count, nullptr); }
    bool Read16(std::uint16_t& value)
    {
        char b[2];
        if (!Bytes(2, b))
            return false;
        value = U16(b);
        return true;
    }
    bool Read32(std::uint32_t& value)
    {
        char b[4];
        if (!Bytes(4, b))
            return false;
        value = U32(b);
        return true;
    }

    // count characters, 8-bit (the low bytes of UTF-16) or UTF-16 by highByte, then by the flag
    // byte that opens each continuation.
    bool Chars(std::size_t count, bool highByte, std::u16string& out)
    {
        while (count > 0) {
            if (Exhausted())
                return false;
            std::string_view part = m_parts[m_part];
            const std::size_t unit = highByte ? 2 : 1;
            const std::size_t available = std::min(count, (part.size() - std::min(m_pos, part.size())) / unit);
            const char* p = part.data() + m_pos;
            for (std::size_t i = 0; i < available; ++i)
                out += highByte ? static_cast<char16_t>(U16(p + 2 * i))
                                : static_cast<char16_t>(static_cast<unsigned char>(p[i]));
            m_pos += available * unit;
            count -= available;
            if (count == 0)
                break;
            // Continue in the next part, which opens with its own compression flag.
            ++m_part;
            m_pos = 0;
            if (Exhausted() || m_parts[m_part].empty())
                return false;
            highByte = (static_cast<unsigned char>(m_parts[m_part][0]) & 1u) != 0;
            m_pos = 1;
        }
        return true;
    }

  private:
    std::vector<std::string_view> m_parts;
    std::size_t m_part = 0;
    std::size_t m_pos = 0;
};

// The record's body followed by the bodies of the CONTINUE records right after it.
std::vector<std::string_view> WithContinues(std::string_view first, RecordCursor& cursor);

// An XLUnicodeString (16-bit count, flags, characters; rich-text runs and phonetic data
// skipped) as in SST entries, STRING, LABEL and RSTRING records. Nothing when it runs past its
// data. `chars` is scratch space, kept between calls to spare an allocation per string.
std::optional<std::string> ReadUnicodeString(ContinuedReader& reader, std::u16string& chars);

// A plain string inside one record: 8- or 16-bit count, flags, characters. Nothing when the
// characters run past the record.
std::optional<std::string> ReadInlineString(std::string_view data, std::size_t at, bool wideCount);

} // namespace orvantis::catalog::biff
