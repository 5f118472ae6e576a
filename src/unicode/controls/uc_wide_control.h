#pragma once
#include <memory>

#include "platform/ui/control.h"
#include "unicode/controls/uc_actions.h"
#include "unicode/controls/uc_hint_window.h"

// The wiring every wide control repeats over its platform class: the wide
// action link, the wide texts taken before the platform's action change,
// and the wide hint window for its hint.
template <class Base> class TUcWideControl : public Base {
public:
    using Base::Base;
    bool HintShow(THintInfo& info) override {
        ProcessCMHintShowMsg(info);
        return Base::HintShow(info);
    }

protected:
    void ActionChange(TAction* action, bool checkDefaults) override {
        UcControl_BeforeInherited_ActionChange(*this, *action, checkDefaults);
        Base::ActionChange(action, checkDefaults);
    }
    std::unique_ptr<TActionLink> CreateActionLink() override {
        return UcControl_GetActionLinkClass(*this);
    }
};
