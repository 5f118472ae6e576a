#pragma once
// TUcTreeView: a tree of wide node texts drawn on the control's canvas, one
// row of RowHeight pixels per node shown (every parent expanded), indented
// by Indent per level; a vertical scroll bar shows at the right while the
// rows overflow. A click selects the node under it, a double click
// expands or collapses it; the arrow keys move the selection (Right and
// Left expand and collapse, a collapse that hides the selection selecting the
// collapsed node), Home, End, Page Up and Page Down move it too, F2 edits the selected node's
// label.
//
// Label editing: an edit over the node's row; Return ends it, Esc cancels
// it. OnEditing may refuse it; at the end OnEdited may change the new text,
// which then becomes the node's; a cancelled edit calls OnCancelEdit.
// Sorting: OnCompare when assigned, else the locale's collation of the texts.
// Trees load and save as tab-indented text files (TUcTreeStrings).
#include <functional>

#include "platform/ui/control.h"
#include "platform/ui/scroll_bar_parts.h"
#include "unicode/controls/uc_tree_nodes.h"
#include "unicode/controls/uc_wide_control.h"
#include "unicode/text/uc_string_list.h"

class TUcLabelEditor;

using TTVEditingEvent = std::function<void(TObject* sender, TUcTreeNode* node, bool& allowEdit)>;
using TUcTVEditedEvent = std::function<void(TObject* sender, TUcTreeNode* node, WideString& text)>;
using TTVChangedEvent = std::function<void(TObject* sender, TUcTreeNode* node)>;
using TTVCreateNodeClassEvent = std::function<void(TObject* sender, TTreeNodeClass& nodeClass)>;
using TTVCompareEvent = std::function<void(TObject* sender, TUcTreeNode* node1, TUcTreeNode* node2,
                                           int data, int& compare)>;

class TUcCustomTreeView : public TUcWideControl<TCustomControl> {
public:
    explicit TUcCustomTreeView(TComponent* owner);
    TUcCustomTreeView(const TUcCustomTreeView&) = delete;
    TUcCustomTreeView& operator=(const TUcCustomTreeView&) = delete;
    ~TUcCustomTreeView() override;
    WideString ClassName() const override { return u"TUcCustomTreeView"; }

    TUcTreeNodes& Items() { return FNodes; }
    // A copy of another collection's nodes.
    void SetItems(const TUcTreeNodes& nodes) { FNodes.Assign(nodes); }
    TUcTreeNode* Selected() const { return FSelected; }
    void SetSelected(TUcTreeNode* node);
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
    int RowHeight = 17;
    int Indent = 19;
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
    void NodeDeleting(const TUcTreeNode& node);
    void ChooseNodeClass(TTreeNodeClass& nodeClass);

protected:
    void PaintControl() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Click() override;
    void DblClick() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    bool MouseWheel(TShiftState shift, int delta, int x, int y) override;

private:
    int CompareNodes(TUcTreeNode* node1, TUcTreeNode* node2, int data);
    // The row of a shown node counted from the top item; -1 for one not shown.
    int RowOf(const TUcTreeNode& node) const;
    void MakeVisible(TUcTreeNode* node);
    // Collapses a node; a selection below it goes to it.
    void Collapse(TUcTreeNode& node);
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
    bool ShowsScrollBar() const { return ShownCount() > FullRows(); }
    int ItemsWidth() const;
    ui::TScrollBarParts ScrollBarParts() const;
    // The top row a person scrolls to: kept between the first and the last page.
    void ScrollTo(int row);

    TUcTreeNodes FNodes{this};
    TUcTreeNode* FSelected = nullptr;
    TUcTreeNode* FTopItem = nullptr;
    TUcTreeNode* FEditing = nullptr;
    TUcLabelEditor* FEditor = nullptr;
    ui::TScrollBarMouse FBarMouse{true};
};

class TUcTreeView : public TUcCustomTreeView {
public:
    using TUcCustomTreeView::TUcCustomTreeView;
    WideString ClassName() const override { return u"TUcTreeView"; }
};
