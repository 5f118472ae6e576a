#pragma once
// A package's XML part on Qt's stream reader, inflated and given to it a
// chunk at a time, each chunk checked first (TXmlBytesCheck: UTF-8 or
// UTF-16 with its mark, no document type, the attributes of an element);
// the reader's tokens are checked as they come (no document type, the
// bounds of xml_bounds.h), and a reader error becomes TSheetError naming the
// part. A part refused, or left once its reader has what it looks for, is
// inflated no further.
#include <QXmlStreamReader>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/string_types.h"
#include "platform/sheets/xml_bytes_check.h"

namespace sheets {

class TZipArchive;
class TZipEntry;

class TXmlPart {
public:
    // The package's part of that name. Throws TSheetError when it cannot be
    // opened (TZipArchive::Open).
    TXmlPart(const TZipArchive& package, std::string name);
    TXmlPart(const TXmlPart&) = delete;
    TXmlPart& operator=(const TXmlPart&) = delete;
    ~TXmlPart();

    // The next token, the depth kept: a start element counts one deeper
    // until its end. Throws on a reader error, a document type, and past the
    // bounds of depth and namespaces.
    QXmlStreamReader::TokenType Next();
    // Passes over the rest of the current element, children and end included.
    void Skip();
    // The next start element within the element being read at `depth`
    // (0: the whole document), false at its end; throws on a reader error.
    bool NextStart(int depth);
    // The depth of the element the reader is at (1 for the root).
    int Depth() const { return FDepth; }
    QStringView Name() const { return FReader.name(); }
    // An attribute by its local name (any prefix), empty when absent.
    QStringView Attribute(QLatin1StringView localName) const;
    // The text inside the current element and its children, cut to the cell
    // bound; the reader then stands at its end.
    WideString Text();
    // The same, added to `text` within the cell bound (what passes it is
    // left for CleanCellText to cut).
    void AddText(WideString& text);
    // The text of the current characters token added to `text`, within the
    // cell bound.
    void AddCharacters(WideString& text) const;

private:
    // Gives the reader the part's next chunk, checked; false at its end.
    bool Feed();
    // The depth and the namespaces in scope, at a start and an end.
    void Enter();
    void Leave();
    // Throws TSheetError when the reader stopped on an error.
    void Check() const;

    std::string FName;
    std::unique_ptr<TZipEntry> FEntry;
    TXmlBytesCheck FBytes;
    QXmlStreamReader FReader;
    int FDepth = 0;
    // The namespaces each open element declares, and their sum.
    std::vector<size_t> FDeclared;
    size_t FNamespaces = 0;
    bool FEnded = false;
};

WideString ToWide(QStringView text);
std::string ToUtf8(QStringView text);

} // namespace sheets
