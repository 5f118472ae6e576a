#pragma once
// The module kinds' parameters dialogs, put in a host's table of editors by
// the window layer (the main window at its start, tests' boards): each opens
// modally on the module and returns when it is closed.
class TModuleEditors;

// Sets "TEXT", "SHAPE", "IMAGE" and "GRID" to their dialogs.
void AddModuleEditors(TModuleEditors& editors);
