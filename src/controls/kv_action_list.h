#pragma once
// TKVActionList: the action list of the library's forms. Its actions are the
// wide actions (TUcAction); a key pressed in the form that owns the list runs
// the first enabled action with that shortcut.
#include "unicode/controls/uc_controls.h"

class TKVActionList : public TUcActionList {
public:
    explicit TKVActionList(TComponent* owner);
    WideString ClassName() const override { return u"TKVActionList"; }

    // A new action of the list, owned by the list's owner: caption, shortcut
    // and handler.
    TUcAction* AddAction(const WideString& caption, TShortCut shortCut, TNotifyEvent onExecute);
    // The first action with that shortcut, or null.
    TAction* FindShortCut(TShortCut shortCut) const;
};
