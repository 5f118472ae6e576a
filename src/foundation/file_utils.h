#pragma once
// Where the program's files live and how their names are taken apart; safe
// existence tests, copy, delete and create; directory listings; text lists
// split from texts and kept in files.
//
// Paths are wide texts. Both '\' and '/' separate directories; the separator
// these functions add is '/'. Every directory they return ends with a
// separator, except the empty text. None of them raises or shows a message:
// failure is a false result, an empty text or an empty list.
#include "foundation/kv_list.h"
#include "platform/rtl/scoped_handler.h"
#include "platform/rtl/string_types.h"

// The current directory at the first call that could read it, kept for the
// rest of the process; the override instead while one is installed.
WideString GetStartDirectory();
// For tests: installs a directory (with its trailing separator) that
// GetStartDirectory answers in place of the real one; an empty text removes
// the override. Returns the previous override.
WideString SetStartDirectoryOverride(WideString directory);
// Installs the override for the life of the guard.
using TScopedStartDirectory = rtl::TScopedHandler<WideString, &SetStartDirectoryOverride>;
// The system's temporary directory, asked at every call.
WideString GetTempDirectory();
// The directory the user chooses, or the start directory when the user
// cancels, with a trailing separator.
WideString SelectDirectory(const WideString& startDirectory);

// The directory part with a trailing separator. Empty for a name without
// directory, and for a text whose first blank comes before its first
// separator (a phrase, not a path).
WideString ExtractPath(const WideString& path);
// The file name, without its extension unless keepExtension.
WideString ExtractName(const WideString& path, bool keepExtension);
// The lower-cased text after the last dot when that dot is among the last
// five characters; empty otherwise.
WideString ExtractExtension(const WideString& path);
// The path with a '/' appended unless it ends with a separator; "" stays "".
WideString IncludeTrailingSeparator(const WideString& path);

bool IsExistingFile(const WideString& name);
// The path itself when that file exists; otherwise the file of the same
// directory whose name differs from it only in case (the first one listed),
// as the timing program's Windows names are written in any case. The path
// unchanged when there is none.
WideString FindFileIgnoringCase(const WideString& path);
bool IsExistingDirectory(const WideString& name);
// Without overwrite, an existing destination makes the copy fail.
bool CopyFileSafe(const WideString& source, const WideString& destination, bool overwrite);
bool DeleteFileSafe(const WideString& name);
// Creates one directory; its parent must exist.
bool MakeDirectory(const WideString& name);

// The names (without directory) of the directory's files, in the order of the
// file system; subdirectories are left out. Empty when the directory is
// missing.
void ListFiles(TKVWideStringList& list, const WideString& directory);

// The list cleared and filled with the CR LF separated lines of the text; an
// empty text has no line, a text ending with CR LF an empty last line.
void SplitWideLines(TKVWideStringList& list, const WideString& text);
void SplitLines(TKVAnsiStringList& list, const AnsiString& text);
// The items with CR LF between them.
WideString JoinWideLines(const TKVWideStringList& list);

// Reads a text file as lines: UTF-16LE, UTF-16BE or UTF-8 by its byte-order
// mark, the system's 8-bit code page without one. On failure the list stays
// empty.
bool LoadWideListFromFile(TKVWideStringList& list, const WideString& path);
// Writes UTF-16LE with a byte-order mark, CR LF after every line.
bool SaveWideListToFile(const TKVWideStringList& list, const WideString& path);
// Writes the 8-bit lines as they are, CR LF after every line.
bool SaveListToFile(const TKVAnsiStringList& list, const WideString& path);

// Writes the sheet an .xls, .xlsx or .ods workbook was saved on as
// tab-separated text, CR LF after every line: in the system's 8-bit code
// page, or UTF-16LE with its byte-order mark when a letter has no place in
// it. A missing source fails before anything is touched; otherwise the
// destination is deleted first, and a workbook that cannot be read fails.
bool ConvertExcelFile(const WideString& source, const WideString& destination);
