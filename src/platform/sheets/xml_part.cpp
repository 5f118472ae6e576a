#include "platform/sheets/xml_part.h"

#include "platform/sheets/sheet_error.h"
#include "platform/sheets/sheet_lines.h"
#include "platform/sheets/xml_bounds.h"
#include "platform/sheets/zip_archive.h"

namespace sheets {

namespace {

// The bytes inflated and given to the reader at a time.
constexpr qsizetype kChunkBytes = 65536;

} // namespace

WideString ToWide(QStringView text) {
    return WideString(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

std::string ToUtf8(QStringView text) { return text.toUtf8().toStdString(); }

TXmlPart::TXmlPart(const TZipArchive& package, std::string name)
    : FName(std::move(name)), FEntry(package.Open(FName)), FBytes(FName) {}

TXmlPart::~TXmlPart() = default;

bool TXmlPart::Feed() {
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    const size_t count = FEntry->Read(chunk.data(), size_t(chunk.size()));
    if (count == 0) {
        FBytes.Finish();
        return false;
    }
    chunk.truncate(qsizetype(count));
    FBytes.Add(std::string_view(chunk.constData(), count));
    FReader.addData(chunk);
    return true;
}

void TXmlPart::Check() const {
    if (FReader.hasError())
        ThrowDamaged(FName + " is not valid XML (" + FReader.errorString().toStdString() + ")");
}

QXmlStreamReader::TokenType TXmlPart::Next() {
    // A reader that asks past the end would otherwise ask for ever.
    if (FEnded) ThrowDamaged(FName + " ends too early");
    QXmlStreamReader::TokenType token = FReader.readNext();
    while (token == QXmlStreamReader::Invalid &&
           FReader.error() == QXmlStreamReader::PrematureEndOfDocumentError && Feed())
        token = FReader.readNext();
    switch (token) {
    case QXmlStreamReader::StartElement:
        Enter();
        break;
    case QXmlStreamReader::EndElement:
        Leave();
        break;
    case QXmlStreamReader::DTD:
        ThrowDamaged(FName + " declares a document type");
    case QXmlStreamReader::Invalid:
        Check();
        ThrowDamaged(FName + " is not valid XML");
    case QXmlStreamReader::EndDocument:
        FEnded = true;
        break;
    default:
        break;
    }
    return token;
}

void TXmlPart::Enter() {
    if (++FDepth > kMaxXmlDepth)
        throw TSheetError(FName + " nests elements more than " + std::to_string(kMaxXmlDepth) +
                          " deep: refused");
    const size_t declared = size_t(FReader.namespaceDeclarations().size());
    FDeclared.push_back(declared);
    FNamespaces += declared;
    if (FNamespaces > kMaxXmlNamespaces)
        throw TSheetError(FName + " declares more than " + std::to_string(kMaxXmlNamespaces) +
                          " namespaces at once: refused");
}

void TXmlPart::Leave() {
    --FDepth;
    if (FDeclared.empty()) return;
    FNamespaces -= FDeclared.back();
    FDeclared.pop_back();
}

void TXmlPart::Skip() {
    const int depth = FDepth;
    while (Next() != QXmlStreamReader::EndElement || FDepth >= depth) {}
}

bool TXmlPart::NextStart(int depth) {
    for (;;) {
        QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::StartElement) return true;
        if (token == QXmlStreamReader::EndDocument) return false;
        if (token == QXmlStreamReader::EndElement && FDepth < depth) return false;
    }
}

QStringView TXmlPart::Attribute(QLatin1StringView localName) const {
    for (const QXmlStreamAttribute& attribute : FReader.attributes())
        if (attribute.name() == localName) return attribute.value();
    return {};
}

WideString TXmlPart::Text() {
    WideString text;
    AddText(text);
    return text;
}

void TXmlPart::AddText(WideString& text) {
    const int depth = FDepth;
    for (;;) {
        QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::EndElement && FDepth < depth) return;
        if (token == QXmlStreamReader::Characters) AddCharacters(text);
    }
}

void TXmlPart::AddCharacters(WideString& text) const {
    // One unit past the bound, so that the cut shows where it is made.
    if (text.size() > kMaxCellUnits) return;
    const QStringView characters = FReader.text();
    text += ToWide(
        characters.first(std::min(characters.size(), qsizetype(kMaxCellUnits + 1 - text.size()))));
}

} // namespace sheets
