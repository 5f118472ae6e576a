#pragma once
// TUcTreeView: a tree of wide node texts drawn on the control's canvas, one
// row of RowHeight pixels per node shown (every parent expanded), indented
// by Indent per level, after its state image (StateImages) and its image
// (Images: OnGetImageIndex and OnGetSelectedIndex may choose them as the
// node is drawn); a vertical scroll bar shows at the right while the rows
// overflow, a horizontal one at the foot while the widest row does. A click
// selects the node under it, a double click expands or collapses it; the
// arrow keys move the selection (Right and Left expand and collapse, a
// collapse that hides the selection selecting the collapsed node), Home,
// End, Page Up and Page Down move it too, F2 edits the selected node's
// label. With MultiSelect, Ctrl toggles a node in the selection and Shift
// selects the shown nodes from the last one clicked (Selections).
// A node dragged (DragMode dmAutomatic, or BeginDrag) marks the node under
// the mouse as DropTarget while OnDragOver accepts; the release there is
// OnDragDrop, then OnEndDrag. With ToolTips the mouse on a label cut at the
// view's edge shows its whole text over it.
//
// Label editing: an edit over the node's row; Return ends it, Esc cancels
// it. OnEditing may refuse it; at the end OnEdited may change the new text,
// which then becomes the node's; a cancelled edit calls OnCancelEdit.
// Sorting: OnCompare when assigned, else the locale's collation of the texts.
// Trees load and save as tab-indented text files (TUcTreeStrings).
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/controls/scroll_bar_parts.h"
#include "unicode/controls/uc_item_drag.h"
#include "unicode/controls/uc_text_tip.h"
#include "unicode/controls/uc_tree_nodes.h"
#include "unicode/controls/uc_wide_control.h"
#include "unicode/text/uc_string_list.h"

class TUcLabelEditor;
class TImageList;

using TTVEditingEvent = std::function<void(TObject* sender, TUcTreeNode* node, bool& allowEdit)>;
using TUcTVEditedEvent = std::function<void(TObject* sender, TUcTreeNode* node, WideString& text)>;
using TTVChangedEvent = std::function<void(TObject* sender, TUcTreeNode* node)>;
using TTVExpandedEvent = std::function<void(TObject* sender, TUcTreeNode* node)>;
using TTVExpandingEvent = std::function<void(TObject* sender, TUcTreeNode* node, bool& allow)>;
using TTVCollapsingEvent = std::function<void(TObject* sender, TUcTreeNode* node, bool& allow)>;
using TTVCreateNodeClassEvent = std::function<void(TObject* sender, TTreeNodeClass& nodeClass)>;
using TTVCompareEvent = std::function<void(TObject* sender, TUcTreeNode* node1, TUcTreeNode* node2,
                                           int data, int& compare)>;

class TUcCustomTreeView : public TUcWideControl<TCustomControl>, public TUcItemDragSource {
public:
    explicit TUcCustomTreeView(TComponent* owner);
    TUcCustomTreeView(const TUcCustomTreeView&) = delete;
    TUcCustomTreeView& operator=(const TUcCustomTreeView&) = delete;
    ~TUcCustomTreeView() override;
    WideString ClassName() const override { return u"TUcCustomTreeView"; }

    TUcTreeNodes& Items() { return FNodes; }
    // A copy of another collection's nodes.
    void SetItems(const TUcTreeNodes& nodes) { FNodes.Assign(nodes); }
    // The node with the focus, the last one selected; setting selects it alone.
    TUcTreeNode* Selected() const { return FSelected; }
    void SetSelected(TUcTreeNode* node);
    // A click's choice: with MultiSelect, Ctrl toggles the node and Shift
    // selects the shown nodes from the anchor (the node last clicked alone
    // or with Ctrl) to it, with Ctrl+Shift added to the others; otherwise
    // the node alone.
    void Select(TUcTreeNode* node, TShiftState shift = {});
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool multiSelect);
    // The selected nodes, in the order they were selected.
    int SelectionCount() const { return static_cast<int>(FSelections.size()); }
    TUcTreeNode* Selections(int index) const;
    // Fills the list with them; answers Selected.
    TUcTreeNode* GetSelections(std::vector<TUcTreeNode*>& list) const;
    bool IsSelected(const TUcTreeNode* node) const;
    // The node a drag is over, drawn as selected; none outside a drag.
    TUcTreeNode* DropTarget() const { return FDropTarget; }
    void SetDropTarget(TUcTreeNode* node);
    // The columns scrolled out at the left, in pixels.
    int LeftPos() const { return FLeftPos; }
    void SetLeftPos(int left);
    // The tip showing a cut label's whole text (none while none shows).
    THintWindow* ToolTipWindow() const { return FTip.Window(); }
    // The first row shown.
    TUcTreeNode* TopItem() const;
    void SetTopItem(TUcTreeNode* node);
    // The node on the row under a point of the client area; none below the rows.
    TUcTreeNode* GetNodeAt(int x, int y) const;
    // The rectangle of a node's label (empty when the node is not shown).
    TRect LabelRect(const TUcTreeNode& node) const;
    // The node to select when the selected one goes: its next sibling, else
    // its previous one, else its parent.
    TUcTreeNode* FindNextToSelect() const;
    // Every node's text in traversal order, in place of what the list held.
    void CollectNodeTexts(TUcStringList& list) const;
    void FullExpand();
    void FullCollapse();

    bool ReadOnly = false;
    bool ToolTips = true;
    int RowHeight = 17;
    int Indent = 19;
    TImageList* Images = nullptr;
    TImageList* StateImages = nullptr;
    TTVExpandingEvent OnExpanding;
    TTVExpandedEvent OnExpanded;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandedEvent OnCollapsed;
    // A node about to go (with each of its subtree): it may be read, not changed.
    TTVExpandedEvent OnDeletion;
    // Asked as each node is drawn: they may set its ImageIndex, and for the
    // selected node its SelectedIndex.
    TTVExpandedEvent OnGetImageIndex;
    TTVExpandedEvent OnGetSelectedIndex;
    TTVEditingEvent OnEditing;
    TUcTVEditedEvent OnEdited;
    TTVChangedEvent OnCancelEdit;
    TTVChangedEvent OnChange;
    TTVCompareEvent OnCompare;
    // May choose another kind of node for the nodes made from now on.
    TTVCreateNodeClassEvent OnCreateNodeClass;

    // Starts editing a node's label (none when OnEditing refuses or the view
    // is read-only); the editor, or none.
    TUcLabelEditor* EditNode(TUcTreeNode* node);
    bool IsEditing() const;
    // Ends the label edit in progress: with the typed text, or cancelled.
    void EndEdit(bool cancel);
    // The end of a label edit: OnEdited, then the node takes the text; a
    // null text is a cancelled edit.
    void Edit(TUcTreeNode* node, const WideString* text);

    // Sorts every level's siblings with OnCompare, else by their texts.
    void AlphaSort(bool recurse = true);
    // Sorts with a compare of the caller's, or as AlphaSort without one.
    void CustomSort(const TTreeNodeCompare& compare, int data, bool recurse = true);

    void LoadFromFile(const WideString& fileName);
    void LoadFromStream(TStream& stream);
    void SaveToFile(const WideString& fileName);
    void SaveToStream(TStream& stream);

    // Calls from the nodes: the tree changed; a node is about to go; the
    // kind of node to make.
    void NodesChanged();
    void NodeDeleting(TUcTreeNode& node);
    void ChooseNodeClass(TTreeNodeClass& nodeClass);
    // A node's children shown or hidden, through the events.
    void ExpandNode(TUcTreeNode& node, bool expand);

protected:
    void PaintControl() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Click() override;
    void DblClick() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    bool MouseWheel(TShiftState shift, int delta, int x, int y) override;
    void MouseLeave() override;
    void BoundsChanged() override;
    void FontChanged() override;

private:
    int CompareNodes(TUcTreeNode* node1, TUcTreeNode* node2, int data);
    // The row of a shown node counted from the top item; -1 for one not shown.
    int RowOf(const TUcTreeNode& node) const;
    void MakeVisible(TUcTreeNode* node);
    // The selection after a collapse: hidden nodes leave it; a hidden
    // focus goes to the collapsed node.
    void SelectionCollapsed(TUcTreeNode& node);
    // The focus moved by a key to a node (with Shift in a MultiSelect view,
    // the range from the anchor).
    void MoveTo(TUcTreeNode* node, TShiftState shift);
    void FocusNode(TUcTreeNode* node);
    // The width before the label that the image lists take.
    int ImagesWidth() const;
    // The left of a node's row (its sign), scrolled.
    int RowLeft(const TUcTreeNode& node) const { return node.Level() * Indent - FLeftPos; }
    void DrawNode(TUcTreeNode& node, int top);
    // The widest shown row, measured once after each change of the rows.
    int WidestRow() const;
    void RowsChanged() { FWidestRow = -1; }
    void MarkDropTarget(int x, int y, bool accepted) override;
    void FollowTip(int x, int y);
    // The last node shown: the deepest last child of expanded last nodes.
    TUcTreeNode* LastVisible() const;
    // The node shown a page (the rows less one) below or above another.
    TUcTreeNode* PageFrom(TUcTreeNode* node, bool down) const;
    // The rows that show whole.
    int FullRows() const;
    // The nodes shown when scrolled (the children of expanded nodes), and
    // the place of one among them (-1 for a node not among them).
    int ShownCount() const;
    int ShownIndexOf(const TUcTreeNode* node) const;
    // The vertical bar, at the right beside the labels, shows while the
    // rows overflow; its positions are the top rows from the first to the
    // last page's.
    struct TBars {
        bool Vert = false, Horz = false;
    };
    TBars Bars() const;
    bool ShowsScrollBar() const { return Bars().Vert; }
    int ItemsWidth() const;
    int RowsBottom() const;
    int LastLeftPos() const { return std::max(WidestRow() - ItemsWidth(), 0); }
    ui::TScrollBarParts ScrollBarParts() const;
    static constexpr int kHorzStep = 8;
    ui::TScrollBarParts HorzBarParts() const;
    // The top row a person scrolls to: kept between the first and the last page.
    void ScrollTo(int row);

    TUcTreeNodes FNodes{this};
    TUcTreeNode* FSelected = nullptr;
    std::vector<TUcTreeNode*> FSelections;
    TUcTreeNode* FAnchor = nullptr;
    TUcTreeNode* FDropTarget = nullptr;
    bool FMultiSelect = false;
    int FLeftPos = 0;
    mutable int FWidestRow = -1;
    mutable int FWidestIndent = 0;
    TUcTextTip FTip;
    TUcTreeNode* FTopItem = nullptr;
    TUcTreeNode* FEditing = nullptr;
    TUcLabelEditor* FEditor = nullptr;
    ui::TScrollBarMouse FBarMouse{true};
    ui::TScrollBarMouse FHorzBarMouse{false};
};

class TUcTreeView : public TUcCustomTreeView {
public:
    using TUcCustomTreeView::TUcCustomTreeView;
    WideString ClassName() const override { return u"TUcTreeView"; }
};
