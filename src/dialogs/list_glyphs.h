#pragma once
// The pictures of the list buttons of the library's dialogs, drawn by code
// (21 x 21, RGBA): a funnel over three lines (a list of filters), and the
// arrows that move a line up and down.
#include <memory>

class TPNGObject;

std::unique_ptr<TPNGObject> FiltersGlyph();
std::unique_ptr<TPNGObject> UpGlyph();
std::unique_ptr<TPNGObject> DownGlyph();
