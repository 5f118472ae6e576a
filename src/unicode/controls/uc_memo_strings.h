#pragma once
// The lines of a memo as a wide list, read and written through the memo's
// text (CR LF between lines). The memo's own lines count a last empty line
// after a final CR LF; the list does not (Text "a\r\n" is one item), so
// adding to the list continues the text.
#include "platform/ui/controls/memo.h"
#include "unicode/text/uc_string_list.h"
#include "unicode/text/wide_text_utils.h"

// The memo's line i starts here in Text; -1 when it has no line i. An empty
// text has one empty line.
int UcMemo_LineStart(const TMemo& memo, int index);
// The length of the line starting at start (the line i's start when start
// is -1); 0 for a negative start.
int UcMemo_LineLength(const TMemo& memo, int index, int start = -1);

class TUcMemoStrings : public TUcStrings {
public:
    explicit TUcMemoStrings(TMemo& memo) : FMemo(memo) {}
    WideString ClassName() const override { return u"TUcMemoStrings"; }

    int GetCount() const override;
    // Raises EOutOfResources "Ligne trop longue" for a line of more than
    // 65,535 units; a line that is not there reads empty.
    WideString Get(int index) const override;
    // Replaces line index; nothing for a line that is not there.
    void Put(int index, const WideString& s) override;
    // Nothing for a negative index; an index past the memo's last line adds
    // the text after it, also after an empty last line.
    void Insert(int index, const WideString& s) override;
    void Delete(int index) override;
    void Clear() override { FMemo.SetText(u""); }
    WideString GetTextStr() const override { return FMemo.Text(); }
    // The text with its breaks in LineBreakStyle; the same text again changes
    // nothing.
    void SetTextStr(const WideString& text) override;

    TUcTextLineBreakStyle LineBreakStyle = tlbsCRLF;

private:
    void Replace(int start, int length, const WideString& text);
    TMemo& FMemo;
};
