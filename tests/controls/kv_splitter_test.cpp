#include <gtest/gtest.h>

#include "controls/kv_splitter.h"
#include "platform/ui/application.h"
#include "platform/ui/input.h"

namespace {

// A form of 400 x 200 split along its edge: FirstControl 100 across, the
// bar 5, SecondControl the rest (290 across).
template <typename Splitter = TKVSplitter> struct SplitForm {
    TUcForm Form{nullptr};
    TCustomControl* First = new TCustomControl(&Form);
    Splitter* Bar = new Splitter(&Form);
    TCustomControl* Second = new TCustomControl(&Form);
    explicit SplitForm(TAlign edge) {
        Form.SetBounds(0, 0, 400, 200);
        First->SetParent(&Form);
        First->SetBounds(0, 0, 100, 100);
        First->SetAlign(edge);
        Bar->SetParent(&Form);
        Bar->SetBounds(100, 100, 5, 5);
        Bar->SetAlign(edge);
        Second->SetParent(&Form);
        Second->SetAlign(TAlign::alClient);
        Bar->SetFirstControl(First);
        Bar->SetSecondControl(Second);
        Form.Show();
    }
    // The left button pressed on the bar, moved by delta along the drag, released.
    void Drag(int delta) {
        const bool across = Bar->Align() == TAlign::alLeft || Bar->Align() == TAlign::alRight;
        TShiftState held;
        held.Left = true;
        ui::SimulateMouseDown(*Bar, TMouseButton::mbLeft, 2, 2);
        ui::SimulateMouseMove(*Bar, across ? 2 + delta : 2, across ? 2 : 2 + delta, held);
        ui::SimulateMouseUp(*Bar, TMouseButton::mbLeft, 2, 2);
    }
    int Size(const TControl& control) const {
        const bool across = Bar->Align() == TAlign::alLeft || Bar->Align() == TAlign::alRight;
        return across ? control.Width() : control.Height();
    }
};

TEST(KVSplitter, DragResizesTheFirstControlWithinBothMinimumSizes) {
    struct Case {
        TAlign Edge;
        bool Invert;
        int FirstMin, SecondMin, Delta, FirstSize;
    };
    const Case cases[] = {
        {TAlign::alLeft, false, 0, 0, 30, 130},
        {TAlign::alLeft, false, 50, 0, -80, 50},   // never narrower than 50
        {TAlign::alLeft, false, 0, 0, -150, 0},    // no limit: down to nothing
        {TAlign::alLeft, false, 0, 250, 100, 145}, // the second keeps 250
        {TAlign::alTop, false, 0, 0, -30, 70},
        {TAlign::alTop, false, 60, 0, -70, 60},
        {TAlign::alRight, true, 0, 0, -30, 130}, // the bar left of its control
        {TAlign::alRight, true, 0, 0, 40, 60},
        // Dragged past the window's edge: the bar stops at it, still in reach.
        {TAlign::alLeft, false, 0, 0, 500, 395},
        {TAlign::alTop, false, 0, 0, 500, 195},
        {TAlign::alRight, true, 0, 0, -500, 395},
    };
    for (const Case& c : cases) {
        SplitForm<> f(c.Edge);
        f.Bar->InvertResize = c.Invert;
        f.Bar->FirstControlMinSize = c.FirstMin;
        f.Bar->SecondControlMinSize = c.SecondMin;
        f.Drag(c.Delta);
        EXPECT_EQ(f.Size(*f.First), c.FirstSize) << static_cast<int>(c.Edge) << ' ' << c.Delta;
        EXPECT_EQ(f.Size(*f.First) + f.Size(*f.Bar) + f.Size(*f.Second), f.Size(f.Form));
        EXPECT_FALSE(f.Bar->Dragging());
    }
}

// A move handled while the platform's pending events run inside it would let
// the next mouse event or a timer in: the bar only repaints.
struct WatchedSplitter : TKVSplitter {
    using TKVSplitter::TKVSplitter;
    bool InMove = false;
    void MouseMove(TShiftState shift, int x, int y) override {
        InMove = true;
        TKVSplitter::MouseMove(shift, x, y);
        InMove = false;
    }
};

TEST(KVSplitter, AMoveRunsNoOtherEventInsideIt) {
    SplitForm<WatchedSplitter> f(TAlign::alLeft);
    const WatchedSplitter* bar = f.Bar;
    int idleInside = 0, idle = 0;
    Application->OnIdle = [&](TObject*, bool&) {
        ++idle;
        if (bar->InMove) ++idleInside;
    };
    TShiftState held;
    held.Left = true;
    ui::SimulateMouseDown(*f.Bar, TMouseButton::mbLeft, 2, 2);
    Application->ProcessMessages();
    idle = 0;
    // The move asks for an idle pass at the next round, then reaches the bar.
    ui::SimulateMouseMove(*f.Bar, 22, 2, held);
    EXPECT_EQ(f.First->Width(), 120);
    EXPECT_EQ(idleInside, 0);
    Application->ProcessMessages();
    EXPECT_GE(idle, 1) << "the idle pass comes after the move";
    Application->OnIdle = nullptr;
    ui::SimulateMouseUp(*f.Bar, TMouseButton::mbLeft, 22, 2);
}

TEST(KVSplitter, WithoutNeighboursADragChangesNothing) {
    SplitForm<> f(TAlign::alLeft);
    f.Bar->SetSecondControl(nullptr);
    delete f.First; // a neighbour freed leaves the bar without it
    EXPECT_EQ(f.Bar->FirstControl(), nullptr);
    const TRect before = f.Second->BoundsRect();
    f.Drag(40);
    EXPECT_EQ(f.Second->BoundsRect(), before);
    TKVSplitter loose(nullptr); // not aligned, no parent: never drags
    loose.MouseDown(TMouseButton::mbLeft, {}, 1, 1);
    EXPECT_FALSE(loose.Dragging());
    loose.MouseMove({}, 30, 30);
}

} // namespace
