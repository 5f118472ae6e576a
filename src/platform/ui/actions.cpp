#include "platform/ui/actions.h"

#include <algorithm>

#include "platform/ui/form.h"

TAction::TAction(TComponent* owner) : TComponent(owner) {
    if (auto* list = dynamic_cast<TActionList*>(owner)) SetActionList(list);
}

TAction::~TAction() { SetActionList(nullptr); }

void TAction::SetActionList(TActionList* list) {
    if (FList)
        FList->FActions.erase(std::remove(FList->FActions.begin(), FList->FActions.end(), this),
                              FList->FActions.end());
    FList = list;
    if (FList) FList->FActions.push_back(this);
}

bool TAction::Execute() {
    if (!Enabled || !OnExecute) return false;
    OnExecute(this);
    return true;
}

TActionList::TActionList(TComponent* owner) : TComponent(owner) {
    for (TComponent* c = owner; c; c = c->Owner())
        if (auto* form = dynamic_cast<TForm*>(c)) {
            FForm = form;
            form->AddActionList(this);
            break;
        }
}

TActionList::~TActionList() {
    if (FForm) FForm->RemoveActionList(this);
    for (TAction* action : std::vector<TAction*>(FActions))
        action->FList = nullptr;
}

void TActionList::FormGone(TForm* form) {
    if (FForm == form) FForm = nullptr;
}

bool TActionList::IsShortCut(TShortCut shortCut) {
    if (shortCut == 0) return false;
    for (TAction* action : std::vector<TAction*>(FActions))
        if (action->ShortCut == shortCut && action->Enabled) return action->Execute();
    return false;
}
