#pragma once
// What the layout editor does to the board's module list, apart from its
// controls. The selection is a block of rows top..bottom where row i is
// module i (from 1); it may reach past the last module, whose rows are
// empty. Reordering detaches every module and attaches them again in the new
// order, so that the controls draw in list order.

#include "platform/rtl/string_types.h"

class TDisplayHost;

// The modules of rows top..bottom that exist: first = max(top, 1), last =
// min(bottom, count); empty when first > last.
struct TModuleRange {
    int First = 1;
    int Last = 0;
    int Size() const { return Last - First + 1; }
};
TModuleRange SelectedModules(TDisplayHost& host, int top, int bottom);

// Each module of rows top..bottom swaps with the one above it. Nothing when
// top < 2; true when the selection is to move up one row.
bool MoveModulesUp(TDisplayHost& host, int top, int bottom);
// Each module of rows top..bottom swaps with the one below it. Nothing when
// bottom is the last module or after it; true when the selection is to move
// down one row.
bool MoveModulesDown(TDisplayHost& host, int top, int bottom);
// Destroys the selected modules, last first.
void DeleteModules(TDisplayHost& host, int top, int bottom);

// The copy buffer, an ini file: [Parameters] COPY_COUNT, then one section
// Copy<k> per module with COPY_MODULE_TYPE and the module's own keys. The file
// is not emptied first: COPY_COUNT alone says how many sections count.
void CopyModules(TDisplayHost& host, const WideString& bufferFile, int top, int bottom);
// Appends the buffer's modules; a section whose type makes no module is
// skipped. Answers the number of modules added.
int PasteModules(TDisplayHost& host, const WideString& bufferFile);

void MoveModules(TDisplayHost& host, int top, int bottom, int dx, int dy);
void ChangeModulesFontSize(TDisplayHost& host, int top, int bottom, int step);
// Every grid module of the board, selected or not.
void ChangeGridFontSizes(TDisplayHost& host, int step);
// Every module from a board of oldWidth x oldHeight to newWidth x newHeight.
void RescaleModules(TDisplayHost& host, int oldWidth, int newWidth, int oldHeight, int newHeight);
