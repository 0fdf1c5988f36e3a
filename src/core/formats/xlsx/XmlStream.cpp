#include "core/formats/xlsx/XmlStream.h"

#include <climits>
#include <cstring>
#include <expat.h>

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

} // namespace

struct XmlStream::Impl
{
    XmlHandler& Handler;
    XML_Parser Parser = nullptr;
    Status Outcome = Status::Ok;
    std::vector<XmlAttribute> Attributes;

    explicit Impl(XmlHandler& handler) : Handler(handler) {}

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

XmlStream::XmlStream(XmlHandler& handler) : m_impl(std::make_unique<Impl>(handler))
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
    if (m_impl->Outcome != Status::Ok)
        return m_impl->Outcome;
    // expat takes int lengths: hand over large blocks in pieces.
    constexpr std::size_t Piece = std::size_t{1} << 30;
    do {
        const std::size_t take = std::min(block.size(), Piece);
        const bool final = last && take == block.size();
        if (XML_Parse(m_impl->Parser, block.data(), static_cast<int>(take), final ? XML_TRUE : XML_FALSE) !=
            XML_STATUS_OK) {
            if (m_impl->Outcome == Status::Ok)
                m_impl->Outcome = Status::Malformed;
            return m_impl->Outcome;
        }
        block.remove_prefix(take);
    } while (!block.empty());
    return m_impl->Outcome;
}

XmlStream::Status ParseXml(std::string_view document, XmlHandler& handler)
{
    XmlStream stream(handler);
    return stream.Feed(document, true);
}

} // namespace orvantis::catalog
