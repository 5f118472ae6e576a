#pragma once
// The board's text data sources: integer codes, each with a name for the
// module dialogs and a current text that the mediator computes at each call.
// Text modules read a source's text on their refresh, shapes show while one
// is not empty.
//
// The modules read through ReadTextDataSource, which asks their host's board,
// or the reader their host was given in its place (tests of the modules).
#include <map>

#include "platform/rtl/string_types.h"

class TDisplayHost;
struct TBoardState;

// Codes of the text module that are not sources.
inline constexpr int TEXT_SOURCE_FIXED = 0;
inline constexpr int TEXT_SOURCE_USER_TEXT = 1001;

// The sources' codes, stored in the models (a text's DISPLAY_TYPE, a shape's
// VISIBLE): the numbers never change.
inline constexpr int TEXT_SOURCE_PC_CLOCK = 1;
inline constexpr int TEXT_SOURCE_TITLE = 13;
inline constexpr int TEXT_SOURCE_TITLE1 = 14;
inline constexpr int TEXT_SOURCE_TITLE2 = 15;
inline constexpr int TEXT_SOURCE_RANKING = 91;
inline constexpr int TEXT_SOURCE_RUNNING = 95;
inline constexpr int TEXT_SOURCE_AT_START = 97;
inline constexpr int TEXT_SOURCE_FINISH = 101;
inline constexpr int TEXT_SOURCE_DNS = 102;
inline constexpr int TEXT_SOURCE_DNF = 103;
inline constexpr int TEXT_SOURCE_DSQ = 104;
inline constexpr int TEXT_SOURCE_CLASSIFIED = 109;
inline constexpr int TEXT_SOURCE_LIST = 110;
inline constexpr int TEXT_SOURCE_START_LIST = 111;
inline constexpr int TEXT_SOURCE_DNS_COUNT = 112;
inline constexpr int TEXT_SOURCE_DNF_COUNT = 113;
inline constexpr int TEXT_SOURCE_DSQ_COUNT = 114;
inline constexpr int TEXT_SOURCE_CLASSIFIED_COUNT = 119;
inline constexpr int TEXT_SOURCE_LIST_COUNT = 120;

// Sets the 19 codes with their names (an entry of the same code is replaced).
void ListTextDataSourceNames(std::map<int, WideString>& names);

// The current text of a source on this board, computed at each call; empty
// for a code without source.
WideString GetTextDataSourceValue(const TBoardState& board, int code);
// The same on the host's board, or what the host's reader answers.
WideString ReadTextDataSource(TDisplayHost& host, int code);

// The board offers no image data sources: none listed, every code gives
// image 0 of the logo list and no file.
inline void ListImageDataSources(std::map<int, WideString>& /*sources*/) {}
inline int ReadImageSourceIndex(int /*code*/) { return 0; }
inline WideString ReadImageSourceFile(int /*code*/) { return {}; }
