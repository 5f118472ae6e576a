#pragma once
// Temporary files that carry the id of the process that made them, so that a
// later start can tell the ones a killed process left behind:
// "<name>.tmp-<pid>-XXXXXX" beside a file being replaced (TAtomicFile), and
// "<prefix>-<pid>-<n>.tmp" in a folder of working files.
#include "platform/rtl/string_types.h"

namespace rtl {

// The mkstemp pattern of a replacement of the file at path (an OS path).
AnsiString ReplacementPattern(const AnsiString& path);

// A new empty file "<prefix>-<pid>-<n>.tmp" in the folder (named with its
// trailing separator), made exclusively; its name, "" when none could be made.
WideString CreateWorkingFile(const WideString& directory, const WideString& prefix);

// What processes that no longer run left in the folder: its replacements in
// progress ("<name>.tmp-<pid>-XXXXXX", and "<name>.tmp-XXXXXX" of versions
// that did not name the process), or the prefix's working files. This
// process's own count as left too: call them at start, before the process
// makes any. Each answers how many files it removed.
int RemoveStaleReplacements(const WideString& directory);
int RemoveStaleWorkingFiles(const WideString& directory, const WideString& prefix);

} // namespace rtl
