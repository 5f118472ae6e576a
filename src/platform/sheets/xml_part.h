#pragma once
// A package's XML part on Qt's stream reader, checked before and while it is
// read: the bytes must be UTF-8 (or UTF-16 with its mark), no document type
// declaration is accepted (no entities to expand), and a reader error
// becomes TSheetError naming the part.
#include <QXmlStreamReader>
#include <string>

#include "platform/rtl/string_types.h"

namespace sheets {

class TXmlPart {
public:
    TXmlPart(std::string bytes, std::string name);
    TXmlPart(const TXmlPart&) = delete;
    TXmlPart& operator=(const TXmlPart&) = delete;
    ~TXmlPart() = default;

    // The next token, the depth kept: a start element counts one deeper
    // until its end. Throws on a reader error or a document type.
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
    // The reader for what the helpers do not cover.
    QXmlStreamReader& Reader() { return FReader; }
    // Throws TSheetError when the reader stopped on an error.
    void Check();

private:
    std::string FBytes;
    std::string FName;
    QXmlStreamReader FReader;
    int FDepth = 0;
};

WideString ToWide(QStringView text);
std::string ToUtf8(QStringView text);
// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF).
bool IsUtf8(const std::string& bytes);

} // namespace sheets
