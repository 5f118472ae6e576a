/*
 * Keeps a memo's text and selection in CR LF units and mirrors them in a Qt text view, where a
 * line break is one position. Changes made in code are shown with the view's signals blocked, or,
 * for ReplaceRanges, come back through them; typing arrives by textChanged and ends in TextEdited.
 * Positions must be converted whenever they cross between the two, by ViewPosition one way and
 * SelectionFromView the other. The line starts are a cache that each change of FText must clear.
 */
#include "platform/ui/controls/memo.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>

#include "platform/ui/application.h"
#include "platform/ui/controls/clipboard.h"
#include "platform/ui/controls/clipboard_mime.h"
#include "platform/ui/qt_view.h"

namespace {

QTextEdit* ViewOf(const TMemo& memo) {
    return static_cast<QTextEdit*>(WidgetOf(const_cast<TMemo&>(memo)));
}

} // namespace

// The view breaks the line at a lone CR or LF, or a paragraph separator, as
// well: each becomes CR LF in our text, so that positions and lines count
// what is shown.
WideString TMemo::WithCrLf(const WideString& text) {
    WideString lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // The CR of a pair is skipped and its LF writes both, so a pair is not doubled: "a", CR,
        // "b", CR LF, "c" comes out with two CR LF breaks.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        if (c == u'\r' || c == u'\n' || c == u'\u2029') {
            lines += u"\r\n";
            continue;
        }
        lines += c;
    }
    return lines;
}

namespace {

// Our lines end with CR LF, the view's with LF.
QString ToView(const WideString& text) {
    WideString lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')) lines += text[i];
    return ToQ(lines);
}

// Expects the view's plain text, where each break is a single LF, and puts a CR before each one.
WideString FromView(const QString& text) {
    WideString lines;
    for (const char16_t c : FromQ(text)) {
        if (c == u'\n') lines += u'\r';
        lines += c;
    }
    return lines;
}

// The view's position of a position in our text, where CR LF is one.
int ViewPosition(const WideString& text, int position) {
    // Takes one off for each pair that ends before the position. In "ab", CR LF, "cd" the "c" is
    // at 4 in our text and at 3 in the view.
    int view = position;
    for (int i = 1; i < position; ++i)
        if (text[i - 1] == u'\r' && text[i] == u'\n') --view;
    return view;
}

Qt::ScrollBarPolicy Policy(bool shown) {
    return shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
}

} // namespace

// Copying, cutting, pasting and dragging in the view take the memo's forms.
struct TMemoView : QTextEdit {
    TMemoView() {
        // A paste or drop from outside then brings plain text, and Tab moves the focus on instead
        // of typing a tab.
        setAcceptRichText(false);
        setTabChangesFocus(true);
    }

protected:
    // Null when the widget has no memo behind it; the callers then fall back on Qt's own
    // behaviour.
    TMemo* Memo() const { return dynamic_cast<TMemo*>(ControlOfWidget(this)); }

    QMimeData* createMimeDataFromSelection() const override {
        const TMemo* memo = Memo();
        if (!memo) return QTextEdit::createMimeDataFromSelection();
        return ClipboardMimeData(memo->SelText(), memo->SelRichText());
    }

    // Rich text for a kind that takes it; otherwise the view puts the text
    // in at its cursor, unless the kind refuses it.
    void insertFromMimeData(const QMimeData* source) override {
        TMemo* memo = Memo();
        std::string richText;
        if (memo && source && RichTextOfMimeData(*source, richText) &&
            memo->PasteRichText(richText))
            return;
        if (memo && source && source->hasText() && !memo->TakesPastedText(FromQ(source->text())))
            return;
        // The view's textChanged then brings the new text and OnChange to the memo.
        QTextEdit::insertFromMimeData(source);
    }
};

TMemo::TMemo(TComponent* owner) : TWinControl(owner, MakeView<TMemoView>()) {
    TabStop = true;
    SetBounds(0, 0, 185, 89);
    SetColor(clWindow);
    // Named with its class because an override in a derived class cannot run while this base is
    // being constructed.
    TMemo::ViewCreated();
}

// Gives a new view the whole stored state. The signals are connected last, so that showing this
// state is not taken for typing.
void TMemo::ViewCreated() {
    QTextEdit* view = ViewOf(*this);
    view->setReadOnly(FReadOnly);
    SetWordWrap(FWordWrap);
    SetScrollBars(FScrollBars);
    SetBorderStyle(FBorderStyle);
    ShowText();
    ShowColors(*view, Color(), Font().Color());
    QObject::connect(view, &QTextEdit::textChanged,
                     [this, view] { TextEdited(FromView(view->toPlainText())); });
    QObject::connect(view, &QTextEdit::cursorPositionChanged, [this] { SelectionFromView(); });
    QObject::connect(view, &QTextEdit::selectionChanged, [this] { SelectionFromView(); });
}

// Every line break before a view position is one unit more in our text.
void TMemo::SelectionFromView() {
    const QTextCursor cursor = ViewOf(*this)->textCursor();
    const QTextDocument* document = ViewOf(*this)->document();
    // The block number is the count of breaks before the position: view position 3 in "ab", LF,
    // "cd" lies in block 1 and becomes 4.
    auto inText = [document](int view) { return view + document->findBlock(view).blockNumber(); };
    const int anchor = inText(cursor.anchor());
    const int position = inText(cursor.position());
    // A selection made backwards has its anchor after the caret; only its start and length are
    // kept, not its direction.
    FSelStart = std::min(anchor, position);
    FSelLength = std::abs(anchor - position);
}

// Brings a position into the text and out of the middle of a pair. In "ab", CR LF, "cd" a 3
// becomes 2 and a 99 becomes 6.
int TMemo::InText(int position) const {
    const int size = static_cast<int>(FText.size());
    position = std::clamp(position, 0, size);
    if (position > 0 && position < size && FText[position - 1] == u'\r' && FText[position] == u'\n')
        --position;
    return position;
}

void TMemo::SetSelStart(int position) {
    FSelStart = InText(position);
    FSelLength = 0;
    ShowSelection();
}

void TMemo::SetSelLength(int length) {
    // The end is what gets adjusted, so the length may come out shorter: from 0, a length of 3
    // that ends between CR and LF becomes 2. A negative length counts as 0.
    FSelLength = InText(FSelStart + std::max(0, length)) - FSelStart;
    ShowSelection();
}

WideString TMemo::SelText() const {
    // TextEdited replaces the text and leaves the selection to the cursor signals, so the start
    // can lie past the end for a moment, where substr would throw.
    if (static_cast<size_t>(FSelStart) >= FText.size()) return {};
    return FText.substr(FSelStart, FSelLength);
}

// Makes the same edit twice, in the view and in FText, so the view need not be filled anew.
// Replacing "cd" in "ab", CR LF, "cd" by "x", LF, "y" inserts 4 units and puts the caret at 8,
// which is 6 in the view.
void TMemo::SetSelText(const WideString& text) {
    const size_t start = std::min(static_cast<size_t>(FSelStart), FText.size());
    const WideString inserted = WithCrLf(text);
    QTextEdit* view = ViewOf(*this);
    {
        // Blocked so that textChanged does not fire OnChange as well as the Change call at the
        // end.
        const QSignalBlocker quiet(view);
        QTextCursor cursor = view->textCursor();
        // Both positions are worked out from the old text, so FText may change only after the
        // view's edit.
        cursor.setPosition(ViewPosition(FText, static_cast<int>(start)));
        cursor.setPosition(ViewPosition(FText, static_cast<int>(start) + FSelLength),
                           QTextCursor::KeepAnchor);
        cursor.insertText(ToView(inserted));
    }
    FText.replace(start, FSelLength, inserted);
    FLineStarts.clear();
    FSelStart = InText(FSelStart + static_cast<int>(inserted.size()));
    FSelLength = 0;
    ShowSelection();
    Change();
}

void TMemo::ReplaceRanges(const std::vector<int>& starts, int length, const WideString& text) {
    if (starts.empty()) return;
    const WideString inserted = WithCrLf(text);
    const QString shown = ToView(inserted);
    // The view's positions of the ranges, in one walk of the text.
    std::vector<std::pair<int, int>> ranges;
    ranges.reserve(starts.size());
    int walked = 1, pairs = 0;
    // Goes on from where the last call stopped, so positions must not go down from call to call.
    // In "a", CR LF, "b", CR LF, "b" the starts 3 and 6 with length 1 become the view ranges 2 to
    // 3 and 4 to 5.
    auto inView = [&](int position) {
        for (; walked < position; ++walked)
            if (FText[walked - 1] == u'\r' && FText[walked] == u'\n') ++pairs;
        return position - pairs;
    };
    for (const int start : starts) {
        const int from = inView(start);
        ranges.emplace_back(from, inView(start + length));
    }
    // Each earlier range shifts the last one by the difference in length. With starts 3 and 6,
    // length 1 and a text of 3 units: 6 + 1 * 2 + 3 = 11.
    const int caret =
        starts.back() +
        static_cast<int>(starts.size() - 1) * (static_cast<int>(inserted.size()) - length) +
        static_cast<int>(inserted.size());
    // From the last, so that the positions before stay; the view's signals
    // bring the text and OnChange once, as the edit block ends.
    QTextCursor cursor(ViewOf(*this)->document());
    cursor.beginEditBlock();
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
        cursor.setPosition(range->first);
        cursor.setPosition(range->second, QTextCursor::KeepAnchor);
        cursor.insertText(shown);
    }
    cursor.endEditBlock();
    // Must follow the end of the edit block: the position is checked against FText, which holds
    // the new text only once the signal has come.
    SetSelStart(caret);
}

// The view must already hold FText, or the converted positions point elsewhere. The signals are
// blocked so that the move is not read back into the selection.
void TMemo::ShowSelection() {
    QTextEdit* view = ViewOf(*this);
    const QSignalBlocker quiet(view);
    QTextCursor cursor = view->textCursor();
    cursor.setPosition(ViewPosition(FText, FSelStart));
    cursor.setPosition(ViewPosition(FText, FSelStart + FSelLength), QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
}

void TMemo::TextEdited(const WideString& text) {
    // Qt also reports changes of format alone, and Undo may bring a text already taken; neither
    // fires OnChange.
    if (text == FText) return;
    FText = text;
    FLineStarts.clear();
    ui::Guarded(this, [this] { Change(); });
}

void TMemo::Change() {
    if (OnChange) OnChange(this);
}

void TMemo::SetText(const WideString& text) {
    WideString lines = WithCrLf(text);
    // Compared after the breaks are converted, so the same text given with lone LFs changes
    // nothing: no OnChange, and the caret stays.
    if (lines == FText) return;
    PutText(std::move(lines));
}

void TMemo::PutText(WideString lines) {
    FText = std::move(lines);
    FLineStarts.clear();
    // Reset before ShowText, which ends by showing the selection: an old position could lie past
    // the end of the new text.
    FSelStart = FSelLength = 0;
    ShowText();
    Change();
}

void TMemo::ShowText() {
    QTextEdit* view = ViewOf(*this);
    const QSignalBlocker quiet(view);
    view->setPlainText(ToView(FText));
    SetAlignment(FAlignment);
    ShowSelection();
}

void TMemo::CopyToClipboard() {
    // With nothing selected the clipboard keeps what it holds.
    if (FSelLength > 0) Clipboard().SetAsTextAndRichText(SelText(), SelRichText());
}

void TMemo::CutToClipboard() {
    if (FReadOnly || FSelLength == 0) return;
    // The copy must come first, as the deletion empties the selection it reads.
    CopyToClipboard();
    SetSelText(u"");
}

bool TMemo::PasteFromClipboard() {
    if (FReadOnly) return false;
    std::string richText;
    // Rich text is tried first; when there is none or the kind declines it, the paste goes on with
    // the plain text.
    if (Clipboard().GetRichText(richText) && PasteRichText(richText)) return true;
    if (!Clipboard().HasText()) return false;
    const WideString text = Clipboard().AsText();
    if (!TakesPastedText(text)) return false;
    SetSelText(text);
    return true;
}

bool TMemo::CanUndo() const { return ViewOf(*this)->document()->isUndoAvailable(); }

void TMemo::Undo() {
    QTextEdit* view = ViewOf(*this);
    view->undo();
    // If the view's signal has already brought the text, this finds it equal and does nothing, so
    // OnChange fires once.
    TextEdited(FromView(view->toPlainText()));
}

// An empty text counts 0 here although LineStarts gives it one start; "a", CR LF counts 2.
int TMemo::LineCount() const { return FText.empty() ? 0 : static_cast<int>(LineStarts().size()); }

// A built index has at least the 0, so an empty one means it must be built. "ab", CR LF, "cd"
// gives 0 and 4. The reference holds good only until the text changes.
const std::vector<int>& TMemo::LineStarts() const {
    if (!FLineStarts.empty()) return FLineStarts;
    ++FLineIndexBuilds;
    FLineStarts.push_back(0);
    for (size_t at = FText.find(u"\r\n"); at != WideString::npos; at = FText.find(u"\r\n", at + 2))
        FLineStarts.push_back(static_cast<int>(at + 2));
    return FLineStarts;
}

// Stops typing in the view, and the cut and paste methods test the flag; code can still change the
// text through SetText and SetSelText.
void TMemo::SetReadOnly(bool readOnly) {
    FReadOnly = readOnly;
    ViewOf(*this)->setReadOnly(readOnly);
}

void TMemo::SetWordWrap(bool wordWrap) {
    FWordWrap = wordWrap;
    ViewOf(*this)->setLineWrapMode(wordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TMemo::SetAlignment(TAlignment alignment) {
    FAlignment = alignment;
    Qt::Alignment align = Qt::AlignLeft;
    if (alignment == TAlignment::taCenter) align = Qt::AlignHCenter;
    if (alignment == TAlignment::taRightJustify) align = Qt::AlignRight;
    // Every line, those typed later too.
    QTextDocument* document = ViewOf(*this)->document();
    // The option holds other layout settings too, so a copy is changed and put back, not a new one
    // made.
    QTextOption option = document->defaultTextOption();
    option.setAlignment(align);
    document->setDefaultTextOption(option);
}

void TMemo::SetScrollBars(TScrollStyle scrollBars) {
    FScrollBars = scrollBars;
    QTextEdit* view = ViewOf(*this);
    view->setVerticalScrollBarPolicy(
        Policy(scrollBars == TScrollStyle::ssVertical || scrollBars == TScrollStyle::ssBoth));
    view->setHorizontalScrollBarPolicy(
        Policy(scrollBars == TScrollStyle::ssHorizontal || scrollBars == TScrollStyle::ssBoth));
}

void TMemo::SetBorderStyle(TBorderStyle borderStyle) {
    FBorderStyle = borderStyle;
    ViewOf(*this)->setFrameShape(borderStyle == TBorderStyle::bsNone ? QFrame::NoFrame
                                                                     : QFrame::StyledPanel);
}

// Read from the scroll bar's value, which Qt keeps even while the bar is hidden.
int TMemo::ScrollTop() const { return ViewOf(*this)->verticalScrollBar()->value(); }

void TMemo::Invalidate() {
    // The view draws itself, so the current colours have to be handed to it before the repaint.
    ShowColors(*ViewOf(*this), Color(), Font().Color());
    TWinControl::Invalidate();
}

// Draws the memo from its own fields rather than from the view: background, frame, then the text
// from its first line, without the selection.
void TMemo::Paint(TCanvas& canvas) {
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
    if (FBorderStyle == TBorderStyle::bsSingle) {
        canvas.Brush().SetColor(clBlack);
        canvas.FrameRect(ClientRect());
    }
    canvas.Font().Assign(&Font());
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    uint32_t format = DT_NOPREFIX | DT_EXPANDTABS;
    if (FWordWrap) format |= DT_WORDBREAK;
    if (FAlignment == TAlignment::taCenter) format |= DT_CENTER;
    if (FAlignment == TAlignment::taRightJustify) format |= DT_RIGHT;
    TRect rect = ClientRect();
    // Keeps the text clear of the frame, 3 pixels at the sides and 2 at the top.
    rect.Left += 3;
    rect.Right -= 3;
    rect.Top += 2;
    canvas.DrawText(FText, rect, format);
}
