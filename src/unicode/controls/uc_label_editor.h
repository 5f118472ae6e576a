#pragma once
// What the wide list and tree views share: the in-place edit of an item's
// label and the default order of their texts.
#include <functional>

#include "unicode/controls/uc_controls.h"

// The default order of two item texts: the user locale's collation of the
// wide texts (negative, 0 or positive).
int UcCompareItemTexts(const WideString& text1, const WideString& text2);

// An edit over an item's label, child of the view. Its keys go to the view's
// OnKeyDown, OnKeyPress and OnKeyUp first and stop there when cleared; then
// Return ends the edit with its text, Esc cancels it, and leaving it (the
// focus moves on) ends it with its text. The view hides it again; it is never freed while it works.
class TUcLabelEditor : public TUcEdit {
public:
    using TUcEdit::TUcEdit;
    WideString ClassName() const override { return u"TUcLabelEditor"; }
    // Shows the text selected over the rectangle and takes the focus.
    void Open(const WideString& text, const TRect& rect);
    bool Editing() const { return FEditing; }
    // Ends the edit once: with the text, or cancelled.
    void Finish(bool cancel);
    // Called once per edit: the text, or none for a cancelled edit.
    std::function<void(const WideString* text)> OnDone;

protected:
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char16_t& key) override;
    void KeyUp(uint16_t& key, TShiftState shift) override;
    void DoExit() override;

private:
    bool FEditing = false;
};
