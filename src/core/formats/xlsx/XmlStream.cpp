#include "core/formats/xlsx/XmlStream.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <expat.h>
#include <string>

namespace orvantis::catalog {

namespace {

// Names as written ("x:c" or "c"); the handler sees the part after the prefix. Workbook parts
// use fixed namespaces, so resolving them (slow in expat) would tell nothing more.
std::string_view LocalName(const XML_Char* name) noexcept
{
    std::string_view full(name);
    const std::size_t colon = full.rfind(':');
    return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

// Follows the bytes of a document closely enough to tell where its tokens end, without checking
// them (expat does that). A boundary is a place where no token is open.
class TokenScanner
{
  public:
    explicit TokenScanner(std::size_t maxToken) : m_max(maxToken) {}

    // Scans block; boundary becomes the offset of the last boundary in it (npos if none).
    // False when a token grows past the limit.
    bool Scan(std::string_view block, std::size_t& boundary) noexcept
    {
        boundary = std::string_view::npos;
        std::size_t i = 0;
        while (i < block.size()) {
            if (m_state == State::Text) {
                // Text runs to the next '<'. expat hands text over as far as it has it, so the
                // parser may have all of it; only its length is watched. Blanks between elements
                // are not kept by any handler, so a long run of them is allowed.
                const void* found = std::memchr(block.data() + i, '<', block.size() - i);
                const std::size_t at = found == nullptr
                                           ? block.size()
                                           : static_cast<std::size_t>(static_cast<const char*>(found) - block.data());
                if (!m_textContent)
                    m_textContent = std::any_of(block.begin() + static_cast<std::ptrdiff_t>(i),
                                                block.begin() + static_cast<std::ptrdiff_t>(at),
                                                [](char c) { return c != ' ' && c != '\n' && c != '\r' && c != '\t'; });
                m_length += at - i;
                if (m_textContent && m_length > m_max)
                    return false;
                boundary = at;
                if (found == nullptr)
                    return true;
                m_state = State::Open;
                m_length = 1;
                m_textContent = false;
                m_prefix.clear();
                i = at + 1;
                continue;
            }
            if (++m_length > m_max)
                return false;
            if (Step(block[i++])) {
                m_state = State::Text;
                m_length = 0;
                m_textContent = false;
                boundary = i;
            }
        }
        return true;
    }

  private:
    enum class State : std::uint8_t
    {
        Text,
        Open,    // after '<'
        Bang,    // after "<!": a comment, a CDATA section or a declaration
        Tag,     // a start or end tag, or a declaration
        Quoted,  // an attribute value inside a tag
        Comment, // "<!--" .. "-->"
        Pi,      // "<?" .. "?>"
        CData,   // "<![CDATA[" .. "]]>"
    };

    // One byte inside markup; true when it ends the token.
    bool Step(char c) noexcept
    {
        const char before1 = m_last1;
        const char before2 = m_last2;
        m_last2 = m_last1;
        m_last1 = c;
        switch (m_state) {
        case State::Open:
            m_state = c == '!' ? State::Bang : c == '?' ? State::Pi : State::Tag;
            m_last1 = m_last2 = '\0';
            return m_state == State::Tag && c == '>';
        case State::Bang:
            m_prefix.push_back(c);
            if (m_prefix == "--") {
                m_state = State::Comment;
                m_last1 = m_last2 = '\0';
            } else if (m_prefix == "[CDATA[") {
                m_state = State::CData;
                m_last1 = m_last2 = '\0';
            } else if (std::string_view("--").substr(0, m_prefix.size()) != m_prefix &&
                       std::string_view("[CDATA[").substr(0, m_prefix.size()) != m_prefix) {
                m_state = State::Tag;
                return c == '>';
            }
            return false;
        case State::Tag:
            if (c == '"' || c == '\'') {
                m_quote = c;
                m_state = State::Quoted;
            }
            return c == '>';
        case State::Quoted:
            if (c == m_quote)
                m_state = State::Tag;
            return false;
        case State::Comment:
            return c == '>' && before1 == '-' && before2 == '-';
        case State::Pi:
            return c == '>' && before1 == '?';
        case State::CData:
            return c == '>' && before1 == ']' && before2 == ']';
        case State::Text:
            break;
        }
        return false;
    }

    std::size_t m_max;
    std::size_t m_length = 0;
    State m_state = State::Text;
    bool m_textContent = false; // the text run holds more than blanks
    char m_quote = '"';
    char m_last1 = '\0';
    char m_last2 = '\0';
    std::string m_prefix; // the bytes after "<!" while they may still open a comment or CDATA
};

} // namespace

struct XmlStream::Impl
{
    XmlHandler& Handler;
    XML_Parser Parser = nullptr;
    Status Outcome = Status::Ok;
    std::vector<XmlAttribute> Attributes;
    TokenScanner Scanner;
    std::string Pending; // the start of a token that has not ended yet

    Impl(XmlHandler& handler, std::size_t maxToken) : Handler(handler), Scanner(maxToken) {}

    Status Parse(std::string_view block, bool last)
    {
        // expat takes int lengths: hand over large blocks in pieces.
        constexpr std::size_t Piece = std::size_t{1} << 30;
        do {
            const std::size_t take = std::min(block.size(), Piece);
            const bool final = last && take == block.size();
            if (XML_Parse(Parser, block.data(), static_cast<int>(take), final ? XML_TRUE : XML_FALSE) !=
                XML_STATUS_OK) {
                if (Outcome == Status::Ok)
                    Outcome = Status::Malformed;
                return Outcome;
            }
            block.remove_prefix(take);
        } while (!block.empty());
        return Outcome;
    }

    void Stop(Status status)
    {
        if (Outcome == Status::Ok)
            Outcome = status;
        XML_StopParser(Parser, XML_FALSE);
    }
    void CheckStop()
    {
        if (Handler.ShouldStop())
            Stop(Status::Stopped);
    }

    static void OnStart(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        auto* self = static_cast<Impl*>(data);
        self->Attributes.clear();
        for (const XML_Char** a = attributes; a[0] != nullptr && a[1] != nullptr; a += 2)
            self->Attributes.push_back({LocalName(a[0]), std::string_view(a[1])});
        self->Handler.StartElement(LocalName(name), self->Attributes);
        self->CheckStop();
    }
    static void OnEnd(void* data, const XML_Char* name)
    {
        auto* self = static_cast<Impl*>(data);
        self->Handler.EndElement(LocalName(name));
        self->CheckStop();
    }
    static void OnText(void* data, const XML_Char* text, int length)
    {
        auto* self = static_cast<Impl*>(data);
        self->Handler.Text(std::string_view(text, static_cast<std::size_t>(length)));
        self->CheckStop();
    }
    static void OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<Impl*>(data)->Stop(Status::Doctype);
    }
    static void OnEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                         const XML_Char*, const XML_Char*)
    {
        static_cast<Impl*>(data)->Stop(Status::Doctype);
    }
};

XmlStream::XmlStream(XmlHandler& handler, std::size_t maxToken) : m_impl(std::make_unique<Impl>(handler, maxToken))
{
    m_impl->Parser = XML_ParserCreate(nullptr);
    if (m_impl->Parser == nullptr)
        throw std::bad_alloc();
    XML_SetUserData(m_impl->Parser, m_impl.get());
    XML_SetElementHandler(m_impl->Parser, &Impl::OnStart, &Impl::OnEnd);
    XML_SetCharacterDataHandler(m_impl->Parser, &Impl::OnText);
    XML_SetStartDoctypeDeclHandler(m_impl->Parser, &Impl::OnDoctype);
    XML_SetEntityDeclHandler(m_impl->Parser, &Impl::OnEntity);
    XML_SetParamEntityParsing(m_impl->Parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlStream::~XmlStream()
{
    XML_ParserFree(m_impl->Parser);
}

XmlStream::Status XmlStream::Feed(std::string_view block, bool last)
{
    Impl& impl = *m_impl;
    if (impl.Outcome != Status::Ok)
        return impl.Outcome;
    std::size_t boundary = 0;
    if (!impl.Scanner.Scan(block, boundary))
        return impl.Outcome = Status::TooLong;
    if (last) {
        if (impl.Pending.empty())
            return impl.Parse(block, true);
        impl.Pending.append(block);
        const std::string whole = std::move(impl.Pending);
        return impl.Parse(whole, true);
    }
    if (boundary == std::string_view::npos) {
        impl.Pending.append(block); // still inside one token
        return impl.Outcome;
    }
    if (impl.Pending.empty()) {
        impl.Parse(block.substr(0, boundary), false);
    } else {
        impl.Pending.append(block.substr(0, boundary));
        const std::string complete = std::move(impl.Pending);
        impl.Parse(complete, false);
    }
    impl.Pending.assign(block.substr(boundary));
    return impl.Outcome;
}

XmlStream::Status ParseXml(std::string_view document, XmlHandler& handler, std::size_t maxToken)
{
    XmlStream stream(handler, maxToken);
    return stream.Feed(document, true);
}

} // namespace orvantis::catalog
