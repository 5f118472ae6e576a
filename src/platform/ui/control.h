#pragma once
// TControl: a rectangle of a window with its state (bounds, visibility,
// caption, font, colour) kept here; what Qt shows is a view of it.
// TGraphicControl: a control without a window of its own; its parent paints
// it, in list order, beneath every windowed child.
// TWinControl: a control with a window (a Qt widget), parent of others.
// TCustomControl: a windowed control that paints itself.
//
// Every control can PaintTo any canvas: itself, then its graphic children,
// then its windowed children, each in list order.
#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/canvas.h"
#include "platform/graphics/font.h"
#include "platform/rtl/component.h"
#include "platform/ui/ui_types.h"

class TAction;
class TActionLink;
class TPopupMenu;
class TWinControl;
struct THintInfo;
struct TWidgetHolder;

using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(TObject* sender, uint16_t& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TObject* sender, char16_t& key)>;
using TMouseWheelEvent =
    std::function<void(TObject* sender, TShiftState shift, int delta, int x, int y, bool& handled)>;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;
    ~TControl() override;
    WideString ClassName() const override { return u"TControl"; }

    TWinControl* Parent() const { return FParent; }
    // Attaches the control on top of its kind in the new parent (null detaches).
    // The control itself or one it holds raises EInvalidOperation (CheckParent).
    virtual void SetParent(TWinControl* parent);
    // Raises EInvalidOperation when parent is this control or lies inside it:
    // its chain of parents would be a loop.
    void CheckParent(const TWinControl* parent) const;

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int left) { SetBounds(left, FTop, FWidth, FHeight); }
    void SetTop(int top) { SetBounds(FLeft, top, FWidth, FHeight); }
    void SetWidth(int width) { SetBounds(FLeft, FTop, width, FHeight); }
    void SetHeight(int height) { SetBounds(FLeft, FTop, FWidth, height); }
    // Within the constraints; the new place becomes the one the anchors keep.
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }

    // Layout, applied when the parent's size changes (layout.cpp).
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors anchors);
    const TSizeConstraints& Constraints() const { return FConstraints; }
    void SetConstraints(const TSizeConstraints& constraints);
    // The part of the control that its children and its drawing use: all of
    // it, less the scroll bars of a control that shows them.
    virtual TRect ClientRect() const { return TRect{0, 0, FWidth, FHeight}; }
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }

    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible here and in every parent up to a shown form.
    bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool enabled);

    const WideString& Caption() const { return FCaption; }
    virtual void SetCaption(const WideString& caption);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    WideString Hint;
    int Tag = 0;
    // Whether the hint shows when the mouse rests on the control: its own
    // setting, or with ParentShowHint (the default) its parent's.
    bool ShowHint() const;
    void SetShowHint(bool showHint);
    bool ParentShowHint = true;

    // The action the control uses (control_actions.cpp): setting one gives
    // the control its caption, hint and states, and the link keeps them
    // following the action's (action_links.h). A click runs the action
    // unless OnClick is set. Null removes the link; the control keeps its
    // texts.
    TAction* Action() const;
    void SetAction(TAction* action);
    TActionLink* ActionLink() const { return FActionLink.get(); }
    // Asks the linked action's OnUpdate (the idle time does, for the
    // controls that show).
    void InitiateAction();
    // The hint about to show for the control (the application asks): false
    // refuses it. Here the action's link may change it, and adds its
    // shortcut.
    virtual bool HintShow(THintInfo& info);
    // The menu a right click on the control pops up at the mouse, when its
    // AutoPopup is on (control_actions.cpp).
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* menu);

    // Puts the control above its siblings: last in its parent's list (on
    // top of its kind). A form without parent raises its window above the
    // program's other windows and makes it the active one (form.h).
    virtual void BringToFront();

    // A point of the control in screen coordinates, and back.
    TPoint ClientToScreen(TPoint point) const;
    TPoint ScreenToClient(TPoint point) const;

    // Asks for a repaint at the next round of the event loop.
    virtual void Invalidate();
    // Paints the control and its children with its top left at (x, y).
    void PaintTo(TCanvas& canvas, int x, int y);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // Input as the view reports it, in the control's coordinates.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();
    // The mouse left the control: its next move is over another control, or
    // it left the window.
    virtual void MouseLeave() {}
    // A dialog character (an accelerator key: Alt and a letter, or the
    // letter alone while the focused control takes no characters): true
    // when this control took it. None here; windowed controls offer it to
    // their children in list order.
    virtual bool DialogChar(char16_t key);
    // Whether Return or Esc (key) clicks this control: focused, Return
    // clicks a push button; anywhere in its form, Return clicks the default
    // button and Esc the cancel one. None here (TButton says which).
    virtual bool ClickedByDialogKey(uint16_t /*key*/, bool /*focused*/) const { return false; }
    // An action looking for a target that handles it (the hint action looks
    // for a status bar): true when this control took it. None here.
    virtual bool ExecuteAction(TAction&) { return false; }

    virtual bool IsWindowed() const { return false; }

protected:
    // The action's values for the control; checkDefaults keeps those the
    // control was given (a caption other than empty or its name...).
    virtual void ActionChange(TAction* action, bool checkDefaults);
    void Notification(TComponent* component, TOperation operation) override;
    // The link the control's kind takes.
    virtual std::unique_ptr<TActionLink> CreateActionLink();
    // Draws the control itself in its own coordinates.
    virtual void Paint(TCanvas& canvas);
    virtual void PaintTree(TCanvas& canvas, TPoint origin, const TRect& clip);
    virtual void BoundsChanged() {}
    virtual void VisibleChanged() {}
    virtual void CaptionChanged() { Invalidate(); }
    virtual void FontChanged();

private:
    friend class TWinControl;
    // Sets the bounds without touching the anchors' rules (the layout's own moves).
    void ApplyBounds(int left, int top, int width, int height);
    void ConstrainSize(int& width, int& height) const;
    // The distances the anchors keep, from the place and the parent's size now.
    void UpdateAnchorRules();
    // The bounds the anchors give in a parent of that client size.
    TRect AnchoredBounds(int parentWidth, int parentHeight) const;

    TWinControl* FParent = nullptr;
    std::unique_ptr<TActionLink> FActionLink;
    TPopupMenu* FPopupMenu = nullptr;
    bool FShowHint = false;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    WideString FCaption;
    TColor FColor = clBtnFace;
    TFont FFont;
    TAlign FAlign = TAlign::alNone;
    TAnchors FAnchors;
    TSizeConstraints FConstraints;
    // The place and the parent's client size when they were last set.
    TRect FAnchorPlace;
    int FAnchorParentWidth = 0;
    int FAnchorParentHeight = 0;
};

// A control painted on its parent's window; during Paint and OnPaint its
// Canvas draws at its place, outside it measures text only.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);
    TGraphicControl(const TGraphicControl&) = delete;
    TGraphicControl& operator=(const TGraphicControl&) = delete;
    ~TGraphicControl() override;
    WideString ClassName() const override { return u"TGraphicControl"; }
    TCanvas& Canvas();
    void Invalidate() override;

protected:
    void PaintTree(TCanvas& canvas, TPoint origin, const TRect& clip) override;

private:
    TCanvas* FPaintCanvas = nullptr;
    std::unique_ptr<TCanvas> FMeasureCanvas;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    TWinControl(const TWinControl&) = delete;
    TWinControl& operator=(const TWinControl&) = delete;
    // Detaches its children (SetParent(nullptr), which raises nothing).
    ~TWinControl() override; // NOLINT(bugprone-exception-escape)
    WideString ClassName() const override { return u"TWinControl"; }
    bool IsWindowed() const override { return true; }

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(static_cast<size_t>(index)); }

    void SetParent(TWinControl* parent) override;
    void SetEnabled(bool enabled) override;
    // Places the aligned children, then the anchored ones, in the client area.
    void Realign();
    // Moves every child by that many pixels (right and down when positive),
    // as a scrolled view moves its contents; the anchors keep the new places.
    void ScrollBy(int deltaX, int deltaY);
    void Invalidate() override;
    // Repaints only that part of the client area.
    void InvalidateRect(const TRect& rect);

    // Visible and enabled here and in every parent up to its form.
    bool CanFocus() const;
    // Makes the control its form's ActiveControl (the one the keys go to):
    // OnExit of the control before, then OnEnter of this one, at once,
    // whether or not the window is the active one. Nothing when the control
    // cannot take the focus.
    void SetFocus();
    // The control that its form gives the keys to.
    bool Focused() const;
    // Tab and Shift+Tab walk the windowed controls in tab order: each
    // parent's children by TabOrder, each followed by its own children.
    // A control takes the next place of its parent when attached; setting
    // TabOrder moves it there (the others shift).
    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop = false;
    // This control's windowed descendants in tab order.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    // True when control is this one or lies inside it.
    bool ContainsControl(const TControl* control) const;

    // Keys for the control, after the shortcuts, Tab and the accelerators
    // (and after the form's own with KeyPreview): KeyDown for every key,
    // KeyPress for a typed character (Backspace as 8), KeyUp at its
    // release. Each fires its event, which may change the key or clear it
    // (0): a cleared key does nothing more in the control; a cleared
    // character is not typed, another one is typed instead.
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    virtual void KeyDown(uint16_t& key, TShiftState shift);
    virtual void KeyUp(uint16_t& key, TShiftState shift);
    virtual void KeyPress(char16_t& key);
    // False for controls that take no characters (buttons, check boxes):
    // a letter alone pressed there is a dialog character.
    virtual bool WantsChars() const { return true; }
    // True for Return (VK_RETURN) or Esc when the control, focused, keeps it
    // from the form's default or cancel button.
    virtual bool WantsDialogKey(uint16_t) const { return false; }
    // A control inside, which takes the keys, is brought into view where this
    // control scrolls its children (a scroll box); others show it as it is.
    virtual void BringChildIntoView(const TControl&) {}
    bool DialogChar(char16_t key) override;
    // The wheel turned by delta (120 a notch, positive away from the user);
    // fires OnMouseWheel, which may set handled.
    virtual bool MouseWheel(TShiftState shift, int delta, int x, int y);
    TMouseWheelEvent OnMouseWheel;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    // The control gets or loses the keys (edits report it): fire OnEnter and
    // OnExit.
    virtual void DoEnter();
    virtual void DoExit();

    // The view; only the window layer's sources know its type.
    TWidgetHolder& Widget() { return *FWidget; }
    // Makes the view anew (a new Qt widget of its kind) with everything the
    // control holds: place, visibility, enabled state, texts, items, its
    // windowed children and the focus.
    void RecreateWnd();
    // The pointer over the control (cursors.cpp).
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor);

protected:
    // For controls whose view is a particular Qt widget (made in their .cpp).
    TWinControl(TComponent* owner, std::unique_ptr<TWidgetHolder> widget);
    // Fills the client area with Color.
    void Paint(TCanvas& canvas) override;
    void PaintTree(TCanvas& canvas, TPoint origin, const TRect& clip) override;
    void VisibleChanged() override;
    void CaptionChanged() override;
    // The view follows; a new size lays the children out again.
    void BoundsChanged() override;
    // A new view: the control gives it its own state and hooks its signals.
    virtual void ViewCreated() {}
    // A child's caption changed (a page follows the control docked on it).
    virtual void ControlCaptionChanged(TControl&) {}
    // A child was attached, detached, placed, shown or hidden in code (a
    // scrolled view measures its contents again). Not for the layout's own
    // moves.
    virtual void ControlPlaceChanged(TControl&) {}
    // The room the aligned children share: the client area here; a scrolled
    // view gives all of its contents, moved by the scroll.
    virtual void AdjustClientRect(TRect&) const {}
    // Paints this control and its graphic children (the view's paint event).
    void PaintWindow(TCanvas& canvas);
    friend struct TWidgetHolder;
    friend class TControl;

private:
    void Insert(TControl* control);
    void Remove(TControl* control);

    std::unique_ptr<TWidgetHolder> FWidget;
    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    bool FRealigning = false;
    int FLaidOutWidth = -1;
    int FLaidOutHeight = -1;
    TCursor FCursor = TCursor::crDefault;
};

class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner) : TWinControl(owner) {}
    WideString ClassName() const override { return u"TCustomControl"; }
    // The canvas of the paint under way (a measuring one outside it).
    TCanvas& Canvas();

protected:
    void Paint(TCanvas& canvas) override;
    // Draws the control on Canvas(); the default fills it with Color.
    virtual void PaintControl() {}

private:
    TCanvas* FPaintCanvas = nullptr;
    std::unique_ptr<TCanvas> FMeasureCanvas;
};
