// The bytes of an XML part as they come: what reads as markup only where it
// is markup, characters and units cut between chunks, and the faults
// refused whatever the chunks.
#include <gtest/gtest.h>

#include <string>

#include "platform/sheets/sheet_error.h"
#include "platform/sheets/xml_bounds.h"
#include "platform/sheets/xml_bytes_check.h"

namespace sheets {
namespace {

// An element of `count` attributes.
std::string Element(size_t count) {
    // Numbering keeps the attribute names distinct, so the count is what a case varies: Element(2)
    // carries a0="0" and a1="1".
    std::string element = "<e";
    for (size_t i = 0; i < count; ++i)
        element += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    return element + "/>";
}

// The bytes as UTF-16 with their mark (ASCII only).
std::string Utf16(const std::string& ascii, bool littleEndian) {
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    // The braces build a string of exactly two chars, so the zero byte is kept; a C string would
    // end at it. Little-endian 'e' becomes 65 00, big-endian 00 65.
    for (char c : ascii)
        bytes += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
    return bytes;
}

// The error the bytes give, given whole and then a byte at a time (the two
// must agree); empty when they pass.
std::string Fault(const std::string& bytes) {
    std::string faults[2];
    for (int bytewise = 0; bytewise < 2; ++bytewise) {
        // Each pass needs a new check, because a check carries its state from one Add to the next.
        TXmlBytesCheck check("part.xml");
        try {
            if (bytewise)
                for (char byte : bytes)
                    check.Add(std::string_view(&byte, 1));
            else
                check.Add(bytes);
            // Finish stays inside the try because some input is at fault only once it ends, such
            // as a character that lacks its last byte.
            check.Finish();
        } catch (const TSheetError& error) {
            // Only TSheetError counts as a refusal; another exception type leaves Fault and fails
            // the test.
            faults[bytewise] = error.what();
        }
    }
    EXPECT_EQ(faults[0], faults[1]);
    return faults[0];
}

TEST(XmlBytesCheck, MarkupCountsOnlyWhereItIsMarkup) {
    // One sign past the bound: were any of these runs counted where it is not markup, its case
    // would be refused.
    const std::string equals(kMaxXmlAttributes + 1, '=');
    // The message spells out 256, so a new value of kMaxXmlAttributes needs a new text here too.
    const std::string tooMany = "part.xml has an element of more than 256 attributes: refused";
    const std::string notUtf8 = "the file is damaged: part.xml is not valid UTF-8";
    const std::string doctype = "the file is damaged: part.xml declares a document type";
    // Accepted rows expect an empty fault. The tag after a comment has blanks and equals signs but
    // no attribute names and is still refused, so the bound does not rest on well-formed
    // attributes. The UTF-8 rows sit at the edges of the encoding: C0 AF and E0 80 AF are long
    // spellings of '/', ED A0 80 would be U+D800, and F4 90 80 80 would be U+110000. The last row,
    // a lone '<', passes: an unfinished tag is not this check's concern.
    const struct {
        const char* Name;
        std::string Bytes;
        std::string Fault;
    } cases[] = {
        {"the bound", "<r>" + Element(kMaxXmlAttributes) + "</r>", ""},
        {"past the bound", "<r>" + Element(kMaxXmlAttributes + 1) + "</r>", tooMany},
        {"past it in UTF-16 LE", Utf16(Element(kMaxXmlAttributes + 1), true), tooMany},
        {"past it in UTF-16 BE", Utf16(Element(kMaxXmlAttributes + 1), false), tooMany},
        {"the bound in UTF-16", Utf16(Element(kMaxXmlAttributes), true), ""},
        {"signs in quoted values",
         "<r a=\"" + equals + "\" b='\"" + equals + "' c=\"'>" + equals + "\"/>", ""},
        {"signs in text, comments, sections and instructions",
         "<?xml version=\"1.0\"?><?pi " + equals + "?><r>" + equals + "<!-- <a " + equals +
             " - -- ->--><![CDATA[<a " + equals + " ] ]] >]]></r><!---->",
         ""},
        {"a tag after a comment counts again",
         "<r><!-- x --><e" + std::string(kMaxXmlAttributes + 1, ' ') + equals + "/></r>", tooMany},
        {"end tags count nothing", "<r></r " + equals + ">", ""},
        {"a document type", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"a\">]><r/>", doctype},
        {"a document type in UTF-16", Utf16("<!doctype r><r/>", false), doctype},
        {"characters of 2, 3 and 4 bytes", "<r a=\"\xC3\xA9\">\xE2\x82\xAC\xF0\x9D\x84\x9E</r>",
         ""},
        {"a mark of UTF-8", "\xEF\xBB\xBF<r/>", ""},
        {"an overlong form", "<r>\xC0\xAF</r>", notUtf8},
        {"an overlong form of 3 bytes", "<r>\xE0\x80\xAF</r>", notUtf8},
        {"a surrogate", "<r>\xED\xA0\x80</r>", notUtf8},
        {"past U+10FFFF", "<r>\xF4\x90\x80\x80</r>", notUtf8},
        {"a lone continuation byte", "<r>\x80</r>", notUtf8},
        {"a character cut by the end", "<r/>\xE2\x82", notUtf8},
        {"a character cut by the next", "<r>\xC3(</r>", notUtf8},
        {"one byte", "<", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fault(c.Bytes), c.Fault) << c.Name;
}

} // namespace
} // namespace sheets
