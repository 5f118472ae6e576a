#pragma once
// TMemo: an edit of several lines (CR LF between them in Text), a Qt text
// widget showing our state. It scrolls what does not fit, wraps long lines
// at its width when WordWrap is on, aligns each line by Alignment, and
// follows its Color. Setting Text in code fires OnChange, as typing does.
// A lone CR or LF or a paragraph separator, set or inserted, becomes CR LF:
// the view breaks the line there too.
#include <string>
#include <vector>

#include "platform/ui/control.h"

class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* owner);
    WideString ClassName() const override { return u"TMemo"; }

    const WideString& Text() const { return FText; }
    void SetText(const WideString& text);
    // The lines of Text (an empty text has none).
    int LineCount() const;
    // Where each of the text's lines starts in Text: an empty text has one
    // line, and a final CR LF is followed by an empty one. Kept until the
    // text changes, so reading every line reads the text once.
    const std::vector<int>& LineStarts() const;
    // How often the line starts were found anew (a count for tests).
    size_t LineIndexBuilds() const { return FLineIndexBuilds; }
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
    // The selection, in units of Text: a line break counts two (CR LF), a
    // line wrapped at the width nothing. Setting the text puts the caret at
    // 0. A position between CR and LF goes back before the CR; setting
    // SelStart collapses the selection there; a length is cut at the end.
    int SelStart() const { return FSelStart; }
    void SetSelStart(int position);
    int SelLength() const { return FSelLength; }
    void SetSelLength(int length);
    WideString SelText() const;
    // Replaces the selection (fires OnChange once), in the view as typing
    // would (what is around keeps its look); the caret follows the new text.
    void SetSelText(const WideString& text);
    // Puts text in place of each range [start, start + length) of Text, the
    // starts in order and the ranges apart: one change of the view (one
    // OnChange, one step for Undo, what is around keeps its look); the caret
    // after the last.
    void ReplaceRanges(const std::vector<int>& starts, int length, const WideString& text);
    // The clipboard: the selection's text, and beside it what the kind adds
    // (a rich edit its rich text), put there; a cut then deletes the
    // selection (a read-only memo keeps it); a paste puts the clipboard's
    // rich text in place of the selection when the kind takes it, else its
    // text (unless the kind refuses it: nothing is pasted then). The keys
    // (Ctrl+C, Ctrl+X, Ctrl+V and the others the view knows) and a drag of
    // the selection take the same forms. A paste is false when nothing went
    // in (read-only, nothing there, or refused).
    void CopyToClipboard();
    void CutToClipboard();
    bool PasteFromClipboard();
    // What a person typed can be taken back (Ctrl+Z): the last change
    // first. Setting the text in code forgets it.
    bool CanUndo() const;
    // Takes back the last change typed (OnChange fires).
    void Undo();
    // Return makes a new line here instead of clicking the form's default
    // button.
    bool WantReturns = true;
    bool WantsDialogKey(uint16_t key) const override { return key == VK_RETURN && WantReturns; }
    TNotifyEvent OnChange;

    void Invalidate() override;

protected:
    void Paint(TCanvas& canvas) override;
    void ViewCreated() override;
    // The text changed, typed or set: fires OnChange.
    virtual void Change();
    // Puts a text (its breaks CR LF) in place of the whole text, shows it,
    // caret at 0, and fires OnChange, even when the text stays the same.
    void PutText(WideString lines);
    // Shows the text in the view (as plain text here).
    virtual void ShowText();
    void ShowSelection();
    // The view's text, typed or changed by an edit of the view: taken as
    // the text (OnChange when it differs).
    void TextEdited(const WideString& text);
    // A lone CR or LF or a paragraph separator as CR LF.
    static WideString WithCrLf(const WideString& text);
    // The selection as rich text for the clipboard: none for a memo.
    virtual std::string SelRichText() const { return {}; }
    // Puts rich text in place of the selection; false when the kind takes
    // none (the clipboard's text goes in then).
    virtual bool PasteRichText(const std::string& richText) {
        (void)richText;
        return false;
    }
    // Whether the kind takes a text pasted in place of the selection (a
    // memo takes any).
    virtual bool TakesPastedText(const WideString& text) const {
        (void)text;
        return true;
    }

private:
    friend struct TMemoView;
    void SelectionFromView();
    int InText(int position) const;

    WideString FText;
    mutable std::vector<int> FLineStarts; // empty until asked after a change
    mutable size_t FLineIndexBuilds = 0;
    int FSelStart = 0;
    int FSelLength = 0;
    bool FReadOnly = false;
    bool FWordWrap = true;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    TScrollStyle FScrollBars = TScrollStyle::ssNone;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
};
