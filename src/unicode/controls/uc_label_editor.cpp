/*
 * Runs one in-place edit at a time: Open shows the editor and sets FEditing, and Return, Esc or
 * loss of focus all end in Finish, which hides it and reports through OnDone. FEditing makes the
 * several ways out report a single result.
 */
#include "unicode/controls/uc_label_editor.h"

#include "unicode/text/wide_strings.h"

int UcCompareItemTexts(const WideString& text1, const WideString& text2) {
    return WideCompareText(text1, text2, true);
}

void TUcLabelEditor::Open(const WideString& text, const TRect& rect) {
    SetText(text);
    SetBounds(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
    SetVisible(true);
    FEditing = true;
    SelectAll();
    if (CanFocus()) SetFocus();
}

void TUcLabelEditor::Finish(bool cancel) {
    if (!FEditing) return;
    // Cleared before the focus moves: SetFocus below can bring DoExit and a second Finish, which
    // must return at once.
    FEditing = false;
    const WideString text = Text();
    TWinControl* view = Parent();
    // Only an editor that still has the focus hands it back, so a focus already moved elsewhere
    // stays there.
    if (view && Focused() && view->CanFocus()) view->SetFocus();
    SetVisible(false);
    // The pointer is to a local copy, valid only during the call.
    if (OnDone) OnDone(cancel ? nullptr : &text);
}

void TUcLabelEditor::KeyDown(uint16_t& key, TShiftState shift) {
    TUcEdit::KeyDown(key, shift);
    TWinControl* view = Parent();
    // A handler that clears the key also keeps Return and Esc from ending the edit.
    if (key != 0 && view && view->OnKeyDown) view->OnKeyDown(view, key, shift);
    if (key != VK_RETURN && key != VK_ESCAPE) return;
    Finish(key == VK_ESCAPE);
    key = 0;
}

void TUcLabelEditor::KeyPress(char16_t& key) {
    TWinControl* view = Parent();
    if (view && view->OnKeyPress) view->OnKeyPress(view, key);
    if (key != 0) TUcEdit::KeyPress(key);
}

void TUcLabelEditor::KeyUp(uint16_t& key, TShiftState shift) {
    TWinControl* view = Parent();
    if (view && view->OnKeyUp) view->OnKeyUp(view, key, shift);
    if (key != 0) TUcEdit::KeyUp(key, shift);
}

void TUcLabelEditor::DoExit() {
    TUcEdit::DoExit();
    Finish(false);
}
