#include "core/io/ShellLink.h"

#include "core/text/Cp1251.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

namespace orvantis::io {

namespace {

// Layout of the shortcut file format (little-endian throughout).
constexpr std::size_t HeaderSize = 0x4C;
constexpr unsigned char LinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr std::size_t LinkFlagsOffset = 20;

enum LinkFlag : std::uint32_t
{
    HasLinkTargetIdList = 0x1,
    HasLinkInfo = 0x2,
    HasName = 0x4,
    HasRelativePath = 0x8,
    IsUnicode = 0x80,
    ForceNoLinkInfo = 0x100,
};

enum LinkInfoFlag : std::uint32_t
{
    VolumeIdAndLocalBasePath = 0x1,
    CommonNetworkRelativeLinkAndPathSuffix = 0x2,
};

constexpr std::size_t LinkInfoMinHeader = 0x1C;
constexpr std::size_t LinkInfoUnicodeHeader = 0x24;
constexpr std::size_t NetworkLinkMinSize = 0x14;
constexpr std::size_t NetworkLinkUnicodeSize = 0x1C;

// A shortcut file is a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t MaxShortcutFileSize = std::uintmax_t{1} << 20;
constexpr int MaxShortcutSteps = 16;

Error Malformed()
{
    return Error{ErrorCode::BadFormat, {}, {}};
}

// Bounds-checked little-endian reads from one block of the file.
class Block
{
  public:
    explicit Block(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t Size() const noexcept { return m_bytes.size(); }
    std::string_view Bytes() const noexcept { return m_bytes; }

    std::optional<std::uint32_t> U16(std::size_t at) const { return Read(at, 2); }
    std::optional<std::uint32_t> U32(std::size_t at) const { return Read(at, 4); }

    std::optional<Block> Sub(std::size_t at, std::size_t size) const
    {
        if (at > m_bytes.size() || size > m_bytes.size() - at)
            return std::nullopt;
        return Block(m_bytes.substr(at, size));
    }

    // An 8-bit text ended by a zero byte inside the block.
    std::optional<std::string> AnsiZ(std::size_t at) const
    {
        if (at >= m_bytes.size())
            return std::nullopt;
        const std::size_t end = m_bytes.find('\0', at);
        if (end == std::string_view::npos)
            return std::nullopt;
        return text::Cp1251ToUtf8(m_bytes.substr(at, end - at));
    }

    // A UTF-16 text ended by a zero unit inside the block.
    std::optional<std::string> UnicodeZ(std::size_t at) const
    {
        std::u16string units;
        for (std::size_t i = at;; i += 2) {
            const auto unit = U16(i);
            if (!unit)
                return std::nullopt;
            if (*unit == 0)
                break;
            units.push_back(static_cast<char16_t>(*unit));
        }
        return Utf16ToUtf8(units);
    }

    static std::string Utf16ToUtf8(std::u16string_view units)
    {
        std::string out;
        out.reserve(units.size());
        for (std::size_t i = 0; i < units.size(); ++i) {
            char32_t cp = units[i];
            if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                units[i + 1] <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (char32_t{units[i + 1]} - 0xDC00);
                ++i;
            } else if (cp >= 0xD800 && cp <= 0xDFFF) {
                cp = 0xFFFD; // a lone surrogate
            }
            AppendUtf8(out, cp);
        }
        return out;
    }

  private:
    std::optional<std::uint32_t> Read(std::size_t at, std::size_t width) const
    {
        if (at > m_bytes.size() || width > m_bytes.size() - at)
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_bytes[at + i])) << (8 * i);
        return value;
    }

    static void AppendUtf8(std::string& out, char32_t cp)
    {
        const auto byte = [&](char32_t value) { out.push_back(static_cast<char>(static_cast<unsigned char>(value))); };
        if (cp < 0x80) {
            byte(cp);
        } else if (cp < 0x800) {
            byte(0xC0 | (cp >> 6));
            byte(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            byte(0xE0 | (cp >> 12));
            byte(0x80 | ((cp >> 6) & 0x3F));
            byte(0x80 | (cp & 0x3F));
        } else {
            byte(0xF0 | (cp >> 18));
            byte(0x80 | ((cp >> 12) & 0x3F));
            byte(0x80 | ((cp >> 6) & 0x3F));
            byte(0x80 | (cp & 0x3F));
        }
    }

    std::string_view m_bytes;
};

// Joins a base and a suffix with exactly one backslash between them (none when either is empty).
std::string JoinWindowsPath(std::string base, const std::string& suffix)
{
    if (suffix.empty())
        return base;
    if (!base.empty() && base.back() != '\\')
        base.push_back('\\');
    return base + suffix;
}

// The UNC name of a network location block, or nothing when it is malformed.
std::optional<std::string> NetworkName(const Block& info, std::size_t offset)
{
    const auto size = info.U32(offset);
    if (!size || *size < NetworkLinkMinSize)
        return std::nullopt;
    const auto block = info.Sub(offset, *size);
    if (!block)
        return std::nullopt;
    const auto nameOffset = block->U32(8);
    if (!nameOffset)
        return std::nullopt;
    if (*nameOffset > NetworkLinkMinSize && block->Size() >= NetworkLinkUnicodeSize) {
        const auto unicodeOffset = block->U32(0x14);
        if (unicodeOffset && *unicodeOffset != 0)
            return block->UnicodeZ(*unicodeOffset);
    }
    return block->AnsiZ(*nameOffset);
}

// The target path of a location block; the network form wins when the block has one.
Result<std::string> LinkInfoTarget(const Block& info)
{
    const auto headerSize = info.U32(4);
    const auto flags = info.U32(8);
    const auto localOffset = info.U32(16);
    const auto networkOffset = info.U32(20);
    const auto suffixOffset = info.U32(24);
    if (!headerSize || !flags || !localOffset || !networkOffset || !suffixOffset || *headerSize < LinkInfoMinHeader ||
        *headerSize > info.Size())
        return Malformed();
    const bool unicodeOffsets = *headerSize >= LinkInfoUnicodeHeader;
    const auto text = [&](std::uint32_t ansiOffset, std::size_t unicodeField) -> std::optional<std::string> {
        if (unicodeOffsets) {
            const auto unicodeOffset = info.U32(unicodeField);
            if (unicodeOffset && *unicodeOffset != 0)
                return info.UnicodeZ(*unicodeOffset);
        }
        return info.AnsiZ(ansiOffset);
    };

    std::string suffix;
    if (*suffixOffset != 0) {
        auto read = text(*suffixOffset, 32);
        if (!read)
            return Malformed();
        suffix = std::move(*read);
    }
    if ((*flags & CommonNetworkRelativeLinkAndPathSuffix) != 0) {
        auto name = NetworkName(info, *networkOffset);
        if (!name)
            return Malformed();
        if (!name->empty())
            return JoinWindowsPath(std::move(*name), suffix);
    }
    if ((*flags & VolumeIdAndLocalBasePath) != 0) {
        auto local = text(*localOffset, 28);
        if (!local)
            return Malformed();
        return JoinWindowsPath(std::move(*local), suffix);
    }
    return std::string();
}

// One counted string of the string-data section; advances at past it.
std::optional<std::string> CountedString(const Block& file, std::size_t& at, bool unicode)
{
    const auto count = file.U16(at);
    if (!count)
        return std::nullopt;
    const std::size_t bytes = std::size_t{*count} * (unicode ? 2 : 1);
    const auto body = file.Sub(at + 2, bytes);
    if (!body)
        return std::nullopt;
    at += 2 + bytes;
    // Windows stops a counted string at a zero, too.
    if (unicode) {
        std::u16string units;
        for (std::size_t i = 0; i < bytes; i += 2) {
            const auto unit = static_cast<char16_t>(*body->U16(i));
            if (unit == 0)
                break;
            units.push_back(unit);
        }
        return Block::Utf16ToUtf8(units);
    }
    const std::string_view ansi = body->Bytes();
    return text::Cp1251ToUtf8(ansi.substr(0, ansi.find('\0')));
}

std::filesystem::path PathFromUtf8(const std::string& text)
{
    return std::filesystem::path(text); // the file system's names are UTF-8 here
}

bool IsFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool Exists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Which path of a parsed shortcut names its target on this system.
std::filesystem::path ChooseTarget(const ShellLink& link, const std::filesystem::path& shortcutFolder)
{
    std::filesystem::path stored = PathFromUtf8(link.Target);
    // A Windows path is not absolute here; it must not be looked up in the current folder.
    if (!link.Target.empty() && stored.is_absolute() && Exists(stored))
        return stored;
    std::filesystem::path relative;
    if (!link.RelativePath.empty()) {
        std::string portable = link.RelativePath;
        std::replace(portable.begin(), portable.end(), '\\', '/');
        relative = (shortcutFolder / PathFromUtf8(portable)).lexically_normal();
        if (Exists(relative))
            return relative;
    }
    return link.Target.empty() ? relative : stored;
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > MaxShortcutFileSize)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

} // namespace

Result<ShellLink> ParseShellLink(std::string_view bytes)
{
    const Block file(bytes);
    const auto headerSize = file.U32(0);
    if (!headerSize || *headerSize != HeaderSize || bytes.size() < HeaderSize ||
        !std::equal(std::begin(LinkClsid), std::end(LinkClsid), bytes.begin() + 4,
                    [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }))
        return Malformed();
    const std::uint32_t flags = *file.U32(LinkFlagsOffset);
    std::size_t at = HeaderSize;

    if ((flags & HasLinkTargetIdList) != 0) {
        const auto idListSize = file.U16(at);
        if (!idListSize || !file.Sub(at + 2, *idListSize))
            return Malformed();
        at += 2 + *idListSize;
    }

    ShellLink link;
    if ((flags & HasLinkInfo) != 0) {
        const auto infoSize = file.U32(at);
        if (!infoSize || *infoSize < LinkInfoMinHeader)
            return Malformed();
        const auto info = file.Sub(at, *infoSize);
        if (!info)
            return Malformed();
        if ((flags & ForceNoLinkInfo) == 0) {
            auto target = LinkInfoTarget(*info);
            if (!target)
                return target.error();
            link.Target = std::move(*target);
        }
        at += *infoSize;
    }

    const bool unicode = (flags & IsUnicode) != 0;
    if ((flags & HasName) != 0 && !CountedString(file, at, unicode))
        return Malformed();
    if ((flags & HasRelativePath) != 0) {
        auto relative = CountedString(file, at, unicode);
        if (!relative)
            return Malformed();
        link.RelativePath = std::move(*relative);
    }
    return link;
}

bool IsShortcutName(const std::filesystem::path& path)
{
    const std::string extension = path.extension().string();
    return text::EqualsIgnoreCase(extension, ".lnk");
}

std::filesystem::path ResolveShortcut(const std::filesystem::path& shortcut)
{
    std::vector<std::filesystem::path> visited;
    std::filesystem::path current = shortcut;
    for (int step = 0; step < MaxShortcutSteps; ++step) {
        if (!IsFile(current))
            return {};
        const auto bytes = ReadSmallFile(current);
        if (!bytes)
            return {};
        const auto link = ParseShellLink(*bytes);
        if (!link)
            return {};
        std::error_code error;
        visited.push_back(std::filesystem::weakly_canonical(current, error));
        std::filesystem::path target = ChooseTarget(*link, current.parent_path());
        if (target.empty() || !IsShortcutName(target) || !IsFile(target))
            return target;
        const std::filesystem::path next = std::filesystem::weakly_canonical(target, error);
        if (std::find(visited.begin(), visited.end(), next) != visited.end())
            return {}; // a cycle of shortcuts
        current = target;
    }
    return {};
}

} // namespace orvantis::io
