#pragma once
// TKVScoreboardInfo: the settings record of the library's scoreboard
// support: eleven integers and a text with fixed defaults. The scoreboard
// dialogs that would read it are not part of this program, so nothing gives
// the members a meaning; they keep their order and defaults.
#include <cstdint>
#include <string>

struct TKVScoreboardInfo {
    int32_t Setting1 = 1;
    int32_t Setting2 = 1;
    int32_t Setting3 = 0;
    int32_t Setting4 = 2;
    int32_t Setting5 = 0;
    int32_t Setting6 = 0;
    int32_t Setting7 = 0;
    int32_t Setting8 = 10000;
    int32_t Setting9 = 0;
    int32_t Setting10 = 1;
    int32_t Setting11 = 1;
    std::string Text;
};
