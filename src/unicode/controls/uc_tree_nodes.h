#pragma once
// The nodes of a wide tree view, held in our own objects: TUcTreeNode (a
// wide text, four image indexes and a data value, its children in order)
// and TUcTreeNodes, the collection that owns every node and streams them.
//
// Traversal order is a node, then its subtree; every walk over the nodes is
// a loop (no recursion), so a chain of 100,000 nested nodes costs its length
// and no stack.
//
// The stream ("Utf8Data"): a 32-bit count of top-level nodes, then each
// node's record followed by its children's, depth first. A record is its
// 32-bit Size (bytes that follow: 25 + text length), the image, selected,
// state and overlay indexes, the data value, the number of children (each
// 32-bit little-endian, signed), the text length (one byte) and the text:
// EF BB BF and UTF-8 (read in the system's 8-bit code page when the UTF-8 is
// malformed), or that page without the mark. A stream that cannot be a tree (a record
// Size outside 25..280 or shorter than its text, a negative count, more
// records announced than the bytes left can hold, bytes missing) raises
// EReadError and leaves the collection as it was.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_types.h"

class TUcTreeNodes;
class TUcCustomTreeView;

// The failure of a tree view's operation (a level out of step in a tree
// text, a tree file past its limits).
class ETreeViewError : public Exception {
public:
    using Exception::Exception;
};

inline constexpr char16_t kTreeLevelErrorText[] = u"Niveau incorrect (%d) pour l'élément \"%s\"";
inline constexpr char16_t kTreeFileSizeErrorText[] =
    u"Fichier trop grand pour l'arbre (plus de %d octets)";
inline constexpr char16_t kTreeLineCountErrorText[] = u"Trop d'éléments pour l'arbre (plus de %d)";
inline constexpr char16_t kTreeTextLengthErrorText[] =
    u"Texte trop long (plus de %d caractères) pour l'élément %d";
inline constexpr char16_t kNodeRecordSizeErrorText[] =
    u"Enregistrement de nœud incorrect (taille %d)";
inline constexpr char16_t kNodeCountErrorText[] = u"Nombre de nœuds incorrect (%d)";
inline constexpr char16_t kNodePlacedErrorText[] = u"Le nœud est déjà dans un arbre";
inline constexpr char16_t kNodeMoveErrorText[] = u"Déplacement de nœud impossible";

// Where AddNode places the new node relative to the given one.
enum class TNodeAttachMode { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };

// The node's data value: what the caller keeps beside it (streamed as 32 bits).
using TNodeData = intptr_t;

class TUcTreeNode;
// A kind of node: makes one for a collection. A view's OnCreateNodeClass may
// choose another; what it makes must be a TUcTreeNode.
using TTreeNodeClass = std::function<std::unique_ptr<TObject>(TUcTreeNodes* owner)>;
inline constexpr char16_t kNodeClassErrorText[] =
    u"Internal Error: OnCreateNodeClass.ItemClass must inherit from TUcTreeNode.";

class TUcTreeNode : public TObject {
public:
    explicit TUcTreeNode(TUcTreeNodes* owner) : FOwner(owner) {}

    const WideString& Text() const { return FText; }
    void SetText(const WideString& text);
    TNodeData Data() const { return FData; }
    void SetData(TNodeData data) { FData = data; }
    int32_t ImageIndex = -1;
    int32_t SelectedIndex = -1;
    int32_t StateIndex = -1;
    int32_t OverlayIndex = -1;
    // Whether the children show. Expanding and collapsing in a view go
    // through its OnExpanding and OnCollapsing (which may refuse) and are
    // told by OnExpanded and OnCollapsed; a node without children does not
    // expand, unless HasChildren was set: then OnExpanding may add them (a
    // branch filled when first opened), and a node it leaves without any
    // loses its mark and stays collapsed. A branch emptied of its nodes
    // (deleted or moved away) closes. A collapse moves the view's selection
    // out of the hidden nodes.
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool expanded);
    // With recurse, every node below it too.
    void Expand(bool recurse);
    void Collapse(bool recurse);

    TUcTreeNodes* Owner() const { return FOwner; }
    TUcCustomTreeView* TreeView() const;
    // None for a top-level node.
    TUcTreeNode* Parent() const { return FParent && FParent->FParent ? FParent : nullptr; }
    // 0 for a top-level node.
    int Level() const;
    // The place among its siblings.
    int Index() const { return FIndex; }
    int Count() const { return static_cast<int>(FChildren.size()); }
    // It has children, or is marked as having some to come (its sign shows).
    // The mark goes when a child is added; a node with children keeps them
    // whatever is set.
    bool HasChildren() const { return !FChildren.empty() || FChildrenToCome; }
    void SetHasChildren(bool hasChildren);
    // None outside 0 .. Count - 1.
    TUcTreeNode* Item(int index) const;
    // Gives the child at the index the text, indexes and data of a node.
    void SetItem(int index, const TUcTreeNode& node);
    TUcTreeNode* getFirstChild() const { return Item(0); }
    TUcTreeNode* GetLastChild() const { return Item(Count() - 1); }
    TUcTreeNode* getNextSibling() const;
    TUcTreeNode* getPrevSibling() const;
    TUcTreeNode* GetNextChild(const TUcTreeNode* child) const;
    TUcTreeNode* GetPrevChild(const TUcTreeNode* child) const;
    // Traversal order: the next node, or the previous one.
    TUcTreeNode* GetNext() const;
    TUcTreeNode* GetPrev() const;
    // The next or previous node shown: every parent up to the top expanded.
    TUcTreeNode* GetNextVisible() const;
    TUcTreeNode* GetPrevVisible() const;
    bool IsVisible() const;

    // Both wide texts and both data values equal.
    bool IsEqual(const TUcTreeNode& node) const;
    // The text, indexes and data of another node (not its children).
    void Assign(const TUcTreeNode& source);
    // Frees the node and its subtree.
    void Delete();
    // Moves the node with its whole subtree (texts, indexes, data, states),
    // placed relative to the destination as AddNode places a new node
    // (none: among the top-level nodes). A destination in another tree, or
    // inside the node's own subtree (the node itself with a child mode),
    // raises ETreeViewError "Déplacement de nœud impossible" and nothing moves.
    void MoveTo(TUcTreeNode* destination, TNodeAttachMode mode);

private:
    friend class TUcTreeNodes;
    friend class TUcCustomTreeView;
    // The node after `at` in traversal order within this node's subtree; none at its end.
    TUcTreeNode* NextBelow(const TUcTreeNode* at) const;
    TUcTreeNodes* FOwner;
    bool FExpanded = false;
    bool FChildrenToCome = false;
    TUcTreeNode* FParent = nullptr;
    int FIndex = 0;
    std::vector<TUcTreeNode*> FChildren;
    WideString FText;
    TNodeData FData = 0;
};

// Compares two nodes: negative when the first goes before the second.
using TTreeNodeCompare = std::function<int(TUcTreeNode* node1, TUcTreeNode* node2)>;

class TUcTreeNodes : public TObject {
public:
    // The view repainted after each change; none for a collection of its own.
    explicit TUcTreeNodes(TUcCustomTreeView* owner = nullptr);
    TUcTreeNodes(const TUcTreeNodes&) = delete;
    TUcTreeNodes& operator=(const TUcTreeNodes&) = delete;
    ~TUcTreeNodes() override;

    TUcCustomTreeView* Owner() const { return FOwner; }
    // Every node of the tree.
    int Count() const { return FCount; }
    // Nodes in traversal order; none outside 0 .. Count - 1.
    TUcTreeNode* GetNodeFromIndex(int index) const;
    TUcTreeNode* GetFirstNode() const { return FRoot.Item(0); }
    TUcTreeNode* Item(int index) const { return GetNodeFromIndex(index); }
    // The top-level nodes' parent (its text and indexes mean nothing).
    TUcTreeNode& Root() { return FRoot; }

    // The general form: a new node (or the given free one, which the
    // collection then owns) with the text and data, placed relative to
    // `relative` (none: among the top-level nodes). A node already in a tree
    // raises ETreeViewError "Le nœud est déjà dans un arbre".
    TUcTreeNode* AddNode(TUcTreeNode* node, TUcTreeNode* relative, TNodeAttachMode mode,
                         TNodeData data, const WideString& text);
    TUcTreeNode* Add(TUcTreeNode* sibling, const WideString& text);
    TUcTreeNode* AddObject(TUcTreeNode* sibling, const WideString& text, TNodeData data);
    TUcTreeNode* AddFirst(TUcTreeNode* sibling, const WideString& text);
    TUcTreeNode* AddObjectFirst(TUcTreeNode* sibling, const WideString& text, TNodeData data);
    TUcTreeNode* AddChild(TUcTreeNode* parent, const WideString& text);
    TUcTreeNode* AddChildObject(TUcTreeNode* parent, const WideString& text, TNodeData data);
    TUcTreeNode* AddChildFirst(TUcTreeNode* parent, const WideString& text);
    TUcTreeNode* AddChildObjectFirst(TUcTreeNode* parent, const WideString& text, TNodeData data);
    TUcTreeNode* Insert(TUcTreeNode* sibling, const WideString& text);
    TUcTreeNode* InsertObject(TUcTreeNode* sibling, const WideString& text, TNodeData data);
    TUcTreeNode* InsertNode(TUcTreeNode* node, TUcTreeNode* sibling, const WideString& text,
                            TNodeData data);

    void Delete(TUcTreeNode* node);
    void Clear();
    // A copy of another collection's nodes through the stream.
    void Assign(const TUcTreeNodes& source);
    // Forgets the last node found by GetNodeFromIndex.
    void ClearCache() { FCacheNode = nullptr; }

    // Each node in traversal order with its level; a visitor may not change
    // the tree.
    void ForEach(const std::function<void(TUcTreeNode& node, int level)>& visit) const;
    // Sorts the children of `parent` (none: the top-level nodes), and with
    // `recurse` of every node below it; stable.
    void SortChildren(TUcTreeNode* parent, const TTreeNodeCompare& compare, bool recurse);

    void WriteData(TStream& stream) const;
    void ReadData(TStream& stream);
    // The "Utf8Data" property is stored: the nodes differ from the
    // ancestor's (none: the collection has nodes).
    bool DataStored(const TUcTreeNodes* ancestor) const;

    // Repaints at the end of the outermost update only.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

private:
    friend class TUcTreeNode;
    std::unique_ptr<TUcTreeNode> MakeNode();
    // Where a node goes relative to another (none: the top level).
    struct TPlace {
        TUcTreeNode* Parent;
        int Index;
    };
    TPlace PlaceOf(TUcTreeNode* relative, TNodeAttachMode mode);
    void Move(TUcTreeNode& node, TUcTreeNode* destination, TNodeAttachMode mode);
    void Attach(TUcTreeNode* node, TUcTreeNode* parent, int index);
    void Detach(TUcTreeNode* node);
    void FreeSubtree(TUcTreeNode* node);
    void Changed();

    TUcCustomTreeView* FOwner;
    // The view whose kind of node this collection makes (a stream is read
    // aside into a collection of no view, with the view's kind of node).
    TUcCustomTreeView* FNodeMaker = FOwner;
    TUcTreeNode FRoot{this};
    int FCount = 0;
    int FUpdateCount = 0;
    mutable TUcTreeNode* FCacheNode = nullptr;
    mutable int FCacheIndex = -1;
};

// The record of one node as the stream holds it: at most 255 bytes of text,
// the longest leading part of the node's text whose EF BB BF + UTF-8 fits.
AnsiString UcTreeNodeStreamText(const WideString& text);
// The node text of a record's text bytes.
WideString UcTreeNodeTextOfStream(const AnsiString& bytes);
