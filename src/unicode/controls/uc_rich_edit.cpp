#include "unicode/controls/uc_rich_edit.h"

#include <utility>

#include "platform/rtl/streams.h"
#include "unicode/controls/uc_rich_text.h"
#include "unicode/text/wide_conversions.h"

namespace {

// Runs its work when it goes, also when the code before it throws.
template <class Work> struct TFinally {
    explicit TFinally(Work work) : FWork(std::move(work)) {}
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;
    ~TFinally() { FWork(); }
    Work FWork;
};

WideString InWindowForm(const WideString& text) { return UcAdjustLineBreaks(text, tlbsCR); }

} // namespace

TUcRichEditStrings::TUcRichEditStrings(TUcCustomRichEdit& owner)
    : TUcMemoStrings(owner), FOwnerRichEdit(owner) {}

void TUcRichEditStrings::EnableChangeNotification(bool on) {
    const uint32_t mask = FOwnerRichEdit.EventMask();
    FOwnerRichEdit.SetEventMask(on ? mask | ENM_CHANGE : mask & ~ENM_CHANGE);
}

void TUcRichEditStrings::SetTextStr(const WideString& text) {
    EnableChangeNotification(false);
    const TFinally on([this] { EnableChangeNotification(true); });
    TUcMemoStrings::SetTextStr(text);
}

void TUcRichEditStrings::AddStrings(const TWideStrings& strings) {
    TNotifyEvent handler = std::exchange(FOwnerRichEdit.OnSelectionChange, nullptr);
    const TFinally restore(
        [this, &handler] { FOwnerRichEdit.OnSelectionChange = std::move(handler); });
    TUcMemoStrings::AddStrings(strings);
}

void TUcRichEditStrings::LoadFromStream_BOM(TStream& stream, bool withBOM) {
    if (FOwnerRichEdit.PlainText) return TUcMemoStrings::LoadFromStream_BOM(stream, withBOM);
    FOwnerRichEdit.SetDocument(RichTextToDocument(ReadStreamRest(stream)));
}

void TUcRichEditStrings::SaveToStream_BOM(TStream& stream, bool withBOM) {
    if (FOwnerRichEdit.PlainText) return TUcMemoStrings::SaveToStream_BOM(stream, withBOM);
    WriteStreamBytes(stream, DocumentToRichText(FOwnerRichEdit.Document()));
}

TUcCustomRichEdit::TUcCustomRichEdit(TComponent* owner)
    : TUcWideControl<TRichEdit>(owner), FWideLines(std::make_unique<TUcRichEditStrings>(*this)) {}

WideString TUcCustomRichEdit::Text() const { return UcAdjustLineBreaks(ControlText(), tlbsCRLF); }

void TUcCustomRichEdit::SetText(const WideString& text) {
    if (IsRTF(text)) {
        SetRTFText(0, text);
    } else if (text != Text()) {
        SetControlText(InWindowForm(text));
    }
}

WideString TUcCustomRichEdit::SelText() const {
    return UcAdjustLineBreaks(ControlSelText(), tlbsCRLF);
}

void TUcCustomRichEdit::SetSelText(const WideString& text) {
    if (IsRTF(text)) {
        SetRTFText(ST_SELECTION, text);
    } else {
        SetControlSelText(InWindowForm(text));
    }
}

bool TUcCustomRichEdit::SetRTFText(unsigned flags, const WideString& value) {
    const TRichDocument document = RichTextToDocument(ToDefaultCodePage(value));
    if (!(flags & ST_SELECTION)) {
        SetDocument(document);
        return true;
    }
    if (ReadOnly()) return false;
    SetSelDocument(document);
    return true;
}

std::string TUcCustomRichEdit::SelRichText() const { return DocumentToRichText(SelDocument()); }

// Rich text past the reader's bounds is refused: the plain text beside it
// is pasted instead, as for rich text past the clipboard's byte bound.
bool TUcCustomRichEdit::PasteRichText(const std::string& richText) {
    if (ReadOnly()) return false;
    TRichDocument document;
    try {
        document = RichTextToDocument(richText);
    } catch (const ERichTextTooLarge&) {
        return false;
    }
    SetSelDocument(document);
    return true;
}

// Millions of line breaks (the text beside 40 MB of paragraph marks) held
// the window for minutes: past the reader's bounds the text is refused
// whole, never cut.
bool TUcCustomRichEdit::TakesPastedText(const WideString& text) const {
    try {
        TextToDocument(text);
    } catch (const ERichTextTooLarge&) {
        return false;
    }
    return true;
}

int TUcCustomRichEdit::SelStart() const {
    int start = 0, end = 0;
    GetControlSel(start, end);
    return EmulatedCharPos(start);
}

void TUcCustomRichEdit::SetSelStart(int position) {
    const int raw = RawWin32CharPos(position);
    SetControlSel(raw, raw);
}

int TUcCustomRichEdit::SelLength() const {
    int start = 0, end = 0;
    GetControlSel(start, end);
    return EmulatedCharPos(end) - EmulatedCharPos(start);
}

void TUcCustomRichEdit::SetSelLength(int length) {
    const int selStart = SelStart();
    int start = 0, end = 0;
    GetControlSel(start, end);
    const int raw = RawWin32CharPos(selStart + std::max(0, length)) - RawWin32CharPos(selStart);
    SetControlSel(start, start + raw);
}

// Without wrapping a window line is a paragraph, so its number is the count
// of breaks before it; with wrapping, the units its start lies beyond the
// lengths of the lines before it are those breaks.
int TUcCustomRichEdit::EmulatedCharPos(int position) const {
    if (position <= 0) return position;
    const std::vector<TRichEditLine> lines = ControlLines();
    int line = 0;
    while (line + 1 < static_cast<int>(lines.size()) && lines[line + 1].Start <= position)
        ++line;
    if (!WordWrap()) return position + line;
    int before = 0;
    for (int i = 0; i < line; ++i)
        before += lines[i].Length;
    return position + (lines[line].Start - before);
}

// Every window line, wrapped ones too: a wide position past the window's
// last paragraph would otherwise keep none of the breaks before it.
int TUcCustomRichEdit::RawWin32CharPos(int position) const {
    if (position <= 0) return position;
    int extra = 0, expected = 0;
    for (const TRichEditLine& line : ControlLines()) {
        if (position < extra + line.Start) break;
        if (line.Start > expected) ++extra, ++expected;
        expected += line.Length;
        if (position >= extra + line.Start && position < extra + line.Start + line.Length) break;
    }
    return position - extra;
}

int TUcCustomRichEdit::FindText(const WideString& searchText, int startPos, int length,
                                TSearchTypes options) const {
    const int found = TRichEdit::FindText(searchText, RawWin32CharPos(startPos),
                                          RawWin32CharPos(startPos + length), options);
    return found < 0 ? -1 : EmulatedCharPos(found);
}
