#include "platform/sheets/xml_bytes_check.h"

#include "platform/sheets/sheet_error.h"
#include "platform/sheets/xml_bounds.h"

namespace sheets {

void TXmlBytesCheck::Add(std::string_view bytes) {
    if (FEncoding == TEncoding::Unknown) {
        const size_t take = std::min(bytes.size(), 2 - FHead.size());
        FHead.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        if (FHead.size() < 2) return;
        const uint8_t first = uint8_t(FHead[0]), second = uint8_t(FHead[1]);
        FEncoding = first == 0xFF && second == 0xFE   ? TEncoding::Utf16LittleEndian
                    : first == 0xFE && second == 0xFF ? TEncoding::Utf16BigEndian
                                                      : TEncoding::Utf8;
        const std::string head = std::move(FHead);
        FHead.clear();
        Add(head);
    }
    if (FEncoding == TEncoding::Utf8)
        AddUtf8(bytes);
    else
        AddUtf16(bytes);
}

void TXmlBytesCheck::Finish() {
    if (FEncoding == TEncoding::Unknown) {
        FEncoding = TEncoding::Utf8;
        AddUtf8(FHead);
    }
    if (FDue > 0) ThrowNotUtf8();
}

void TXmlBytesCheck::ThrowNotUtf8() const { ThrowDamaged(FName + " is not valid UTF-8"); }

// Well-formed UTF-8 only: no overlong forms, surrogates or code points past
// U+10FFFF.
void TXmlBytesCheck::AddUtf8(std::string_view bytes) {
    for (const char byte : bytes) {
        const uint8_t b = uint8_t(byte);
        if (FDue > 0) {
            if (b < FLow || b > FHigh) ThrowNotUtf8();
            FLow = 0x80, FHigh = 0xBF;
            --FDue;
            continue;
        }
        if (b >= 0x80) {
            FDue = b >= 0xC2 && b <= 0xDF   ? 1
                   : b >= 0xE0 && b <= 0xEF ? 2
                   : b >= 0xF0 && b <= 0xF4 ? 3
                                            : 0;
            if (FDue == 0) ThrowNotUtf8();
            FLow = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
            FHigh = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
        }
        Markup(b);
    }
}

void TXmlBytesCheck::AddUtf16(std::string_view bytes) {
    for (const char byte : bytes) {
        if (FOddByte < 0) {
            FOddByte = uint8_t(byte);
            continue;
        }
        const uint32_t first = uint32_t(FOddByte), second = uint8_t(byte);
        FOddByte = -1;
        Markup(FEncoding == TEncoding::Utf16LittleEndian ? first | second << 8
                                                         : first << 8 | second);
    }
}

bool TXmlBytesCheck::Ends(uint32_t unit, char mark, int count) {
    if (unit == uint32_t(mark)) {
        ++FRun;
        return false;
    }
    const bool ends = unit == '>' && FRun >= count;
    FRun = 0;
    return ends;
}

void TXmlBytesCheck::Markup(uint32_t unit) {
    switch (FMarkup) {
    case TMarkup::Text:
        if (unit == '<') FMarkup = TMarkup::Open;
        break;
    case TMarkup::Open:
        FMarkup = unit == '/'   ? TMarkup::EndTag
                  : unit == '?' ? TMarkup::Instruction
                  : unit == '!' ? TMarkup::Bang
                                : TMarkup::StartTag;
        FAttributes = 0;
        FRun = 0;
        break;
    case TMarkup::StartTag:
        if (unit == '"' || unit == '\'') {
            FQuote = unit;
            FMarkup = TMarkup::Quoted;
        } else if (unit == '=' && ++FAttributes > kMaxXmlAttributes) {
            throw TSheetError(FName + " has an element of more than " +
                              std::to_string(kMaxXmlAttributes) + " attributes: refused");
        } else if (unit == '>') {
            FMarkup = TMarkup::Text;
        }
        break;
    case TMarkup::Quoted:
        if (unit == FQuote) FMarkup = TMarkup::StartTag;
        break;
    case TMarkup::EndTag:
        if (unit == '>') FMarkup = TMarkup::Text;
        break;
    case TMarkup::Instruction:
        if (Ends(unit, '?', 1)) FMarkup = TMarkup::Text;
        break;
    case TMarkup::Bang:
        // "<!--" a comment, "<![CDATA[" a section of text; "<!" and a
        // letter, outside a document type, only "<!DOCTYPE".
        if ((unit | 0x20) >= 'a' && (unit | 0x20) <= 'z')
            ThrowDamaged(FName + " declares a document type");
        FMarkup = unit == '-' ? TMarkup::Comment : unit == '[' ? TMarkup::CData : TMarkup::Text;
        break;
    case TMarkup::Comment:
        if (Ends(unit, '-', 2)) FMarkup = TMarkup::Text;
        break;
    case TMarkup::CData:
        if (Ends(unit, ']', 2)) FMarkup = TMarkup::Text;
        break;
    }
}

} // namespace sheets
