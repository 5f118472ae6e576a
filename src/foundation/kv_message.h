#pragma once
// The process-wide translation store (TKVMessage). Its instance is made on
// first use and deleted at shut-down by ReleaseLibrarySingletons.
class TKVMessage;

// Deletes the process-wide translation store, if one was made, and empties
// its slot. Until the store can be made, the slot is always empty.
void DeleteMessageInstance();
