#pragma once
// The board's two built-in logos, drawn by code: image 0 the publisher's
// ("OXEL", white on blue), image 1 the partner timing brand's ("ZEZ EZIRI",
// white on red). The image module's logo types and the grids draw them.
class TKVImageList;

// Appends the two logos to the list, publisher first.
void AddBoardLogos(TKVImageList& list);
