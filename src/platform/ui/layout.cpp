// Layout of a parent's children: Align along the edges and in the rest,
// Anchors to the parent's edges, Constraints on each size.
#include <algorithm>
#include <vector>

#include "platform/ui/control.h"

namespace {

// The aligned children of one kind that show, in the order they take their
// edge: nearest that edge first (their list order among equals).
std::vector<TControl*> AlignedOf(const TWinControl& parent, TAlign align) {
    std::vector<TControl*> list;
    for (int i = 0; i < parent.ControlCount(); ++i)
        if (TControl* child = parent.Controls(i); child->Visible() && child->Align() == align)
            list.push_back(child);
    // Far edges are compared for bottom and right, as that is the side those controls are nearest
    // to. The sort must be stable to keep list order among equals, and for alClient, where nothing
    // compares as less.
    std::stable_sort(list.begin(), list.end(), [align](const TControl* a, const TControl* b) {
        switch (align) {
        case TAlign::alTop:
            return a->Top() < b->Top();
        case TAlign::alBottom:
            return a->Top() + a->Height() > b->Top() + b->Height();
        case TAlign::alLeft:
            return a->Left() < b->Left();
        case TAlign::alRight:
            return a->Left() + a->Width() > b->Left() + b->Width();
        case TAlign::alNone:
        case TAlign::alClient:
            return false;
        }
        return false;
    });
    return list;
}

// One edge's place along an axis: kept at the near edge, the far edge, both
// (stretching), or neither (its centre in proportion).
void Anchor(bool nearEdge, bool farEdge, int place, int size, int parent, int oldParent,
            int& newPlace, int& newSize) {
    newPlace = place;
    newSize = size;
    // The gap to the far edge as it was when the anchors were recorded. With place 10, size 50 and
    // an old parent of 100 it is 40; in a parent of 150, both edges give size 100, and the far
    // edge alone gives place 60.
    const int farGap = oldParent - (place + size);
    if (nearEdge && farEdge)
        newSize = std::max(0, parent - farGap - place);
    else if (farEdge)
        newPlace = parent - farGap - size;
    else if (!nearEdge && oldParent > 0)
        newPlace = static_cast<int>(
            (static_cast<int64_t>(place) * 2 + size) * parent / oldParent / 2 - size / 2);
}

} // namespace

// ---- TControl

void TControl::SetAlign(TAlign align) {
    // An unchanged Align must not cause another layout of the parent.
    if (align == FAlign) return;
    FAlign = align;
    if (!FParent) return;
    FParent->Realign();
    FParent->ControlPlaceChanged(*this);
}

void TControl::SetAnchors(TAnchors anchors) {
    FAnchors = anchors;
    // The present bounds become the new starting point, so changing the anchors does not itself
    // move the control.
    UpdateAnchorRules();
}

void TControl::SetConstraints(const TSizeConstraints& constraints) {
    FConstraints = constraints;
    int width = FWidth;
    int height = FHeight;
    ConstrainSize(width, height);
    if (width != FWidth || height != FHeight) SetBounds(FLeft, FTop, width, height);
}

// The minimum is applied last and wins over a smaller maximum: MaxWidth 100 with MinWidth 120
// gives 120. A maximum of 0 sets no limit.
void TControl::ConstrainSize(int& width, int& height) const {
    if (FConstraints.MaxWidth > 0) width = std::min(width, FConstraints.MaxWidth);
    if (FConstraints.MaxHeight > 0) height = std::min(height, FConstraints.MaxHeight);
    width = std::max(width, FConstraints.MinWidth);
    height = std::max(height, FConstraints.MinHeight);
}

// Records the bounds together with the parent's client size they belong to; AnchoredBounds
// measures its gaps from this pair, so the two must be taken at the same moment.
void TControl::UpdateAnchorRules() {
    FAnchorPlace = BoundsRect();
    // Without a parent the size is 0, which makes Realign leave the control alone.
    FAnchorParentWidth = FParent ? FParent->ClientWidth() : 0;
    FAnchorParentHeight = FParent ? FParent->ClientHeight() : 0;
}

// Works from the recorded place, not the current bounds, so the result depends only on that record
// and the parent's new size.
TRect TControl::AnchoredBounds(int parentWidth, int parentHeight) const {
    int left = 0, width = 0, top = 0, height = 0;
    Anchor(FAnchors.Left, FAnchors.Right, FAnchorPlace.Left, FAnchorPlace.Width(), parentWidth,
           FAnchorParentWidth, left, width);
    Anchor(FAnchors.Top, FAnchors.Bottom, FAnchorPlace.Top, FAnchorPlace.Height(), parentHeight,
           FAnchorParentHeight, top, height);
    ConstrainSize(width, height);
    return Bounds(left, top, width, height);
}

// ---- TWinControl

void TWinControl::Realign() {
    // Applying bounds to a child can lead back here; the flag ends such a nested call, and every
    // path past this point must clear it again.
    if (FRealigning) return;
    FRealigning = true;
    FLaidOutWidth = Width();
    FLaidOutHeight = Height();
    // What is still free. Each aligned child takes a strip of it, so the order of the loops
    // decides who gets the corners: in a 200 by 100 area, a top child 20 high spans all 200, a
    // left child 50 wide then gets a height of 80, and alClient gets 150 by 80.
    TRect rest = ClientRect();
    AdjustClientRect(rest);
    const auto place = [](TControl* control, TRect bounds) {
        int width = bounds.Width(), height = bounds.Height();
        control->ConstrainSize(width, height);
        control->ApplyBounds(bounds.Left, bounds.Top, width, height);
    };
    for (TControl* c : AlignedOf(*this, TAlign::alTop)) {
        place(c, Bounds(rest.Left, rest.Top, rest.Width(), c->Height()));
        // The height is read again after placing, so the strip taken is the one the constraints
        // allowed.
        rest.Top += c->Height();
    }
    for (TControl* c : AlignedOf(*this, TAlign::alBottom)) {
        place(c, Bounds(rest.Left, rest.Bottom - c->Height(), rest.Width(), c->Height()));
        rest.Bottom -= c->Height();
    }
    for (TControl* c : AlignedOf(*this, TAlign::alLeft)) {
        place(c, Bounds(rest.Left, rest.Top, c->Width(), rest.Height()));
        rest.Left += c->Width();
    }
    for (TControl* c : AlignedOf(*this, TAlign::alRight)) {
        place(c, Bounds(rest.Right - c->Width(), rest.Top, c->Width(), rest.Height()));
        rest.Right -= c->Width();
    }
    // Nothing is taken from the rest here: several alClient children all get the same rectangle.
    for (TControl* c : AlignedOf(*this, TAlign::alClient))
        place(c, rest);
    // Anchored to the left and top only, a control stays where it was put.
    const TAnchors still;
    // Goes over a copy of the list, so that a change to FControls while bounds are applied cannot
    // upset the loop.
    for (TControl* c : std::vector<TControl*>(FControls)) {
        if (c->Align() != TAlign::alNone || c->Anchors() == still || c->FAnchorParentWidth <= 0)
            continue;
        // Anchors are measured against the whole client area, not the rest left by the aligned
        // children.
        const TRect bounds = c->AnchoredBounds(ClientWidth(), ClientHeight());
        c->ApplyBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    }
    FRealigning = false;
}
