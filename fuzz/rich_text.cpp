// The rich text (RTF) reader of the wide rich edit: any bytes give a document
// whose text is at most two units a byte, with at most a paragraph a byte;
// the document written as rich text reads back to the same document, and
// that writing is the same again. Read again with small bounds (chosen by the
// first byte, so that short inputs pass each of them), it is refused or read
// the same, within those bounds: a bound refuses, it never cuts.
#include <algorithm>

#include "fuzz_target.h"
#include "unicode/controls/uc_rich_text.h"

namespace {

// Each bound from 1 to 8, from the bits of the byte.
TRichTextBounds SmallBounds(uint8_t byte) {
    const auto pick = [byte](int shift) { return size_t{1} + ((byte >> shift) & 7); };
    return TRichTextBounds{pick(0),     pick(1), pick(2), pick(3) * 4,
                           pick(4) * 2, pick(5), pick(3), pick(2) * 8};
}

bool Within(const TRichDocument& document, const TRichTextBounds& bounds) {
    size_t runs = 0, characters = 0;
    for (const TRichParagraph& paragraph : document.Paragraphs) {
        size_t inParagraph = 0;
        for (const TRichRun& run : paragraph.Runs) {
            inParagraph += run.Text.size();
            if (run.Format.Name.size() > bounds.NameLength) return false;
        }
        if (paragraph.Runs.size() > bounds.RunsInParagraph) return false;
        if (inParagraph > bounds.CharactersInParagraph) return false;
        runs += paragraph.Runs.size();
        characters += inParagraph;
    }
    return document.Paragraphs.size() <= bounds.Paragraphs && runs <= bounds.Runs &&
           characters <= bounds.Characters;
}

void CheckSmallBounds(const std::string& bytes, const TRichDocument& unbounded) {
    const TRichTextBounds bounds = SmallBounds(static_cast<uint8_t>(bytes[0]));
    try {
        const TRichDocument document = RichTextToDocument(bytes, bounds);
        FUZZ_CHECK(document == unbounded);
        FUZZ_CHECK(Within(document, bounds));
        FUZZ_CHECK(RichTextToText(bytes, bounds) == RichTextToText(bytes));
    } catch (const ERichTextTooLarge&) {
        // Refused: the tables, the control words or the bytes not decoded
        // yet may have passed a bound that the document does not show.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const TRichDocument document = RichTextToDocument(bytes);
    FUZZ_CHECK(!document.Paragraphs.empty());
    FUZZ_CHECK(document.Paragraphs.size() <= bytes.size() + 1);
    FUZZ_CHECK(document.PlainText().size() <= 2 * bytes.size());
    FUZZ_CHECK(RichTextToText(bytes).size() <= 2 * bytes.size());
    const std::string written = DocumentToRichText(document);
    const TRichDocument again = RichTextToDocument(written);
    FUZZ_CHECK(again == document);
    FUZZ_CHECK(DocumentToRichText(again) == written);
    if (!bytes.empty()) CheckSmallBounds(bytes, document);
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    return {
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil"
        "\\fcharset204 Times New Roman;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
        "\\pard\\qc\\fi-360\\li720\\f0\\fs24 Coupe {\\b Dames}\\par\r\n\\pard\\qr\\cf1\\i "
        "don\\rquote t \\ldblquote x\\rdblquote \\emdash\\endash\\bullet\\par\r\n"
        "{\\pntext\\f0\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'B7}}\\f1 "
        "\\'e0\\'e1\\ul \\u1072?\\ulnone\\strike x\\strike0\\par}",
        "{\\rtf1\\ansi\\ansicpg1251 \\'e0\\'e1\\par\\uc2\\u26481\\'93\\'8c x}",
        "{\\rtf1\\ansi\\ansicpg932 \\'93\\'8c\\'8b\\'9e}",
        "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl A\\cell B\\cell\\row\\pard after\\par}",
        std::string(
            "{\\rtf1 a{\\*\\unknown x}{\\pict\\bin4 {}\\}b{\\field{\\*\\fldinst HYPERLINK ") +
            "x}{\\fldrslt link}}\\\r\nc\\~d\\_e\\{\\}\\\\}",
        "{\\rtf1{\\info{\\title t}}{\\stylesheet{\\s0 Normal;}}\\plain\\b\\i0 x\\b0 y",
        "plain text\r\nwithout rich \xE9 text\n",
        std::string(2000, '{') + "\\rtf1 deep" + std::string(2000, '}'),
        // Tables and runs enough to pass the small bounds.
        std::string("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}{\\f2 Symbol;}{\\f3 Tahoma;}}") +
            "{\\colortbl ;\\red1;\\green2;\\blue3;;;}\\f3\\cf5 a{\\b b}{\\i c}{\\ul d}e\\par "
            "f\\par g\\par h}",
    };
}

std::vector<std::string> FuzzDictionary() {
    return {"{\\rtf1", "\\par",      "\\'",       "\\u",     "\\uc",  "\\fonttbl", "\\colortbl",
            "\\f",     "\\fcharset", "\\ansicpg", "\\cell",  "\\row", "\\bin",     "{\\*",
            "\\pn",    "\\pnlvlblt", "\\pard",    "\\plain", "\\fs",  "\\cf",      "\\red",
            "\\b",     "\\qc",       "\\li",      "\\fi"};
}
