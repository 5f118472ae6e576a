/*
 * Keeps the icons given out as handles in one static map, from a number to the icon it owns.
 * CreateIconHandle moves an icon in and casts its number to the handle; drawing and freeing cast
 * the handle back and look the number up, so it is never dereferenced.
 */
#include "platform/graphics/icon_handles.h"

#include <unordered_map>

#include "platform/graphics/canvas.h"
#include "platform/graphics/icon.h"

namespace {

struct TIconTable {
    std::unordered_map<uintptr_t, std::unique_ptr<TIcon>> Icons;
    // Raised before each use, so the first handle is 1 and none equals the null that reports a
    // failure.
    uintptr_t Last = 0;
};

TIconTable& Table() {
    static TIconTable table;
    return table;
}

uintptr_t Number(HICON icon) { return reinterpret_cast<uintptr_t>(icon); }

} // namespace

HICON CreateIconHandle(std::unique_ptr<TIcon> icon) {
    TIconTable& table = Table();
    // A refused icon is freed on return, since the parameter already owns it.
    if (!icon || icon->Empty() || table.Icons.size() >= kMaxIconHandles) return nullptr;
    // Numbers are not used again while the process runs, so a stale handle
    // never reaches a newer icon.
    const uintptr_t number = ++table.Last;
    table.Icons.emplace(number, std::move(icon));
    return reinterpret_cast<HICON>(number); // NOLINT(performance-no-int-to-ptr)
}

TIcon* IconOfHandle(HICON icon) {
    const TIconTable& table = Table();
    const auto found = table.Icons.find(Number(icon));
    return found == table.Icons.end() ? nullptr : found->second.get();
}

bool DestroyIcon(HICON icon) { return Table().Icons.erase(Number(icon)) == 1; }

bool DrawIcon(TCanvas& canvas, int32_t x, int32_t y, HICON icon) {
    TIcon* shown = IconOfHandle(icon);
    if (!shown) return false;
    canvas.Draw(x, y, shown);
    return true;
}

size_t IconHandleCount() { return Table().Icons.size(); }
