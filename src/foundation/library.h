#pragma once
// Library shut-down. ReleaseLibrarySingletons frees the library's
// process-wide objects in a fixed order, once, at the end of the main window's
// destructor:
//   1. the release steps registered by the libraries above this one, in the
//      order of registration (the dialog library registers the deletion of
//      its open/save file chooser, DeleteOpenSaveDialog);
//   2. the translation store (DeleteMessageInstance);
//   3. the tracer (DeleteTracerInstance).
// Each step only empties its slot when the object was never made, so a second
// call does nothing, and a later get-or-create makes a new object.

using TLibraryRelease = void (*)();

// Adds a release step; a step registered again is kept once.
void RegisterLibraryRelease(TLibraryRelease release);

void ReleaseLibrarySingletons();
