#pragma once

// A streaming XML reader for the parts of an .xlsx workbook: element starts and ends with their
// local names (namespace prefixes dropped) and attributes, and character data, fed block by
// block so that a large sheet never sits in memory whole.
// A document type declaration is refused outright: no workbook part has one, and refusing it
// rules out external entities and entity-expansion bombs before any is read.
// The parser is handed whole tokens only (a tag, a comment, a run of text): expat scans an
// unfinished token again from its start on every block, so a token of tens of megabytes fed in
// blocks would cost time quadratic in its length. A token longer than the stream's limit is an
// error (TooLong) before it is buffered.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvantis::catalog {

struct XmlAttribute
{
    std::string_view Name; // local name
    std::string_view Value;
};

class XmlHandler
{
  public:
    virtual ~XmlHandler() = default;
    // The views are valid only during the call.
    virtual void StartElement(std::string_view name, const std::vector<XmlAttribute>& attributes) = 0;
    virtual void EndElement(std::string_view name) = 0;
    // Character data, possibly in several pieces for one text node.
    virtual void Text(std::string_view text) = 0;
    // Asked after each callback; true stops the parse (reported as Stopped).
    virtual bool ShouldStop() const { return false; }
};

class XmlStream
{
  public:
    // maxToken: bytes of the longest tag, comment, processing instruction or text run accepted.
    explicit XmlStream(XmlHandler& handler, std::size_t maxToken = std::size_t{1} << 20);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    enum class Status
    {
        Ok,
        Malformed, // not well-formed, or ended early
        Doctype,   // a document type declaration
        Stopped,   // the handler asked to stop
        TooLong,   // a token longer than the limit
    };
    // Feeds the next block; last marks the end of the document.
    Status Feed(std::string_view block, bool last);

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Parses a whole document held in memory.
XmlStream::Status ParseXml(std::string_view document, XmlHandler& handler, std::size_t maxToken = std::size_t{1} << 20);

} // namespace orvantis::catalog
