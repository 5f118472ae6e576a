#pragma once
// Rich text (RTF) as the wide rich edit reads and writes it.
//
// Reading keeps the characters and the formats the rich edit shows:
//   characters   plain bytes and \'hh in the code page of their font's
//                \fcharset, else of the document's \ansicpg (Windows-1252
//                without one); \uN with its \ucN fallback skipped; the
//                symbols \tab \~ \lquote \rquote \ldblquote \rdblquote
//                \emdash \endash \bullet \emspace \enspace and the escaped
//                \ { }
//   breaks       \par \line \row \page \sect begin a paragraph; \cell is a
//                tab between the cells of a row
//   characters'  font (\fN of the font table), size (\fsN), \b \i \ul
//   formats      \strike, colour (\cfN of the colour table), \plain
//   paragraphs'  \ql \qc \qr, \fiN \liN \riN (twips), a bullet (\pn with
//   formats      \pnlvlblt), \pard
// It drops every other control word and the groups that hold no text of the
// document (\* destinations, style sheet, information, pictures, headers and
// footers, the old bullet text), and skips \binN's N bytes. Groups deeper
// than 1,000 share the state of the deepest.
//
// Writing gives a document of 7-bit bytes (\uN? for the rest) with a font
// and a colour table, that reads back to the same document.
#include <cstddef>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_types.h"
#include "platform/ui/controls/rich_text_format.h"

// What reading builds at most. A document past any of them is refused
// whole: a paste of 40 MB of paragraph marks held the window a minute and
// took 3 GB, and the view lays out a paragraph in a time that grows with
// the square of its runs, and of its length where no blank breaks it.
// Within them a paste takes about a second. A real document stays far
// below them: 150 pages (500,000 characters), paragraphs of three pages,
// of 500 changes of format, a thousand fonts or colours.
struct TRichTextBounds {
    size_t Paragraphs = 10'000;
    size_t Runs = 50'000;
    size_t RunsInParagraph = 500;
    // UTF-16 units of the text, and of one paragraph.
    size_t Characters = 500'000;
    size_t CharactersInParagraph = 10'000;
    // Entries of the font table and of the colour table, each.
    size_t TableEntries = 1'000;
    // UTF-16 units of a font's name (and its bytes not yet decoded).
    size_t NameLength = 1'000;
    // Control words and symbols, read or skipped: the time of a document
    // that builds nothing.
    size_t ControlWords = 4'000'000;
};

// Rich text past a bound: "Le texte enrichi dépasse la taille permise
// (10000 paragraphes)". A stream's read error, for the files it comes from.
class ERichTextTooLarge : public EReadError {
public:
    using EReadError::EReadError;
};

// The document of rich text; bytes that are no rich text are one plain
// text in the system's 8-bit code page, CR LF or LF breaking its paragraphs.
// Raises ERichTextTooLarge past a bound.
TRichDocument RichTextToDocument(const AnsiString& rtf, const TRichTextBounds& bounds = {});
// Its text, with CR LF between paragraphs; bounded the same way.
WideString RichTextToText(const AnsiString& rtf, const TRichTextBounds& bounds = {});
// A plain text's paragraphs (CR LF, CR or LF between them), bounded the
// same way.
TRichDocument TextToDocument(const WideString& text, const TRichTextBounds& bounds = {});
AnsiString DocumentToRichText(const TRichDocument& document);
// A text of one format (the control's).
AnsiString TextToRichText(const WideString& text);
