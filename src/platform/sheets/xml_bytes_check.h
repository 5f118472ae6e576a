#pragma once
// The bytes of an XML part checked as they come, before the XML parser is
// given them: UTF-8 (or UTF-16 with its mark), no document type declaration
// (no entity to expand), no element of more than kMaxXmlAttributes
// attributes. What it refuses never reaches the parser, which compares an
// element's attributes with one another: one tag of a million of them would
// take it minutes.
#include <cstdint>
#include <string>
#include <string_view>

namespace sheets {

class TXmlBytesCheck {
public:
    // `name`: the part's name, in what it throws.
    explicit TXmlBytesCheck(std::string name) : FName(std::move(name)) {}

    // The part's next bytes. Throws TSheetError at the first fault.
    void Add(std::string_view bytes);
    // The part's end: throws TSheetError when its last character is cut short.
    void Finish();

private:
    enum class TEncoding { Unknown, Utf8, Utf16LittleEndian, Utf16BigEndian };
    enum class TMarkup { Text, Open, StartTag, Quoted, EndTag, Instruction, Bang, Comment, CData };

    void AddUtf8(std::string_view bytes);
    void AddUtf16(std::string_view bytes);
    [[noreturn]] void ThrowNotUtf8() const;
    // One character of the markup (a UTF-16 unit; a UTF-8 character's lead
    // byte, 0x80 and above standing for any character that is no ASCII).
    void Markup(uint32_t unit);
    // Whether `unit` ends a construct closed by `mark` repeated `count`
    // times then '>' ("-->", "]]>", "?>").
    bool Ends(uint32_t unit, char mark, int count);

    std::string FName;
    TEncoding FEncoding = TEncoding::Unknown;
    std::string FHead; // the first bytes, until the encoding is known
    // UTF-8: the continuation bytes still due, and the range of the next.
    int FDue = 0;
    uint8_t FLow = 0x80, FHigh = 0xBF;
    int FOddByte = -1; // UTF-16: the first byte of a unit cut between two chunks
    TMarkup FMarkup = TMarkup::Text;
    uint32_t FQuote = 0;
    int FRun = 0; // marks in a row before '>' ("--", "]]", "?")
    size_t FAttributes = 0;
};

} // namespace sheets
