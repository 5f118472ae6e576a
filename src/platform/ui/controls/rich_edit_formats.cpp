// The rich edit's formats: its view's text document read into a
// TRichDocument and written from one, and the attributes of the selection.
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>

#include <memory>

#include "platform/ui/controls/qt_printer.h"
#include "platform/ui/controls/rich_edit.h"
#include "platform/ui/qt_view.h"

namespace {

// The cast relies on the edit's view being a QTextEdit. WidgetOf takes a control that isn't const,
// hence the const_cast, which lets the const readers below use it.
QTextEdit* ViewOf(const TRichEdit& edit) {
    return static_cast<QTextEdit*>(WidgetOf(const_cast<TRichEdit&>(edit)));
}

// Points to the view's pixels (96 per inch) and back.
qreal Pixels(int points) { return points * 4.0 / 3.0; }
// Rounded, so whole points survive the way to pixels and back: 10 points are 13.33 pixels, and
// these are 10 points again.
int Points(qreal pixels) { return qRound(pixels * 3.0 / 4.0); }

QColor QColorOf(TColor color) {
    const TColor rgb = ColorToRGB(color);
    // A TColor holds red in its low byte: 0xFF8000 is red 0, green 0x80, blue 0xFF. ColorOf packs
    // the bytes the same way.
    return {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF};
}

TColor ColorOf(const QColor& color) {
    return static_cast<TColor>(color.red() | color.green() << 8 | color.blue() << 16);
}

// The parts of a format as the view's properties (only those parts).
QTextCharFormat CharFormatOf(const TRichCharFormat& f, uint32_t parts) {
    // An empty name, a size not above 0 and clDefault mean "left to the control" and set no
    // property even when their part is asked for. The four flags are written either way, so asking
    // for rcpBold with Bold false writes a normal weight, which is how a merge turns bold off.
    QTextCharFormat q;
    if ((parts & rcpName) && !f.Name.empty()) q.setFontFamilies(QStringList{ToQ(f.Name)});
    if ((parts & rcpSize) && f.Size > 0) q.setFontPointSize(f.Size);
    if (parts & rcpBold) q.setFontWeight(f.Bold ? QFont::Bold : QFont::Normal);
    if (parts & rcpItalic) q.setFontItalic(f.Italic);
    if (parts & rcpUnderline) q.setFontUnderline(f.Underline);
    if (parts & rcpStrikeOut) q.setFontStrikeOut(f.StrikeOut);
    if ((parts & rcpColor) && f.Color != clDefault) q.setForeground(QColorOf(f.Color));
    return q;
}

QTextCharFormat CharFormatOf(const TRichCharFormat& f) {
    // Parts left to the control are no property at all.
    uint32_t parts = rcpAll;
    // A flag that is off is dropped here, so inserted text carries no property for it and the
    // control's font decides.
    if (!f.Bold) parts &= ~rcpBold;
    if (!f.Italic) parts &= ~rcpItalic;
    if (!f.Underline) parts &= ~rcpUnderline;
    if (!f.StrikeOut) parts &= ~rcpStrikeOut;
    return CharFormatOf(f, parts);
}

TRichCharFormat CharFormatOf(const QTextCharFormat& q) {
    // The way back: a property the view's format lacks leaves the field at its default, which
    // InFull later fills from the control's font. Only the first font family is kept, and a weight
    // counts as bold when it is above Medium.
    TRichCharFormat f;
    if (q.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList families = q.fontFamilies().toStringList();
        if (!families.isEmpty()) f.Name = FromQ(families.front());
    }
    if (q.hasProperty(QTextFormat::FontPointSize)) f.Size = qRound(q.fontPointSize());
    f.Bold = q.hasProperty(QTextFormat::FontWeight) && q.fontWeight() > QFont::Medium;
    f.Italic = q.fontItalic();
    f.Underline = q.fontUnderline();
    f.StrikeOut = q.fontStrikeOut();
    if (q.hasProperty(QTextFormat::ForegroundBrush)) f.Color = ColorOf(q.foreground().color());
    return f;
}

QTextBlockFormat BlockFormatOf(const TRichParaFormat& p) {
    // Numbering isn't among these properties, because in Qt a bullet is membership of a list;
    // SetBullet handles it after the block format is set.
    QTextBlockFormat q;
    q.setAlignment(p.Alignment == TAlignment::taCenter         ? Qt::AlignHCenter
                   : p.Alignment == TAlignment::taRightJustify ? Qt::AlignRight
                                                               : Qt::AlignLeft);
    q.setLeftMargin(Pixels(p.LeftIndent));
    q.setRightMargin(Pixels(p.RightIndent));
    q.setTextIndent(Pixels(p.FirstIndent));
    return q;
}

bool IsBullet(const QTextBlock& block) {
    const QTextList* list = block.textList();
    // Only disc lists count, so a block in a list of another style reads as having no bullet.
    return list && list->format().style() == QTextListFormat::ListDisc;
}

TRichParaFormat ParaFormatOf(const QTextBlock& block) {
    const QTextBlockFormat q = block.blockFormat();
    TRichParaFormat p;
    // The mask drops the vertical bits. Alignments other than centre and right leave the field at
    // its default.
    const Qt::Alignment align = q.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter) p.Alignment = TAlignment::taCenter;
    if (align & Qt::AlignRight) p.Alignment = TAlignment::taRightJustify;
    p.LeftIndent = Points(q.leftMargin());
    p.RightIndent = Points(q.rightMargin());
    p.FirstIndent = Points(q.textIndent());
    if (IsBullet(block)) p.Numbering = TNumberingStyle::nsBullet;
    return p;
}

// The block of the cursor in a bullet list (the one of the block before it
// when that is one), or in none.
void SetBullet(QTextCursor& cursor, bool bullet) {
    QTextBlock block = cursor.block();
    // A block already as wanted is left alone, so repeating a change neither makes a new list nor
    // resets the indent.
    if (IsBullet(block) == bullet) return;
    if (bullet) {
        const QTextBlock before = block.previous();
        if (before.isValid() && IsBullet(before)) {
            // Joining the list of the block before keeps a row of bulleted paragraphs in one list,
            // when they are inserted or changed from top to bottom.
            before.textList()->add(block);
        } else {
            cursor.createList(QTextListFormat::ListDisc);
        }
        return;
    }
    // Qt hands the list's indent to a block it removes, so the indent is set back to 0 or the text
    // would stay shifted. The format is read only after the removal, since it also records which
    // list the block belongs to.
    if (QTextList* list = block.textList()) list->remove(block);
    QTextBlockFormat format = cursor.blockFormat();
    format.setIndent(0);
    cursor.setBlockFormat(format);
}

TRichDocument DocumentOf(const QTextDocument& view) {
    TRichDocument document;
    // One paragraph for each block, empty ones included, so paragraph numbers match block numbers.
    document.Paragraphs.clear();
    for (QTextBlock block = view.begin(); block.isValid(); block = block.next()) {
        document.Paragraphs.push_back({{}, ParaFormatOf(block)});
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextFragment fragment = it.fragment(); fragment.isValid())
                document.Append(FromQ(fragment.text()), CharFormatOf(fragment.charFormat()));
    }
    // There is at least one paragraph in the result; TTextAttributes::Format takes the first
    // without asking.
    if (document.Paragraphs.empty()) document.Paragraphs.emplace_back();
    return document;
}

// U+2029 is the character Qt uses between paragraphs, so it counts as a break here besides CR and
// LF.
bool IsParagraphBreak(char16_t c) { return c == u'\r' || c == u'\n' || c == u'\u2029'; }

// Every break inside a run begins a paragraph of the run's paragraph's
// format, as the memo's text breaks there (CR LF is one break).
TRichDocument SplitAtBreaks(const TRichDocument& document) {
    // A run "a", CR, LF, "b" becomes two paragraphs, "a" and "b", both with the run's character
    // format. A run ending with a break leaves an empty paragraph after it, which the next run of
    // the same paragraph then fills.
    TRichDocument split;
    split.Paragraphs.clear();
    for (const TRichParagraph& paragraph : document.Paragraphs) {
        split.Paragraphs.push_back({{}, paragraph.Format});
        for (const TRichRun& run : paragraph.Runs) {
            WideString piece;
            for (size_t i = 0; i < run.Text.size(); ++i) {
                if (!IsParagraphBreak(run.Text[i])) {
                    piece += run.Text[i];
                    continue;
                }
                split.Append(piece, run.Format);
                piece.clear();
                if (run.Text[i] == u'\r' && i + 1 < run.Text.size() && run.Text[i + 1] == u'\n')
                    ++i;
                split.Paragraphs.push_back({{}, paragraph.Format});
            }
            split.Append(piece, run.Format);
        }
    }
    if (split.Paragraphs.empty()) split.Paragraphs.emplace_back();
    return split;
}

// Inserts the paragraphs at the cursor: the first into the cursor's block,
// each further one as a block of its own format.
void InsertDocument(QTextCursor& cursor, const TRichDocument& document, bool formatFirst) {
    // With formatFirst the cursor's block takes the first paragraph's format and bullet, as when
    // the whole text is replaced. Without it that block keeps its own, as when text goes into the
    // middle of a paragraph. The cursor ends after the inserted text.
    for (size_t i = 0; i < document.Paragraphs.size(); ++i) {
        const TRichParagraph& paragraph = document.Paragraphs[i];
        if (i > 0) {
            // The block format given here names no list, so the new block starts without a bullet
            // and SetBullet decides. The empty character format keeps the formatting of the text
            // before it from carrying over.
            cursor.insertBlock(BlockFormatOf(paragraph.Format), QTextCharFormat());
        } else if (formatFirst) {
            cursor.setBlockFormat(BlockFormatOf(paragraph.Format));
        }
        if (i > 0 || formatFirst)
            SetBullet(cursor, paragraph.Format.Numbering == TNumberingStyle::nsBullet);
        for (const TRichRun& run : paragraph.Runs)
            cursor.insertText(ToQ(run.Text), CharFormatOf(run.Format));
    }
}

// Merges the parts of the format into every character of [start, end).
void MergeRange(QTextDocument& view, int start, int end, const QTextCharFormat& format) {
    // Works on a cursor of its own, so the view's selection stays as it is. Merging changes only
    // the properties present in the format: a merge of the colour leaves fonts and sizes mixed as
    // they were.
    QTextCursor cursor(&view);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
}

// Compares field by field, so both formats should have gone through InFull; otherwise a size left
// to the control would differ from the same size set outright.
uint32_t DifferentParts(const TRichCharFormat& a, const TRichCharFormat& b) {
    uint32_t parts = 0;
    if (a.Name != b.Name) parts |= rcpName;
    if (a.Size != b.Size) parts |= rcpSize;
    if (a.Bold != b.Bold) parts |= rcpBold;
    if (a.Italic != b.Italic) parts |= rcpItalic;
    if (a.Underline != b.Underline) parts |= rcpUnderline;
    if (a.StrikeOut != b.StrikeOut) parts |= rcpStrikeOut;
    if (a.Color != b.Color) parts |= rcpColor;
    return parts;
}

// What a format leaves to the control, from its font.
TRichCharFormat InFull(TRichCharFormat format, const TFont& font) {
    if (format.Name.empty()) format.Name = font.Name();
    if (format.Size <= 0) format.Size = font.Size();
    const TFontStyles style = font.Style();
    // A flag is on when either the format or the control's font has it, while name, size and
    // colour come from the font only when the format leaves them open.
    format.Bold = format.Bold || style.Contains(TFontStyle::fsBold);
    format.Italic = format.Italic || style.Contains(TFontStyle::fsItalic);
    format.Underline = format.Underline || style.Contains(TFontStyle::fsUnderline);
    format.StrikeOut = format.StrikeOut || style.Contains(TFontStyle::fsStrikeOut);
    if (format.Color == clDefault) format.Color = font.Color();
    return format;
}

struct TRange {
    int Start, End;
};

// Positions in the view's document, where a paragraph break is one unit. Start is never above End,
// whichever way the selection was made.
TRange SelectionOf(const QTextEdit& view) {
    const QTextCursor cursor = view.textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

} // namespace

// --- TRichEdit

TRichEdit::~TRichEdit() = default;

void TRichEdit::FollowView() {
    QTextEdit* view = ViewOf(*this);
    // Read once by hand, since connecting reports nothing about the text already there.
    ReadDocument();
    // The signal is the document's, not the view's, so blocking the view's signals doesn't stop it
    // and edits made under a QSignalBlocker still reach FDocument. With the view as context the
    // connection ends with the view, so FollowView must run once for each new one.
    QObject::connect(view->document(), &QTextDocument::contentsChanged, view,
                     [this] { ReadDocument(); });
}

void TRichEdit::ReadDocument() {
    ++FDocumentReads;
    // The whole document is built anew for each signal. An edit block gives one signal at its end,
    // which is why the edits in this class are grouped in one.
    FDocument = DocumentOf(*ViewOf(*this)->document());
}

void TRichEdit::ViewCreated() {
    // Copied first, because this is what carries the formats over to the new view, and FollowView
    // below overwrites FDocument with what that view holds.
    const TRichDocument kept = FDocument;
    TMemo::ViewCreated();
    QTextEdit* view = ViewOf(*this);
    {
        // One edit, held from the view's signals: the text stays what it was.
        const QSignalBlocker quiet(view);
        QTextCursor cursor(view->document());
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        InsertDocument(cursor, kept, true);
        cursor.endEditBlock();
    }
    // Undo must not lead back into the steps that refilled the view.
    view->document()->clearUndoRedoStacks();
    // Refilling the text moved the view's cursor, so the selection is shown after it. FollowView
    // comes last, and so reads the finished text once.
    ShowSelection();
    FollowView();
}

// A plain text has the control's font and plain paragraphs, whatever was
// shown or set for typing before.
void TRichEdit::ShowText() {
    QTextEdit* view = ViewOf(*this);
    {
        // With a selection shown this formats the old text: no edit of ours.
        const QSignalBlocker quiet(view);
        // Clears the format for typing, so the text put in next doesn't take over the one last set
        // at the caret.
        view->setCurrentCharFormat(QTextCharFormat());
    }
    TMemo::ShowText();
    const QSignalBlocker quiet(view);
    QTextCursor cursor(view->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    // TMemo has shown the plain text by now. During SetDocument it is replaced by the same text
    // with its formats; otherwise the text stays and only its character and block formats are
    // cleared.
    if (FShowing) {
        cursor.removeSelectedText();
        InsertDocument(cursor, *FShowing, true);
    } else {
        cursor.setCharFormat(QTextCharFormat());
        cursor.setBlockFormat(QTextBlockFormat());
    }
    cursor.endEditBlock();
    view->document()->clearUndoRedoStacks();
    ShowSelection();
}

void TRichEdit::SetDocument(const TRichDocument& document) {
    // Split before the plain text is taken, so that text and the paragraphs ShowText inserts break
    // at the same places.
    const TRichDocument split = SplitAtBreaks(document);
    // Points to a local, so it must be null again before this returns, also when PutText throws; a
    // later ShowText would otherwise read a document that is gone.
    FShowing = &split;
    try {
        PutText(split.PlainText());
    } catch (...) {
        FShowing = nullptr;
        throw;
    }
    FShowing = nullptr;
}

void TRichEdit::SetSelDocument(const TRichDocument& document) {
    if (ReadOnly()) return;
    QTextEdit* view = ViewOf(*this);
    // A copy of the view's cursor: moving it doesn't move the caret until setTextCursor hands it
    // back.
    QTextCursor cursor = view->textCursor();
    // Removing and inserting form one edit, so one undo takes back both and the document is read
    // once.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    InsertDocument(cursor, SplitAtBreaks(document), false);
    cursor.endEditBlock();
    // The view's signals bring the text, the caret and OnChange.
    view->setTextCursor(cursor);
    SelectionChange();
}

void TRichEdit::Print(const WideString& caption) {
    // Prints a copy, so laying the text out for paper leaves the shown document alone. The copy
    // lives until PrintOnChosenPrinter returns.
    const std::unique_ptr<QTextDocument> pages(ViewOf(*this)->document()->clone());
    ui::PrintOnChosenPrinter(caption, [&](QPrinter& printer) { pages->print(&printer); });
}

// --- TTextAttributes

TRichCharFormat TTextAttributes::Format() const {
    const QTextEdit* view = ViewOf(FEdit);
    TRichCharFormat format;
    if (FWholeText) {
        // The first run speaks for the whole text; when the first paragraph is empty the control's
        // font does.
        const TRichParagraph& first = FEdit.Document().Paragraphs.front();
        if (!first.Runs.empty()) format = first.Runs.front().Format;
    } else if (const TRange range = SelectionOf(*view); range.Start < range.End) {
        QTextCursor cursor(view->document());
        // A cursor reports the format of the character before it, so the first selected one is
        // read from one position further: for a selection 3 .. 5 position 4 gives character 3.
        cursor.setPosition(range.Start + 1);
        format = CharFormatOf(cursor.charFormat());
    } else {
        format = CharFormatOf(view->currentCharFormat());
    }
    // Callers get no open fields, whichever way the format was found.
    return InFull(format, FEdit.Font());
}

uint32_t TTextAttributes::ConsistentAttributes() const {
    const QTextEdit* view = ViewOf(FEdit);
    TRange range = SelectionOf(*view);
    // Qt counts a closing paragraph separator that isn't part of the text, hence the 1 taken off.
    // An empty text gives 0 .. 0 and so returns rcpAll below.
    if (FWholeText) range = {0, view->document()->characterCount() - 1};
    if (range.Start >= range.End) return rcpAll;
    uint32_t different = 0;
    const TRichCharFormat first = Format();
    QTextCursor cursor(view->document());
    // Runs from Start + 1 to End inclusive, as each position stands for the character before it: a
    // selection 3 .. 5 looks at positions 4 and 5. It stops early once every part has differed.
    for (int at = range.Start + 1; at <= range.End && different != rcpAll; ++at) {
        cursor.setPosition(at);
        different |= DifferentParts(first, InFull(CharFormatOf(cursor.charFormat()), FEdit.Font()));
    }
    return rcpAll & ~different;
}

void TTextAttributes::SetFormat(const TRichCharFormat& format, uint32_t parts) {
    QTextEdit* view = ViewOf(FEdit);
    // Holds only the parts asked for; the other fields of format are ignored, so the setters below
    // fill in just their own.
    const QTextCharFormat merge = CharFormatOf(format, parts);
    if (FWholeText) {
        MergeRange(*view->document(), 0, view->document()->characterCount() - 1, merge);
        // The format for typing is changed too, so that new text matches, also when the text is
        // empty and there is nothing to merge into.
        view->mergeCurrentCharFormat(merge);
        return;
    }
    if (const TRange range = SelectionOf(*view); range.Start < range.End) {
        MergeRange(*view->document(), range.Start, range.End, merge);
    } else {
        // Nothing is selected, so this touches only what is typed next, and no text changes.
        view->mergeCurrentCharFormat(merge);
    }
}

void TTextAttributes::SetName(const WideString& name) {
    TRichCharFormat format;
    format.Name = name;
    SetFormat(format, rcpName);
}

void TTextAttributes::SetSize(int size) {
    TRichCharFormat format;
    format.Size = size;
    SetFormat(format, rcpSize);
}

TFontStyles TTextAttributes::Style() const {
    const TRichCharFormat format = Format();
    TFontStyles style;
    if (format.Bold) style.Include(TFontStyle::fsBold);
    if (format.Italic) style.Include(TFontStyle::fsItalic);
    if (format.Underline) style.Include(TFontStyle::fsUnderline);
    if (format.StrikeOut) style.Include(TFontStyle::fsStrikeOut);
    return style;
}

void TTextAttributes::SetStyle(TFontStyles style) {
    TRichCharFormat format;
    format.Bold = style.Contains(TFontStyle::fsBold);
    format.Italic = style.Contains(TFontStyle::fsItalic);
    format.Underline = style.Contains(TFontStyle::fsUnderline);
    format.StrikeOut = style.Contains(TFontStyle::fsStrikeOut);
    // All four flags are named, so a style missing from the set is turned off: setting just fsBold
    // also clears italic, underline and strikeout.
    SetFormat(format, rcpBold | rcpItalic | rcpUnderline | rcpStrikeOut);
}

void TTextAttributes::SetColor(TColor color) {
    TRichCharFormat format;
    format.Color = color;
    SetFormat(format, rcpColor);
}

// --- TParaAttributes

TRichParaFormat TParaAttributes::Format() const {
    const QTextEdit* view = ViewOf(FEdit);
    QTextCursor cursor(view->document());
    // The selection's lower end, so a selection made backwards still answers for its first
    // paragraph.
    cursor.setPosition(SelectionOf(*view).Start);
    return ParaFormatOf(cursor.block());
}

void TParaAttributes::Change(const std::function<void(TRichParaFormat&)>& change) {
    QTextEdit* view = ViewOf(FEdit);
    // Taken once before the loop; changing block formats moves no text, so the end stays right
    // throughout.
    const TRange range = SelectionOf(*view);
    QTextCursor cursor(view->document());
    cursor.setPosition(range.Start);
    cursor.beginEditBlock();
    for (QTextBlock block = cursor.block(); block.isValid(); block = block.next()) {
        // A paragraph that begins exactly at the end still counts as touched. With paragraphs at
        // 0, 6 and 12 a selection 2 .. 6 changes the first two, and a caret changes its own.
        if (block.position() > range.End) break;
        cursor.setPosition(block.position());
        TRichParaFormat format = ParaFormatOf(block);
        change(format);
        // setBlockFormat replaces the whole format, so the new values are merged into the present
        // one; properties that TRichParaFormat has no field for would be lost otherwise.
        QTextBlockFormat merged = cursor.blockFormat();
        merged.merge(BlockFormatOf(format));
        cursor.setBlockFormat(merged);
        // After the block format, and from top to bottom, so each newly bulleted paragraph finds
        // the one before it and joins its list.
        SetBullet(cursor, format.Numbering == TNumberingStyle::nsBullet);
    }
    cursor.endEditBlock();
}

// Each setter alters one field of the format Change reads from each paragraph, so the paragraphs
// keep their differences in all others: a new indent leaves mixed alignments mixed.
void TParaAttributes::SetAlignment(TAlignment alignment) {
    Change([alignment](TRichParaFormat& f) { f.Alignment = alignment; });
}

void TParaAttributes::SetFirstIndent(int points) {
    Change([points](TRichParaFormat& f) { f.FirstIndent = points; });
}

void TParaAttributes::SetLeftIndent(int points) {
    Change([points](TRichParaFormat& f) { f.LeftIndent = points; });
}

void TParaAttributes::SetRightIndent(int points) {
    Change([points](TRichParaFormat& f) { f.RightIndent = points; });
}

void TParaAttributes::SetNumbering(TNumberingStyle numbering) {
    Change([numbering](TRichParaFormat& f) { f.Numbering = numbering; });
}
