#pragma once

// The OLE2 compound-file container of Excel 97 workbooks, in memory: taking the "Workbook"
// stream out of a file image, and wrapping a stream into a new file image. The only place that
// knows the container library.

#include <string>
#include <string_view>

namespace orvantis::catalog::detail {

enum class ContainerStatus
{
    Ok,
    NotCompoundFile,  // not an OLE2 file, or one too damaged to open
    NoWorkbookStream, // a compound file without a workbook (e.g. a Word document)
    OlderWorkbook,    // a "Book" stream: Excel 5/95 (BIFF5) or older
    EncryptedPackage, // a password-protected Office 2007+ workbook
};

struct ContainerRead
{
    ContainerStatus Status = ContainerStatus::NotCompoundFile;
    std::string Stream; // the "Workbook" stream when Status is Ok
};

// Never reads past the image and never allocates more than the image's size for the stream.
ContainerRead ReadWorkbookStream(std::string_view fileImage);

// A compound file holding one stream with the given name and bytes; empty when the container
// library fails.
std::string MakeCompoundFile(const char* streamName, std::string_view bytes);

inline std::string MakeWorkbookFile(std::string_view workbookStream)
{
    return MakeCompoundFile("Workbook", workbookStream);
}

} // namespace orvantis::catalog::detail
