// The rich text (RTF) reader of the wide rich edit: any bytes give a document
// whose text is at most two units a byte, with at most a paragraph a byte;
// the document written as rich text reads back to the same document, and
// that writing is the same again.
#include "fuzz_target.h"
#include "unicode/controls/uc_rich_text.h"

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
    };
}

std::vector<std::string> FuzzDictionary() {
    return {"{\\rtf1", "\\par",      "\\'",       "\\u",     "\\uc",  "\\fonttbl", "\\colortbl",
            "\\f",     "\\fcharset", "\\ansicpg", "\\cell",  "\\row", "\\bin",     "{\\*",
            "\\pn",    "\\pnlvlblt", "\\pard",    "\\plain", "\\fs",  "\\cf",      "\\red",
            "\\b",     "\\qc",       "\\li",      "\\fi"};
}
