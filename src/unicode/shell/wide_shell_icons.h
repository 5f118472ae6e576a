#pragma once
// What the shell calls share about icons and programs: the icon files of
// the desktop's types (wide_shell_info.cpp), the system image lists, icons
// read from files and programs' headers (wide_shell_icons.cpp).
#include <cstdint>
#include <string>

#include "unicode/shell/wide_shell.h"

// The PNG file of the type's icon (the folder icon for a folder) in the
// desktop's icon themes, nearest a side of size pixels; "" when none.
std::string TypeIconFile(const WideString& name, bool folder, int32_t size);

// Whether the file is an ICO file (by its first bytes).
bool IsIconFile(const WideString& name);
// The system image list of the size (16 x 16 when small, else 32 x 32),
// made on first use.
HIMAGELIST SystemImageList(bool small);
// The index in that list of the icon of the ICO or PNG file, added on its
// first use; -1 when it cannot be read or the list is full.
int SystemIconIndex(const std::string& iconFile, bool small);
// A new handle to a copy of that icon; null when there is none.
HICON SystemIconHandle(int index, bool small);
// SHGFI_EXETYPE's answer for the file.
uint32_t ExecutableType(const WideString& name);
