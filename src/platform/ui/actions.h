#pragma once
// TAction: a command with a caption, a hint, a shortcut, its enabled,
// checked and visible states, and an execute handler. Controls and menu
// items that use it hold a link (action_links.h): a change of the action's
// caption, hint, shortcut or states reaches every linked client whose own
// value still equals the action's old one, so a client changed by hand
// keeps what it was given. An action that goes leaves its clients as they
// are, without it.
// THintAction: the application's hint that no OnHint takes, offered to
// the controls (a status bar with AutoHint shows it).
// TActionList: the actions of a form; a key pressed in the form reaches the
// first enabled action of its lists with that shortcut.
#include <functional>
#include <vector>

#include "platform/rtl/component.h"
#include "platform/ui/ui_types.h"

class TForm;
class TActionList;
class TImageList;
class TActionLink;

// May change the hint about to show, or refuse to show it.
using THintEvent = std::function<void(WideString& hint, bool& canShow)>;

class TAction : public TComponent {
public:
    explicit TAction(TComponent* owner);
    TAction(const TAction&) = delete;
    TAction& operator=(const TAction&) = delete;
    ~TAction() override;
    WideString ClassName() const override { return u"TAction"; }

    TActionList* ActionList() const { return FList; }
    void SetActionList(TActionList* list);

    const WideString& Caption() const { return FCaption; }
    void SetCaption(const WideString& caption);
    const WideString& Hint() const { return FHint; }
    void SetHint(const WideString& hint);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut shortCut);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    bool Checked() const { return FChecked; }
    void SetChecked(bool checked);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index);

    TNotifyEvent OnExecute;
    // Asked when the program is idle, for each action a shown client uses:
    // the place to set Enabled or Checked from the program's state.
    TNotifyEvent OnUpdate;
    THintEvent OnHint;

    // Runs OnExecute when enabled and set; true when it ran.
    virtual bool Execute();
    // Runs OnUpdate when set; true when it ran.
    virtual bool Update();
    // OnHint's answer: whether the hint may show (it may change it).
    bool DoHint(WideString& hint);

    // From another action: its texts, shortcut, states and handlers; from a
    // control: its caption, hint and states.
    void Assign(const TPersistent* source) override;

    // The links of the clients; a link registers itself.
    int ClientCount() const { return static_cast<int>(FLinks.size()); }
    void RegisterChanges(TActionLink* link);
    void UnRegisterChanges(TActionLink* link);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    friend class TActionList;
    // Hands a new value to every link (each decides, from its client's
    // value and the action's old one, whether it follows), then keeps it.
    template <typename Value, typename Setter>
    void Propagate(Value& field, const Value& value, Setter toLink);

    TActionList* FList = nullptr;
    std::vector<TActionLink*> FLinks;
    WideString FCaption;
    WideString FHint;
    TShortCut FShortCut = 0;
    bool FEnabled = true;
    bool FChecked = false;
    bool FVisible = true;
    int FImageIndex = -1;
};

// Looks for a control that shows its hint (a status bar with AutoHint):
// the active form's controls first, then the main form's.
class THintAction : public TAction {
public:
    using TAction::TAction;
    WideString ClassName() const override { return u"THintAction"; }
    bool Execute() override;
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
    // The images the actions' ImageIndex name (not owned; none by default).
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* images) { FImages = images; }

private:
    friend class TAction;
    friend class TForm;
    void FormGone(TForm* form);
    std::vector<TAction*> FActions;
    TForm* FForm = nullptr;
    TImageList* FImages = nullptr;
};
