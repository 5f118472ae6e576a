/*
 * Edits a shape module's look on top of the shared position group. The constructor builds the
 * controls, Fill loads them from the module and Hook then connects them, so later changes go
 * straight to the module or its shape control. The shape list works with item numbers, which two
 * helper functions convert to and from the control's shape type.
 */
#include "display/editors/shape_parameters_dialog.h"

#include "controls/kv_combo_box.h"
#include "controls/kv_edit_num.h"
#include "controls/kv_pickers.h"
#include "controls/kv_std_controls.h"
#include "display/modules/display_shape.h"
#include "display/modules/text_sources.h"
#include "platform/ui/controls/graphic_controls.h"

namespace {

// A shape type other than these three is shown as item 0, the rectangle. Showing it so does not
// alter the control, since the list is filled before its handler is hooked.
int ShapeItem(TShapeType shape) {
    if (shape == TShapeType::stRoundRect) return 1;
    if (shape == TShapeType::stEllipse) return 2;
    return 0;
}

// The inverse of ShapeItem for the three listed shapes: an ellipse gives 2, and 2 gives an ellipse
// again. Other numbers give a rectangle.
TShapeType ShapeOfItem(int item) {
    if (item == 1) return TShapeType::stRoundRect;
    if (item == 2) return TShapeType::stEllipse;
    return TShapeType::stRectangle;
}

} // namespace

// The module is dereferenced for the base class before the body runs, so it must not be null. It
// is kept as a plain pointer and must stay alive as long as the dialog can change it.
TDialogDisplayShapeParameters::TDialogDisplayShapeParameters(TComponent* owner,
                                                             TDisplayShape* module)
    : TDialogModuleParameters(owner, module->GetShapeControl(), "TDialogDisplayShapeParameters"),
      Module(module) {
    // The appearance group ends at 94 + 158 = 252, which leaves 54 pixels below it for the OK
    // button's row.
    SetClientHeight(306);
    GBAppearance = AddGroup(this, "GBAppearance", u"Apparence", 8, 94, 360, 158);
    AddLabel(GBAppearance, "LabelShape", u"Forme :", 12, 24);
    CBShape = AddComboBox(GBAppearance, 130, 20, 218,
                          {{0, Text("Shape0", u"Rectangle")},
                           {1, Text("Shape1", u"Rectangle bords arrondis")},
                           {2, Text("Shape2", u"Ellipse")}});
    AddLabel(GBAppearance, "LabelBrushColor", u"Couleur de fond :", 12, 50);
    EditBrushColor = AddEditColor(GBAppearance, 130, 46, 120);
    AddLabel(GBAppearance, "LabelPenWidth", u"Epaisseur du trait :", 12, 76);
    EditPenWidth = AddEditNum(GBAppearance, 130, 72, 1, 999);
    AddLabel(GBAppearance, "LabelPenColor", u"Couleur du trait :", 12, 102);
    EditPenColor = AddEditColor(GBAppearance, 130, 98, 120);
    AddLabel(GBAppearance, "LabelVisible", u"Visible :", 12, 128);
    // "-" first: a shape bound to no source is always visible.
    std::map<int, WideString> sources;
    ListTextDataSourceNames(sources);
    // Assigned after the listing, so "-" takes the place of any name already listed under 0.
    sources[0] = u"-";
    CBVisible = AddComboBox(GBAppearance, 130, 124, 218, sources);
    Fill();
    Hook();
}

// The pen width is read from the module, but the colours from the shape control; the change
// handlers write each value back to the same place. A setting added here needs its handler in Hook
// as well.
void TDialogDisplayShapeParameters::Fill() {
    TShape& shape = Module->GetShapeControl();
    CBShape->SetValue(ShapeItem(shape.Shape()));
    EditBrushColor->SetEditColor(shape.Brush().Color());
    EditPenWidth->SetValue(Module->GetPenWidth());
    EditPenColor->SetEditColor(shape.Pen().Color());
    CBVisible->SetValue(Module->GetVisibleSource());
}

// The base's HookHandlers comes last, completing the construction after this dialog's own handlers
// are set.
void TDialogDisplayShapeParameters::Hook() {
    CBShape->OnChange = [this](TObject* sender) { CBShapeChange(sender); };
    EditBrushColor->OnChange = [this](TObject* sender) { EditBrushColorChange(sender); };
    EditPenWidth->OnChange = [this](TObject* sender) { EditPenWidthChange(sender); };
    EditPenColor->OnChange = [this](TObject* sender) { EditPenColorChange(sender); };
    CBVisible->OnChange = [this](TObject* sender) { CBVisibleChange(sender); };
    HookHandlers();
}

void TDialogDisplayShapeParameters::CBShapeChange(TObject* /*sender*/) {
    Module->GetShapeControl().SetShape(ShapeOfItem(CBShape->GetValue()));
}

void TDialogDisplayShapeParameters::EditBrushColorChange(TObject* /*sender*/) {
    Module->GetShapeControl().Brush().SetColor(EditBrushColor->EditColor());
}

// Goes through the module rather than the shape's pen, matching GetPenWidth in Fill.
void TDialogDisplayShapeParameters::EditPenWidthChange(TObject* /*sender*/) {
    Module->SetPenWidth(EditPenWidth->GetValue());
}

void TDialogDisplayShapeParameters::EditPenColorChange(TObject* /*sender*/) {
    Module->GetShapeControl().Pen().SetColor(EditPenColor->EditColor());
}

// Picking "-" passes 0, the value that binds the shape to no source.
void TDialogDisplayShapeParameters::CBVisibleChange(TObject* /*sender*/) {
    Module->SetVisibleSource(CBVisible->GetValue());
}
