#pragma once
// TPersistent: objects that copy themselves onto each other through Assign.
// TComponent: named objects in an ownership tree. An owner frees the
// components it owns when it is freed; a component told of another's end
// through FreeNotification is sent Notification(other, opRemove) before the
// other is gone, so it can drop its pointer.
#include <vector>

#include "platform/rtl/object.h"
#include "platform/rtl/string_types.h"

class TPersistent : public TObject {
public:
    // Copies the source onto this object; the default asks the source to
    // AssignTo this object. A pair that knows no copy raises EConvertError.
    virtual void Assign(const TPersistent* source);
    virtual WideString ClassName() const { return u"TPersistent"; }

protected:
    virtual void AssignTo(TPersistent* dest) const;

private:
    [[noreturn]] void AssignError(const TPersistent* source) const;
};

enum class TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    WideString ClassName() const override { return u"TComponent"; }

    TComponent* Owner() const { return FOwner; }
    const WideString& Name() const { return FName; }
    // Raises EComponentError when the owner has another component of that
    // name (compared without regard to case); an empty name is always valid.
    void SetName(const WideString& name);

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<size_t>(index)); }
    TComponent* FindComponent(const WideString& name) const;

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

protected:
    virtual void Notification(TComponent* component, TOperation operation);

private:
    void NotifyAll(TComponent* component, TOperation operation);

    TComponent* FOwner = nullptr;
    WideString FName;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
};
