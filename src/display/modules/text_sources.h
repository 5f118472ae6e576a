#pragma once
// The board's text data sources: integer codes, each with a name for the
// module dialogs and a current text that the mediator computes at each call.
// Text modules read a source's text on their refresh, shapes show while one
// is not empty.
//
// The modules read through ReadTextDataSource, which asks the process-wide
// mediator; tests of the modules install a table of their own in its place.
#include <functional>
#include <map>

#include "platform/rtl/scoped_handler.h"
#include "platform/rtl/string_types.h"

struct TBoardState;

// Codes of the text module that are not sources.
inline constexpr int TEXT_SOURCE_FIXED = 0;
inline constexpr int TEXT_SOURCE_USER_TEXT = 1001;

// Sets the 19 codes with their names (an entry of the same code is replaced).
void ListTextDataSourceNames(std::map<int, WideString>& names);

// The current text of a source on this board, computed at each call; empty
// for a code without source.
WideString GetTextDataSourceValue(const TBoardState& board, int code);
// The same on the process-wide mediator's board, or through the reader
// installed in its place.
WideString ReadTextDataSource(int code);

using TTextSourceReader = std::function<WideString(int code)>;
// Installs a reader in place of the mediator (empty restores it); returns the
// previous one.
TTextSourceReader SetTextSourceReader(TTextSourceReader reader);
using TScopedTextSourceReader = rtl::TScopedHandler<TTextSourceReader, &SetTextSourceReader>;

// The board offers no image data sources: none listed, every code gives
// image 0 of the logo list and no file.
inline void ListImageDataSources(std::map<int, WideString>& /*sources*/) {}
inline int ReadImageSourceIndex(int /*code*/) { return 0; }
inline WideString ReadImageSourceFile(int /*code*/) { return {}; }
