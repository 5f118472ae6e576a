/*
 * Carries an action's new values to one client, and the client's requests back to the action. The
 * link and its action point at each other: SetAction and the destructor keep the action's list of
 * links right, and a dying action clears the pointer here. TControlActionLink lets a value through
 * only while the control's own equals the action's current one, which works because the action
 * stores a new value after telling its links.
 */
#include "platform/ui/action_links.h"

#include "platform/ui/actions.h"
#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/shortcuts.h"

TActionLink::~TActionLink() {
    if (FAction) FAction->UnRegisterChanges(this);
}

// The old action forgets the link before the new one learns of it, so a link is registered with
// one action at most.
void TActionLink::SetAction(TAction* action) {
    if (action == FAction) return;
    if (FAction) FAction->UnRegisterChanges(this);
    FAction = action;
    if (FAction) FAction->RegisterChanges(this);
}

bool TActionLink::IsCaptionLinked() const { return FAction != nullptr; }
bool TActionLink::IsHintLinked() const { return FAction != nullptr; }
bool TActionLink::IsShortCutLinked() const { return FAction != nullptr; }
bool TActionLink::IsEnabledLinked() const { return FAction != nullptr; }
bool TActionLink::IsCheckedLinked() const { return FAction != nullptr; }
bool TActionLink::IsVisibleLinked() const { return FAction != nullptr; }
bool TActionLink::IsImageIndexLinked() const { return FAction != nullptr; }

bool TActionLink::ActionChecked() const { return FAction && FAction->Checked(); }

bool TActionLink::Execute() { return FAction && FAction->Execute(); }

bool TActionLink::Update() { return FAction && FAction->Update(); }

// Without an action the hint shows unchanged. OnHint runs before the shortcut is added, so a hint
// it empties stays empty, and "Open" with Ctrl+O becomes "Open (Ctrl+O)".
bool TActionLink::DoShowHint(WideString& hint) {
    if (!FAction) return true;
    if (!FAction->DoHint(hint)) return false;
    if (Application->HintShortCuts && FAction->ShortCut() != 0 && !hint.empty())
        hint += u" (" + ShortCutToText(FAction->ShortCut()) + u")";
    return true;
}

// The base test comes first because Action() may be null.
bool TControlActionLink::IsCaptionLinked() const {
    return TActionLink::IsCaptionLinked() && FClient->Caption() == Action()->Caption();
}

bool TControlActionLink::IsHintLinked() const {
    return TActionLink::IsHintLinked() && FClient->Hint == Action()->Hint();
}

bool TControlActionLink::IsEnabledLinked() const {
    return TActionLink::IsEnabledLinked() && FClient->Enabled() == Action()->Enabled();
}

bool TControlActionLink::IsVisibleLinked() const {
    return TActionLink::IsVisibleLinked() && FClient->Visible() == Action()->Visible();
}

void TControlActionLink::SetCaption(const WideString& value) {
    // With the action going from "Open" to "Load", Caption() still says "Open" here: a control
    // showing "Open" takes "Load", one showing "Go" keeps it.
    if (IsCaptionLinked()) FClient->SetCaption(value);
}

void TControlActionLink::SetHint(const WideString& value) {
    if (IsHintLinked()) FClient->Hint = value;
}

void TControlActionLink::SetEnabled(bool value) {
    if (IsEnabledLinked()) FClient->SetEnabled(value);
}

void TControlActionLink::SetVisible(bool value) {
    if (IsVisibleLinked()) FClient->SetVisible(value);
}
