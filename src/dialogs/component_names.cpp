/*
 * Names components from a list of pairs, passing over the null ones.
 */
#include "dialogs/component_names.h"

#include "platform/rtl/component.h"

void NameComponents(std::initializer_list<std::pair<TComponent*, const char16_t*>> names) {
    for (const auto& [component, name] : names)
        if (component) component->SetName(name);
}
