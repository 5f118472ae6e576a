#pragma once
// TAction: a command with a caption, a shortcut and an execute handler.
// TActionList: the actions of a form; a key pressed in the form reaches the
// first enabled action of its lists with that shortcut.
#include <vector>

#include "platform/rtl/component.h"
#include "platform/ui/ui_types.h"

class TForm;
class TActionList;

class TAction : public TComponent {
public:
    explicit TAction(TComponent* owner);
    TAction(const TAction&) = delete;
    TAction& operator=(const TAction&) = delete;
    ~TAction() override;
    WideString ClassName() const override { return u"TAction"; }

    TActionList* ActionList() const { return FList; }
    void SetActionList(TActionList* list);

    WideString Caption;
    TShortCut ShortCut = 0;
    bool Enabled = true;
    bool Visible = true;
    TNotifyEvent OnExecute;

    // Runs OnExecute when enabled and set; true when it ran.
    virtual bool Execute();

private:
    friend class TActionList;
    TActionList* FList = nullptr;
};

class TActionList : public TComponent {
public:
    // An owner that is a form (or has one above it) takes the list's keys.
    explicit TActionList(TComponent* owner);
    TActionList(const TActionList&) = delete;
    TActionList& operator=(const TActionList&) = delete;
    ~TActionList() override;
    WideString ClassName() const override { return u"TActionList"; }

    int ActionCount() const { return static_cast<int>(FActions.size()); }
    TAction* Actions(int index) const { return FActions.at(static_cast<size_t>(index)); }
    // Executes the action with that shortcut; true when one did.
    bool IsShortCut(TShortCut shortCut);

private:
    friend class TAction;
    friend class TForm;
    void FormGone(TForm* form);
    std::vector<TAction*> FActions;
    TForm* FForm = nullptr;
};
