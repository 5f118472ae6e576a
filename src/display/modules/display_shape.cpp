/*
 * Draws a shape on the board and keeps it in a model section. Load and Save translate between the
 * control's shape type and the stored code, which knows three shapes. The outline width and the
 * visibility source are held beside the control, since the control alone cannot give them back. On
 * each tick a bound source overrides the visibility that Show set.
 */
#include "display/modules/display_shape.h"

#include "display/modules/text_sources.h"
#include "platform/ui/controls/graphic_controls.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"

namespace {

// The square and circle types have no code of their own and are stored as a rectangle, so they
// would load as one.
TShapeCode ShapeCode(TShapeType shape) {
    if (shape == TShapeType::stEllipse) return scEllipse;
    if (shape == TShapeType::stRoundRect) return scRoundRect;
    return scRectangle;
}

} // namespace

TDisplayShape::TDisplayShape(TDisplayHost& host)
    : TDisplayModule(host), FShapeControl(new TShape(nullptr)) {}

// Members are destroyed after this body, so the window lets go of the control before FShapeControl
// gives it up.
TDisplayShape::~TDisplayShape() { FShapeControl->SetParent(nullptr); }

WideString TDisplayShape::GetDescription() const {
    switch (FShapeControl->Shape()) {
    case TShapeType::stRectangle:
        return u"RECT";
    case TShapeType::stRoundRect:
        return u"ROUND RECT";
    case TShapeType::stEllipse:
        return u"ELLIPSE";
    case TShapeType::stSquare:
    case TShapeType::stRoundSquare:
    case TShapeType::stCircle:
        return {};
    }
    return {};
}

void TDisplayShape::SetParent(TWinControl* parent) { FShapeControl->SetParent(parent); }

void TDisplayShape::Show() { FShapeControl->Show(); }

void TDisplayShape::SetPenWidth(int width) {
    FPenWidth = width;
    FShapeControl->Pen().SetWidth(width);
}

void TDisplayShape::Load(TKVDbParameters& parameters) {
    LoadModuleBounds(parameters, *FShapeControl);
    FShapeControl->Brush().SetColor(parameters.GetColorValue("COLOR"));
    FShapeControl->Pen().SetColor(parameters.GetColorValue("PEN_COLOR"));
    // Set through the method so that FPenWidth keeps the stored number even when the pen changes
    // it; an absent key counts as 0.
    SetPenWidth(parameters.GetIntValue("PEN_WIDTH", 0));
    FVisibleSource = parameters.GetIntValue("VISIBLE", 0);
    switch (parameters.GetIntValue("SHAPE", 0)) {
    case scRectangle:
        FShapeControl->SetShape(TShapeType::stRectangle);
        break;
    case scRoundRect:
        FShapeControl->SetShape(TShapeType::stRoundRect);
        break;
    case scEllipse:
        FShapeControl->SetShape(TShapeType::stEllipse);
        break;
    default:
        break; // an unknown code leaves the shape as it was
    }
}

bool TDisplayShape::Save(TKVDbParameters& parameters) {
    const int penWidth = FShapeControl->Pen().Width();
    try {
        SaveModuleBounds(parameters, *FShapeControl);
        parameters.SetColorValue("COLOR", FShapeControl->Brush().Color());
        parameters.SetColorValue("PEN_COLOR", FShapeControl->Pen().Color());
        // A pen at 1 with a smaller stored width was raised by the control, so the stored one is
        // written: 0 is drawn as 1 and saved as 0. A pen set directly to 3 is saved as 3, whatever
        // FPenWidth holds.
        parameters.SetIntValue("PEN_WIDTH", penWidth == 1 && FPenWidth < 1 ? FPenWidth : penWidth);
        parameters.SetIntValue("VISIBLE", FVisibleSource);
        parameters.SetIntValue("SHAPE", ShapeCode(FShapeControl->Shape()));
    } catch (const TKVDbException&) {
        // Database errors become false here; exceptions of other types go on to the caller.
        return false;
    }
    return true;
}

void TDisplayShape::Move(int dx, int dy) { MoveModuleControl(*FShapeControl, dx, dy); }

void TDisplayShape::Rescale(int oldWidth, int newWidth, int oldHeight, int newHeight) {
    RescaleModuleControl(*FShapeControl, oldWidth, newWidth, oldHeight, newHeight);
}

void TDisplayShape::Refresh() {
    // Without a source the visibility is not touched, so it stays as Show or the last bound source
    // left it.
    if (FVisibleSource == 0) return;
    FShapeControl->SetVisible(!ReadTextDataSource(GetHost(), FVisibleSource).empty());
}
