/*
 * Turns the keys that end a cell's edit into calls to the grid's HideEditor, whose argument tells
 * whether the text is kept.
 */
#include "platform/ui/controls/inplace_edit.h"

#include <QApplication>

#include "platform/ui/controls/draw_grid.h"
#include "platform/ui/qt_view.h"

TInplaceEdit::TInplaceEdit(TCustomDrawGrid& grid) : TEdit(&grid), FGrid(grid) {
    SetVisible(false);
    TabStop = false;
}

bool TInplaceEdit::WantsDialogKey(uint16_t key) const {
    return key == VK_RETURN || key == VK_ESCAPE;
}

void TInplaceEdit::KeyDown(uint16_t& key, TShiftState shift) {
    // The edit's own handling comes first; if it sets the key to 0, nothing below runs.
    TEdit::KeyDown(key, shift);
    switch (key) {
    case VK_RETURN:
    case VK_ESCAPE:
        FGrid.HideEditor(key == VK_RETURN);
        key = 0;
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        // The text is handed over before the grid moves, while the edited cell is still current.
        FGrid.HideEditor(true);
        FGrid.KeyDown(key, shift);
        key = 0;
        break;
    default:
        break;
    }
}

void TInplaceEdit::DoExit() {
    TEdit::DoExit();
    FGrid.HideEditor(true);
}

void TInplaceEdit::TypeCharacter(char16_t key) {
    QWidget* view = WidgetOf(*this);
    if (!view) return;
    const bool back = key == 8;
    // Backspace goes by its key code, other characters by their text alone.
    QKeyEvent typed(QEvent::KeyPress, back ? Qt::Key_Backspace : 0, Qt::NoModifier,
                    back ? QString() : QString(QChar(key)));
    QApplication::sendEvent(view, &typed);
}
