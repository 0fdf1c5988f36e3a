#pragma once

// Recognising the encoding of a text file (Windows-1251, UTF-8, UTF-16) and turning UTF text into
// the program's Windows-1251 block by block, counting the characters that became '?'.
// Plain functions and small value types; thread-safe as long as each decoder has one user.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvantis::text {

enum class TextEncoding : std::uint8_t
{
    Cp1251,
    Utf8,
    Utf16Le,
    Utf16Be,
};

struct EncodingGuess
{
    TextEncoding Encoding = TextEncoding::Cp1251;
    std::size_t BomSize = 0; // bytes of the byte-order mark to skip (0 when there is none)
};

// Bytes of a file's start that the byte-order-mark test looks at.
inline constexpr std::size_t EncodingSampleSize = std::size_t{64} * 1024;

// The encoding announced by a byte-order mark at the start of head (the file's first bytes, up to
// EncodingSampleSize), or Cp1251 without one. A mark is believed only when the sample after it
// reads as that encoding: a Windows-1251 text that happens to start with "яю" (FF FE) or with
// "п»ї" (EF BB BF) stays Windows-1251. Without a mark the answer is Cp1251; the caller then asks
// Utf8Scan about the whole file.
EncodingGuess GuessFromByteOrderMark(std::string_view head) noexcept;

// Streaming check that a text is valid UTF-8 and holds at least one non-ASCII character (a file
// of ASCII only is the same in both encodings and stays Windows-1251). Feed the blocks in order,
// then call Finish.
class Utf8Scan
{
  public:
    void Feed(std::string_view block) noexcept;
    void Finish() noexcept;
    // False as soon as an invalid sequence was seen; the caller may stop feeding then.
    bool StillValid() const noexcept { return m_valid; }
    // After Finish: valid UTF-8 with a non-ASCII character.
    bool IsUtf8Text() const noexcept { return m_valid && m_nonAscii; }
    // Whether a non-ASCII byte has been seen so far.
    bool SawNonAscii() const noexcept { return m_nonAscii; }

  private:
    bool m_valid = true;
    bool m_nonAscii = false;
    unsigned m_needed = 0;    // continuation bytes still expected
    char32_t m_codePoint = 0; // of the sequence under way
    char32_t m_minimum = 0;   // smallest code point its length may encode
};

// Turns UTF-8 or UTF-16 (either order) into Windows-1251, block by block: a character split
// between two blocks is joined. Malformed sequences, unpaired surrogates, a dangling byte at the
// end and characters the code page cannot hold each become one '?' and are counted in Lost();
// a character the code page lacks but can spell (an accented Latin letter) is folded instead
// (core/text/LatinFolding.h), and a combining mark is dropped.
// Cp1251 passes bytes through unchanged.
class Cp1251Decoder
{
  public:
    explicit Cp1251Decoder(TextEncoding encoding) noexcept : m_encoding(encoding) {}

    // Bytes a call may write beyond the size of its block (a character left over from the last
    // block); Finish writes at most this many.
    static constexpr std::size_t MaxExtraBytes = 2;

    // Writes the Windows-1251 text of block at out, which has room for block.size() +
    // MaxExtraBytes bytes (Windows-1251 never takes more bytes than UTF); returns the end.
    char* Decode(std::string_view block, char* out) noexcept;
    // The same, appended to out.
    void Decode(std::string_view block, std::string& out);
    // Ends the text: an incomplete character left over becomes '?'.
    char* Finish(char* out) noexcept;
    void Finish(std::string& out);
    // Characters that became '?'.
    std::size_t Lost() const noexcept { return m_lost; }
    // Of those, the malformed sequences (the rest were characters the code page cannot hold).
    std::size_t Malformed() const noexcept { return m_malformed; }

  private:
    char* DecodeUtf8(std::string_view block, char* out) noexcept;
    char* DecodeUtf16(std::string_view block, char* out) noexcept;
    char* PutCodePoint(char32_t codePoint, char* out) noexcept;
    char* PutLost(char* out, bool malformed) noexcept;

    TextEncoding m_encoding;
    std::size_t m_lost = 0;
    std::size_t m_malformed = 0;
    // UTF-8: the sequence under way.
    unsigned m_needed = 0;
    char32_t m_codePoint = 0;
    char32_t m_minimum = 0;
    // UTF-16: an odd byte left from the last block, a high surrogate waiting for its partner.
    int m_oddByte = -1;
    char16_t m_highSurrogate = 0;
};

// The whole text at once (for tests and small files); lost receives the count of '?' made.
std::string DecodeToCp1251(std::string_view bytes, TextEncoding encoding, std::size_t& lost);

} // namespace orvantis::text
