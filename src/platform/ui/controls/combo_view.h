#pragma once
// The Qt side of a combo box (included by this folder's sources only): Qt's
// combo box, whose face and list rows an owner-drawn combo box draws itself
// through TComboBox::DrawItem on a canvas.
#include <QComboBox>
#include <QPointer>
#include <QProxyStyle>
#include <QStyledItemDelegate>

#include "platform/ui/controls/std_controls.h"

class TComboView : public QComboBox {
public:
    // An owner-drawn box opens its list below itself, DropDownCount rows at
    // most (the style's menu-like popup would show every row, Qt's way).
    void SetOwnerDraw(bool ownerDraw);
    // The field's width at the box's present size.
    int FieldWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QProxyStyle> FListStyle;
};

// The rows of the open list: drawn by the combo box and ItemHeight high
// when it is owner-drawn, Qt's own rows otherwise.
class TComboItemDelegate : public QStyledItemDelegate {
public:
    TComboItemDelegate(TComboBox& combo, QObject* parent)
        : QStyledItemDelegate(parent), FCombo(combo) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TComboBox& FCombo;
};
