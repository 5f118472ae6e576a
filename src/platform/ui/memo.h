#pragma once
// TMemo: an edit of several lines (CR LF between them in Text), a Qt text
// widget showing our state. It scrolls what does not fit, wraps long lines
// at its width when WordWrap is on, aligns each line by Alignment, and
// follows its Color. Setting Text in code fires OnChange, as typing does.
#include "platform/ui/control.h"

class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* owner);
    WideString ClassName() const override { return u"TMemo"; }

    const WideString& Text() const { return FText; }
    void SetText(const WideString& text);
    // The lines of Text (an empty text has none).
    int LineCount() const;
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool wordWrap);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    // The bars show only while the text overflows.
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle scrollBars);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle borderStyle);
    // How far the text is scrolled down, in pixels.
    int ScrollTop() const;
    // Return makes a new line here instead of clicking the form's default
    // button.
    bool WantReturns = true;
    TNotifyEvent OnChange;

    void Invalidate() override;

protected:
    void Paint(TCanvas& canvas) override;
    void ViewCreated() override;
    // The text changed, typed or set: fires OnChange.
    virtual void Change();

private:
    friend struct TMemoView;
    void TextEdited(const WideString& text);
    void ShowText();

    WideString FText;
    bool FReadOnly = false;
    bool FWordWrap = true;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    TScrollStyle FScrollBars = TScrollStyle::ssNone;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
};
