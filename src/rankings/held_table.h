#pragma once
// HoldTable: the round managers' tables are given owned or not. The table
// held before is deleted when it was owned and is not the new one; an owned
// table is kept with the manager.
#include <memory>

template <typename Table>
void HoldTable(Table*& pointer, std::unique_ptr<Table>& owner, Table* table, bool owned) {
    if (owner.get() == table) {
        // The same table handed back to its caller: no longer ours to delete.
        if (!owned) {
            Table* handedBack = owner.release();
            static_cast<void>(handedBack);
        }
    } else {
        owner.reset(owned ? table : nullptr);
    }
    pointer = table;
}
