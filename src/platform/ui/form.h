#pragma once
// TForm: a top-level window. Show makes it visible; ShowModal shows it and
// runs a nested event loop (timers, socket watches and repaints go on, other
// windows get no input) until ModalResult is set and OnCloseQuery allows,
// then hides it and returns the result. Modal forms nest; ShowModal works
// before Application->Run as well. A form freed while modal ends its loop
// with mrCancel.
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/control.h"

class TActionList;
class TMainMenu;
class TMenuBar;
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
// fsStayOnTop: the window stays above the other windows.
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;
    ~TForm() override;
    WideString ClassName() const override { return u"TForm"; }

    void SetClientWidth(int width) { SetWidth(width); }
    void SetClientHeight(int height) { SetHeight(height); }

    TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    // Setting a result other than mrNone ends a modal loop (when allowed).
    void SetModalResult(TModalResult result);
    bool Modal() const { return FModal; }
    // Hides the form, or ends its modal loop with mrCancel, when allowed.
    void Close();
    // Ends a modal loop with mrCancel without asking OnCloseQuery (a test
    // script that has no step for the form).
    void CancelModal();
    // Asks OnCloseQuery; true when the form may close.
    virtual bool CloseQuery();
    // A form that shows: its window above the program's other windows and
    // the active one, which the keys go to (the window system's focus, as a
    // window manager gives it on a click). A form with a parent is a
    // control among its siblings.
    void BringToFront() override;

    // bsNone: a window without frame or title bar.
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle style);
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle style);
    // Painting always goes through an off-screen surface: kept for the forms that set it.
    bool DoubleBuffered = false;

    // Sends key events to the form's OnKeyDown before its focused control.
    bool KeyPreview = false;
    // The control the keys go to. Set before the form shows, it takes the
    // focus when the form is shown; without it, the first control in tab
    // order does. A control that cannot take the focus is refused.
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* control);
    // Tab and Shift+Tab: the control after (before) current in tab order,
    // round the form, that can take the focus (and has TabStop when asked).
    TWinControl* FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const;
    void SelectNext(TWinControl* current, bool forward, bool checkTabStop);

    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

    // The form's menu: its items' shortcuts reach the form's keys (before
    // the action lists).
    // The form shows the menu in a bar along its top (menu_bar.h).
    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* menu);
    TMenuBar* MenuBar() const { return FMenuBar; }

    // The window drawn see-through (form_layers.cpp): as a whole, at
    // AlphaBlendValue (255 opaque), and with holes where the form shows
    // TransparentColorValue (taken from the form's whole look when it is
    // set, when the form shows and when its size changes; after a paint, of
    // the parts painted again: the holes follow the controls moved, shown,
    // hidden or painted in the colour). Both stay when the window is made anew.
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool value);
    uint8_t AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(uint8_t value);
    bool TransparentColor() const { return FTransparentColor; }
    void SetTransparentColor(bool value);
    TColor TransparentColorValue() const { return FTransparentColorValue; }
    void SetTransparentColorValue(TColor value);
    // What the window has of them now: its opacity (1 opaque), and whether
    // its shape holds the client point (no hole there).
    double WindowOpacity() const;
    bool WindowShapeHolds(TPoint point) const;
    // Alt and a letter or a digit (its key code): opens the menu bar's item
    // of that hot key; false when none has it, or for any other key.
    bool OpenMenuOfHotkey(uint16_t key);
    // F10: opens the menu bar's first menu; false when there is none.
    bool OpenFirstMenu();
    // At idle time, while the form shows: each control that shows asks its
    // action's OnUpdate.
    virtual void UpdateActions();

    // The action lists that the form's keys reach.
    const std::vector<TActionList*>& ActionLists() const { return FActionLists; }
    void AddActionList(TActionList* list);
    void RemoveActionList(TActionList* list);

protected:
    void VisibleChanged() override;
    void Notification(TComponent* component, TOperation operation) override;
    void ViewCreated() override;
    // A new size: the transparent colour's holes are taken again.
    void BoundsChanged() override;

private:
    friend class TWinControl;
    // The focus moves: OnExit of the control before, OnEnter of this one
    // (when the form shows); Qt's focus follows.
    void FocusControl(TWinControl* control);
    // Qt's window flags, with the stay-on-top one from FormStyle; the
    // window keeps its place and stays shown.
    void SetWindowFlags(unsigned flags);
    // The focused control, or one holding it, is freed, hidden or disabled:
    // the focus goes back to the form (OnExit, unless freed).
    void ControlLeaving(TWinControl* control, bool freed);
    void EnterOnShow();
    // False when the form was freed inside the loop.
    bool RunModalLoop();
    void ScheduleModalStep();
    void EndModalState();
    TForm* FormActiveAfterModal() const;
    bool TryEndModal();

    TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
    TFormStyle FFormStyle = TFormStyle::fsNormal;
    TModalResult FModalResult = mrNone;
    bool FModal = false;
    bool FStepPending = false;
    bool FForceEnd = false;
    std::exception_ptr FStepError;
    struct TLoop;
    TLoop* FLoop = nullptr;
    std::vector<TActionList*> FActionLists;
    TWinControl* FActiveControl = nullptr;
    TMainMenu* FMenu = nullptr;
    TMenuBar* FMenuBar = nullptr;
    // The see-through look on the window now there.
    void ApplyLayers();
    // Each window of the form has the holes of what it paints taken again.
    void WatchRepaints();
    bool FAlphaBlend = false;
    uint8_t FAlphaBlendValue = 255;
    bool FTransparentColor = false;
    TColor FTransparentColorValue = clBlack;
    TSize FHolesTakenAt{-1, -1}; // the size the window's holes were taken at
};

namespace ui {

// The form a control lies in (its nearest parent that is a form), or null.
TForm* ParentForm(const TControl* control);
// The innermost form running a modal loop, or null.
TForm* TopModalForm();
// Every form that exists, in the order they were made.
const std::vector<TForm*>& Forms();

} // namespace ui
