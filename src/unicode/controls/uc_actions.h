#pragma once
// Wide actions and the links that carry their texts to the controls and menu
// items that use them. The platform's actions and controls keep wide texts
// already, so a wide action is the platform's action marked IUcAction, and
// a wide link hands its client the action's whole text through the control
// text layer (an edit's caption is its Text): a new caption reaches every
// client that still shows the old one, never a client whose caption was set
// by hand.
#include <memory>

#include "platform/ui/action_links.h"
#include "platform/ui/actions.h"
#include "platform/ui/control.h"

// Marks a wide action.
class IUcAction {
public:
    virtual ~IUcAction() = default;
};

class TUcCustomAction : public TAction, public IUcAction {
public:
    using TAction::TAction;
    WideString ClassName() const override { return u"TUcCustomAction"; }
    // The platform's copy, then the wide texts of the source (an action's,
    // or a control's text and hint).
    void Assign(const TPersistent* source) override;
};

// An action with a wide caption, hint, shortcut and execute handler.
class TUcAction : public TUcCustomAction {
public:
    using TUcCustomAction::TUcCustomAction;
    WideString ClassName() const override { return u"TUcAction"; }
};

class TUcActionList : public TActionList {
public:
    using TActionList::TActionList;
    WideString ClassName() const override { return u"TUcActionList"; }
};

// An action's texts: the wide path for a wide action; a platform action's
// texts are wide too, so both read the same.
WideString UcAction_GetCaption(const TAction& action);
void UcAction_SetCaption(TAction& action, const WideString& text);
// The text a link hands its client while the caption changes: the value
// the action gives it is already the whole new text.
WideString UcAction_GetNewCaption(const TAction& action, const WideString& value);
WideString UcAction_GetHint(const TAction& action);
void UcAction_SetHint(TAction& action, const WideString& text);
WideString UcAction_GetNewHint(const TAction& action, const WideString& value);
// After the platform's copy: the caption and hint of a source action, or
// the text and hint of a source control; nothing from other sources.
void UcAction_AfterInherited_Assign(TAction& action, const TPersistent* source);

// The links of the wide controls: caption and hint compared with the
// client's text and hint through the control text layer.
class TUcControlActionLink : public TControlActionLink {
public:
    using TControlActionLink::TControlActionLink;
    bool IsCaptionLinked() const override;
    bool IsHintLinked() const override;
    void SetCaption(const WideString& value) override;
    void SetHint(const WideString& value) override;
};
class TUcWinControlActionLink : public TUcControlActionLink {
public:
    using TUcControlActionLink::TUcControlActionLink;
};
// Push buttons and check boxes.
class TUcButtonActionLink : public TUcWinControlActionLink {
public:
    using TUcWinControlActionLink::TUcWinControlActionLink;
};

// The link for the control's kind: a button control's, a windowed
// control's, any other control's.
std::unique_ptr<TActionLink> UcControl_GetActionLinkClass(TControl& control);
// Before the platform's own: a wide action gives the control its caption
// (unless checking defaults and the control has one other than its name)
// and its hint (unless checking defaults and the control has one).
void UcControl_BeforeInherited_ActionChange(TControl& control, TAction& action, bool checkDefaults);
