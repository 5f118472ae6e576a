#pragma once
// Rich text (RTF) as the wide rich edit reads and writes it: the text of a
// document without its formatting. Reading keeps the characters (plain,
// \'hh in Windows-1252, \uN with its \ucN fallback skipped), \par and \line
// as CR LF, \tab, \~, and the escaped \ { }; it drops every other control
// word and the groups that hold no text (\* destinations, font, colour and
// style tables, information, pictures, headers and footers). Writing gives a
// document that reads back to the same text: 7-bit bytes, \uN? for the rest.
#include "platform/rtl/string_types.h"

// The text of a rich text document, with CR LF between paragraphs; bytes
// that are no rich text are read as Windows-1252 text.
WideString RichTextToText(const AnsiString& rtf);
AnsiString TextToRichText(const WideString& text);
