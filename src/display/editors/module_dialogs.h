#pragma once
// The module kinds' parameters dialogs, put in a host's table of editors by
// the window layer (the main window at its start, tests' boards): each opens
// modally on the module and returns when it is closed.
class TModuleEditors;

// Sets the dialog of every kind of the table of kinds (module_factory.h).
void AddModuleEditors(TModuleEditors& editors);
