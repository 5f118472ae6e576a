/*
 * Keeps the ownership tree of components and the ties by which they learn of each other's end.
 * Inserting and removing update the owner's list and the component's back pointer together, and
 * tell the owner and its other components. A free-notification tie is stored on both sides, so
 * whichever component goes first can take itself off the other's list.
 */
#include "platform/rtl/component.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/trace.h"

namespace {

// Folds A to Z only, so accented letters that differ in case count as different.
bool SameTextAscii(const WideString& a, const WideString& b) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

template <class T> void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

void TPersistent::Assign(const TPersistent* source) {
    // AssignError does not return, so source is not null below.
    if (source == nullptr) AssignError(nullptr);
    source->AssignTo(this);
}

// Reached when neither class knows the copy; calling it on dest lets the message name both
// classes.
void TPersistent::AssignTo(TPersistent* dest) const { dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* source) const {
    const WideString sourceName = source ? source->ClassName() : u"nil";
    throw EConvertError(u"Impossible d'assigner un " + sourceName + u" à un " + ClassName());
}

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Tell everyone who asked, then free what we own, then leave our owner.
    while (!FFreeNotifies.empty()) {
        // The tie leaves both lists before the call, so the loop ends even when Notification
        // throws.
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        Erase(other->FFreeNotifies, this);
        // The other's code runs inside a destructor: what it throws is traced
        // and the others are still told.
        try {
            // The derived part of this object is already destroyed, so the receiver may compare
            // the pointer but not use it as its former type.
            other->Notification(this, TOperation::opRemove);
        } catch (...) {
            TraceCaughtException(u"TComponent", u"Notification");
        }
    }
    // Each child's destructor calls RemoveComponent on this object, which shortens the list and
    // ends the loop; children go last to first.
    while (!FComponents.empty())
        delete FComponents.back();
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::SetName(const WideString& name) {
    if (name == FName) return;
    if (!name.empty() && FOwner) {
        TComponent* same = FOwner->FindComponent(name);
        // The search finds this component itself when only the case changes, so "Edit" may become
        // "EDIT".
        if (same && same != this)
            throw EComponentError(u"Un composant nommé " + name + u" existe déjà");
    }
    FName = name;
}

TComponent* TComponent::FindComponent(const WideString& name) const {
    // Unnamed components hold an empty name, which would otherwise match the first of them.
    if (name.empty()) return nullptr;
    for (TComponent* c : FComponents)
        if (SameTextAscii(c->FName, name)) return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    if (component->FOwner) component->FOwner->RemoveComponent(component);
    FComponents.push_back(component);
    component->FOwner = this;
    // During construction the component is still a plain TComponent, so receivers cannot rely on
    // its derived class yet.
    NotifyAll(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    NotifyAll(component, TOperation::opRemove);
    Erase(FComponents, component);
    component->FOwner = nullptr;
}

void TComponent::FreeNotification(TComponent* component) {
    if (component == nullptr || component == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end()) {
        FFreeNotifies.push_back(component);
        component->FFreeNotifies.push_back(this);
    }
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    Erase(FFreeNotifies, component);
    Erase(component->FFreeNotifies, this);
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::NotifyAll(TComponent* component, TOperation operation) {
    Notification(component, operation);
    // A Notification must not insert or remove components of this owner, since that would
    // invalidate the loop's iterators.
    for (TComponent* c : FComponents)
        if (c != component) c->Notification(component, operation);
}
