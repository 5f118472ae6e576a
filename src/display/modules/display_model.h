#pragma once
// Display models: the board's layout (the window's client size and colour,
// and its modules with their keys) in a scrambled ini file. "lumeno.ini" in
// the start directory is the current model; ".dis" files are the others.
//
// Each load and save works on a fresh private working file in the system's
// temporary directory, removed on every path, so a file left by a crash or
// by another board on the machine never mixes into a model; a start removes
// those a killed board left. A save replaces
// its target only with a complete scrambled copy: a failed save leaves the
// old model whole, is traced and answers false.
#include "platform/rtl/string_types.h"

class TDisplayHost;

// The key of the model files' scrambling.
inline constexpr const char16_t* kDisplayModelKey = u"\x0E\x05\x0B";

// Empties the board, then shows the model's modules. Strict: a module code
// that names no module empties the board and stops. Tolerant: such an entry
// is skipped, with the error box "Bad model" once. A file that cannot be
// read, or whose text is no model, leaves the board empty (traced unless the
// file is missing). True when the model was read whole.
bool LoadDisplay(TDisplayHost& host, const WideString& fileName, bool tolerant);
// Writes the board as a model; false (traced) when the file was not replaced.
bool SaveDisplay(TDisplayHost& host, const WideString& fileName);

// Removes the working files that a killed board left in the temporary
// directory (those of processes that no longer run); for the start.
void RemoveStaleWorkingCopies();
// Renames a model that exists but did not load to
// "<name>.unreadable-<yyyymmdd>-<hhmmss>" (or the first free "-<n>" after it),
// before anything can write over it, and traces it; the new name, "" when it
// could not be renamed (also traced).
WideString KeepUnreadableModel(const WideString& fileName);
