/*
 * Keeps the store's slot private to this unit; it starts empty.
 */
#include "foundation/kv_message.h"

namespace {

TKVMessage* gMessageInstance = nullptr;

} // namespace

void DeleteMessageInstance() { gMessageInstance = nullptr; }
