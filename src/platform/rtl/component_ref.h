#pragma once
#include "platform/rtl/component.h"

// A pointer to a component that becomes null when the component goes. The
// holder stays told of a component it pointed to before (another pointer
// of the holder may point to it too); its own end drops every such tie.
template <class T> class TComponentRef {
public:
    explicit TComponentRef(TComponent& holder) : FHolder(holder) {}
    TComponentRef(const TComponentRef&) = delete;
    TComponentRef& operator=(const TComponentRef&) = delete;
    ~TComponentRef() = default;
    T* Get() const { return FTarget; }
    void Set(T* target) {
        FTarget = target;
        if (FTarget) FTarget->FreeNotification(&FHolder);
    }
    // The holder's Notification passes each removal on.
    void Removed(TComponent* component) {
        if (component == FTarget) FTarget = nullptr;
    }

private:
    TComponent& FHolder;
    T* FTarget = nullptr;
};
