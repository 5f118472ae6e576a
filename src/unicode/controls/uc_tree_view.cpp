/*
 * Shows a tree of nodes as rows of equal height and turns mouse, keys and node changes into
 * selecting, scrolling, expanding and label editing. The vertical scroll position is a node, not a
 * number: rows are counted from TopItem through GetNextVisible, so painting, hit testing and label
 * placement agree. Bars and row counts are worked out from the nodes on demand, while the widest
 * row is cached. The selection is a list plus a focused node and an anchor; NodeDeleting and
 * SelectionCollapsed keep these pointers valid when nodes go or stop showing. Files and streams
 * pass through TUcTreeStrings.
 */
#include "unicode/controls/uc_tree_view.h"

#include <algorithm>

#include "platform/graphics/colors.h"
#include "platform/graphics/image_list.h"
#include "platform/ui/ui_types.h"
#include "unicode/controls/uc_label_editor.h"
#include "unicode/controls/uc_tree_strings.h"
#include "unicode/text/uc_streams.h"

TUcCustomTreeView::TUcCustomTreeView(TComponent* owner)
    : TUcWideControl<TCustomControl>(owner), TUcItemDragSource(static_cast<TObject&>(*this)) {
    TabStop = true;
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
}

TUcCustomTreeView::~TUcCustomTreeView() {
    // The editor, a child, goes after the nodes: it reports to nobody.
    if (FEditor) FEditor->OnDone = nullptr;
    FEditing = nullptr;
    FSelected = nullptr;
    FTopItem = nullptr;
    FAnchor = FDropTarget = nullptr;
    FSelections.clear();
    OnDeletion = nullptr; // the nodes go without telling a view that goes
}

void TUcCustomTreeView::NodesChanged() {
    RowsChanged();
    // Clamped after RowsChanged, since fewer or shorter rows can leave the old offset past the new
    // right end.
    FLeftPos = std::min(FLeftPos, LastLeftPos());
    Invalidate();
}

void TUcCustomTreeView::NodeDeleting(TUcTreeNode& node) {
    if (FEditing == &node) {
        // Cleared before EndEdit so that OnDone finds no node: neither OnCancelEdit nor OnEdited
        // runs for a node that is going.
        FEditing = nullptr;
        EndEdit(true);
    }
    // The handler runs while the pointers still name the node, so FindNextToSelect can still start
    // from it. They are cleared afterwards, which also drops the node if the handler selected it
    // again.
    if (OnDeletion) OnDeletion(this, &node);
    if (FSelected == &node) FSelected = nullptr;
    if (FTopItem == &node) FTopItem = nullptr;
    if (FAnchor == &node) FAnchor = nullptr;
    if (FDropTarget == &node) FDropTarget = nullptr;
    std::erase(FSelections, &node);
    FTip.Hide();
}

void TUcCustomTreeView::ChooseNodeClass(TTreeNodeClass& nodeClass) {
    if (OnCreateNodeClass) OnCreateNodeClass(this, nodeClass);
}

// Tries the next sibling, then the previous one, then the parent. A lone top-level node gives
// null.
TUcTreeNode* TUcCustomTreeView::FindNextToSelect() const {
    if (!FSelected) return nullptr;
    if (TUcTreeNode* next = FSelected->getNextSibling()) return next;
    if (TUcTreeNode* previous = FSelected->getPrevSibling()) return previous;
    return FSelected->Level() > 0 ? FSelected->Parent() : nullptr;
}

void TUcCustomTreeView::CollectNodeTexts(TUcStringList& list) const {
    list.BeginUpdate();
    list.Clear();
    FNodes.ForEach([&list](TUcTreeNode& node, int) { list.Add(node.Text()); });
    list.EndUpdate();
}

void TUcCustomTreeView::SetSelected(TUcTreeNode* node) {
    if (node && node->Owner() != &FNodes) return;
    // The focus alone is not enough to compare: after a multiple selection the same node may be
    // focused while others still have to leave the list.
    if (FSelected == node && FSelections.size() == (node ? 1u : 0u)) return;
    FSelections.clear();
    if (node) FSelections.push_back(node);
    FAnchor = node;
    FocusNode(node);
}

// Moves the focus and leaves FSelections to the callers, which update it first so that OnChange
// sees the finished selection. The repaint comes before the early return because the list may have
// changed under an unchanged focus.
void TUcCustomTreeView::FocusNode(TUcTreeNode* node) {
    MakeVisible(node);
    Invalidate();
    if (FSelected == node) return;
    FSelected = node;
    if (OnChange) OnChange(this, node);
}

void TUcCustomTreeView::Select(TUcTreeNode* node, TShiftState shift) {
    if (!node || node->Owner() != &FNodes) return;
    if (!FMultiSelect || (!shift.Ctrl && !shift.Shift)) return SetSelected(node);
    // A node taken out of the selection still becomes focus and anchor, so FSelected need not be
    // in FSelections.
    if (!shift.Shift) { // Ctrl: the node in or out
        if (IsSelected(node))
            std::erase(FSelections, node);
        else
            FSelections.push_back(node);
        FAnchor = node;
        return FocusNode(node);
    }
    // Without an anchor that shows, the walk below would not meet it and would run on to the last
    // row; the range then starts and ends at the node itself.
    if (!FAnchor || !FAnchor->IsVisible()) FAnchor = node;
    if (!shift.Ctrl) FSelections.clear();
    // The shown nodes from the anchor to the node, whichever comes first.
    bool inside = false;
    for (TUcTreeNode* at = FNodes.GetFirstNode(); at; at = at->GetNextVisible()) {
        // With rows A B C D, anchor D and node B, the walk starts adding at B, takes C as inside
        // and stops after D. If anchor and node are the same, the first end is also the last.
        // IsSelected prevents duplicates when Ctrl kept the former selection.
        const bool end = at == FAnchor || at == node;
        if (end || inside)
            if (!IsSelected(at)) FSelections.push_back(at);
        if (end && (inside || FAnchor == node)) break;
        if (end) inside = true;
    }
    FocusNode(node);
}

void TUcCustomTreeView::SetMultiSelect(bool multiSelect) {
    FMultiSelect = multiSelect;
    if (!multiSelect) SetSelected(FSelected);
}

TUcTreeNode* TUcCustomTreeView::Selections(int index) const {
    // The index follows the order in which nodes joined the selection, which may differ from their
    // order in the tree.
    return index >= 0 && index < SelectionCount() ? FSelections[static_cast<size_t>(index)]
                                                  : nullptr;
}

TUcTreeNode* TUcCustomTreeView::GetSelections(std::vector<TUcTreeNode*>& list) const {
    list = FSelections;
    return FSelected;
}

bool TUcCustomTreeView::IsSelected(const TUcTreeNode* node) const {
    return node && std::find(FSelections.begin(), FSelections.end(), node) != FSelections.end();
}

void TUcCustomTreeView::SetDropTarget(TUcTreeNode* node) {
    if (node && node->Owner() != &FNodes) node = nullptr;
    if (FDropTarget == node) return;
    FDropTarget = node;
    Invalidate();
}

void TUcCustomTreeView::ExpandNode(TUcTreeNode& node, bool expand) {
    // A node already in the wanted state, or with nothing to expand, raises no events.
    if (expand ? node.FExpanded || !node.HasChildren() : !node.FExpanded) return;
    bool allow = true;
    // The handler may add the children now, so Count is looked at only after it; HasChildren can
    // be true while the count is still 0.
    if (expand && OnExpanding) OnExpanding(this, &node, allow);
    if (!expand && OnCollapsing) OnCollapsing(this, &node, allow);
    if (!allow) return;
    if (expand && node.Count() == 0) { // OnExpanding added none: the mark goes
        node.FChildrenToCome = false;
        NodesChanged();
        return;
    }
    node.FExpanded = expand;
    // FExpanded must be false by now, as moving the focus counts rows and the children must no
    // longer be among them. OnCollapsed then sees the selection already adjusted.
    if (!expand) SelectionCollapsed(node);
    NodesChanged();
    if (expand && OnExpanded) OnExpanded(this, &node);
    if (!expand && OnCollapsed) OnCollapsed(this, &node);
}

TUcTreeNode* TUcCustomTreeView::TopItem() const {
    // A top item hidden by a collapse is passed over but not forgotten: it counts again if its
    // parents reopen before another is set.
    return FTopItem && FTopItem->IsVisible() ? FTopItem : FNodes.GetFirstNode();
}

void TUcCustomTreeView::SetTopItem(TUcTreeNode* node) {
    if (node && (node->Owner() != &FNodes || !node->IsVisible())) return;
    FTopItem = node;
    Invalidate();
}

int TUcCustomTreeView::RowOf(const TUcTreeNode& node) const {
    const int height = std::max(RowHeight, 1);
    // Rounded up to include a row cut by the bottom edge: 50 pixels with rows of 16 give (50 + 15)
    // / 16 = 4 rows here, where FullRows gives 3.
    const int rows = (RowsBottom() + height - 1) / height; // the last one perhaps in part
    int row = 0;
    for (const TUcTreeNode* at = TopItem(); at && row < rows; at = at->GetNextVisible(), ++row)
        if (at == &node) return row;
    return -1;
}

void TUcCustomTreeView::MakeVisible(TUcTreeNode* node) {
    if (!node) return;
    for (TUcTreeNode* parent = node->Parent(); parent; parent = parent->Parent())
        parent->Expand(false);
    // Counted after the parents are expanded, because new rows can bring up a horizontal bar and
    // leave room for fewer.
    const int rows = FullRows();
    const int row = RowOf(*node);
    if (row >= 0 && row < rows) return;
    // Above the top item: it becomes the top; below the rows: the last row.
    const TUcTreeNode* top = TopItem();
    bool above = false;
    // Walks down from the node: meeting the top item on the way means that the node lies above it.
    for (const TUcTreeNode* at = node; at && !above; at = at->GetNextVisible())
        above = at == top;
    if (above) {
        FTopItem = node;
        return;
    }
    TUcTreeNode* first = node;
    // With 5 full rows this climbs at most 4 rows, so the node ends up in the fifth.
    for (int i = 1; i < rows && first->GetPrevVisible(); ++i)
        first = first->GetPrevVisible();
    FTopItem = first;
}

int TUcCustomTreeView::FullRows() const {
    return std::max(RowsBottom() / std::max(RowHeight, 1), 1);
}

TUcCustomTreeView::TBars TUcCustomTreeView::Bars() const {
    TBars bars;
    const int widest = WidestRow();
    const int shown = ShownCount();
    const int rowHeight = std::max(RowHeight, 1);
    // Each bar takes room from the other, so the order matters. Five rows of 20 pixels fit a
    // height of 100 until a horizontal bar takes part of it, and then the vertical bar is needed
    // too. One row always counts as fitting, so a single node never asks for a vertical bar.
    bars.Horz = widest > Width();
    bars.Vert =
        shown > std::max((ClientHeight() - (bars.Horz ? ui::kScrollBarSize : 0)) / rowHeight, 1);
    // The vertical bar narrows the rows: the widest may overflow them now.
    if (bars.Vert && !bars.Horz) bars.Horz = widest > Width() - ui::kScrollBarSize;
    return bars;
}

int TUcCustomTreeView::RowsBottom() const {
    return std::max(ClientHeight() - (Bars().Horz ? ui::kScrollBarSize : 0), 0);
}

int TUcCustomTreeView::ImagesWidth() const {
    // Must match the steps of x in DrawNode, since LabelRect and WidestRow rely on this sum to
    // find where the label begins and ends.
    return (StateImages ? StateImages->Width() : 0) + (Images ? Images->Width() + 2 : 0);
}

int TUcCustomTreeView::WidestRow() const {
    // A negative width means not measured yet. Indent is compared as well, because the cached
    // width was built with the value it had then.
    if (FWidestRow >= 0 && FWidestIndent == Indent) return FWidestRow;
    auto& canvas = const_cast<TUcCustomTreeView*>(this)->Canvas();
    canvas.Font().Assign(&Font());
    int widest = 0;
    for (const TUcTreeNode* node = FNodes.GetFirstNode(); node; node = node->GetNextVisible())
        widest = std::max(widest, (node->Level() + 1) * Indent + canvas.TextWidth(node->Text()));
    FWidestRow = widest > 0 ? widest + ImagesWidth() + 6 : 0;
    FWidestIndent = Indent;
    return FWidestRow;
}

void TUcCustomTreeView::SetLeftPos(int left) {
    left = std::clamp(left, 0, LastLeftPos());
    if (left == FLeftPos) return;
    FLeftPos = left;
    FTip.Hide();
    Invalidate();
}

void TUcCustomTreeView::BoundsChanged() {
    TUcWideControl<TCustomControl>::BoundsChanged();
    FLeftPos = std::min(FLeftPos, LastLeftPos());
}

void TUcCustomTreeView::FontChanged() {
    RowsChanged();
    TUcWideControl<TCustomControl>::FontChanged();
}

ui::TScrollBarParts TUcCustomTreeView::HorzBarParts() const {
    // The bar counts in steps, rounded up so that the last pixels can be reached. Were the step 8,
    // an end at 20 pixels would make 3 steps, and SetLeftPos would clamp 24 back to 20.
    const auto steps = [](int pixels) { return (pixels + kHorzStep - 1) / kHorzStep; };
    return ui::LayoutScrollBar(TRect{0, RowsBottom(), ItemsWidth(), ClientHeight()}, false, 0,
                               steps(LastLeftPos()), steps(FLeftPos),
                               std::max(ItemsWidth() / kHorzStep, 1), steps(WidestRow()));
}

int TUcCustomTreeView::ShownCount() const {
    int count = 0;
    for (const TUcTreeNode* node = FNodes.GetFirstNode(); node; node = node->GetNextVisible())
        ++count;
    return count;
}

int TUcCustomTreeView::ShownIndexOf(const TUcTreeNode* node) const {
    int index = 0;
    for (const TUcTreeNode* at = FNodes.GetFirstNode(); at; at = at->GetNextVisible(), ++index)
        if (at == node) return index;
    return -1;
}

int TUcCustomTreeView::ItemsWidth() const {
    return std::max(Width() - (ShowsScrollBar() ? ui::kScrollBarSize : 0), 0);
}

ui::TScrollBarParts TUcCustomTreeView::ScrollBarParts() const {
    const int count = ShownCount();
    const int last = std::max(count - FullRows(), 0);
    return ui::LayoutScrollBar(TRect{ItemsWidth(), 0, Width(), RowsBottom()}, true, 0, last,
                               std::clamp(ShownIndexOf(TopItem()), 0, last), FullRows(), count);
}

void TUcCustomTreeView::ScrollTo(int row) {
    // Ten shown nodes with 4 full rows stop at row 6, so the last page stays filled.
    row = std::clamp(row, 0, std::max(ShownCount() - FullRows(), 0));
    TUcTreeNode* node = FNodes.GetFirstNode();
    for (; node && row > 0; --row)
        node = node->GetNextVisible();
    SetTopItem(node);
}

TUcTreeNode* TUcCustomTreeView::GetNodeAt(int x, int y) const {
    if (x < 0 || x >= ItemsWidth() || y < 0 || y >= RowsBottom()) return nullptr;
    TUcTreeNode* node = TopItem();
    // With rows of 16, y = 45 is two rows below the top item. A point under the last node runs out
    // of nodes and gives null.
    for (int row = y / std::max(RowHeight, 1); node && row > 0; --row)
        node = node->GetNextVisible();
    return node;
}

TRect TUcCustomTreeView::LabelRect(const TUcTreeNode& node) const {
    const int row = RowOf(node);
    // A node outside the rows on view gets an empty rectangle, so callers that need a place must
    // make it visible first.
    if (row < 0) return TRect{};
    const int left = RowLeft(node) + Indent + ImagesWidth();
    return TRect{left, row * RowHeight, ItemsWidth(), (row + 1) * RowHeight};
}

void TUcCustomTreeView::FullExpand() {
    for (TUcTreeNode* node = FNodes.GetFirstNode(); node; node = node->getNextSibling())
        node->Expand(true);
    Invalidate();
}

void TUcCustomTreeView::FullCollapse() {
    for (TUcTreeNode* node = FNodes.GetFirstNode(); node; node = node->getNextSibling())
        node->Collapse(true);
    Invalidate();
}

void TUcCustomTreeView::SelectionCollapsed(TUcTreeNode& node) {
    // Looks at parents only, so the collapsed node does not count as below itself and keeps its
    // own place in the selection.
    const auto below = [&node](const TUcTreeNode* at) {
        for (const TUcTreeNode* parent = at ? at->Parent() : nullptr; parent;
             parent = parent->Parent())
            if (parent == &node) return true;
        return false;
    };
    const bool focusHidden = below(FSelected);
    std::erase_if(FSelections, below);
    // The anchor moves to the collapsed node rather than being dropped, so a later Shift range
    // still has a shown row to start from.
    if (below(FAnchor)) FAnchor = &node;
    if (below(FDropTarget)) FDropTarget = nullptr;
    if (!focusHidden) return;
    // The focus that no longer shows goes to the node collapsed.
    if (!IsSelected(&node)) FSelections.push_back(&node);
    FocusNode(&node);
}

TUcTreeNode* TUcCustomTreeView::LastVisible() const {
    TUcTreeNode* node = FNodes.GetFirstNode();
    while (node && node->getNextSibling())
        node = node->getNextSibling();
    // From the last top-level node, goes down through last children as long as they are expanded.
    while (node && node->Expanded() && node->Count() > 0)
        node = node->GetLastChild();
    return node;
}

TUcTreeNode* TUcCustomTreeView::PageFrom(TUcTreeNode* node, bool down) const {
    // One row less than a full page, so that a row of the former page stays in view: with 5 full
    // rows the move is 4. Near either end it stops at the last node reached.
    const int page = std::max(FullRows() - 1, 1);
    for (int row = 0; node && row < page; ++row) {
        TUcTreeNode* next = down ? node->GetNextVisible() : node->GetPrevVisible();
        if (!next) break;
        node = next;
    }
    return node;
}

TUcLabelEditor* TUcCustomTreeView::EditNode(TUcTreeNode* node) {
    if (!node || node->Owner() != &FNodes || ReadOnly) return nullptr;
    bool allow = true;
    if (OnEditing) OnEditing(this, node, allow);
    if (!allow) return nullptr;
    // Ends a running edit with its text kept, while FEditing still names the old node. It comes
    // after OnEditing, so a refused start leaves that edit open.
    EndEdit(false);
    MakeVisible(node);
    if (!FEditor) {
        FEditor = new TUcLabelEditor(this);
        FEditor->SetParent(this);
        FEditor->OnDone = [this](const WideString* text) {
            TUcTreeNode* edited = FEditing;
            // Cleared before Edit calls the handlers, so that an edit they open is not wiped out
            // afterwards.
            FEditing = nullptr;
            if (edited) Edit(edited, text);
        };
    }
    FEditing = node;
    // LabelRect needs the row that MakeVisible has just brought into view. The one editor is
    // reused for later edits.
    FEditor->Open(node->Text(), LabelRect(*node));
    return FEditor;
}

bool TUcCustomTreeView::IsEditing() const { return FEditor && FEditor->Editing(); }

void TUcCustomTreeView::EndEdit(bool cancel) {
    if (FEditor) FEditor->Finish(cancel);
}

void TUcCustomTreeView::Edit(TUcTreeNode* node, const WideString* text) {
    // A null text means the edit was cancelled. Otherwise OnEdited gets a copy that it may change,
    // and the node takes the result.
    if (!text) {
        if (OnCancelEdit) OnCancelEdit(this, node);
        return;
    }
    WideString edited = *text;
    if (OnEdited) OnEdited(this, node, edited);
    if (node) node->SetText(edited);
}

int TUcCustomTreeView::CompareNodes(TUcTreeNode* node1, TUcTreeNode* node2, int data) {
    if (!OnCompare) return UcCompareItemTexts(node1->Text(), node2->Text());
    // A handler that sets nothing leaves 0, which makes the two nodes equal.
    int compare = 0;
    OnCompare(this, node1, node2, data, compare);
    return compare;
}

void TUcCustomTreeView::AlphaSort(bool recurse) { CustomSort(nullptr, 0, recurse); }

void TUcCustomTreeView::CustomSort(const TTreeNodeCompare& compare, int data, bool recurse) {
    // A given compare function takes the two nodes only; data reaches OnCompare through
    // CompareNodes and is not used here. The null parent stands for the top level.
    if (compare) {
        FNodes.SortChildren(nullptr, compare, recurse);
        return;
    }
    FNodes.SortChildren(
        nullptr, [this, data](TUcTreeNode* a, TUcTreeNode* b) { return CompareNodes(a, b, data); },
        recurse);
}

void TUcCustomTreeView::LoadFromFile(const WideString& fileName) {
    TUcTreeStrings lines;
    // The file is read into the lines first, so a failed load leaves the tree untouched.
    lines.LoadFromFile(fileName);
    try {
        lines.ReadTree(FNodes);
    } catch (...) {
        // A level error leaves the nodes read up to that line, so the view has to be painted again
        // before the error goes on.
        Invalidate();
        throw;
    }
}

void TUcCustomTreeView::LoadFromStream(TStream& stream) {
    TUcTreeStrings lines;
    lines.LoadFromStream(stream);
    try {
        lines.ReadTree(FNodes);
    } catch (...) {
        Invalidate();
        throw;
    }
}

void TUcCustomTreeView::SaveToFile(const WideString& fileName) {
    TUcTreeStrings lines;
    lines.WriteTree(FNodes);
    lines.SaveToFile(fileName);
}

void TUcCustomTreeView::SaveToStream(TStream& stream) {
    TUcTreeStrings lines;
    lines.WriteTree(FNodes);
    lines.SaveToStream(stream);
}

void TUcCustomTreeView::PaintControl() {
    TCanvas& canvas = Canvas();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
    int top = 0;
    for (TUcTreeNode* node = TopItem(); node && top < ClientHeight();
         node = node->GetNextVisible(), top += RowHeight)
        DrawNode(*node, top);
    // The bars are painted after the rows, because the last row may reach into the horizontal
    // bar's strip.
    const TBars bars = Bars();
    if (bars.Vert) ui::DrawScrollBar(canvas, ScrollBarParts(), true);
    if (bars.Horz) ui::DrawScrollBar(canvas, HorzBarParts(), false);
    if (bars.Vert && bars.Horz) { // the corner between them
        canvas.Brush().SetColor(clBtnFace);
        canvas.FillRect(TRect{ItemsWidth(), RowsBottom(), Width(), ClientHeight()});
    }
}

void TUcCustomTreeView::DrawNode(TUcTreeNode& node, int top) {
    TCanvas& canvas = Canvas();
    const int width = ItemsWidth();
    const int left = RowLeft(node);
    canvas.Font().Assign(&Font());
    canvas.Brush().SetColor(Color());
    if (node.HasChildren()) {
        TRect sign{left, top, left + Indent, top + RowHeight};
        canvas.DrawText(node.Expanded() ? u"-" : u"+", sign,
                        DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    }
    // While there is a drop target, it alone is highlighted; the selection shows again once the
    // target is cleared.
    const bool selected = FDropTarget ? &node == FDropTarget : IsSelected(&node);
    int x = left + Indent;
    if (StateImages) {
        // An index outside the list draws nothing, but x moves on all the same, so labels of one
        // level stay in line.
        if (node.StateIndex >= 0 && node.StateIndex < StateImages->Count())
            StateImages->Draw(&canvas, x, top + (RowHeight - StateImages->Height()) / 2,
                              node.StateIndex);
        x += StateImages->Width();
    }
    if (Images) {
        // The handlers run just before the indexes are read, so they can set them at each
        // painting. The selected image belongs to the focused node only, not to the others of a
        // multiple selection.
        if (OnGetImageIndex) OnGetImageIndex(this, &node);
        if (&node == FSelected && OnGetSelectedIndex) OnGetSelectedIndex(this, &node);
        const int index = &node == FSelected ? node.SelectedIndex : node.ImageIndex;
        if (index >= 0 && index < Images->Count())
            Images->Draw(&canvas, x + 1, top + (RowHeight - Images->Height()) / 2, index);
        x += Images->Width() + 2;
    }
    TRect label{x, top, width, top + RowHeight};
    if (selected) {
        canvas.Brush().SetColor(clHighlight);
        canvas.Font().SetColor(clHighlightText);
        // The 4 pixels are a margin of 2 on each side of the text, and the highlight stops at the
        // edge of the rows.
        label.Right = std::min(label.Left + canvas.TextWidth(node.Text()) + 4, width);
        canvas.FillRect(label);
    }
    label.Left += 2;
    canvas.DrawText(node.Text(), label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TUcCustomTreeView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    FTip.Hide();
    int top = ShownIndexOf(TopItem());
    if (FBarMouse.Down(Bars().Vert, ScrollBarParts(), button, TPoint{x, y}, top)) {
        ScrollTo(top); // the bar is no part of the rows: no mouse events
        return;
    }
    int left = 0;
    if (FHorzBarMouse.Down(Bars().Horz, HorzBarParts(), button, TPoint{x, y}, left)) {
        SetLeftPos(left * kHorzStep);
        return;
    }
    TUcWideControl<TCustomControl>::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft) return;
    // Looked up after the inherited call, whose handlers may have changed or scrolled the nodes.
    TUcTreeNode* node = GetNodeAt(x, y);
    if (!node) return;
    const int sign = RowLeft(*node);
    // A press within the sign's width, one Indent from the row's left, only toggles the node;
    // selection and dragging are left alone.
    if (node->HasChildren() && x >= sign && x < sign + Indent) {
        node->SetExpanded(!node->Expanded()); // the sign before the label
        return;
    }
    Select(node, shift);
    PressItem(TPoint{x, y});
}

void TUcCustomTreeView::MarkDropTarget(int x, int y, bool accepted) {
    // A refused position clears the target, which brings the normal selection highlight back.
    SetDropTarget(accepted ? GetNodeAt(x, y) : nullptr);
}

void TUcCustomTreeView::FollowTip(int x, int y) {
    TUcTreeNode* node = ToolTips && !Dragging() ? GetNodeAt(x, y) : nullptr;
    if (!node) return FTip.Hide();
    TRect label = LabelRect(*node);
    if (x < label.Left) return FTip.Hide();
    Canvas().Font().Assign(&Font());
    const int needed = Canvas().TextWidth(node->Text()) + 4;
    label.Right = std::min(label.Right, label.Left + needed);
    // The last argument tells whether the label is cut off: one starting at 60 that needs 104
    // pixels ends at 164, past a width of 150.
    FTip.Follow(*this, label, node->Text(), label.Left + needed > ItemsWidth());
}

void TUcCustomTreeView::MouseMove(TShiftState shift, int x, int y) {
    // A bar being dragged comes first, then an item drag; only a move that neither takes reaches
    // the tip and the inherited handling.
    if (int top = 0; FBarMouse.Move(ScrollBarParts(), TPoint{x, y}, top)) return ScrollTo(top);
    if (int left = 0; FHorzBarMouse.Move(HorzBarParts(), TPoint{x, y}, left))
        return SetLeftPos(left * kHorzStep);
    if (DragMove(shift, x, y)) return;
    FollowTip(x, y);
    TUcWideControl<TCustomControl>::MouseMove(shift, x, y);
}

void TUcCustomTreeView::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (FBarMouse.Up(button) || FHorzBarMouse.Up(button)) return;
    if (DragRelease(button, x, y)) return;
    TUcWideControl<TCustomControl>::MouseUp(button, shift, x, y);
}

void TUcCustomTreeView::MouseLeave() {
    FTip.Hide();
    TUcWideControl<TCustomControl>::MouseLeave();
}

void TUcCustomTreeView::Click() {
    // Taken into a variable first so that both bars are asked: a direct || would skip the second
    // call and leave its click pending.
    const bool bar = FBarMouse.TakeClick();
    if (FHorzBarMouse.TakeClick() || bar) return;
    TUcWideControl<TCustomControl>::Click();
}

bool TUcCustomTreeView::MouseWheel(TShiftState shift, int delta, int x, int y) {
    FTip.Hide();
    if (TUcWideControl<TCustomControl>::MouseWheel(shift, delta, x, y)) return true;
    // Three rows per call, however large delta is; ScrollTo keeps the result in range.
    ScrollTo(std::max(ShownIndexOf(TopItem()), 0) + (delta < 0 ? 3 : -3));
    return true;
}

void TUcCustomTreeView::DblClick() {
    TUcWideControl<TCustomControl>::DblClick();
    if (FSelected && FSelected->HasChildren()) FSelected->SetExpanded(!FSelected->Expanded());
}

void TUcCustomTreeView::MoveTo(TUcTreeNode* node, TShiftState shift) {
    // Null comes from stepping past the first or last row, and the selection then stays as it is.
    if (!node) return;
    // Ctrl is left out on purpose of Select's rules: with Shift alone the range replaces the
    // selection instead of adding to it.
    if (FMultiSelect && shift.Shift)
        Select(node, TShiftState{.Shift = true});
    else
        SetSelected(node);
}

void TUcCustomTreeView::KeyDown(uint16_t& key, TShiftState shift) {
    TUcWideControl<TCustomControl>::KeyDown(key, shift);
    FTip.Hide();
    if (DragCancelKey(key)) return;
    // Read after the inherited call, which may have moved the focus or changed key.
    TUcTreeNode* node = FSelected;
    switch (key) {
    case VK_F2:
        EditNode(node);
        break;
    case VK_UP:
        MoveTo(node ? node->GetPrevVisible() : TopItem(), shift);
        break;
    case VK_DOWN:
        MoveTo(node ? node->GetNextVisible() : TopItem(), shift);
        break;
    case VK_HOME:
        MoveTo(FNodes.GetFirstNode(), shift);
        break;
    case VK_END:
        MoveTo(LastVisible(), shift);
        break;
    case VK_NEXT:
    case VK_PRIOR:
        MoveTo(PageFrom(node ? node : TopItem(), key == VK_NEXT), shift);
        break;
    case VK_RIGHT:
        if (node) node->Expand(false);
        break;
    case VK_LEFT:
        // The first press closes an open node; on a closed one the key goes to the parent instead.
        if (node && node->Expanded())
            node->Collapse(false);
        else if (node && node->Level() > 0)
            SetSelected(node->Parent());
        break;
    default:
        return;
    }
    Invalidate();
    // Zero marks the key as used; keys that end in the default case return earlier and keep their
    // value.
    key = 0;
}
