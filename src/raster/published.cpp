/*
 * Copies properties between objects by name, using the tables they answer through TPublished. An
 * object that is null or has no table counts as having no properties: as the source it makes
 * SmartAssign do nothing, as the destination it fails the first lookup.
 */
#include "raster/published.h"

#include <vector>

namespace {

std::span<const TPropInfo> PropertiesOf(const TPersistent* Object) {
    const auto* published = dynamic_cast<const TPublished*>(Object);
    if (!published) return {};
    return published->PublishedProperties();
}

const TPropInfo& PropertyNamed(const TPersistent* Object, const char16_t* Name) {
    for (const TPropInfo& p : PropertiesOf(Object))
        if (WideString(p.Name) == Name) return p;
    throw EPropertyError(u"La propriété " + WideString(Name) + u" n'existe pas");
}

} // namespace

void SmartAssign(const TPersistent* Src, TPersistent* Dst, TTypeKinds TypeKinds) {
    std::span<const TPropInfo> all = PropertiesOf(Src);
    if (all.empty()) return;
    std::vector<const TPropInfo*> listed;
    // Kind n is bit n: tkClass is 7, so mask 128 selects it.
    for (const TPropInfo& p : all)
        if (TypeKinds & (1u << p.Kind)) listed.push_back(&p);
    for (const TPropInfo* p : listed) {
        const TPropInfo& target = PropertyNamed(Dst, p->Name);
        if (p->Kind == tkClass) {
            TPersistent* to = target.Object ? target.Object(*Dst) : nullptr;
            TPersistent* from = to && p->Object ? p->Object(*Src) : nullptr;
            if (from) to->Assign(from);
        } else if (target.Set && p->Get) {
            // Both sides must use the same value type: a MemberProperty setter's std::get throws
            // on another.
            target.Set(*Dst, p->Get(*Src));
        }
    }
}
