/*
 * Puts the dialog controls on top of Qt widgets: push button, check box, edit and combo box each
 * wrap a widget, while the group box and the up-down draw themselves. The check box, edit and
 * combo box hold their checked state, text and items in their own fields, and the widget only
 * shows them. ViewCreated copies the fields into the widget and then connects its signals. What a
 * person does comes back through signals that Qt sends for user actions, updates the field and
 * then runs the event handlers. A change made in code goes the other way, with the widget's
 * signals blocked or of a kind not listened to, so it does not come back as a user's action.
 */
#include "platform/ui/controls/std_controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <string>
#include <utility>

#include "platform/graphics/painter_canvas.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "platform/ui/accelerators.h"
#include "platform/ui/actions.h"
#include "platform/ui/application.h"
#include "platform/ui/button_face.h"
#include "platform/ui/controls/combo_view.h"
#include "platform/ui/form.h"
#include "platform/ui/qt_view.h"

namespace {

// The arrow button's part of a combo box drawn on another canvas.
constexpr int kComboArrowWidth = 20;

// The cast is unchecked: W has to be the widget class the control's constructor passed to
// MakeView, or a base of it.
template <typename W> W* ViewOf(TWinControl& control) { return static_cast<W*>(WidgetOf(control)); }

// The plain look of a windowed control on another canvas: its colour and a text.
void PaintPlain(TCanvas& canvas, const TControl& control, const WideString& text, int x) {
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(control.Color());
    canvas.FillRect(control.ClientRect());
    canvas.Brush().SetColor(clBlack);
    canvas.FrameRect(control.ClientRect());
    // A clear brush leaves the fill just drawn visible behind the text.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TRect rect = control.ClientRect();
    rect.Left += x;
    canvas.DrawText(text, rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// Walks up from the control itself, so a form yields itself; null when no form is found or the
// control is null. The loop ends only at null or at a TForm, which is why the static_cast below
// holds.
TForm* FormOf(TControl* control) {
    while (control && !dynamic_cast<TForm*>(control))
        control = control->Parent();
    return static_cast<TForm*>(control);
}

} // namespace

// ---- TButton

// The platform's push button, then what the control draws over its face:
// the face is rendered into a surface that the control's canvas then draws on.
// With room kept for a glyph the control writes its caption itself, in its
// own font, beside that room (the style's icon layout would put it under a
// wide glyph on a small button).
struct TButtonView : QPushButton {
    void paintEvent(QPaintEvent*) override {
        auto* button = static_cast<TButton*>(ControlOfWidget(this));
        // An event can come with no control attached or with an empty area, for which no surface
        // can be made.
        if (!button || width() <= 0 || height() <= 0) return;
        TSurface surface(width(), height());
        // Round corners show what lies behind the button.
        const TWinControl* behind = button->Parent();
        surface.FillRect(surface.BoundsRect(),
                         ColorToPixel(behind ? behind->Color() : button->Color()));
        // The image does not copy: it wraps the surface's own pixels, 4 bytes each, so what Qt
        // paints into the face and what the canvas draws land in the same memory. The surface has
        // to outlive the image.
        QImage face(reinterpret_cast<uchar*>(surface.Bits()), surface.Width(), surface.Height(),
                    surface.Width() * 4, QImage::Format_RGB32);
        const bool beside = button->FGlyphWidth > 0;
        if (button->OwnerDrawn()) {
            {
                // The inner block ends the canvas before the surface is shown on the widget; the
                // blocks below separate Qt's painter from the canvas in the same way.
                TPainterCanvas canvas(&surface);
                ui::Guarded(button, [&] { button->PaintOwnerDrawn(canvas, isDown()); });
            }
            QPainter(this).drawImage(0, 0, face);
            return;
        }
        {
            QPainter painter(&face);
            QStyleOptionButton option;
            initStyleOption(&option);
            // Without its text the style draws only the face; PaintCaption writes the caption
            // afterwards, beside the glyph's room.
            if (beside) option.text.clear();
            style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
        }
        {
            TPainterCanvas canvas(&surface);
            ui::Guarded(button, [&] {
                if (beside) button->PaintCaption(canvas, isDown() ? 1 : 0);
                button->PaintOver(canvas);
            });
        }
        QPainter(this).drawImage(0, 0, face);
    }
};

// ---- TButtonControl

std::unique_ptr<TActionLink> TButtonControl::CreateActionLink() {
    return std::make_unique<TButtonActionLink>(this);
}

// With checkDefaults a control that is already checked keeps its state; otherwise it takes the
// action's. Clicks are off meanwhile, since SetChecked would otherwise run Click for a change no
// one clicked. The former value of ClicksDisabled is put back, not plain false, so that nested
// calls keep clicks off until the outermost one ends.
void TButtonControl::ActionChange(TAction* action, bool checkDefaults) {
    TWinControl::ActionChange(action, checkDefaults);
    if (checkDefaults && Checked()) return;
    const bool clicksDisabled = std::exchange(ClicksDisabled, true);
    SetChecked(action->Checked());
    ClicksDisabled = clicksDisabled;
}

// The link holds only while button and action agree. A button whose state has drifted from its
// action's is therefore left alone by SetChecked below.
bool TButtonActionLink::IsCheckedLinked() const {
    return TActionLink::IsCheckedLinked() && FButton->Checked() == ActionChecked();
}

void TButtonActionLink::SetChecked(bool value) {
    if (!IsCheckedLinked()) return;
    const bool clicksDisabled = std::exchange(FButton->ClicksDisabled, true);
    FButton->SetChecked(value);
    FButton->ClicksDisabled = clicksDisabled;
}

TButton::TButton(TComponent* owner) : TButtonControl(owner, MakeView<TButtonView>()) {
    TabStop = true;
    SetBounds(0, 0, 75, 25);
    TButton::ViewCreated();
}

// The clicked signal comes for a mouse or keyboard click on the widget; the accelerator in
// DialogChar calls Click directly. Both ways end in the same method.
void TButton::ViewCreated() {
    auto* view = ViewOf<QPushButton>(*this);
    view->setText(ToQ(Caption()));
    QObject::connect(view, &QPushButton::clicked,
                     [this] { ui::Guarded(this, [this] { Click(); }); });
}

// Enter presses the focused button or the default one. Escape presses a Cancel button only when
// asked with focused false.
bool TButton::ClickedByDialogKey(uint16_t key, bool focused) const {
    if (key == VK_RETURN) return focused || Default;
    return key == VK_ESCAPE && !focused && Cancel;
}

// The form gets its modal result before the inherited Click runs, so whatever runs there can still
// change it, for instance back to mrNone to keep the dialog open.
void TButton::Click() {
    if (ModalResult != mrNone)
        if (TForm* form = FormOf(this)) form->SetModalResult(ModalResult);
    TWinControl::Click();
}

// The accelerator clicks without moving the focus to the button. A button that cannot take the
// focus passes the key on to the inherited handling.
bool TButton::DialogChar(char16_t key) {
    if (!ui::IsAccel(key, Caption()) || !CanFocus()) return TWinControl::DialogChar(key);
    Click();
    return true;
}

void TButton::CaptionChanged() { ViewOf<QPushButton>(*this)->setText(ToQ(Caption())); }

bool TButton::Down() const {
    return static_cast<const QPushButton*>(WidgetOf(const_cast<TButton&>(*this)))->isDown();
}

void TButton::PaintOver(TCanvas&) {}

// A width above 0 makes the view leave the caption out of Qt's face and write it through
// PaintCaption; 0 or less gives the caption back to the style.
void TButton::ReserveGlyph(int width) {
    FGlyphWidth = std::max(0, width);
    Invalidate();
}

// Measured with the widget's font and without the accelerator mark, which takes no room on the
// screen.
int TButton::CaptionWidth() const {
    const QWidget* view = WidgetOf(const_cast<TButton&>(*this));
    return QFontMetrics(view->font()).horizontalAdvance(ToQ(ui::StripHotkey(Caption())));
}

// Glyph, gap and text are centred as one block, and the result is where the text part starts. With
// a client width of 100, a glyph of 16, a text of 30 and a gap of, say, 4, the block is 50 wide
// and starts at 25, so the text starts at 45.
int TButton::CaptionLeft(int textWidth) const {
    if (FGlyphWidth == 0) return (ClientWidth() - textWidth) / 2;
    return (ClientWidth() - (FGlyphWidth + kGlyphGap + textWidth)) / 2 + FGlyphWidth + kGlyphGap;
}

void TButton::Paint(TCanvas& canvas) {
    if (OwnerDrawn()) {
        PaintOwnerDrawn(canvas, false);
        return;
    }
    canvas.Brush().SetColor(Color());
    canvas.Rectangle(ClientRect());
    PaintCaption(canvas, 0);
    PaintOver(canvas);
}

// The shift moves the text right and down, by 1 pixel for a pressed button. Top and Bottom move
// together because the text is centred between them; moving only one would shift it by half.
void TButton::PaintCaption(TCanvas& canvas, int shift) {
    canvas.Font().Assign(&Font());
    if (!Enabled()) canvas.Font().SetColor(clGrayText);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TRect measured{0, 0, 0, 0};
    // DT_CALCRECT only measures: it sets the rectangle to the text's size and draws nothing.
    canvas.DrawText(Caption(), measured, DT_CALCRECT | DT_SINGLELINE);
    TRect rect = ClientRect();
    rect.Left = CaptionLeft(measured.Right - measured.Left) + shift;
    rect.Top += shift;
    rect.Bottom += shift;
    canvas.DrawText(Caption(), rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// ---- TCheckBox

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner, MakeView<QCheckBox>()) {
    TabStop = true;
    SetBounds(0, 0, 97, 17);
    TCheckBox::ViewCreated();
}

// The state is set before the signal is connected. The handler stores the new state first, so that
// code run by Click already reads it from Checked.
void TCheckBox::ViewCreated() {
    auto* view = ViewOf<QCheckBox>(*this);
    view->setText(ToQ(Caption()));
    view->setChecked(FChecked);
    QObject::connect(view, &QCheckBox::clicked, [this](bool checked) {
        FChecked = checked;
        ui::Guarded(this, [this] { Click(); });
    });
}

// A real change made in code also runs Click, unless ClicksDisabled is set; setting the present
// value does nothing. The field changes before the widget and before Click, so a handler that sets
// the same value again ends at the first line.
void TCheckBox::SetChecked(bool checked) {
    if (checked == FChecked) return;
    FChecked = checked;
    ViewOf<QCheckBox>(*this)->setChecked(checked); // emits no clicked
    if (!ClicksDisabled) Click();
}

bool TCheckBox::DialogChar(char16_t key) {
    if (!ui::IsAccel(key, Caption()) || !CanFocus()) return TWinControl::DialogChar(key);
    // Taking the focus can fail or be undone by a handler, so the box toggles only when it really
    // has it. The key counts as used either way.
    SetFocus();
    if (Focused()) Toggle();
    return true;
}

void TCheckBox::CaptionChanged() { ViewOf<QCheckBox>(*this)->setText(ToQ(Caption())); }

void TCheckBox::Paint(TCanvas& canvas) {
    canvas.Font().Assign(&Font());
    PaintPlain(canvas, *this, (FChecked ? u"[x] " : u"[ ] ") + Caption(), 2);
}

// ---- TEdit

TEdit::TEdit(TComponent* owner) : TWinControl(owner, MakeView<QLineEdit>()) {
    TabStop = true;
    SetBounds(0, 0, 121, 21);
    SetColor(clWindow);
    TEdit::ViewCreated();
}

// The signals are connected last, so filling the widget reports no edit and no caret move. Later
// caret moves made by code are kept from CaretPlaced by FPlacingCaret, which the setters hold true
// while they touch the widget.
void TEdit::ViewCreated() {
    auto* view = ViewOf<QLineEdit>(*this);
    ShowMaxLength(); // before the text, which the view would cut
    view->setText(ToQ(FText));
    view->setReadOnly(FReadOnly);
    ShowColors(*view, Color(), Font().Color());
    if (FPasswordChar) ShowPasswordChar();
    QObject::connect(view, &QLineEdit::textEdited,
                     [this](const QString& text) { TextEdited(FromQ(text)); });
    QObject::connect(view, &QLineEdit::cursorPositionChanged, [this] {
        if (!FPlacingCaret) ui::Guarded(this, [this] { CaretPlaced(); });
    });
}

TEdit::~TEdit() = default;

// Takes a text the widget already shows, so only the field is updated before Change runs; writing
// it back would move the caret.
void TEdit::TextEdited(const WideString& text) {
    FText = text;
    ui::Guarded(this, [this] { Change(); });
}

void TEdit::Change() {
    if (OnChange) OnChange(this);
}

// The caret may stand at either end of a selection, so the selection's own start is asked for
// first. With characters 2 to 5 selected from left to right the caret is at 5, but the result is
// 2.
int TEdit::SelStart() const {
    const auto* view = static_cast<const QLineEdit*>(WidgetOf(const_cast<TEdit&>(*this)));
    return view->hasSelectedText() ? view->selectionStart() : view->cursorPosition();
}

void TEdit::SetSelStart(int position) {
    const QScopedValueRollback<bool> byCode(FPlacingCaret, true);
    ViewOf<QLineEdit>(*this)->setCursorPosition(position);
}

int TEdit::SelLength() const {
    return static_cast<const QLineEdit*>(WidgetOf(const_cast<TEdit&>(*this)))->selectionLength();
}

// A negative length selects nothing, and the end stops at the end of the text: with 5 characters,
// a start of 3 and a length of 10, the end becomes 5 and 2 characters are selected.
void TEdit::SetSelLength(int length) {
    const int start = SelStart();
    const int end = std::clamp(start + std::max(0, length), start, static_cast<int>(FText.size()));
    const QScopedValueRollback<bool> byCode(FPlacingCaret, true);
    ViewOf<QLineEdit>(*this)->setSelection(start, end - start);
}

WideString TEdit::SelText() const {
    const auto start = static_cast<size_t>(SelStart());
    return start < FText.size() ? FText.substr(start, SelLength()) : WideString();
}

// Replaces the selection, or inserts at the caret when there is none, and leaves the caret behind
// the new text. SetText may cut the result to FMaxLength, hence the second limit: "abcd" with "bc"
// selected and "xyz" put in gives "axyzd" with the caret at 4, but with a maximum of 3 it gives
// "axy" with the caret at 3.
void TEdit::SetSelText(const WideString& text) {
    const auto start = std::min(static_cast<size_t>(SelStart()), FText.size());
    WideString next = FText;
    next.replace(start, SelLength(), text);
    SetText(next);
    SetSelStart(static_cast<int>(std::min(start + text.size(), FText.size())));
}

void TEdit::SetPasswordChar(char16_t passwordChar) {
    if (passwordChar == FPasswordChar) return;
    FPasswordChar = passwordChar;
    ShowPasswordChar();
    Invalidate();
}

// Qt takes the masking character from a style sheet, as its decimal code: '*' is passed as 42.
// Without a password character the sheet is emptied and the text shows as it is.
void TEdit::ShowPasswordChar() {
    auto* view = ViewOf<QLineEdit>(*this);
    view->setEchoMode(FPasswordChar ? QLineEdit::Password : QLineEdit::Normal);
    view->setStyleSheet(FPasswordChar
                            ? QStringLiteral("QLineEdit { lineedit-password-character: %1 }")
                                  .arg(static_cast<int>(FPasswordChar))
                            : QString());
}

bool TEdit::CanUndo() const {
    return static_cast<const QLineEdit*>(WidgetOf(const_cast<TEdit&>(*this)))->isUndoAvailable();
}

void TEdit::Undo() {
    auto* view = ViewOf<QLineEdit>(*this);
    view->undo();
    // The view says so when it changed its text; in case it did not.
    if (FromQ(view->text()) != FText) TextEdited(FromQ(view->text()));
}

void TEdit::SelectAll() {
    const QScopedValueRollback<bool> byCode(FPlacingCaret, true);
    ViewOf<QLineEdit>(*this)->selectAll();
}

void TEdit::DoEnter() {
    // A click that enters the edit then places the caret where it was clicked.
    if (AutoSelect) SelectAll();
    TWinControl::DoEnter();
}

// Cuts the text to FMaxLength (0 means no limit) and runs Change only when the result differs from
// the present text. FText has to be set before ShowMaxLength, which works out the widget's limit
// from its length; the widget takes the text last, or it could cut it to the old limit.
void TEdit::SetText(const WideString& text) {
    WideString limited = FMaxLength > 0 && static_cast<int>(text.size()) > FMaxLength
                             ? text.substr(0, static_cast<size_t>(FMaxLength))
                             : text;
    if (limited == FText) return;
    FText = std::move(limited);
    ShowMaxLength();
    {
        const QScopedValueRollback<bool> byCode(FPlacingCaret, true);
        ViewOf<QLineEdit>(*this)->setText(ToQ(FText)); // emits no textEdited
    }
    Change();
}

void TEdit::SetReadOnly(bool readOnly) {
    FReadOnly = readOnly;
    ViewOf<QLineEdit>(*this)->setReadOnly(readOnly);
}

// Only later text is held to the new limit in FText; the text already there is not cut in the
// field.
void TEdit::SetMaxLength(int maxLength) {
    FMaxLength = std::max(0, maxLength);
    ShowMaxLength();
}

// Without a limit of its own a person types up to 32,767 characters; a
// longer text set in code stays whole in the view (the view cuts what
// passes its limit, and an edit would take the cut text back).
void TEdit::ShowMaxLength() {
    const int longest = std::max(32767, static_cast<int>(FText.size()));
    const QScopedValueRollback<bool> byCode(FPlacingCaret, true);
    ViewOf<QLineEdit>(*this)->setMaxLength(FMaxLength > 0 ? FMaxLength : longest);
}

// Hands the present colours to the widget at each repaint request, since it paints itself and does
// not go through Paint.
void TEdit::Invalidate() {
    ShowColors(*ViewOf<QLineEdit>(*this), Color(), Font().Color());
    TWinControl::Invalidate();
}

void TEdit::Paint(TCanvas& canvas) {
    canvas.Font().Assign(&Font());
    PaintPlain(canvas, *this, FPasswordChar ? WideString(FText.size(), FPasswordChar) : FText, 3);
}

// ---- TComboBox

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner, MakeView<TComboView>()) {
    TabStop = true;
    SetBounds(0, 0, 145, 21);
    SetColor(clWindow);
    TComboBox::ViewCreated();
}

// Filled with signals blocked, as Qt makes the first item added to an empty box current by itself.
// NoInsert keeps Enter from adding typed text as an item, which would put the widget's list out of
// step with FItems. Show comes last and sets the real index and text.
void TComboBox::ViewCreated() {
    auto* view = ViewOf<QComboBox>(*this);
    {
        const QSignalBlocker block(view);
        view->setEditable(FStyle == TComboBoxStyle::csDropDown);
        view->setInsertPolicy(QComboBox::NoInsert);
        for (const WideString& item : FItems)
            view->addItem(ToQ(item));
    }
    static_cast<TComboView*>(view)->SetOwnerDraw(FOwnerDraw);
    view->setItemDelegate(new TComboItemDelegate(*this, view));
    view->setMaxVisibleItems(FDropDownCount);
    QObject::connect(view, &QComboBox::activated, [this](int index) { Chosen(index); });
    if (view->lineEdit())
        QObject::connect(view->lineEdit(), &QLineEdit::textEdited,
                         [this](const QString& text) { Typed(FromQ(text)); });
    Show();
}

// Puts FItemIndex and FText into the widget. The index goes first because Qt then writes that
// item's text into the line edit; the text set afterwards has the last word, so typed text that
// matches no item stays. The limit comes before the text, which it would otherwise cut.
void TComboBox::Show() {
    auto* view = ViewOf<QComboBox>(*this);
    const QSignalBlocker block(view);
    view->setCurrentIndex(FItemIndex);
    if (!view->lineEdit()) return;
    // As an edit's: a longer text set in code stays whole.
    const int longest = std::max(32767, static_cast<int>(FText.size()));
    view->lineEdit()->setMaxLength(FMaxLength > 0 ? FMaxLength : longest);
    view->lineEdit()->setText(ToQ(FText));
}

// FItems, FObjects and the widget's list run in parallel, so each change of items has to touch all
// three. The objects are kept as plain pointers and not deleted here.
void TComboBox::AddItem(const WideString& item, TObject* object) {
    FItems.push_back(item);
    FObjects.push_back(object);
    auto* view = ViewOf<QComboBox>(*this);
    const QSignalBlocker block(view);
    view->addItem(ToQ(item));
    Show();
}

void TComboBox::SetItemText(int index, const WideString& text) {
    if (index < 0 || index >= static_cast<int>(FItems.size())) return;
    FItems[static_cast<size_t>(index)] = text;
    if (index == FItemIndex) FText = text;
    auto* view = ViewOf<QComboBox>(*this);
    const QSignalBlocker block(view);
    view->setItemText(index, ToQ(text));
    Show();
}

// An index equal to the count appends. The chosen item keeps its choice: with item 1 chosen,
// inserting at 1 moves FItemIndex to 2. With nothing chosen it stays -1, as index is never
// negative here.
void TComboBox::InsertItem(int index, const WideString& item, TObject* object) {
    if (index < 0 || index > static_cast<int>(FItems.size())) return;
    FItems.insert(FItems.begin() + index, item);
    FObjects.insert(FObjects.begin() + index, object);
    if (FItemIndex >= index) ++FItemIndex;
    auto* view = ViewOf<QComboBox>(*this);
    const QSignalBlocker block(view);
    view->insertItem(index, ToQ(item));
    Show();
}

void TComboBox::DeleteItem(int index) {
    if (index < 0 || index >= static_cast<int>(FItems.size())) return;
    FItems.erase(FItems.begin() + index);
    FObjects.erase(FObjects.begin() + index);
    // Deleting the chosen item leaves none chosen; deleting one before it moves the index down, so
    // 3 becomes 2 when item 1 goes.
    if (FItemIndex == index)
        FItemIndex = -1;
    else if (FItemIndex > index)
        --FItemIndex;
    auto* view = ViewOf<QComboBox>(*this);
    const QSignalBlocker block(view);
    view->removeItem(index);
    Show();
}

void TComboBox::SetItemObject(int index, TObject* object) {
    if (index >= 0 && index < static_cast<int>(FObjects.size()))
        FObjects[static_cast<size_t>(index)] = object;
}

TObject* TComboBox::ItemObject(int index) const {
    if (index < 0 || index >= static_cast<int>(FObjects.size())) return nullptr;
    return FObjects[static_cast<size_t>(index)];
}

void TComboBox::ClearItems() {
    FItems.clear();
    FObjects.clear();
    FItemIndex = -1;
    // Text in an editable box does not depend on the items, so it survives and Show writes it
    // back.
    if (FStyle == TComboBoxStyle::csDropDownList) FText.clear();
    auto* view = ViewOf<QComboBox>(*this);
    const QSignalBlocker block(view);
    view->clear();
    Show();
}

// An index out of range means no choice (-1): the list-only box then loses its text, the editable
// one keeps it. No event handler runs for a choice made in code.
void TComboBox::SetItemIndex(int index) {
    if (index < -1 || index >= static_cast<int>(FItems.size())) index = -1;
    FItemIndex = index;
    if (index >= 0)
        FText = FItems[static_cast<size_t>(index)];
    else if (FStyle == TComboBoxStyle::csDropDownList)
        FText.clear();
    Show();
}

void TComboBox::SetText(const WideString& text) {
    // An exact comparison; among equal items the first one is chosen.
    const auto found = std::find(FItems.begin(), FItems.end(), text);
    if (FStyle == TComboBoxStyle::csDropDownList) {
        // Only an item's text can stand in a list-only box.
        if (found != FItems.end()) SetItemIndex(static_cast<int>(found - FItems.begin()));
        return;
    }
    FText = text;
    FItemIndex = found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
    Show();
}

void TComboBox::SetStyle(TComboBoxStyle style) {
    FStyle = style;
    auto* view = ViewOf<QComboBox>(*this);
    const QSignalBlocker block(view);
    const bool wasEditable = view->isEditable();
    view->setEditable(style == TComboBoxStyle::csDropDown);
    // Qt makes a new line edit when the box turns editable. One that was there already is
    // connected, and a second connection would run Typed twice for each edit.
    if (view->lineEdit() && !wasEditable) // a new line edit
        QObject::connect(view->lineEdit(), &QLineEdit::textEdited,
                         [this](const QString& text) { Typed(FromQ(text)); });
    // A list-only box can show only an item's text, so typed text that matches no item is dropped
    // here.
    if (style == TComboBoxStyle::csDropDownList) SetItemIndex(FItemIndex);
    Show();
}

void TComboBox::SetMaxLength(int maxLength) {
    FMaxLength = std::max(maxLength, 0);
    Show();
}

bool TComboBox::DroppedDown() const {
    const QWidget* list = ViewOf<QComboBox>(const_cast<TComboBox&>(*this))->view();
    return list && list->isVisible();
}

// The list is closed before the inherited exit handling runs, so it does not stay open over a box
// without the focus.
void TComboBox::DoExit() {
    SetDroppedDown(false);
    TWinControl::DoExit();
}

void TComboBox::SetDroppedDown(bool droppedDown) {
    auto* view = ViewOf<QComboBox>(*this);
    if (droppedDown)
        view->showPopup();
    else
        view->hidePopup();
}

// A list-only box has no line edit: its selection reads as 0 and the setters below do nothing.
int TComboBox::SelStart() const {
    const QLineEdit* edit = ViewOf<QComboBox>(const_cast<TComboBox&>(*this))->lineEdit();
    if (!edit) return 0;
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

int TComboBox::SelLength() const {
    const QLineEdit* edit = ViewOf<QComboBox>(const_cast<TComboBox&>(*this))->lineEdit();
    return edit ? static_cast<int>(edit->selectedText().size()) : 0;
}

void TComboBox::SetSelStart(int position) {
    if (QLineEdit* edit = ViewOf<QComboBox>(*this)->lineEdit()) edit->setCursorPosition(position);
}

void TComboBox::SetSelLength(int length) {
    if (QLineEdit* edit = ViewOf<QComboBox>(*this)->lineEdit())
        edit->setSelection(SelStart(), std::max(length, 0));
}

// Runs for a choice made by a person, also when the same item is picked again. Fields and widget
// are up to date before the handlers run. OnSelect takes the place of OnChange: only one of the
// two is called.
void TComboBox::Chosen(int index) {
    FItemIndex = index;
    FText = index >= 0 && index < static_cast<int>(FItems.size())
                ? FItems[static_cast<size_t>(index)]
                : WideString();
    Show();
    ui::Guarded(this, [this] {
        Click();
        if (OnSelect)
            OnSelect(this);
        else if (OnChange)
            OnChange(this);
    });
}

// Typing an item's exact text chooses that item, any other text none. Show is not called, since
// setting the text again would move the caret away from where the person types.
void TComboBox::Typed(const WideString& text) {
    FText = text;
    const auto found = std::find(FItems.begin(), FItems.end(), text);
    FItemIndex = found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
    ui::Guarded(this, [this] {
        if (OnChange) OnChange(this);
    });
}

void TComboBox::Paint(TCanvas& canvas) {
    canvas.Font().Assign(&Font());
    PaintPlain(canvas, *this, FOwnerDraw ? WideString() : FText, 3);
    if (!FOwnerDraw) return;
    TOwnerDrawState state;
    state.Selected = Focused();
    state.Disabled = !Enabled();
    state.ComboBoxEdit = true;
    // The item's field leaves 3 pixels around it and the arrow's room at the right: a box of 145
    // by 21 gives the rectangle 3, 3, 125, 18. The index may be -1, so an OnDrawItem handler has
    // to expect that.
    PaintItem(canvas, FItemIndex, TRect{3, 3, Width() - kComboArrowWidth, Height() - 3}, state);
}

void TComboBox::SetOwnerDraw(bool ownerDraw) {
    FOwnerDraw = ownerDraw;
    ViewOf<TComboView>(*this)->SetOwnerDraw(ownerDraw);
    Invalidate();
}

void TComboBox::SetItemHeight(int height) {
    if (height <= 0) return;
    FItemHeight = height;
    Invalidate();
}

void TComboBox::SetDropDownCount(int count) {
    FDropDownCount = std::max(1, count);
    ViewOf<QComboBox>(*this)->setMaxVisibleItems(FDropDownCount);
}

// During PaintItem this is the canvas being painted on; at other times a canvas without a surface,
// made at the first use, on which texts can be measured. Callers should not keep the reference
// beyond the drawing of an item.
TCanvas& TComboBox::Canvas() {
    if (FPaintCanvas) return *FPaintCanvas;
    if (!FMeasureCanvas) FMeasureCanvas = std::make_unique<TPainterCanvas>(nullptr);
    return *FMeasureCanvas;
}

void TComboBox::PaintItem(TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state) {
    // The rollback puts the former canvas back even when a handler throws; otherwise Canvas would
    // go on returning one that may be gone.
    const QScopedValueRollback<TCanvas*> painting(FPaintCanvas, &canvas);
    // The font is assigned afresh for each item, which clears the highlight colour a selected item
    // may have left in it.
    canvas.Font().Assign(&Font());
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(state.Selected ? clHighlight : Color());
    if (state.Selected) canvas.Font().SetColor(clHighlightText);
    DrawItem(index, rect, state);
}

void TComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    // A handler replaces the default drawing altogether, the background included; PaintItem has
    // already set the brush and the font for it.
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    TCanvas& canvas = Canvas();
    canvas.FillRect(rect);
    if (index >= 0 && index < static_cast<int>(FItems.size()))
        canvas.TextOut(rect.Left + 2, rect.Top, FItems[static_cast<size_t>(index)]);
}

// ---- TGroupBox

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 185, 105); }

bool TGroupBox::DialogChar(char16_t key) {
    if (!ui::IsAccel(key, Caption()) || !CanFocus()) return TWinControl::DialogChar(key);
    std::vector<TWinControl*> inside;
    // The box passes its accelerator on to the first control in tab order that is a tab stop and
    // can take the focus. The key counts as used even when there is no such control.
    GetTabOrderList(inside);
    for (TWinControl* control : inside)
        if (control->TabStop && control->CanFocus()) {
            control->SetFocus();
            break;
        }
    return true;
}

// A frame cut into the box's colour (light outside, shadow inside), its top
// half a line of the font down, under the caption 8 pixels in.
void TGroupBox::PaintControl() {
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(&Font());
    const int textHeight = canvas.TextHeight(u"0");
    // A text height of 13 gives 5, so the shadow frame starts at row 5 and the light one at row 6,
    // behind the middle of the caption.
    const int top = textHeight / 2 - 1;
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clBtnHighlight);
    canvas.FrameRect(TRect{1, top + 1, Width(), Height()});
    canvas.Brush().SetColor(clBtnShadow);
    canvas.FrameRect(TRect{0, top, Width() - 1, Height() - 1});
    if (Caption().empty()) return;
    TRect text{8, 0, 0, textHeight};
    // This call only widens the rectangle to fit the caption; the one below draws it, with the
    // brush in the box's own colour covering the frame behind it.
    canvas.DrawText(Caption(), text, DT_SINGLELINE | DT_CALCRECT);
    canvas.Brush().SetColor(Color());
    canvas.DrawText(Caption(), text, DT_SINGLELINE);
}

// ---- TUpDown

TUpDown::TUpDown(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 17, 21); }

// Min and Max may stand in either order: with Min 10 and Max 0 a position of 12 becomes 10. The
// edit gets the limited value, and its OnChange runs when its text changes by that.
void TUpDown::SetPosition(int position) {
    FPosition = std::clamp(position, std::min(Min, Max), std::max(Min, Max));
    if (FAssociate) FAssociate->SetText(rtl::IntToWide(FPosition));
}

// The free notification lets Notification clear the pointer when the edit is destroyed first. The
// control then places itself at the edit's right side with the edit's height, and SetPosition
// replaces the edit's text with the position.
void TUpDown::SetAssociate(TEdit* edit) {
    if (FAssociate) FAssociate->RemoveFreeNotification(this);
    FAssociate = edit;
    if (!FAssociate) return;
    FAssociate->FreeNotification(this);
    SetBounds(FAssociate->Left() + FAssociate->Width(), FAssociate->Top(), Width(),
              FAssociate->Height());
    SetPosition(FPosition);
}

void TUpDown::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FAssociate) FAssociate = nullptr;
}

void TUpDown::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft) return;
    // At a height of 21 the halves meet at 10: rows 0 to 9 are the upper arrow, the rest the
    // lower. PaintControl splits the area the same way.
    const bool first =
        FOrientation == TUDOrientation::udVertical ? y < Height() / 2 : x < Width() / 2;
    // The upper arrow steps on; the left one back.
    const TUDBtnType which = first == (FOrientation == TUDOrientation::udVertical)
                                 ? TUDBtnType::btNext
                                 : TUDBtnType::btPrev;
    // The position is changed before OnClick, so the handler reads the new value. At a limit the
    // position stays, but OnClick still runs.
    SetPosition(FPosition + (which == TUDBtnType::btNext ? Increment : -Increment));
    if (OnClick) OnClick(this, which);
}

void TUpDown::SetOrientation(TUDOrientation orientation) {
    FOrientation = orientation;
    Invalidate();
}

void TUpDown::PaintControl() {
    TCanvas& canvas = Canvas();
    const bool vertical = FOrientation == TUDOrientation::udVertical;
    const TRect first =
        vertical ? TRect{0, 0, Width(), Height() / 2} : TRect{0, 0, Width() / 2, Height()};
    const TRect second = vertical ? TRect{0, Height() / 2, Width(), Height()}
                                  : TRect{Width() / 2, 0, Width(), Height()};
    ui::DrawButtonFace(canvas, first);
    ui::DrawButtonFace(canvas, second);
    const TColor arrow = Enabled() ? clBtnText : clGrayText;
    ui::DrawArrow(canvas, first, vertical ? ui::TArrowDirection::adUp : ui::TArrowDirection::adLeft,
                  arrow);
    ui::DrawArrow(canvas, second,
                  vertical ? ui::TArrowDirection::adDown : ui::TArrowDirection::adRight, arrow);
}
