#include "platform/sheets/xml_part.h"

#include "platform/sheets/sheet_error.h"
#include "platform/sheets/sheet_lines.h"

namespace sheets {

namespace {

bool HasUtf16Mark(const std::string& bytes) {
    return bytes.size() >= 2 && ((uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE) ||
                                 (uint8_t(bytes[0]) == 0xFE && uint8_t(bytes[1]) == 0xFF));
}

} // namespace

bool IsUtf8(const std::string& bytes) {
    size_t i = 0, n = bytes.size();
    while (i < n) {
        uint8_t b = uint8_t(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t length = b >= 0xC2 && b <= 0xDF   ? 2
                        : b >= 0xE0 && b <= 0xEF ? 3
                        : b >= 0xF0 && b <= 0xF4 ? 4
                                                 : 0;
        if (length == 0 || n - i < length) return false;
        uint8_t second = uint8_t(bytes[i + 1]);
        uint8_t low = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
        uint8_t high = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
        if (second < low || second > high) return false;
        for (size_t k = 2; k < length; ++k)
            if ((uint8_t(bytes[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

WideString ToWide(QStringView text) {
    return WideString(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

std::string ToUtf8(QStringView text) { return text.toUtf8().toStdString(); }

TXmlPart::TXmlPart(std::string bytes, std::string name)
    : FBytes(std::move(bytes)), FName(std::move(name)) {
    if (!HasUtf16Mark(FBytes) && !IsUtf8(FBytes))
        throw TSheetError("the file is damaged: " + FName + " is not valid UTF-8");
    FReader.addData(QByteArray::fromRawData(FBytes.data(), qsizetype(FBytes.size())));
}

void TXmlPart::Check() {
    if (FReader.hasError())
        throw TSheetError("the file is damaged: " + FName + " is not valid XML (" +
                          FReader.errorString().toStdString() + ")");
}

QXmlStreamReader::TokenType TXmlPart::Next() {
    if (FReader.atEnd()) {
        Check();
        // The whole data was given at once: an end without error is premature.
        throw TSheetError("the file is damaged: " + FName + " ends too early");
    }
    QXmlStreamReader::TokenType token = FReader.readNext();
    switch (token) {
    case QXmlStreamReader::StartElement:
        ++FDepth;
        break;
    case QXmlStreamReader::EndElement:
        --FDepth;
        break;
    case QXmlStreamReader::DTD:
        throw TSheetError("the file is damaged: " + FName + " declares a document type");
    case QXmlStreamReader::Invalid:
        Check();
        break;
    default:
        break;
    }
    return token;
}

void TXmlPart::Skip() {
    FReader.skipCurrentElement();
    Check();
    --FDepth;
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
    int depth = FDepth;
    for (;;) {
        QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::EndElement && FDepth < depth) return text;
        if (token == QXmlStreamReader::Characters && text.size() <= kMaxCellUnits)
            text += ToWide(FReader.text());
    }
}

} // namespace sheets
