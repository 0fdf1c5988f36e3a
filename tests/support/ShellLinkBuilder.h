#pragma once

// Builds the bytes of Windows shortcut (.lnk) files for tests, block by block as the file format
// lays them out, so that a test can state exactly which blocks a shortcut has.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orvantis::testing {

// Fields say which blocks the shortcut has; the setters chain: ShortcutSpec().Local("C:\\a.csv").
struct ShortcutSpec
{
    std::size_t IdListBytes = 0;                 // an opaque ID list of this size (0: none)
    std::optional<std::string> LocalBase;        // 8-bit local base path (Windows-1251 bytes)
    std::optional<std::u16string> LocalUnicode;  // the same in UTF-16 (a larger location header)
    std::optional<std::string> NetName;          // 8-bit UNC share name
    std::optional<std::u16string> NetUnicode;    // the same in UTF-16
    std::string Suffix;                          // 8-bit common path suffix
    std::optional<std::u16string> SuffixUnicode; // the same in UTF-16
    bool ForceNoLinkInfo = false;
    std::optional<std::string> Name;            // description string
    std::optional<std::u16string> RelativePath; // written as UTF-16 when Unicode, else as 8-bit bytes
    bool Unicode = true;                        // string-data section in UTF-16

    ShortcutSpec& IdList(std::size_t bytes) { return Set(IdListBytes, bytes); }
    ShortcutSpec& Local(std::string path) { return Set(LocalBase, std::move(path)); }
    ShortcutSpec& LocalW(std::u16string path) { return Set(LocalUnicode, std::move(path)); }
    ShortcutSpec& Net(std::string name) { return Set(NetName, std::move(name)); }
    ShortcutSpec& NetW(std::u16string name) { return Set(NetUnicode, std::move(name)); }
    ShortcutSpec& Suffixed(std::string suffix) { return Set(Suffix, std::move(suffix)); }
    ShortcutSpec& SuffixW(std::u16string suffix) { return Set(SuffixUnicode, std::move(suffix)); }
    ShortcutSpec& NoLinkInfo() { return Set(ForceNoLinkInfo, true); }
    ShortcutSpec& Described(std::string name) { return Set(Name, std::move(name)); }
    ShortcutSpec& Relative(std::u16string path) { return Set(RelativePath, std::move(path)); }
    ShortcutSpec& Ansi() { return Set(Unicode, false); }

  private:
    template <typename Field, typename Value> ShortcutSpec& Set(Field& field, Value&& value)
    {
        field = std::forward<Value>(value);
        return *this;
    }
};

namespace shortcut_detail {

inline void U16(std::string& out, std::uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline void U32(std::string& out, std::uint32_t value)
{
    U16(out, value & 0xFFFF);
    U16(out, value >> 16);
}

inline void SetU32(std::string& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline void Utf16Z(std::string& out, std::u16string_view text)
{
    for (const char16_t unit : text)
        U16(out, unit);
    U16(out, 0);
}

inline std::string LinkInfo(const ShortcutSpec& spec)
{
    const bool unicodeHeader = spec.LocalUnicode || spec.SuffixUnicode;
    const std::uint32_t headerSize = unicodeHeader ? 0x24 : 0x1C;
    std::string info(headerSize, '\0');
    std::uint32_t flags = 0;
    const auto here = [&] { return static_cast<std::uint32_t>(info.size()); };
    if (spec.LocalBase) {
        flags |= 1;
        SetU32(info, 12, here()); // volume ID: size, drive type, serial, label offset, empty label
        U32(info, 0x11);
        U32(info, 3);
        U32(info, 0x12345678);
        U32(info, 0x10);
        info.push_back('\0');
        SetU32(info, 16, here());
        info += *spec.LocalBase;
        info.push_back('\0');
    }
    if (spec.NetName) {
        flags |= 2;
        SetU32(info, 20, here());
        const std::size_t start = info.size();
        const std::uint32_t header = spec.NetUnicode ? 0x1C : 0x14;
        info.append(header, '\0');
        SetU32(info, start + 8, header); // net name offset
        SetU32(info, start + 16, 0x20000);
        info += *spec.NetName;
        info.push_back('\0');
        if (spec.NetUnicode) {
            SetU32(info, start + 0x14, static_cast<std::uint32_t>(info.size() - start));
            Utf16Z(info, *spec.NetUnicode);
        }
        SetU32(info, start, static_cast<std::uint32_t>(info.size() - start));
    }
    SetU32(info, 24, here());
    info += spec.Suffix;
    info.push_back('\0');
    if (spec.LocalUnicode) {
        SetU32(info, 28, here());
        Utf16Z(info, *spec.LocalUnicode);
    }
    if (spec.SuffixUnicode) {
        SetU32(info, 32, here());
        Utf16Z(info, *spec.SuffixUnicode);
    }
    SetU32(info, 0, static_cast<std::uint32_t>(info.size()));
    SetU32(info, 4, headerSize);
    SetU32(info, 8, flags);
    return info;
}

inline void CountedString(std::string& out, std::u16string_view text, bool unicode)
{
    U16(out, static_cast<std::uint32_t>(text.size()));
    for (const char16_t unit : text) {
        if (unicode)
            U16(out, unit);
        else
            out.push_back(static_cast<char>(unit & 0xFF));
    }
}

} // namespace shortcut_detail

inline std::string BuildShortcut(const ShortcutSpec& spec)
{
    using namespace shortcut_detail;
    const bool hasInfo = spec.LocalBase || spec.NetName;
    std::uint32_t flags = 0;
    if (spec.IdListBytes > 0)
        flags |= 0x1;
    if (hasInfo)
        flags |= 0x2;
    if (spec.Name)
        flags |= 0x4;
    if (spec.RelativePath)
        flags |= 0x8;
    if (spec.Unicode)
        flags |= 0x80;
    if (spec.ForceNoLinkInfo)
        flags |= 0x100;

    std::string out;
    U32(out, 0x4C);
    static constexpr unsigned char clsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    for (const unsigned char b : clsid)
        out.push_back(static_cast<char>(b));
    U32(out, flags);
    out.append(0x4C - out.size(), '\0'); // attributes, times, size, icon, show command, hot key
    if (spec.IdListBytes > 0) {
        U16(out, static_cast<std::uint32_t>(spec.IdListBytes));
        out.append(spec.IdListBytes, '\x5A');
    }
    if (hasInfo)
        out += LinkInfo(spec);
    if (spec.Name) {
        std::u16string name(spec.Name->begin(), spec.Name->end());
        CountedString(out, name, spec.Unicode);
    }
    if (spec.RelativePath)
        CountedString(out, *spec.RelativePath, spec.Unicode);
    U32(out, 0); // terminal block
    return out;
}

} // namespace orvantis::testing
