/*
 * Keeps one process-wide map from upper-cased names to byte blocks; registering and finding must
 * fold a name the same way, or a stored block could not be found.
 */
#include "platform/graphics/resources.h"

#include <map>

namespace {

AnsiString Upper(AnsiString name) {
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return name;
}

std::map<AnsiString, TResourceData>& Table() {
    // Built on the first call, so a registration made during static initialisation finds it ready.
    static std::map<AnsiString, TResourceData> table;
    return table;
}

} // namespace

void RegisterResource(const AnsiString& name, const uint8_t* data, size_t size) {
    Table()[Upper(name)] = TResourceData{data, size};
}

bool FindResource(const AnsiString& name, TResourceData& data) {
    const auto found = Table().find(Upper(name));
    if (found == Table().end()) return false;
    data = found->second;
    return true;
}
