/*
 * Lets an owner-drawn combo box paint its items inside Qt's widgets. Both the closed box
 * (paintEvent) and the rows of the open list (the delegate's paint) go through PaintItem, which
 * has the control draw on an off-screen surface and copies the pixels to Qt's painter. Where the
 * control isn't owner-drawn, Qt's own painting and sizes are used.
 */
#include "platform/ui/controls/combo_view.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "platform/graphics/painter_canvas.h"
#include "platform/ui/application.h"
#include "platform/ui/offset_canvas.h"
#include "platform/ui/qt_view.h"

namespace {

// The combo box draws one item into a surface of the rectangle's size, in
// the coordinates of the rectangle's widget; the surface goes to the painter.
void PaintItem(TComboBox& combo, QPainter& painter, const QRect& area, int index,
               TOwnerDrawState state) {
    // An empty area has no pixels to allocate or draw.
    if (area.isEmpty()) return;
    TSurface surface(area.width(), area.height());
    TPainterCanvas canvas(&surface);
    {
        // Shifts the widget's coordinates to the surface's origin: for an 80 by 20 area at (10,
        // 4), the item's rectangle (10, 4, 90, 24) lands on (0, 0, 80, 20).
        TOffsetCanvas moved(canvas, TPoint{-area.x(), -area.y()}, surface.BoundsRect());
        // Right and bottom are exclusive here, while QRect::right() is left + width - 1, so they
        // are computed from the size.
        const TRect rect{area.left(), area.top(), area.left() + area.width(),
                         area.top() + area.height()};
        ui::Guarded(&combo, [&] { combo.PaintItem(moved, index, rect, state); });
    }
    canvas.SetSurface(nullptr); // ends the canvas's painter before the pixels are read
    // The image wraps the surface's pixels without copying them, so the surface must live until
    // drawImage returns.
    const QImage image(reinterpret_cast<const uchar*>(surface.Bits()), surface.Width(),
                       surface.Height(), surface.Width() * 4, QImage::Format_RGB32);
    painter.drawImage(area.topLeft(), image);
}

TComboBox* OwnerDrawn(QWidget* view) {
    auto* combo = dynamic_cast<TComboBox*>(ControlOfWidget(view));
    return combo && combo->OwnerDraw() ? combo : nullptr;
}

// The application's style, with a combo box's list opening below it.
class TListPopupStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }
};

} // namespace

void TComboView::SetOwnerDraw(bool ownerDraw) {
    // FListStyle doubles as the on/off state: it is set just while owner drawing is on, so a
    // repeated call does nothing.
    if (ownerDraw == !FListStyle.isNull()) return;
    if (ownerDraw) {
        FListStyle = new TListPopupStyle;
        // setStyle doesn't take ownership; the parent link frees the style with the view.
        FListStyle->setParent(this);
        setStyle(FListStyle);
    } else {
        // The view drops the style before it is deleted. The QPointer then turns null by itself,
        // which the next call reads as off.
        setStyle(nullptr);
        delete FListStyle;
    }
}

// An owner-drawn list-only box: Qt's frame and arrow, then the selected item
// (none: -1) drawn by the combo box in the field, as selected while focused.
void TComboView::paintEvent(QPaintEvent* event) {
    TComboBox* combo = OwnerDrawn(this);
    if (!combo || isEditable()) return QComboBox::paintEvent(event);
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    TOwnerDrawState state;
    state.Selected = combo->Focused();
    state.Disabled = !combo->Enabled();
    state.ComboBoxEdit = true;
    PaintItem(*combo, painter, field, combo->ItemIndex(), state);
}

int TComboView::FieldWidth() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
        .width();
}

int TComboBox::FieldWidth() const {
    // The casts just satisfy WidgetOf's parameter; the view is only read.
    return static_cast<const TComboView*>(WidgetOf(const_cast<TComboBox&>(*this)))->FieldWidth();
}

void TComboItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    if (!FCombo.OwnerDraw()) return QStyledItemDelegate::paint(painter, option, index);
    TOwnerDrawState state;
    state.Selected = option.state & QStyle::State_Selected;
    state.Disabled = !(option.state & QStyle::State_Enabled);
    PaintItem(FCombo, *painter, option.rect, index.row(), state);
}

QSize TComboItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    if (!FCombo.OwnerDraw()) return QStyledItemDelegate::sizeHint(option, index);
    return QSize(FCombo.Width(), FCombo.ItemHeight());
}
