#pragma once
// The wide rich edit: its window keeps paragraphs apart by one CR, its wide
// text (Text, SelText, SelStart, SelLength, FindText, Lines) by CR LF, so
// every position crossing between them is mapped: EmulatedCharPos takes a
// window position to the wide text, RawWin32CharPos back. A line wrapped at
// the width adds nothing; only a paragraph break is one unit more in the
// wide text. Rich text (RTF) given as Text or SelText is read as rich text;
// files are rich text unless PlainText is set.
#include <memory>
#include <string>

#include "platform/ui/controls/rich_edit.h"
#include "unicode/controls/uc_memo_strings.h"
#include "unicode/controls/uc_wide_control.h"

class TUcCustomRichEdit;

// The rich edit's lines as a wide list.
class TUcRichEditStrings : public TUcMemoStrings {
public:
    explicit TUcRichEditStrings(TUcCustomRichEdit& owner);
    WideString ClassName() const override { return u"TUcRichEditStrings"; }
    // With the window's change notification off, also when it fails.
    void SetTextStr(const WideString& text) override;
    // Without the owner's OnSelectionChange while the lines go in.
    void AddStrings(const TWideStrings& strings) override;
    using TUcMemoStrings::AddStrings;
    // Rich text unless the owner's PlainText is set; then the wide list's
    // own file forms (the byte-order mark decides).
    void LoadFromStream_BOM(TStream& stream, bool withBOM) override;
    void SaveToStream_BOM(TStream& stream, bool withBOM) override;

private:
    void EnableChangeNotification(bool on);
    TUcCustomRichEdit& FOwnerRichEdit;
};

class TUcCustomRichEdit : public TUcWideControl<TRichEdit> {
public:
    explicit TUcCustomRichEdit(TComponent* owner);
    WideString ClassName() const override { return u"TUcCustomRichEdit"; }

    // The wide text: CR LF between paragraphs.
    WideString Text() const;
    // Rich text is read as such; a plain text equal to the current one
    // changes nothing.
    void SetText(const WideString& text);
    WideString SelText() const;
    void SetSelText(const WideString& text);
    // The selection in units of the wide text.
    int SelStart() const;
    void SetSelStart(int position);
    int SelLength() const;
    void SetSelLength(int length);

    // A window position as a position of the wide text, and back; 0 and
    // below are the same in both.
    int EmulatedCharPos(int position) const;
    int RawWin32CharPos(int position) const;
    int CharPosToGet(int position) const { return EmulatedCharPos(position); }
    int CharPosToSet(int position) const { return RawWin32CharPos(position); }
    // The first match in the wide range [startPos, startPos + length), as a
    // wide position; -1 for none. Forward, case ignored unless MatchCase.
    int FindText(const WideString& searchText, int startPos, int length,
                 TSearchTypes options) const;
    // Reads rich text into the whole text (flags 0) or the selection (flags
    // ST_SELECTION); true when the window took it.
    static constexpr unsigned ST_SELECTION = 2;
    bool SetRTFText(unsigned flags, const WideString& value);

    TUcStrings& Lines() { return *FWideLines; }
    void SetLines(const TWideStrings& lines) { FWideLines->Assign(&lines); }

protected:
    // The clipboard (cut, copy, paste by the keys, the edit actions or a
    // drag) carries the selection as rich text beside its text, and a
    // paste takes rich text back with its formats (rich text past the
    // reader's bounds is refused: the plain text is pasted instead). A
    // plain text past the same bounds is refused: nothing is pasted.
    std::string SelRichText() const override;
    bool PasteRichText(const std::string& richText) override;
    bool TakesPastedText(const WideString& text) const override;

private:
    std::unique_ptr<TUcRichEditStrings> FWideLines;
};

class TUcRichEdit : public TUcCustomRichEdit {
public:
    using TUcCustomRichEdit::TUcCustomRichEdit;
    WideString ClassName() const override { return u"TUcRichEdit"; }
};
