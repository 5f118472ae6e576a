/*
 * Makes actions already joined to the list and finds one by scanning from index 0, whether or not
 * it is enabled.
 */
#include "controls/kv_action_list.h"

TKVActionList::TKVActionList(TComponent* owner) : TUcActionList(owner) {}

TUcAction* TKVActionList::AddAction(const WideString& caption, TShortCut shortCut,
                                    TNotifyEvent onExecute) {
    // A list without an owner owns its actions itself.
    auto* action = new TUcAction(Owner() ? Owner() : this);
    action->SetCaption(caption);
    action->SetShortCut(shortCut);
    action->OnExecute = std::move(onExecute);
    action->SetActionList(this);
    return action;
}

TAction* TKVActionList::FindShortCut(TShortCut shortCut) const {
    for (int i = 0; i < ActionCount(); ++i)
        if (Actions(i)->ShortCut() == shortCut) return Actions(i);
    return nullptr;
}
