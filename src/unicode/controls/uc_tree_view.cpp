#include "unicode/controls/uc_tree_view.h"

#include <algorithm>

#include "platform/graphics/colors.h"
#include "platform/ui/ui_types.h"
#include "unicode/controls/uc_label_editor.h"
#include "unicode/controls/uc_tree_strings.h"
#include "unicode/text/uc_streams.h"

TUcCustomTreeView::TUcCustomTreeView(TComponent* owner) : TUcWideControl<TCustomControl>(owner) {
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
}

void TUcCustomTreeView::NodesChanged() { Invalidate(); }

void TUcCustomTreeView::NodeDeleting(const TUcTreeNode& node) {
    if (FEditing == &node) {
        FEditing = nullptr;
        EndEdit(true);
    }
    if (FSelected == &node) FSelected = nullptr;
    if (FTopItem == &node) FTopItem = nullptr;
}

void TUcCustomTreeView::ChooseNodeClass(TTreeNodeClass& nodeClass) {
    if (OnCreateNodeClass) OnCreateNodeClass(this, nodeClass);
}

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
    if (FSelected == node) return;
    FSelected = node;
    MakeVisible(node);
    Invalidate();
    if (OnChange) OnChange(this, node);
}

TUcTreeNode* TUcCustomTreeView::TopItem() const {
    return FTopItem && FTopItem->IsVisible() ? FTopItem : FNodes.GetFirstNode();
}

void TUcCustomTreeView::SetTopItem(TUcTreeNode* node) {
    if (node && (node->Owner() != &FNodes || !node->IsVisible())) return;
    FTopItem = node;
    Invalidate();
}

int TUcCustomTreeView::RowOf(const TUcTreeNode& node) const {
    const int height = std::max(RowHeight, 1);
    const int rows = (ClientHeight() + height - 1) / height; // the last one perhaps in part
    int row = 0;
    for (const TUcTreeNode* at = TopItem(); at && row < rows; at = at->GetNextVisible(), ++row)
        if (at == &node) return row;
    return -1;
}

void TUcCustomTreeView::MakeVisible(TUcTreeNode* node) {
    if (!node) return;
    for (TUcTreeNode* parent = node->Parent(); parent; parent = parent->Parent())
        parent->Expanded = true;
    const int rows = std::max(ClientHeight() / std::max(RowHeight, 1), 1);
    const int row = RowOf(*node);
    if (row >= 0 && row < rows) return;
    // Above the top item: it becomes the top; below the rows: the last row.
    const TUcTreeNode* top = TopItem();
    bool above = false;
    for (const TUcTreeNode* at = node; at && !above; at = at->GetNextVisible())
        above = at == top;
    if (above) {
        FTopItem = node;
        return;
    }
    TUcTreeNode* first = node;
    for (int i = 1; i < rows && first->GetPrevVisible(); ++i)
        first = first->GetPrevVisible();
    FTopItem = first;
}

int TUcCustomTreeView::FullRows() const {
    return std::max(ClientHeight() / std::max(RowHeight, 1), 1);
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
    return ui::LayoutScrollBar(TRect{ItemsWidth(), 0, Width(), ClientHeight()}, true, 0, last,
                               std::clamp(ShownIndexOf(TopItem()), 0, last), FullRows(), count);
}

void TUcCustomTreeView::ScrollTo(int row) {
    row = std::clamp(row, 0, std::max(ShownCount() - FullRows(), 0));
    TUcTreeNode* node = FNodes.GetFirstNode();
    for (; node && row > 0; --row)
        node = node->GetNextVisible();
    SetTopItem(node);
}

TUcTreeNode* TUcCustomTreeView::GetNodeAt(int x, int y) const {
    if (x < 0 || x >= ItemsWidth() || y < 0) return nullptr;
    TUcTreeNode* node = TopItem();
    for (int row = y / std::max(RowHeight, 1); node && row > 0; --row)
        node = node->GetNextVisible();
    return node;
}

TRect TUcCustomTreeView::LabelRect(const TUcTreeNode& node) const {
    const int row = RowOf(node);
    if (row < 0) return TRect{};
    const int left = (node.Level() + 1) * Indent;
    return TRect{left, row * RowHeight, ItemsWidth(), (row + 1) * RowHeight};
}

void TUcCustomTreeView::FullExpand() {
    FNodes.ForEach([](TUcTreeNode& node, int) { node.Expanded = node.HasChildren(); });
    Invalidate();
}

void TUcCustomTreeView::FullCollapse() {
    FNodes.ForEach([](TUcTreeNode& node, int) { node.Expanded = false; });
    TUcTreeNode* top = FSelected;
    while (top && top->Parent())
        top = top->Parent();
    SetSelected(top);
    Invalidate();
}

void TUcCustomTreeView::Collapse(TUcTreeNode& node) {
    node.Expanded = false;
    // A selection that no longer shows goes to the node collapsed.
    for (TUcTreeNode* parent = FSelected ? FSelected->Parent() : nullptr; parent;
         parent = parent->Parent())
        if (parent == &node) SetSelected(&node);
    Invalidate();
}

TUcTreeNode* TUcCustomTreeView::LastVisible() const {
    TUcTreeNode* node = FNodes.GetFirstNode();
    while (node && node->getNextSibling())
        node = node->getNextSibling();
    while (node && node->Expanded && node->HasChildren())
        node = node->GetLastChild();
    return node;
}

TUcTreeNode* TUcCustomTreeView::PageFrom(TUcTreeNode* node, bool down) const {
    const int page = std::max(ClientHeight() / std::max(RowHeight, 1) - 1, 1);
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
    EndEdit(false);
    MakeVisible(node);
    if (!FEditor) {
        FEditor = new TUcLabelEditor(this);
        FEditor->SetParent(this);
        FEditor->OnDone = [this](const WideString* text) {
            TUcTreeNode* edited = FEditing;
            FEditing = nullptr;
            if (edited) Edit(edited, text);
        };
    }
    FEditing = node;
    FEditor->Open(node->Text(), LabelRect(*node));
    return FEditor;
}

bool TUcCustomTreeView::IsEditing() const { return FEditor && FEditor->Editing(); }

void TUcCustomTreeView::EndEdit(bool cancel) {
    if (FEditor) FEditor->Finish(cancel);
}

void TUcCustomTreeView::Edit(TUcTreeNode* node, const WideString* text) {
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
    int compare = 0;
    OnCompare(this, node1, node2, data, compare);
    return compare;
}

void TUcCustomTreeView::AlphaSort(bool recurse) { CustomSort(nullptr, 0, recurse); }

void TUcCustomTreeView::CustomSort(const TTreeNodeCompare& compare, int data, bool recurse) {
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
    lines.LoadFromFile(fileName);
    try {
        lines.ReadTree(FNodes);
    } catch (...) {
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
    const int width = ItemsWidth();
    int top = 0;
    for (TUcTreeNode* node = TopItem(); node && top < ClientHeight();
         node = node->GetNextVisible(), top += RowHeight) {
        const int level = node->Level();
        canvas.Font().Assign(&Font());
        canvas.Brush().SetColor(Color());
        if (node->HasChildren()) {
            TRect sign{level * Indent, top, (level + 1) * Indent, top + RowHeight};
            canvas.DrawText(node->Expanded ? u"-" : u"+", sign,
                            DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
        }
        TRect label{(level + 1) * Indent, top, width, top + RowHeight};
        if (node == FSelected) {
            canvas.Brush().SetColor(clHighlight);
            canvas.Font().SetColor(clHighlightText);
            label.Right = std::min(label.Left + canvas.TextWidth(node->Text()) + 4, width);
            canvas.FillRect(label);
        }
        label.Left += 2;
        canvas.DrawText(node->Text(), label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (ShowsScrollBar()) ui::DrawScrollBar(canvas, ScrollBarParts(), true);
}

void TUcCustomTreeView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    int top = ShownIndexOf(TopItem());
    if (FBarMouse.Down(ShowsScrollBar(), ScrollBarParts(), button, TPoint{x, y}, top)) {
        ScrollTo(top); // the bar is no part of the rows: no mouse events
        return;
    }
    TUcWideControl<TCustomControl>::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft) return;
    TUcTreeNode* node = GetNodeAt(x, y);
    if (!node) return;
    const int level = node->Level();
    if (node->HasChildren() && x >= level * Indent && x < (level + 1) * Indent) {
        if (node->Expanded) // the sign before the label
            Collapse(*node);
        else
            node->Expanded = true;
        Invalidate();
        return;
    }
    SetSelected(node);
}

void TUcCustomTreeView::MouseMove(TShiftState shift, int x, int y) {
    if (int top = 0; FBarMouse.Move(ScrollBarParts(), TPoint{x, y}, top)) return ScrollTo(top);
    TUcWideControl<TCustomControl>::MouseMove(shift, x, y);
}

void TUcCustomTreeView::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (FBarMouse.Up(button)) return;
    TUcWideControl<TCustomControl>::MouseUp(button, shift, x, y);
}

void TUcCustomTreeView::Click() {
    if (FBarMouse.TakeClick()) return;
    TUcWideControl<TCustomControl>::Click();
}

bool TUcCustomTreeView::MouseWheel(TShiftState shift, int delta, int x, int y) {
    if (TUcWideControl<TCustomControl>::MouseWheel(shift, delta, x, y)) return true;
    ScrollTo(std::max(ShownIndexOf(TopItem()), 0) + (delta < 0 ? 3 : -3));
    return true;
}

void TUcCustomTreeView::DblClick() {
    TUcWideControl<TCustomControl>::DblClick();
    if (FSelected && FSelected->HasChildren()) {
        FSelected->Expanded = !FSelected->Expanded;
        Invalidate();
    }
}

void TUcCustomTreeView::KeyDown(uint16_t& key, TShiftState shift) {
    TUcWideControl<TCustomControl>::KeyDown(key, shift);
    TUcTreeNode* node = FSelected;
    switch (key) {
    case VK_F2:
        EditNode(node);
        break;
    case VK_UP:
        SetSelected(node ? node->GetPrevVisible() : TopItem());
        break;
    case VK_DOWN:
        SetSelected(node ? node->GetNextVisible() : TopItem());
        break;
    case VK_HOME:
        SetSelected(FNodes.GetFirstNode());
        break;
    case VK_END:
        SetSelected(LastVisible());
        break;
    case VK_NEXT:
    case VK_PRIOR:
        SetSelected(PageFrom(node ? node : TopItem(), key == VK_NEXT));
        break;
    case VK_RIGHT:
        if (node && node->HasChildren()) node->Expanded = true;
        break;
    case VK_LEFT:
        if (node && node->Expanded)
            Collapse(*node);
        else if (node && node->Level() > 0)
            SetSelected(node->Parent());
        break;
    default:
        return;
    }
    Invalidate();
    key = 0;
}
