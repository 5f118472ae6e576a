#pragma once
// The slot of the process-wide translation store (TKVMessage). The store
// reads its texts from a database of the data layer above this library, which
// makes it on first use and puts it here with the function that deletes it;
// ReleaseLibrarySingletons deletes it at shut-down.
class TKVMessage;

using TMessageDestroy = void (*)(TKVMessage*);

// The store of the slot; null until one is made.
TKVMessage* MessageInstance();
// Puts a store and its deleting function in the slot.
void SetMessageInstance(TKVMessage* message, TMessageDestroy destroy);
// Deletes the store of the slot, if any, and empties the slot.
void DeleteMessageInstance();
