#pragma once
// Icon handles: an icon the platform's calls hand out (an icon extracted
// from a file, a file type's icon) lives in one table of the process until
// DestroyIcon frees it. A handle is a number, never a pointer: a freed or
// made-up handle is refused, never followed. The table holds at most
// kMaxIconHandles icons, as the platform bounds a process's objects, so a
// caller that never frees its icons meets a failure, not an exhausted memory.
#include <cstddef>
#include <cstdint>
#include <memory>

class TCanvas;
class TIcon;

struct TIconHandle; // never defined: a handle is a number
using HICON = TIconHandle*;

inline constexpr size_t kMaxIconHandles = 10000;

// The table takes the icon; null for an empty icon or a full table.
HICON CreateIconHandle(std::unique_ptr<TIcon> icon);
// The icon of a live handle (the table keeps it); null for any other value.
TIcon* IconOfHandle(HICON icon);
// Frees the icon; false for a handle that is not live.
bool DestroyIcon(HICON icon);
// Draws the icon at its size, its masked pixels leaving the canvas as it is;
// false for a handle that is not live.
bool DrawIcon(TCanvas& canvas, int32_t x, int32_t y, HICON icon);
// How many icons the table holds.
size_t IconHandleCount();
