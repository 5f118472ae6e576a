#pragma once
// Pieces of wide paths, as pure text operations (nothing touches the disk
// except WideExpandFileName, which reads the current directory).
//
// Both '\' and '/' are path delimiters, ':' ends a drive, and a name starting
// with two delimiters starts with a share name. The delimiter these functions
// add is '/'. Positions are 1-based.
#include "platform/rtl/string_types.h"

inline constexpr char16_t kWidePathDelim = u'/';

bool WideIsPathDelimiter(const WideString& text, int position);
bool WideIsDelimiter(const WideString& delimiters, const WideString& text, int position);
// Position of the last unit of text found in delimiters; 0 when none.
int WideLastDelimiter(const WideString& delimiters, const WideString& text);

// The path ending in a delimiter ('/' is appended when needed; "" gives "/").
WideString WideIncludeTrailingPathDelimiter(const WideString& path);
WideString WideExcludeTrailingPathDelimiter(const WideString& path);
inline WideString WideIncludeTrailingBackslash(const WideString& path) {
    return WideIncludeTrailingPathDelimiter(path);
}
inline WideString WideExcludeTrailingBackslash(const WideString& path) {
    return WideExcludeTrailingPathDelimiter(path);
}

// A folder's path without its final delimiters ("/a/b//" gives "/a/b"); a
// path of delimiters alone keeps its first ("/").
WideString WideFolderPath(const WideString& path);
// Whether path is folder, or lies under it after a '/'; every path lies in
// the empty folder. Both as WideFolderPath gives them.
bool WidePathLiesIn(const WideString& path, const WideString& folder);

// Up to and including the last delimiter or ':'; empty when none.
WideString WideExtractFilePath(const WideString& name);
// The same without the final delimiter, unless it follows ':' or another
// delimiter or starts the name (so "/" and "D:\" keep it).
WideString WideExtractFileDir(const WideString& name);
// "D:" for a drive, "\\server\share" for a share name, else empty.
WideString WideExtractFileDrive(const WideString& name);
// After the last delimiter or ':'.
WideString WideExtractFileName(const WideString& name);
// From the last '.' of the file name part to the end; else empty.
WideString WideExtractFileExt(const WideString& name);
// The name without its extension, followed by extension (which holds its '.').
WideString WideChangeFileExt(const WideString& name, const WideString& extension);
// The destination named relative to the folder of baseName ("../c/y").
WideString WideExtractRelativePath(const WideString& baseName, const WideString& destName);
// The absolute form of name, from the current directory, with "." and ".."
// resolved and '/' delimiters; a final delimiter is kept.
WideString WideExpandFileName(const WideString& name);
