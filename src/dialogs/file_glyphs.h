#pragma once
// The pictures of the load and save buttons of the library's dialogs,
// drawn by code (21 x 21, RGBA): an open folder and a diskette.
#include <memory>

class TPNGObject;

std::unique_ptr<TPNGObject> LoadGlyph();
std::unique_ptr<TPNGObject> SaveGlyph();
