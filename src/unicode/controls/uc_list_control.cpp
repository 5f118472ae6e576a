/*
 * Picks the route by the control's run-time type, trying the wide interface first; a control
 * matching neither is silently left unchanged.
 */
#include "unicode/controls/uc_list_control.h"

#include "platform/ui/controls/std_controls.h"

void WideListControl_AddItem(TControl& listControl, const WideString& item, TObject* object) {
    if (auto* wide = dynamic_cast<IWideCustomListControl*>(&listControl))
        wide->AddItem(item, object);
    else if (auto* combo = dynamic_cast<TComboBox*>(&listControl))
        combo->AddItem(item, object);
}
