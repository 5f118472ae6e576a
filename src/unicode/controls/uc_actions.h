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
#include "platform/ui/controls/bit_btn.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/controls/tool_bar.h"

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

// The wide side of a link: caption and hint compared with the client's text
// and hint through the control text layer, and handed to it there.
bool UcLink_IsCaptionLinked(const TControlActionLink& link);
bool UcLink_IsHintLinked(const TControlActionLink& link);
void UcLink_SetCaption(const TControlActionLink& link, const WideString& value);
void UcLink_SetHint(const TControlActionLink& link, const WideString& value);

// A platform link of a client kind with the wide caption and hint; the
// kind's own values (a check mark, a button's Down) stay the platform's.
template <class Base> class TUcActionLinkOf : public Base {
public:
    using Base::Base;
    bool IsCaptionLinked() const override { return UcLink_IsCaptionLinked(*this); }
    bool IsHintLinked() const override { return UcLink_IsHintLinked(*this); }
    void SetCaption(const WideString& value) override { UcLink_SetCaption(*this, value); }
    void SetHint(const WideString& value) override { UcLink_SetHint(*this, value); }
};

class TUcControlActionLink : public TUcActionLinkOf<TControlActionLink> {
public:
    using TUcActionLinkOf<TControlActionLink>::TUcActionLinkOf;
};
class TUcWinControlActionLink : public TUcControlActionLink {
public:
    using TUcControlActionLink::TUcControlActionLink;
};
// Push buttons, check boxes and radio buttons: the check mark follows the
// action's Checked.
class TUcButtonActionLink : public TUcActionLinkOf<TButtonActionLink> {
public:
    using TUcActionLinkOf<TButtonActionLink>::TUcActionLinkOf;
};
// Speed and tool buttons: Down follows the action's Checked.
class TUcSpeedButtonActionLink : public TUcActionLinkOf<TSpeedButtonActionLink> {
public:
    using TUcActionLinkOf<TSpeedButtonActionLink>::TUcActionLinkOf;
};
class TUcToolButtonActionLink : public TUcActionLinkOf<TToolButtonActionLink> {
public:
    using TUcActionLinkOf<TToolButtonActionLink>::TUcActionLinkOf;
};
// The list view's: a windowed control's (the platform has no list view of
// its own, so no link of its kind to add to).
class TUcListViewActionLink : public TUcWinControlActionLink {
public:
    using TUcWinControlActionLink::TUcWinControlActionLink;
};

// The link for the control's kind, the first that fits in this order: a
// speed button's, a button control's, a windowed control's, any control's.
// The tool button and the list view, whose kinds come before the button
// control's, give theirs themselves (TUcToolButton, TUcCustomListView).
std::unique_ptr<TActionLink> UcControl_GetActionLinkClass(TControl& control);
// Before the platform's own: a wide action gives the control its caption
// (unless checking defaults and the control has one other than its name)
// and its hint (unless checking defaults and the control has one).
void UcControl_BeforeInherited_ActionChange(TControl& control, TAction& action, bool checkDefaults);
