/*
 * Detects whether a text file's bytes are UTF-8 or UTF-16 and converts such text into
 * Windows-1251. GuessFromByteOrderMark checks a leading byte-order mark against a sample of the
 * file, using CountUtf8 or ReadsAsUtf16 to decide whether the rest agrees; Utf8Scan validates
 * UTF-8 one block at a time for files without a mark. Cp1251Decoder then converts block by block
 * and keeps a character split across blocks in its members, so blocks must arrive in file order
 * and Finish must come once at the end. LeadByte and AcceptableCodePoint are shared by the
 * scanner, the counter and the decoder, so all three judge malformed UTF-8 by the same rules.
 */
#include "core/text/TextDecoding.h"

#include "core/text/Cp1251.h"
#include "core/text/LatinFolding.h"

#include <cstring>

namespace orvantis::text {

namespace {

// Compared with the first three or two bytes of the sample; a sample shorter than a mark gives a
// shorter substr, which never equals it.
constexpr std::string_view Utf8Bom("\xEF\xBB\xBF", 3);
constexpr std::string_view Utf16LeBom("\xFF\xFE", 2);
constexpr std::string_view Utf16BeBom("\xFE\xFF", 2);

// Length class of a UTF-8 lead byte: continuation bytes it announces and the smallest code point
// that many may encode; false for a byte that cannot start a sequence.
bool LeadByte(unsigned char lead, unsigned& extra, char32_t& codePoint, char32_t& minimum) noexcept
{
    // Masks pick the sequence length from the high bits, e.g. 0xD0 & 0xE0 == 0xC0 gives one
    // continuation byte and a starting value of 0x10. Overlong leads such as 0xC0 and leads
    // 0xF5..0xF7 pass here and are rejected later by AcceptableCodePoint.
    if ((lead & 0xE0u) == 0xC0u) {
        extra = 1;
        codePoint = lead & 0x1Fu;
        minimum = 0x80;
    } else if ((lead & 0xF0u) == 0xE0u) {
        extra = 2;
        codePoint = lead & 0x0Fu;
        minimum = 0x800;
    } else if ((lead & 0xF8u) == 0xF0u) {
        extra = 3;
        codePoint = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return false;
    }
    return true;
}

bool AcceptableCodePoint(char32_t codePoint, char32_t minimum) noexcept
{
    // Rejects overlong forms (C0 80 builds 0, below the minimum 0x80), values beyond 0x10FFFF, and
    // UTF-16 surrogates, which UTF-8 may not encode.
    return codePoint >= minimum && codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

// Length of the ASCII run at the start of [p, end): eight bytes at a time.
std::size_t AsciiRun(const char* p, const char* end) noexcept
{
    const char* start = p;
    while (end - p >= 8) {
        std::uint64_t word = 0;
        // memcpy avoids an unaligned load; the mask tests the high bit of all eight bytes, so byte
        // order does not matter.
        std::memcpy(&word, p, 8);
        if ((word & 0x8080808080808080ull) != 0)
            break;
        p += 8;
    }
    // Finds the exact end of the run within the word that stopped the fast loop, and handles the
    // last fewer than eight bytes.
    while (p < end && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    return static_cast<std::size_t>(p - start);
}

// Counts of a UTF-8 reading of a sample: characters of two or more bytes, and malformed bytes.
// A sequence cut by the sample's end counts as neither.
void CountUtf8(std::string_view sample, std::size_t& valid, std::size_t& invalid) noexcept
{
    std::size_t i = 0;
    while (i < sample.size()) {
        const auto lead = static_cast<unsigned char>(sample[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        unsigned extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (!LeadByte(lead, extra, cp, minimum)) {
            ++invalid;
            ++i;
            continue;
        }
        std::size_t k = 1;
        // Stops at the first non-continuation byte without consuming it, so "\xD0A" counts one
        // malformed sequence and then reads 'A' afresh.
        while (k <= extra && i + k < sample.size() && (static_cast<unsigned char>(sample[i + k]) & 0xC0u) == 0x80u) {
            cp = (cp << 6) | (static_cast<unsigned char>(sample[i + k]) & 0x3Fu);
            ++k;
        }
        // Reaching the sample's end mid-sequence is expected for a cut-off sample, so the rest is
        // not counted at all.
        if (k <= extra && i + k == sample.size())
            break;
        if (k <= extra || !AcceptableCodePoint(cp, minimum))
            ++invalid;
        else
            ++valid;
        i += k;
    }
}

// Whether a code unit is one a catalogue in UTF-16 plausibly holds: Latin, Cyrillic, the general
// punctuation and the signs Windows-1251 has. A Windows-1251 text read as UTF-16 gives units whose
// high byte is a letter, which falls in none of these ranges.
bool PlausibleUnit(char16_t unit) noexcept
{
    // Surrogates count as plausible so that characters beyond the basic plane, written as pairs,
    // do not weigh against UTF-16.
    return (unit >= 0x0009 && unit < 0x0250) || (unit >= 0x0400 && unit < 0x0530) ||
           (unit >= 0x2000 && unit < 0x2070) || unit == 0x20AC || unit == 0x2116 || unit == 0x2122 ||
           (unit >= 0xD800 && unit < 0xE000);
}

bool ReadsAsUtf16(std::string_view sample, bool littleEndian) noexcept
{
    // An odd final byte is ignored; a sample with no whole unit is never taken as UTF-16.
    const std::size_t units = sample.size() / 2;
    if (units == 0)
        return false;
    std::size_t plausible = 0;
    for (std::size_t i = 0; i < units; ++i) {
        const auto a = static_cast<unsigned char>(sample[2 * i]);
        const auto b = static_cast<unsigned char>(sample[2 * i + 1]);
        const auto unit = static_cast<char16_t>(littleEndian ? (b << 8) | a : (a << 8) | b);
        if (PlausibleUnit(unit))
            ++plausible;
    }
    // At least half must be plausible: 10 units with 5 plausible gives 10 >= 10, which is
    // accepted.
    return plausible * 2 >= units;
}

} // namespace

EncodingGuess GuessFromByteOrderMark(std::string_view head) noexcept
{
    if (head.size() > EncodingSampleSize)
        head = head.substr(0, EncodingSampleSize);
    if (head.substr(0, 3) == Utf8Bom) {
        std::size_t valid = 0;
        std::size_t invalid = 0;
        // With nothing after the mark both counts stay 0 and the mark is believed; a tie of
        // malformed and valid also keeps UTF-8.
        CountUtf8(head.substr(3), valid, invalid);
        // Mostly malformed after the mark: a Windows-1251 text that begins with these letters.
        if (invalid > valid)
            return {};
        return {TextEncoding::Utf8, 3};
    }
    if (head.substr(0, 2) == Utf16LeBom && ReadsAsUtf16(head.substr(2), true))
        return {TextEncoding::Utf16Le, 2};
    if (head.substr(0, 2) == Utf16BeBom && ReadsAsUtf16(head.substr(2), false))
        return {TextEncoding::Utf16Be, 2};
    return {};
}

void Utf8Scan::Feed(std::string_view block) noexcept
{
    const char* p = block.data();
    const char* end = p + block.size();
    while (m_valid && p < end) {
        if (m_needed == 0) {
            p += AsciiRun(p, end);
            if (p == end)
                break;
            m_nonAscii = true;
            const auto lead = static_cast<unsigned char>(*p);
            // Leads C2..DF can never be overlong or out of range, so a complete two-byte pair
            // needs no code-point check; a pair split across blocks goes through LeadByte instead.
            if (lead >= 0xC2 && lead <= 0xDF && end - p >= 2 && (static_cast<unsigned char>(p[1]) & 0xC0u) == 0x80u) {
                p += 2; // a whole two-byte character: always valid
                continue;
            }
            // Sets m_needed, m_codePoint and m_minimum, so the sequence can continue into the next
            // Feed call.
            if (!LeadByte(lead, m_needed, m_codePoint, m_minimum)) {
                m_valid = false;
                break;
            }
            ++p;
            continue;
        }
        const auto byte = static_cast<unsigned char>(*p);
        if ((byte & 0xC0u) != 0x80u) {
            m_valid = false;
            break;
        }
        m_codePoint = (m_codePoint << 6) | (byte & 0x3Fu);
        ++p;
        // The code point is judged only after its last continuation byte.
        if (--m_needed == 0 && !AcceptableCodePoint(m_codePoint, m_minimum))
            m_valid = false;
    }
}

void Utf8Scan::Finish() noexcept
{
    // A sequence still waiting at the end of the text makes the whole text invalid.
    if (m_needed != 0)
        m_valid = false;
}

char* Cp1251Decoder::PutLost(char* out, bool malformed) noexcept
{
    *out++ = '?';
    ++m_lost;
    // Lost counts every '?', while Malformed counts only those from bad input, not unmappable
    // characters.
    m_malformed += malformed ? 1 : 0;
    return out;
}

char* Cp1251Decoder::PutCodePoint(char32_t codePoint, char* out) noexcept
{
    // Order matters: a direct mapping comes first, then combining marks are dropped without
    // counting as lost, then folding may write several bytes, and only after that does '?' count
    // as lost.
    if (const int byte = FromUnicode(codePoint); byte >= 0) {
        *out++ = static_cast<char>(static_cast<unsigned char>(byte));
        return out;
    }
    if (IsCombiningMark(codePoint))
        return out;
    const std::string_view folded = FoldForCp1251(codePoint);
    if (folded.empty())
        return PutLost(out, false);
    for (const char c : folded)
        *out++ = c;
    return out;
}

char* Cp1251Decoder::Decode(std::string_view block, char* out) noexcept
{
    switch (m_encoding) {
    case TextEncoding::Cp1251:
        // Windows-1251 input is copied unchanged with no state, so Finish writes nothing for it.
        std::memcpy(out, block.data(), block.size());
        return out + block.size();
    case TextEncoding::Utf8:
        return DecodeUtf8(block, out);
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
        break;
    }
    return DecodeUtf16(block, out);
}

void Cp1251Decoder::Decode(std::string_view block, std::string& out)
{
    const std::size_t start = out.size();
    // Grows to the largest possible output, then trims to the bytes actually written.
    out.resize(start + block.size() + MaxExtraBytes);
    out.resize(static_cast<std::size_t>(Decode(block, out.data() + start) - out.data()));
}

char* Cp1251Decoder::DecodeUtf8(std::string_view block, char* w) noexcept
{
    const char* p = block.data();
    const char* end = p + block.size();
    while (p < end) {
        if (m_needed == 0) {
            const auto lead = static_cast<unsigned char>(*p);
            if (lead < 0x80) {
                const std::size_t run = AsciiRun(p, end);
                std::memcpy(w, p, run);
                w += run;
                p += run;
                continue;
            }
            // Two-byte characters (Cyrillic, Latin-1) whole in the block: the common case.
            if (lead >= 0xC2 && lead <= 0xDF && end - p >= 2 && (static_cast<unsigned char>(p[1]) & 0xC0u) == 0x80u) {
                w = PutCodePoint(
                    (static_cast<char32_t>(lead & 0x1Fu) << 6) | (static_cast<unsigned char>(p[1]) & 0x3Fu), w);
                p += 2;
                continue;
            }
            if (!LeadByte(lead, m_needed, m_codePoint, m_minimum))
                w = PutLost(w, true); // a stray continuation byte or a byte no sequence starts with
            ++p;
            continue;
        }
        const auto byte = static_cast<unsigned char>(*p);
        if ((byte & 0xC0u) != 0x80u) {
            // The sequence is cut short: one '?' for it, and the byte starts afresh.
            m_needed = 0;
            w = PutLost(w, true);
            continue;
        }
        m_codePoint = (m_codePoint << 6) | (byte & 0x3Fu);
        ++p;
        if (--m_needed == 0)
            w = AcceptableCodePoint(m_codePoint, m_minimum) ? PutCodePoint(m_codePoint, w) : PutLost(w, true);
    }
    return w;
}

char* Cp1251Decoder::DecodeUtf16(std::string_view block, char* w) noexcept
{
    const bool littleEndian = m_encoding == TextEncoding::Utf16Le;
    const auto unitAt = [littleEndian](unsigned first, unsigned second) {
        return static_cast<char16_t>(littleEndian ? (second << 8) | first : (first << 8) | second);
    };
    const auto put = [&](char16_t unit) {
        if (m_highSurrogate != 0) {
            const bool paired = unit >= 0xDC00 && unit <= 0xDFFF;
            m_highSurrogate = 0;
            // A pair is a character beyond the basic plane (never in the code page); a lone high
            // surrogate is malformed.
            w = PutLost(w, !paired);
            if (paired)
                return;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF)
            m_highSurrogate = unit;
        else if (unit >= 0xDC00 && unit <= 0xDFFF)
            w = PutLost(w, true);
        else
            w = PutCodePoint(unit, w);
    };
    std::size_t i = 0;
    // The byte left from the last block joins the first byte of this one to form a unit.
    if (m_oddByte >= 0 && !block.empty()) {
        put(unitAt(static_cast<unsigned>(m_oddByte), static_cast<unsigned char>(block[0])));
        m_oddByte = -1;
        i = 1;
    }
    for (; i + 1 < block.size(); i += 2)
        put(unitAt(static_cast<unsigned char>(block[i]), static_cast<unsigned char>(block[i + 1])));
    if (i < block.size())
        m_oddByte = static_cast<unsigned char>(block[i]);
    return w;
}

char* Cp1251Decoder::Finish(char* out) noexcept
{
    if (m_needed != 0) {
        m_needed = 0;
        out = PutLost(out, true);
    }
    // In a UTF-16 decoder a waiting surrogate and an odd byte can both remain, giving two '?';
    // UTF-8 leaves at most one.
    if (m_highSurrogate != 0) {
        m_highSurrogate = 0;
        out = PutLost(out, true);
    }
    if (m_oddByte >= 0) {
        m_oddByte = -1;
        out = PutLost(out, true);
    }
    return out;
}

void Cp1251Decoder::Finish(std::string& out)
{
    const std::size_t start = out.size();
    out.resize(start + MaxExtraBytes);
    out.resize(static_cast<std::size_t>(Finish(out.data() + start) - out.data()));
}

std::string DecodeToCp1251(std::string_view bytes, TextEncoding encoding, std::size_t& lost)
{
    Cp1251Decoder decoder(encoding);
    std::string out;
    // Decode resizes for its own headroom, so this reserve only avoids a first reallocation.
    out.reserve(bytes.size());
    decoder.Decode(bytes, out);
    decoder.Finish(out);
    lost = decoder.Lost();
    return out;
}

} // namespace orvantis::text
