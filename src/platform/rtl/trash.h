#pragma once
// The desktop's trash, in the layout every Linux desktop shares: a trashed
// file or folder lies in the trash's "files" folder, and beside it, in
// "info", "<name>.trashinfo" keeps its original path (URL-escaped) and the
// local date and time of its deletion, so the desktop's file manager shows
// it and can put it back.
//
// The trash is the one of the file's own file system, so nothing is copied:
// the home trash ($XDG_DATA_HOME/Trash, by default ~/.local/share/Trash) for
// a file on the same file system, else the trash at the top of the file's
// file system: "$topdir/.Trash/$uid" when the administrator made
// "$topdir/.Trash" (a folder with the sticky bit, not a link), otherwise
// "$topdir/.Trash-$uid", made when missing. A file that cannot go to a trash
// stays where it is: it is never removed instead.
#include "platform/rtl/string_types.h"

namespace rtl {

// Moves the file, the folder with its contents, or the link (never what it
// points at) to the trash. A name already in the trash takes a number
// ("report (2).txt"). 0 when done, else the errno value (the file untouched).
int MoveToTrash(const WideString& path);

} // namespace rtl
