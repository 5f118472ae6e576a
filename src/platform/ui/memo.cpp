/*
 * Keeps a memo's text and look in its own fields and mirrors them in a QTextEdit. Text set in code
 * goes from FText to the view through ShowText, with the view's signals held back; typed text
 * comes back through textChanged and TextEdited. Both ways end in Change, once the text really
 * differs. Line ends are converted at this border, CR LF in FText and LF in the view.
 */
#include "platform/ui/memo.h"

#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>

#include "platform/ui/application.h"
#include "platform/ui/qt_view.h"

namespace {

QTextEdit* ViewOf(const TMemo& memo) {
    return static_cast<QTextEdit*>(WidgetOf(const_cast<TMemo&>(memo)));
}

// Our lines end with CR LF, the view's with LF.
QString ToView(const WideString& text) {
    // Drops only a CR that an LF follows: "a\r\nb" becomes "a\nb", while a lone CR stays.
    WideString lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')) lines += text[i];
    return ToQ(lines);
}

WideString FromView(const QString& text) {
    WideString lines;
    for (const char16_t c : FromQ(text)) {
        if (c == u'\n') lines += u'\r';
        lines += c;
    }
    return lines;
}

Qt::ScrollBarPolicy Policy(bool shown) {
    return shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
}

} // namespace

// Pasted text loses its formatting, and Tab moves the focus on instead of typing a tab.
struct TMemoView : QTextEdit {
    TMemoView() {
        setAcceptRichText(false);
        setTabChangesFocus(true);
    }
};

TMemo::TMemo(TComponent* owner) : TWinControl(owner, MakeView<TMemoView>()) {
    TabStop = true;
    SetBounds(0, 0, 185, 89);
    SetColor(clWindow);
    // The base constructor cannot reach this class's override, so the view is set up here, by a
    // qualified call.
    TMemo::ViewCreated();
}

// Brings a view in line with the stored fields, each setter being given its own field's value. The
// alignment comes with ShowText, and the signal is connected last, after the setting up is done.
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
}

void TMemo::TextEdited(const WideString& text) {
    // Qt also sends textChanged when only formatting changes; comparing the texts keeps that from
    // being reported as an edit.
    if (text == FText) return;
    FText = text;
    ui::Guarded(this, [this] { Change(); });
}

void TMemo::Change() {
    if (OnChange) OnChange(this);
}

void TMemo::SetText(const WideString& text) {
    if (text == FText) return;
    FText = text;
    ShowText();
    // Called directly, because ShowText keeps the view from signalling the new text.
    Change();
}

void TMemo::ShowText() {
    QTextEdit* view = ViewOf(*this);
    // Otherwise setPlainText would come back through TextEdited in the view's form: a lone LF in
    // FText would return as CR LF, replace the text and report a second change.
    const QSignalBlocker quiet(view);
    view->setPlainText(ToView(FText));
    SetAlignment(FAlignment);
}

// Counts CR LF pairs, not lines as wrapped on screen. An empty text has 0 lines, and a closing CR
// LF starts one more: "a\r\nb\r\n" has 3.
int TMemo::LineCount() const {
    if (FText.empty()) return 0;
    int lines = 1;
    for (size_t at = FText.find(u"\r\n"); at != WideString::npos; at = FText.find(u"\r\n", at + 2))
        ++lines;
    return lines;
}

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
    // The option is a copy, so it must be set back on the document to take effect.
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

int TMemo::ScrollTop() const { return ViewOf(*this)->verticalScrollBar()->value(); }

void TMemo::Invalidate() {
    // The view has its own colours, so they are passed on again before the base class repaints.
    ShowColors(*ViewOf(*this), Color(), Font().Color());
    TWinControl::Invalidate();
}

void TMemo::Paint(TCanvas& canvas) {
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
    // The frame goes on after the fill, which would cover it, and uses the brush while it is still
    // solid.
    if (FBorderStyle == TBorderStyle::bsSingle) {
        canvas.Brush().SetColor(clBlack);
        canvas.FrameRect(ClientRect());
    }
    canvas.Font().Assign(&Font());
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    uint32_t format = DT_NOPREFIX | DT_EXPANDTABS;
    // Wrapping and alignment are turned into text flags from the same fields that set up the view.
    if (FWordWrap) format |= DT_WORDBREAK;
    if (FAlignment == TAlignment::taCenter) format |= DT_CENTER;
    if (FAlignment == TAlignment::taRightJustify) format |= DT_RIGHT;
    TRect rect = ClientRect();
    rect.Left += 3;
    rect.Right -= 3;
    rect.Top += 2;
    canvas.DrawText(FText, rect, format);
}
