#pragma once
// The clipboard's forms as Qt's mime data: the text and, beside it, rich
// text (RTF) for the programs that take it. Qt stays in this folder's
// sources: only they include this header.
#include <string>

#include <QMimeData>

#include "platform/rtl/string_types.h"

// The mime data of a text and its rich text (none when empty).
QMimeData* ClipboardMimeData(const WideString& text, const std::string& richText);
// The rich text of mime data ("text/rtf", else "application/rtf"); false when
// it holds none, or more than kMaxClipboardRichTextBytes.
bool RichTextOfMimeData(const QMimeData& data, std::string& richText);
