/*
 * Keeps one store pointer with its deleting function in two globals.
 */
#include "foundation/translation_store_slot.h"

namespace {

TKVMessage* gMessageInstance = nullptr;
TMessageDestroy gMessageDestroy = nullptr;

} // namespace

TKVMessage* MessageInstance() { return gMessageInstance; }

void SetMessageInstance(TKVMessage* message, TMessageDestroy destroy) {
    gMessageInstance = message;
    gMessageDestroy = destroy;
}

void DeleteMessageInstance() {
    TKVMessage* message = gMessageInstance;
    TMessageDestroy destroy = gMessageDestroy;
    // Emptied before the deletion, so a destroy function that calls MessageInstance gets null.
    SetMessageInstance(nullptr, nullptr);
    if (message && destroy) destroy(message);
}
