#pragma once
// TActionLink: what ties a client (a control, a menu item) to its action.
// The action hands each new value to its links before it keeps it; a link
// passes the value on only while its client's value is linked, that is
// still equal to the action's old one. A client whose caption was set by
// hand thus keeps it, and one that shows the action's caption follows it.
// The client owns its link; an action that goes leaves the link without
// action (Action() null) and the client as it was.
#include <memory>

#include "platform/rtl/string_types.h"
#include "platform/ui/ui_types.h"

class TAction;
class TControl;

class TActionLink {
public:
    TActionLink() = default;
    TActionLink(const TActionLink&) = delete;
    TActionLink& operator=(const TActionLink&) = delete;
    virtual ~TActionLink();

    TAction* Action() const { return FAction; }
    void SetAction(TAction* action);

    // Whether the client follows the action's value; here: there is an
    // action. Clients add the comparison of their own value.
    virtual bool IsCaptionLinked() const;
    virtual bool IsHintLinked() const;
    virtual bool IsShortCutLinked() const;
    virtual bool IsEnabledLinked() const;
    virtual bool IsCheckedLinked() const;
    virtual bool IsVisibleLinked() const;
    virtual bool IsImageIndexLinked() const;
    // A new value of the action, for the client when linked.
    virtual void SetCaption(const WideString&) {}
    virtual void SetHint(const WideString&) {}
    virtual void SetShortCut(TShortCut) {}
    virtual void SetEnabled(bool) {}
    virtual void SetChecked(bool) {}
    virtual void SetVisible(bool) {}
    virtual void SetImageIndex(int) {}

    // Runs the action; true when it ran.
    bool Execute();
    // Asks the action's OnUpdate; true when it ran.
    bool Update();
    // The hint about to show for the client: the action's OnHint may change
    // or refuse it; with the application's HintShortCuts, a hint that is not
    // empty gets the action's shortcut after it, " (Ctrl+O)".
    virtual bool DoShowHint(WideString& hint);

protected:
    // The action's Checked; false without an action.
    bool ActionChecked() const;

private:
    friend class TAction;
    TAction* FAction = nullptr;
};

// Ties a client to the action, or unties it (null action): the client's link
// is made once, by makeLink, then the client takes the action's values
// through changed.
template <class MakeLink, class Changed>
void LinkAction(std::unique_ptr<TActionLink>& link, TAction* action, MakeLink makeLink,
                Changed changed) {
    if (!action) {
        link.reset();
        return;
    }
    if (!link) link = makeLink();
    link->SetAction(action);
    changed();
}

// The link of a control: its caption, hint, enabled state and visibility.
class TControlActionLink : public TActionLink {
public:
    explicit TControlActionLink(TControl* client) : FClient(client) {}
    TControl* Client() const { return FClient; }

    bool IsCaptionLinked() const override;
    bool IsHintLinked() const override;
    bool IsEnabledLinked() const override;
    bool IsVisibleLinked() const override;
    void SetCaption(const WideString& value) override;
    void SetHint(const WideString& value) override;
    void SetEnabled(bool value) override;
    void SetVisible(bool value) override;

private:
    TControl* FClient;
};

// The link of a button shown down or up (a speed or tool button): Down
// follows the action's Checked while it equals the action's old value.
template <class Button> class TDownActionLink : public TControlActionLink {
public:
    explicit TDownActionLink(Button* client) : TControlActionLink(client), FButton(client) {}
    bool IsCheckedLinked() const override {
        return TActionLink::IsCheckedLinked() && FButton->Down() == ActionChecked();
    }
    void SetChecked(bool value) override {
        if (IsCheckedLinked()) FButton->SetDown(value);
    }

private:
    Button* FButton;
};
