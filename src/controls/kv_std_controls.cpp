/*
 * Sets up the standard controls in the library's look and adds two behaviours: the group box
 * paints its own frame and caption, and the up-down forwards its clicks to a bound edit. The
 * up-down keeps only a borrowed pointer to that edit, registered for free notification and cleared
 * in Notification.
 */
#include "controls/kv_std_controls.h"

#include "controls/kv_paint.h"
#include "platform/graphics/colors.h"

TKVCheckBox::TKVCheckBox(TComponent* owner) : TUcCheckBox(owner) { SetKVFont(Font()); }

TKVGroupBox::TKVGroupBox(TComponent* owner) : TGroupBox(owner) { SetKVFont(Font()); }

void TKVGroupBox::PaintControl() {
    TCanvas& canvas = Canvas();
    canvas.Pen().SetWidth(1);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    // The frame is black unless the box has one of the two button colours; each of those takes the
    // other, so the line stays visible against the fill.
    TColor line = clBlack;
    if (Color() == clBtnFace) line = clBtnShadow;
    if (Color() == clBtnShadow) line = clBtnFace;
    canvas.Pen().SetColor(line);
    canvas.Font().Assign(&Font());
    // The caption's colour and the frame's corner follow the system's caption colour.
    const TColor active = ColorToRGB(clActiveCaption);
    TColor captionColor = clActiveCaption;
    int corner = 9;
    if (active == kv::Rgb(153, 180, 209)) {
        corner = 6;
        captionColor = kv::Rgb(50, 60, 80);
    } else if (active == kv::Rgb(139, 161, 105)) {
        captionColor = kv::Rgb(153, 84, 10);
    } else if (active == kv::Rgb(192, 192, 192)) {
        captionColor = kv::Rgb(0, 70, 213);
    }
    // The frame starts 7 down so that the caption, drawn at the top, sits across its upper edge.
    canvas.RoundRect(TRect{8, 7, Width() - 8, Height()}, corner, corner);
    if (Caption().empty()) return;
    canvas.Font().SetColor(captionColor);
    // The brush is still solid in the box's colour, so the text's background, spaces included,
    // breaks the frame line around the caption.
    canvas.TextOut(18, 0, u" " + Caption() + u" ");
}

TKVLabel::TKVLabel(TComponent* owner) : TUcLabel(owner) {
    SetKVFont(Font());
    SetColor(clBtnFace);
    SetTransparent(true);
}

TKVUpDown::TKVUpDown(TComponent* owner) : TUpDown(owner) {
    Min = -32768;
    Max = 32767;
    OnClick = [this](TObject* sender, TUDBtnType button) { DoMyOnClick(sender, button); };
}

void TKVUpDown::SetAssociateEdit(TKVCustomEdit* edit) {
    // Null unbinds: the old edit is released and the up-down stays where it is.
    if (FAssociateEdit) FAssociateEdit->RemoveFreeNotification(this);
    FAssociateEdit = edit;
    if (!edit) return;
    edit->FreeNotification(this);
    SetBounds(edit->Left() + edit->Width(), edit->Top(), Width(), edit->Height());
}

void TKVUpDown::DoMyOnClick(TObject* /*sender*/, TUDBtnType button) {
    // An Increment of 5 makes the first click store 5 as the step and set Increment to 1; later
    // clicks find 1 and keep stepping by 5.
    if (Increment != 1) {
        FStep = Increment;
        Increment = 1;
    }
    const int step = FStep;
    if (button == TUDBtnType::btNext) {
        // The edit is stepped before the event fires, so an OnUp handler sees the edit after the
        // step.
        if (FAssociateEdit) FAssociateEdit->Increment(step);
        if (OnUp) OnUp(this);
    } else {
        if (FAssociateEdit) FAssociateEdit->Increment(-step);
        if (OnDown) OnDown(this);
    }
}

void TKVUpDown::Notification(TComponent* component, TOperation operation) {
    TUpDown::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FAssociateEdit) FAssociateEdit = nullptr;
}
