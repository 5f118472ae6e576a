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
#include "platform/rtl/string_types.h"
#include "platform/ui/controls/rich_text_format.h"

// The document of rich text; bytes that are no rich text are one plain
// text in the system's 8-bit code page, CR LF or LF breaking its paragraphs.
TRichDocument RichTextToDocument(const AnsiString& rtf);
// Its text, with CR LF between paragraphs.
WideString RichTextToText(const AnsiString& rtf);
AnsiString DocumentToRichText(const TRichDocument& document);
// A text of one format (the control's).
AnsiString TextToRichText(const WideString& text);
