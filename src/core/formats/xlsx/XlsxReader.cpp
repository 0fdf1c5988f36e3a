/*
 * Reads an .xlsx package into WorkbookData by following its relationships. The package's
 * _rels/.rels names the workbook part, the workbook lists its sheets by relationship id, and the
 * workbook's own relationships map those ids to part names and also name the shared strings and
 * styles. ReadArchive fixes the order of reading: the workbook and its sheet list, then the shared
 * strings, then the styles (only for a 1904-based workbook), then the one chosen sheet and its
 * notes through ReadSheet and ReadNotes. Each part is streamed through an XmlHandler subclass by
 * ParsePart, and a handler that meets a limit or a repeated id sets a flag that stops the stream.
 */
#include "core/formats/xlsx/XlsxReader.h"

#include "core/formats/xlsx/XlsxParts.h"
#include "core/formats/xlsx/XmlStream.h"
#include "core/formats/xlsx/ZipArchive.h"
#include "core/io/FileRead.h"
#include "core/text/Cp1251.h"
#include "core/text/TextDecoding.h"
#include "core/text/Texts.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace orvantis::catalog {

using namespace xlsx;

namespace {

// The package's own relationships file, read when ReadRelationships gets an empty part name.
constexpr std::string_view RelationshipsOfPackage = "_rels/.rels";
constexpr std::string_view DefaultWorkbookPart = "xl/workbook.xml";

// The folder part of a part name, with its trailing '/'.
std::string FolderOf(std::string_view part)
{
    // With no slash the folder is empty, so targets of a root-level part resolve against the
    // package root; "xl/worksheets/sheet1.xml" gives "xl/worksheets/".
    const std::size_t slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// A relationship target resolved against the folder of the part that names it.
std::string ResolveTarget(std::string_view baseFolder, std::string_view target)
{
    // A leading '/' makes the target absolute from the package root and drops that slash;
    // otherwise the target is appended to the folder, as in "xl/" + "worksheets/sheet1.xml".
    std::string joined = !target.empty() && target.front() == '/' ? std::string(target.substr(1))
                                                                  : std::string(baseFolder) + std::string(target);
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Splits on '/' and normalises: empty and "." pieces vanish, and ".." removes the piece before
    // it (at the root it is dropped), so "xl/worksheets/" + "../comments1.xml" gives
    // "xl/comments1.xml". The <= also handles the last piece, where find returns npos and min
    // clamps it to the string's end.
    while (start <= joined.size()) {
        const std::size_t slash = std::min(joined.find('/', start), joined.size());
        const std::string piece = joined.substr(start, slash - start);
        if (piece == "..") {
            if (!pieces.empty())
                pieces.pop_back();
        } else if (!piece.empty() && piece != ".") {
            pieces.push_back(piece);
        }
        start = slash + 1;
    }
    // Rejoined with no leading slash, the form used to look parts up and to compare targets.
    std::string out;
    for (const std::string& piece : pieces)
        out += (out.empty() ? "" : "/") + piece;
    return out;
}

// The relationships file of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
std::string RelationshipsOf(std::string_view part)
{
    const std::string folder = FolderOf(part);
    // For a root-level part the folder is empty, which gives "_rels/name.rels".
    return folder + "_rels/" + std::string(part.substr(folder.size())) + ".rels";
}

// ---- Small parts ----

struct Relationship
{
    std::string Id;
    std::string Type; // the last segment of the type URI: "worksheet", "sharedStrings", ...
    std::string Target;
};

// Collects the internal relationships of one relationships part into the caller's vector and
// resolves each target against the folder of the part that the relationships belong to.
class RelationshipsHandler final : public XmlHandler
{
  public:
    RelationshipsHandler(std::string baseFolder, std::vector<Relationship>& out)
        : m_base(std::move(baseFolder)), m_out(out)
    {}
    // Set on the first id met a second time; ShouldStop then ends the parse, and ReadRelationships
    // reports it ahead of any parse error.
    bool Duplicate = false;

    void StartElement(std::string_view name, const std::vector<XmlAttribute>& attributes) override
    {
        if (name != "Relationship")
            return;
        // External ones too: their ids must not repeat either.
        const std::string_view id = Attribute(attributes, "Id");
        if (!m_ids.emplace(id).second) {
            Duplicate = true;
            return;
        }
        if (Attribute(attributes, "TargetMode") == "External")
            return;
        const std::string_view type = Attribute(attributes, "Type");
        // Only what follows the type's last '/' is kept; for a type with no '/', rfind gives npos,
        // npos + 1 wraps to 0, and the whole type is kept.
        m_out.push_back({std::string(id), std::string(type.substr(type.rfind('/') + 1)),
                         ResolveTarget(m_base, Attribute(attributes, "Target"))});
    }
    void EndElement(std::string_view) override {}
    void Text(std::string_view) override {}
    bool ShouldStop() const override { return Duplicate; }

  private:
    std::string m_base;
    std::vector<Relationship>& m_out;
    std::unordered_set<std::string> m_ids;
};

// Relationships of a part; a missing relationships file means none. Two with one id are an
// error: which one a sheet means could not be told.
Result<std::vector<Relationship>> ReadRelationships(const PackageParts& zip, std::string_view part,
                                                    const XlsxLimits& limits)
{
    std::vector<Relationship> relationships;
    // An empty part name selects the package's relationships; any other part selects its own, e.g.
    // "xl/_rels/workbook.xml.rels".
    const std::string rels = part.empty() ? std::string(RelationshipsOfPackage) : RelationshipsOf(part);
    if (!zip.Contains(rels))
        return relationships;
    // Targets resolve against the folder of the owning part, not against the folder of the .rels
    // file.
    RelationshipsHandler handler(FolderOf(part), relationships);
    std::optional<Error> error = ParsePart(zip, rels, limits.OtherPart, limits.XmlToken, handler);
    // Checked before the parse result, so a stop caused by a repeated id is reported as that,
    // whatever ParsePart returns for the stopped parse.
    if (handler.Duplicate)
        return ReadError(ErrorCode::BadFormat, texts::XlsxDuplicateRelationship, rels);
    if (error)
        return *error;
    return relationships;
}

// The first relationship of the given short type, or nullptr; later ones of the same type are
// ignored. The pointer points into the vector and stays valid only while that vector is neither
// changed nor destroyed.
const Relationship* FindByType(const std::vector<Relationship>& relationships, std::string_view type)
{
    for (const Relationship& r : relationships)
        if (r.Type == type)
            return &r;
    return nullptr;
}

struct SheetEntry
{
    std::string Name; // UTF-8 as stored
    std::string RelationshipId;
};

// Gathers the workbook's sheet list in file order, along with its date system.
class WorkbookHandler final : public XmlHandler
{
  public:
    explicit WorkbookHandler(std::uint32_t sheetLimit) : m_sheetLimit(sheetLimit) {}
    std::vector<SheetEntry> Sheets;
    bool Date1904 = false;
    bool TooMany = false;

    void StartElement(std::string_view name, const std::vector<XmlAttribute>& attributes) override
    {
        if (name == "sheet") {
            // With a limit of N, sheet N + 1 sets TooMany and stops the parse; the N sheets
            // already gathered are not added to.
            if (Sheets.size() >= m_sheetLimit)
                TooMany = true;
            else
                Sheets.push_back(
                    {std::string(Attribute(attributes, "name")), std::string(Attribute(attributes, "id"))});
        } else if (name == "workbookPr") {
            // A later workbookPr overrides an earlier one; without any, the workbook keeps the
            // 1900 system.
            Date1904 = IsTrue(Attribute(attributes, "date1904"));
        }
    }
    void EndElement(std::string_view) override {}
    void Text(std::string_view) override {}
    bool ShouldStop() const override { return TooMany; }

  private:
    std::uint32_t m_sheetLimit;
};

// Turns each <si> of the shared strings part into a Windows-1251 entry of strings, with a matching
// flag in lost that tells whether a character was replaced; entry i answers a cell whose "s" value
// is i.
class SharedStringsHandler final : public XmlHandler
{
  public:
    SharedStringsHandler(std::vector<std::string>& strings, std::vector<bool>& lost, std::uint32_t itemLimit)
        : m_strings(strings), m_lost(lost), m_itemLimit(itemLimit)
    {}
    bool TooMany = false;

    void StartElement(std::string_view name, const std::vector<XmlAttribute>& attributes) override
    {
        if (name == "si") {
            m_inItem = true;
            // A new item resets the collector, which discards text left over from an unfinished
            // item.
            m_item.Take();
        } else if (m_inItem) {
            m_item.Start(name);
        } else if (name == "sst") {
            // The count the file claims saves growing the table, when it is believable.
            std::uint32_t count = 0;
            const std::string_view claimed = Attribute(attributes, "uniqueCount");
            // A missing or unreadable uniqueCount leaves count at 0, so nothing is reserved.
            std::from_chars(claimed.data(), claimed.data() + claimed.size(), count);
            // Capped by the item limit and by 2^20, so a claimed uniqueCount of 5000000 with the
            // default limit of 2^21 reserves 1048576 entries; no claim in the file can make the
            // reserve larger.
            m_strings.reserve(std::min(count, std::min(m_itemLimit, std::uint32_t{1} << 20)));
        }
    }
    void EndElement(std::string_view name) override
    {
        if (name == "si" && m_inItem) {
            // With a limit of N, item N + 1 is not stored; TooMany stops the parse and the caller
            // turns it into an error.
            if (m_strings.size() >= m_itemLimit) {
                TooMany = true;
                return;
            }
            bool lost = false;
            m_strings.push_back(ToProgramText(m_item.Take(), lost));
            // strings and lost each grow by one here, so lost[i] belongs to strings[i].
            m_lost.push_back(lost);
            m_inItem = false;
        } else if (m_inItem) {
            m_item.End(name);
        }
    }
    void Text(std::string_view text) override
    {
        if (m_inItem)
            m_item.Text(text);
    }
    bool ShouldStop() const override { return TooMany; }

  private:
    std::vector<std::string>& m_strings;
    std::vector<bool>& m_lost;
    std::uint32_t m_itemLimit;
    StringItemCollector m_item;
    bool m_inItem = false;
};

// Which cell formats show dates or times: only needed to move 1904-based day numbers.
class StylesHandler final : public XmlHandler
{
  public:
    // One flag per <xf> inside <cellXfs>, in file order, so a cell's "s" index selects its flag.
    std::vector<bool> DateStyles;

    void StartElement(std::string_view name, const std::vector<XmlAttribute>& attributes) override
    {
        // Custom formats are remembered by id as they are met, so an xf counts a custom format as
        // a date only if its <numFmt> came earlier in the file.
        if (name == "numFmt") {
            int id = 0;
            const std::string_view idText = Attribute(attributes, "numFmtId");
            std::from_chars(idText.data(), idText.data() + idText.size(), id);
            if (IsDateCode(Attribute(attributes, "formatCode")))
                m_customDates.push_back(id);
        } else if (name == "cellXfs") {
            m_inCellFormats = true;
        } else if (name == "xf" && m_inCellFormats) {
            int id = 0;
            const std::string_view idText = Attribute(attributes, "numFmtId");
            // A missing or unreadable numFmtId leaves id at 0.
            std::from_chars(idText.data(), idText.data() + idText.size(), id);
            DateStyles.push_back(IsBuiltInDate(id) ||
                                 std::find(m_customDates.begin(), m_customDates.end(), id) != m_customDates.end());
        }
    }
    void EndElement(std::string_view name) override
    {
        if (name == "cellXfs")
            m_inCellFormats = false;
    }
    void Text(std::string_view) override {}

  private:
    static bool IsBuiltInDate(int id) noexcept
    {
        // 46 is "[h]:mm:ss", an elapsed time: a duration, never moved.
        return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || id == 45 || id == 47 || (id >= 50 && id <= 58);
    }
    // A format code with a day, month, year, hour or second token outside quotes and brackets,
    // and no elapsed-time token ("[h]", "[mm]", "[ss]"): a duration is the same in both systems.
    static bool IsDateCode(std::string_view code) noexcept
    {
        bool quoted = false;
        int bracket = 0;
        // Examples: "yyyy-mm-dd" reaches 'y' and is a date; "[h]:mm" opens a bracket on 'h' and is
        // a duration; "[Red]0.00" passes over "Red" inside the bracket and finds no token; "0.00"
        // has no token at all.
        for (std::size_t i = 0; i < code.size(); ++i) {
            const char c = code[i];
            // Quotes toggle a literal section, so letters inside "..." are ignored.
            if (c == '"')
                quoted = !quoted;
            else if (quoted)
                continue;
            else if (c == '\\' || c == '_' || c == '*')
                ++i; // the next character is a literal or padding
            else if (c == '[' && i + 1 < code.size() &&
                     std::string_view("hHmMsS").find(code[i + 1]) != std::string_view::npos)
                return false;
            else if (c == '[')
                ++bracket;
            else if (c == ']' && bracket > 0)
                --bracket;
            else if (bracket == 0 && std::string_view("dDmMyYhHsS").find(c) != std::string_view::npos)
                return true;
        }
        // No date or time token was found: a number, text or duration format.
        return false;
    }

    // Ids of the <numFmt> entries whose codes show dates, searched one by one for each xf.
    std::vector<int> m_customDates;
    bool m_inCellFormats = false;
};

} // namespace

namespace {

// Reads the names of all sheets but the cells and notes of sheet sheetIndex only; each failing
// step returns its error at once.
Result<WorkbookData> ReadArchive(const PackageParts& zip, int sheetIndex, int columnLimit, const XlsxLimits& limits)
{
    Result<std::vector<Relationship>> package = ReadRelationships(zip, {}, limits);
    if (!package)
        return package.error();
    const Relationship* office = FindByType(*package, "officeDocument");
    // Without an officeDocument relationship, the usual location is tried; if that part is absent,
    // ParsePart's error is what the caller gets.
    const std::string workbookPart = office != nullptr ? office->Target : std::string(DefaultWorkbookPart);

    WorkbookHandler workbook(limits.Sheets);
    std::optional<Error> workbookError = ParsePart(zip, workbookPart, limits.OtherPart, limits.XmlToken, workbook);
    // Checked before the parse result, so reaching the sheet limit is reported as too many items.
    if (workbook.TooMany)
        return ReadError(ErrorCode::BadFormat, texts::XlsxTooManyItems, workbookPart);
    if (workbookError)
        return *workbookError;
    Result<std::vector<Relationship>> parts = ReadRelationships(zip, workbookPart, limits);
    if (!parts)
        return parts.error();

    // The keys are views into the strings of *parts, which outlives both containers.
    std::unordered_map<std::string_view, const Relationship*> byId;
    // Targets of every relationship that is not a sheet, used below to refuse a sheet whose target
    // is also, for instance, the shared strings part.
    std::unordered_set<std::string_view> otherTargets; // parts that are not sheets
    for (const Relationship& r : *parts) {
        byId.emplace(r.Id, &r);
        if (r.Type != "worksheet" && r.Type != "xlMacrosheet" && r.Type != "chartsheet" && r.Type != "dialogsheet")
            otherTargets.emplace(r.Target);
    }
    WorkbookData data;
    // sheetParts[i] is the part of SheetNames[i].
    std::vector<std::string> sheetParts;
    // Workbook order is kept; entries whose id has no relationship, and chart or dialog sheets,
    // are skipped. So sheetIndex counts only worksheets and macro sheets: with [worksheet,
    // chartsheet, worksheet], index 1 is the third entry.
    for (const SheetEntry& sheet : workbook.Sheets) {
        const auto found = byId.find(sheet.RelationshipId);
        if (found == byId.end())
            continue;
        const Relationship& r = *found->second;
        // Worksheets and macro sheets hold cells; chart sheets and dialogs do not.
        if (r.Type != "worksheet" && r.Type != "xlMacrosheet")
            continue;
        // A sheet read from the shared strings (or styles) would load blank instead of failing.
        if (otherTargets.count(r.Target) > 0)
            return ReadError(ErrorCode::BadFormat, texts::XlsxSheetNotWorksheet, r.Target);
        // The name is unescaped before the code page change, so "_x000D_" becomes a carriage
        // return first.
        data.SheetNames.push_back(text::Utf8ToCp1251(UnescapeCharacters(sheet.Name)));
        sheetParts.push_back(r.Target);
    }
    if (sheetParts.empty())
        return ReadError(ErrorCode::BadFormat, texts::XlsxNoSheets);
    // Checked once all names are gathered, so a bad index fails before any strings or cells are
    // read.
    if (sheetIndex < 0 || static_cast<std::size_t>(sheetIndex) >= sheetParts.size())
        return ReadError(ErrorCode::InvalidArgument, texts::XlsxPartMissing, "sheet " + std::to_string(sheetIndex));

    std::vector<bool> sharedLost;
    // Shared strings are read before the sheet: ReadSheet needs their count and lost flags, and
    // the sheet's own texts are appended after them in data.Strings.
    if (const Relationship* strings = FindByType(*parts, "sharedStrings")) {
        // Named but absent: its cells would load blank.
        if (!zip.Contains(strings->Target))
            return ReadError(ErrorCode::BadFormat, texts::XlsxPartMissing, strings->Target);
        SharedStringsHandler handler(data.Strings, sharedLost, limits.StringItems);
        std::optional<Error> error = ParsePart(zip, strings->Target, limits.StringsPart, limits.XmlToken, handler);
        if (handler.TooMany)
            return ReadError(ErrorCode::BadFormat, texts::XlsxTooManyItems, strings->Target);
        if (error)
            return *error;
    }
    std::vector<bool> dateStyles;
    // Styles matter only for moving 1904 dates, so for a 1900-based workbook they are never read
    // and dateStyles stays empty.
    if (const Relationship* styles = FindByType(*parts, "styles"); workbook.Date1904 && styles) {
        StylesHandler handler;
        if (auto error = ParsePart(zip, styles->Target, limits.OtherPart, limits.XmlToken, handler))
            return *error;
        dateStyles = std::move(handler.DateStyles);
    }

    const std::string& sheetPart = sheetParts[static_cast<std::size_t>(sheetIndex)];
    if (auto error = ReadSheet(zip, sheetPart, sharedLost, dateStyles, workbook.Date1904, columnLimit, limits.SheetPart,
                               limits.XmlToken, data))
        return *error;
    // The sheet's relationships are read only to find its notes, yet a repeated id there still
    // fails the whole read.
    Result<std::vector<Relationship>> sheetRelationships = ReadRelationships(zip, sheetPart, limits);
    if (!sheetRelationships)
        return sheetRelationships.error();
    // Unlike shared strings, a comments part that is named but absent is skipped, and the sheet
    // loads without notes.
    if (const Relationship* notes = FindByType(*sheetRelationships, "comments"); notes && zip.Contains(notes->Target)) {
        if (auto error = ReadNotes(zip, notes->Target, limits.OtherPart, limits.XmlToken, data.Sheet))
            return *error;
    }
    return data;
}

// True only when all eight leading bytes match; a shorter head makes a shorter view, which never
// compares equal.
bool StartsAsCompoundFile(std::string_view head) noexcept
{
    return head.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

} // namespace

// Parts given by the caller skip the encryption check, as there is no file head to look at.
Result<WorkbookData> ReadXlsxParts(const PackageParts& parts, int sheetIndex, int columnLimit, const XlsxLimits& limits)
{
    return ReadArchive(parts, sheetIndex, columnLimit, limits);
}

Result<WorkbookData> ReadXlsxImage(std::string_view fileImage, int sheetIndex, int columnLimit,
                                   const XlsxLimits& limits)
{
    // A password-protected .xlsx is an encrypted package inside a compound file.
    if (StartsAsCompoundFile(fileImage))
        return ReadError(ErrorCode::Encrypted, texts::XlsxEncrypted);
    // Anything that is neither a compound file nor a zip archive is reported as not a zip,
    // whatever OpenMemory's own error says.
    Result<ZipArchive> zip = ZipArchive::OpenMemory(fileImage);
    if (!zip)
        return ReadError(ErrorCode::BadFormat, texts::XlsxNotZip);
    return ReadArchive(*zip, sheetIndex, columnLimit, limits);
}

Result<WorkbookData> ReadXlsxWorkbook(const std::filesystem::path& path, int sheetIndex, int columnLimit,
                                      const XlsxLimits& limits)
{
    // Every error that leaves this function carries the file's path in Error::Path.
    const auto withPath = [&](Error error) {
        error.Path = path.string();
        return error;
    };
    {
        // Only a regular file: a FIFO would block here, a device never end.
        const io::FilePtr file = io::OpenRegularFile(path);
        if (!file)
            return withPath(ReadError(ErrorCode::CannotOpen, texts::CannotOpenFile, path.string()));
        // Zero-filled, and only the got bytes actually read are compared, so a file shorter than
        // eight bytes is never taken as encrypted.
        char head[8] = {};
        const std::size_t got = std::fread(head, 1, sizeof head, file.get());
        if (StartsAsCompoundFile(std::string_view(head, got)))
            return withPath(ReadError(ErrorCode::Encrypted, texts::XlsxEncrypted));
    }
    // The probing handle has been closed at the end of the block above before ZipArchive opens the
    // file itself.
    Result<ZipArchive> zip = ZipArchive::OpenFile(path);
    if (!zip)
        return withPath(zip.error().Code == ErrorCode::CannotOpen
                            ? ReadError(ErrorCode::CannotOpen, texts::CannotOpenFile, path.string())
                            : ReadError(ErrorCode::BadFormat, texts::XlsxNotZip));
    Result<WorkbookData> data = ReadArchive(*zip, sheetIndex, columnLimit, limits);
    if (!data)
        return withPath(data.error());
    return data;
}

} // namespace orvantis::catalog
