#pragma once
// The standard windowed controls, each a Qt widget showing our state.
// Programmatic changes fire what the Windows controls fire:
//   TEdit::SetText to another text        OnChange (a person's typing too)
//                                          through the virtual Change
//   TCheckBox::SetChecked to a new state   OnClick (a person's click too)
//   TComboBox::SetItemIndex / SetText      nothing; a person's choice fires
//                                          OnSelect, or OnChange without one;
//                                          typing fires OnChange
//   TUpDown::SetPosition                   its edit's text (so its OnChange)
#include <vector>

#include "platform/ui/action_links.h"
#include "platform/ui/control.h"
#include "platform/ui/menus.h"

// What push buttons, check boxes and radio buttons share: the check mark an
// action gives them (a push button has none), and the click a new check
// mark fires, which an action link holds back (ClicksDisabled): the action
// that gave the mark must not run again.
class TButtonControl : public TWinControl {
public:
    using TWinControl::TWinControl;
    virtual bool Checked() const { return false; }
    virtual void SetChecked(bool) {}
    bool ClicksDisabled = false;

protected:
    // The control's values, then the action's Checked (unless checking
    // defaults and the control is checked already).
    void ActionChange(TAction* action, bool checkDefaults) override;
    std::unique_ptr<TActionLink> CreateActionLink() override;
};

// The link of a button control: its check mark follows the action's
// Checked while it equals the action's old value.
class TButtonActionLink : public TControlActionLink {
public:
    explicit TButtonActionLink(TButtonControl* client)
        : TControlActionLink(client), FButton(client) {}
    bool IsCheckedLinked() const override;
    void SetChecked(bool value) override;

private:
    TButtonControl* FButton;
};

class TButton : public TButtonControl {
public:
    explicit TButton(TComponent* owner);
    WideString ClassName() const override { return u"TButton"; }
    // Clicking sets the form's ModalResult to this when not mrNone.
    TModalResult ModalResult = mrNone;
    // Return (Default) or Esc (Cancel) anywhere in the form clicks the button.
    bool Default = false;
    bool Cancel = false;
    void Click() override;
    // Return when focused; else Return when Default, Esc when Cancel.
    bool ClickedByDialogKey(uint16_t key, bool focused) const override;
    bool WantsChars() const override { return false; }
    // Its accelerator clicks it.
    bool DialogChar(char16_t key) override;
    // Held down by the mouse or the space bar.
    bool Down() const;
    // The caption moves aside, as beside a glyph that wide (PaintOver draws
    // the picture): the room, a gap of 4 and the caption centred together;
    // 0 takes the room back (the caption centred).
    void ReserveGlyph(int width);
    // Where a caption that wide starts.
    int CaptionLeft(int textWidth) const;
    // The width of the caption as the button shows it (its "&" marks
    // taken out), in the font the face writes it with.
    int CaptionWidth() const;
    static constexpr int kGlyphGap = 4;

protected:
    void CaptionChanged() override;
    void Paint(TCanvas& canvas) override;
    void ViewCreated() override;
    // Draws over the button's face (a glyph), on the screen as on any
    // canvas it is painted to; nothing here.
    virtual void PaintOver(TCanvas& canvas);
    // The caption in the control's font at CaptionLeft, moved by shift
    // pixels right and down (1 while held down).
    void PaintCaption(TCanvas& canvas, int shift);
    // An owner-drawn button paints all of itself, frame included, through
    // PaintOwnerDrawn, on the screen as on any canvas.
    virtual bool OwnerDrawn() const { return false; }
    virtual void PaintOwnerDrawn(TCanvas& /*canvas*/, bool /*down*/) {}
    friend struct TButtonView;

private:
    int FGlyphWidth = 0;
};

class TCheckBox : public TButtonControl {
public:
    explicit TCheckBox(TComponent* owner);
    WideString ClassName() const override { return u"TCheckBox"; }
    bool Checked() const override { return FChecked; }
    void SetChecked(bool checked) override;
    bool WantsChars() const override { return false; }
    // Its accelerator gives it the focus and toggles it.
    bool DialogChar(char16_t key) override;

protected:
    // Checked becomes its opposite.
    virtual void Toggle() { SetChecked(!FChecked); }
    void CaptionChanged() override;
    void Paint(TCanvas& canvas) override;
    void ViewCreated() override;

private:
    friend struct TCheckBoxView;
    bool FChecked = false;
};

class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);
    TEdit(const TEdit&) = delete;
    TEdit& operator=(const TEdit&) = delete;
    ~TEdit() override;
    WideString ClassName() const override { return u"TEdit"; }
    const WideString& Text() const { return FText; }
    void SetText(const WideString& text);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);
    // 0: no limit.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int maxLength);
    // The list is open. While it is, the keys are the list's own: Return
    // chooses, Esc closes it, and the form's buttons see neither.
    bool DroppedDown() const;
    void SetDroppedDown(bool droppedDown);
    // The caret (the start of the selection), 0-based.
    int SelStart() const;
    void SetSelStart(int position);
    // The selected units from SelStart; setting it keeps SelStart and is cut
    // at the end of the text.
    int SelLength() const;
    void SetSelLength(int length);
    WideString SelText() const;
    // Replaces the selection as typing would (OnChange, MaxLength); the caret
    // follows the new text.
    void SetSelText(const WideString& text);
    void SelectAll();
    // What a person typed can be taken back (Ctrl+Z): the last change first.
    // Setting the text in code forgets it.
    bool CanUndo() const;
    // Takes back the last change typed (OnChange fires).
    void Undo();
    // Each character shows as this one; 0 shows the text. Setting the one
    // shown changes nothing (no repaint).
    char16_t PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char16_t passwordChar);
    // Entered by the keyboard or by code (not by a click), the edit selects
    // its text, so that what is typed replaces it.
    bool AutoSelect = true;
    TNotifyEvent OnChange;
    // The view shows the control's colour and its font's colour.
    void Invalidate() override;

protected:
    void Paint(TCanvas& canvas) override;
    void ViewCreated() override;
    void DoEnter() override;
    // The text changed, typed or set: fires OnChange.
    virtual void Change();
    // The person put the caret somewhere (a click, a drag, a key the edit
    // acted on); SetText and SetSelStart do not call it.
    virtual void CaretPlaced() {}

private:
    void TextEdited(const WideString& text);
    void ShowPasswordChar();
    void ShowMaxLength();
    bool FPlacingCaret = false; // the caret moves by code, not by the person
    WideString FText;
    char16_t FPasswordChar = 0;
    bool FReadOnly = false;
    int FMaxLength = 0;
};

enum class TComboBoxStyle { csDropDown, csDropDownList };
// An item of an owner-drawn list drawn on the control's Canvas().
using TDrawItemEvent =
    std::function<void(TWinControl* control, int index, const TRect& rect, TOwnerDrawState state)>;

class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* owner);
    WideString ClassName() const override { return u"TComboBox"; }

    const std::vector<WideString>& Items() const { return FItems; }
    void AddItem(const WideString& item) { AddItem(item, nullptr); }
    // The item with an object of the caller's beside it (not owned).
    void AddItem(const WideString& item, TObject* object);
    // The object beside an item; null for none or an index outside the list.
    TObject* ItemObject(int index) const;
    // Replaces an item's text (the shown text too when it is the selected one).
    void SetItemText(int index, const WideString& text);
    // An item put before index (count: at the end; outside: nothing); the
    // selection stays on its item.
    void InsertItem(int index, const WideString& item, TObject* object);
    // Removes an item (outside the list: nothing); its selection goes.
    void DeleteItem(int index);
    void SetItemObject(int index, TObject* object);
    void ClearItems();
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index);
    const WideString& Text() const { return FText; }
    void SetText(const WideString& text);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle style);
    // The longest text a person can type; 0: no limit. Texts set in code
    // and items are kept whole (the view shows them cut to the limit).
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int maxLength);
    // The list is open. While it is, the keys are the list's own: Return
    // chooses, Esc closes it, and the form's buttons see neither.
    bool DroppedDown() const;
    void SetDroppedDown(bool droppedDown);
    // The selected part of the typed text (0 in a list-only box); setting the
    // start empties the selection.
    int SelStart() const;
    int SelLength() const;
    void SetSelStart(int position);
    void SetSelLength(int length);

    // A list-only box that is owner-drawn draws its open list's rows,
    // ItemHeight high, and its face (the selected item, -1 for none) with
    // DrawItem on Canvas(). DropDownCount rows show at most in the list.
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool ownerDraw);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int height);
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int count);
    // The width of the field that shows the chosen item: the box less its
    // frame and its drop button, as the window system's style draws them.
    int FieldWidth() const;
    // The canvas of the item being drawn (a measuring one outside drawing).
    TCanvas& Canvas();
    // Draws an item on a canvas: its font and colours (the highlight's when
    // selected) are set, then DrawItem.
    void PaintItem(TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state);

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TDrawItemEvent OnDrawItem;

protected:
    void Paint(TCanvas& canvas) override;
    void ViewCreated() override;
    // Leaving the box closes its list.
    void DoExit() override;
    // OnDrawItem when set; else the rectangle filled and, for an item, its
    // text 2 pixels in from the left.
    virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);

private:
    void Chosen(int index);
    void Typed(const WideString& text);
    void Show();
    std::vector<WideString> FItems;
    std::vector<TObject*> FObjects;
    int FItemIndex = -1;
    WideString FText;
    TComboBoxStyle FStyle = TComboBoxStyle::csDropDown;
    int FMaxLength = 0;
    bool FOwnerDraw = false;
    int FItemHeight = 16;
    int FDropDownCount = 8;
    TCanvas* FPaintCanvas = nullptr;
    std::unique_ptr<TCanvas> FMeasureCanvas;
};

// A frame with its caption at the top, parent of other controls.
class TGroupBox : public TCustomControl {
public:
    explicit TGroupBox(TComponent* owner);
    WideString ClassName() const override { return u"TGroupBox"; }
    // Its accelerator gives the focus to its first control.
    bool DialogChar(char16_t key) override;

protected:
    void PaintControl() override;
};

enum class TUDBtnType { btNext, btPrev };
// Vertical: up above down; horizontal: left (back) beside right (on).
enum class TUDOrientation { udHorizontal, udVertical };
using TUDClickEvent = std::function<void(TObject* sender, TUDBtnType button)>;

// Two arrows that step Position between Min and Max by Increment, and show
// it in the associated edit.
class TUpDown : public TCustomControl {
public:
    explicit TUpDown(TComponent* owner);
    WideString ClassName() const override { return u"TUpDown"; }

    int Min = 0;
    int Max = 100;
    int Increment = 1;
    TUDOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TUDOrientation orientation);
    int Position() const { return FPosition; }
    void SetPosition(int position);
    TEdit* Associate() const { return FAssociate; }
    void SetAssociate(TEdit* edit);
    TUDClickEvent OnClick;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

protected:
    void PaintControl() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    int FPosition = 0;
    TEdit* FAssociate = nullptr;
    TUDOrientation FOrientation = TUDOrientation::udVertical;
};
