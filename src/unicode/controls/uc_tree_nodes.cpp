/*
 * Holds a tree of wide-text nodes under a hidden root, and saves and loads it as binary records. A
 * parent lists its children by raw pointer, and a child holds its parent and its index in that
 * list; Attach and Detach keep these links in agreement. The root's null parent is what ends the
 * upward walks. Structural changes drop the index cache and notify the view, unless an update is
 * open. Loading fills a separate collection first and swaps its nodes in once the stream has been
 * read through.
 */
#include "unicode/controls/uc_tree_nodes.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "unicode/controls/uc_tree_view.h"
#include "unicode/text/uc_exceptions.h"
#include "unicode/text/wide_conversions.h"
#include "unicode/text/wide_format.h"

namespace {

constexpr int32_t kRecordFixedSize = 25; // six 32-bit fields and the text length
constexpr int32_t kRecordMaxSize = kRecordFixedSize + 255;
// The least a record takes in the stream: its Size and its fixed fields.
constexpr int64_t kRecordMinBytes = 4 + kRecordFixedSize;
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// Appends a value low byte first: 28 becomes 1C 00 00 00 and -1 becomes FF FF FF FF.
void PutInt(AnsiString& bytes, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((bits >> shift) & 0xFF);
}

int32_t GetInt(const char* bytes) {
    uint32_t bits = 0;
    // Goes from the highest byte down; the uint8_t cast keeps a negative char from being
    // sign-extended over the bits already gathered.
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | static_cast<uint8_t>(bytes[i]);
    return static_cast<int32_t>(bits);
}

int32_t ReadInt(TStream& stream) {
    char bytes[4];
    stream.ReadBuffer(bytes, 4);
    return GetInt(bytes);
}

// The UTF-8 bytes of one UTF-16 unit as WideStringToUTF8 writes it.
int Utf8Length(char16_t unit) {
    if (unit < 0x80) return 1;
    return unit < 0x800 ? 2 : 3;
}

// Appends one record without its children, which follow as records of their own in the walk made
// by WriteData. An empty text still has the three mark bytes, so its Size is 28.
void WriteRecord(AnsiString& out, const TUcTreeNode& node) {
    const AnsiString text = UcTreeNodeStreamText(node.Text());
    PutInt(out, kRecordFixedSize + static_cast<int32_t>(text.size()));
    PutInt(out, node.ImageIndex);
    PutInt(out, node.SelectedIndex);
    PutInt(out, node.StateIndex);
    PutInt(out, node.OverlayIndex);
    // The data value is pointer-sized in memory, but just its low 32 bits are saved.
    PutInt(out, static_cast<int32_t>(node.Data()));
    PutInt(out, node.Count());
    // Fits in one byte because UcTreeNodeStreamText stops at 255 bytes.
    out += static_cast<char>(text.size());
    out += text;
}

// Reads records into a tree of its own, checking every count against the
// bytes left: the records still announced, each at least kRecordMinBytes,
// must fit in what remains.
class TNodeStreamReader {
public:
    TNodeStreamReader(TStream& stream, TUcTreeNodes& nodes) : FStream(stream), FNodes(nodes) {
        // The byte budget is measured once; Take lowers it before bytes are read. A position past
        // the end counts as nothing left.
        FLeft = std::max<int64_t>(stream.Size() - stream.Position(), 0);
    }

    // Rebuilds the nesting with an explicit stack of nodes and the children they still lack. For a
    // top node A with children B and C, the stack goes A:2, then A:1 B:0, back to A:1, then A:0
    // C:0, and empties down to the bottom entry, whose zero ends the loop.
    void Read() {
        const int32_t count = ReadCount();
        Announce(count);
        std::vector<std::pair<TUcTreeNode*, int32_t>> open; // nodes with children to read
        for (int32_t top = 0; top < count; ++top) {
            open.emplace_back(nullptr, 0);
            ReadRecordUnder(nullptr, open);
            while (open.size() > 1 || open.back().second > 0) {
                auto& [parent, remaining] = open.back();
                if (remaining == 0) {
                    open.pop_back();
                    continue;
                }
                // Must come before the next record is read: that call pushes onto the vector,
                // which may move its storage and leave this reference dangling.
                --remaining;
                ReadRecordUnder(parent, open);
            }
            open.clear();
        }
    }

private:
    int32_t ReadCount() {
        Take(4);
        return ReadInt(FStream);
    }

    void Take(int64_t bytes) {
        if (bytes > FLeft) throw EReadError(rtl::kReadErrorText);
        FLeft -= bytes;
    }

    // More records to come; each needs at least kRecordMinBytes.
    void Announce(int32_t count) {
        // Records already owed count too. With 100 bytes left and 2 records pending, 1 more passes
        // (3 * 29 = 87) and 2 more are refused (116). FPending is 64-bit, so a huge count does not
        // overflow the product.
        if (count < 0 || (FPending + count) * kRecordMinBytes > FLeft)
            throw EReadError(WideFormat(kNodeCountErrorText, {count}));
        FPending += count;
    }

    // One record as the last child of `parent` (none: top level); its
    // children are then announced and left open on the stack.
    void ReadRecordUnder(TUcTreeNode* parent, std::vector<std::pair<TUcTreeNode*, int32_t>>& open) {
        --FPending;
        const int32_t size = ReadCount();
        // Checked before the read, because the size decides how many bytes go into the fixed
        // buffer of 280.
        if (size < kRecordFixedSize || size > kRecordMaxSize)
            throw EReadError(WideFormat(kNodeRecordSizeErrorText, {size}));
        char record[kRecordMaxSize];
        Take(size);
        FStream.ReadBuffer(record, size);
        const auto length = static_cast<uint8_t>(record[kRecordFixedSize - 1]);
        // A Size of 30 leaves 5 bytes for text: a length of 6 is refused, while a length of 4 is
        // accepted and the spare byte is skipped.
        if (length > size - kRecordFixedSize)
            throw EReadError(WideFormat(kNodeRecordSizeErrorText, {size}));
        TUcTreeNode* node = FNodes.AddChild(
            parent, UcTreeNodeTextOfStream(AnsiString(record + kRecordFixedSize, length)));
        node->ImageIndex = GetInt(record);
        node->SelectedIndex = GetInt(record + 4);
        node->StateIndex = GetInt(record + 8);
        node->OverlayIndex = GetInt(record + 12);
        node->SetData(GetInt(record + 16));
        const int32_t children = GetInt(record + 20);
        Announce(children);
        open.emplace_back(node, children);
    }

    TStream& FStream;
    TUcTreeNodes& FNodes;
    int64_t FLeft;
    int64_t FPending = 0;
};

} // namespace

AnsiString UcTreeNodeStreamText(const WideString& text) {
    // Starts at 3 for the mark. Plain ASCII therefore keeps up to 252 units, and a text of
    // two-byte letters up to 126 (3 + 252 = 255).
    size_t bytes = 3;
    size_t length = 0;
    for (; length < std::min<size_t>(text.size(), 255); ++length) {
        const size_t next = bytes + static_cast<size_t>(Utf8Length(text[length]));
        if (next > 255) break;
        bytes = next;
    }
    return kUtf8Mark + WideStringToUTF8(text.substr(0, length));
}

WideString UcTreeNodeTextOfStream(const AnsiString& bytes) {
    // Without the mark the bytes are taken as code page text. With it, an empty result from
    // non-empty bytes means the decoding failed, and the bytes after the mark are read as code
    // page text instead.
    if (!bytes.starts_with(kUtf8Mark)) return FromDefaultCodePage(bytes);
    const AnsiString rest = bytes.substr(3);
    WideString text = UTF8ToWideString(rest);
    // A malformed sequence empties the whole decoding.
    return text.empty() && !rest.empty() ? FromDefaultCodePage(rest) : text;
}

void TUcTreeNode::SetText(const WideString& text) {
    if (FText == text) return;
    FText = text;
    if (FOwner) FOwner->Changed();
}

// Goes to the first child, else climbs until a node has a next sibling. The climb stops at this
// node before its own siblings are looked at, which keeps the walk inside the subtree.
TUcTreeNode* TUcTreeNode::NextBelow(const TUcTreeNode* at) const {
    if (at->Count() > 0) return at->FChildren.front();
    for (; at && at != this; at = at->FParent)
        if (TUcTreeNode* next = at->getNextSibling()) return next;
    return nullptr;
}

void TUcTreeNode::SetExpanded(bool expanded) {
    if (expanded)
        Expand(false);
    else
        Collapse(false);
}

// The next node is looked up after ExpandNode returns, so children added while a branch opens are
// visited too.
void TUcTreeNode::Expand(bool recurse) {
    // A loop over the subtree: no depth of nesting runs out of stack.
    for (TUcTreeNode* node = this; node; node = recurse ? NextBelow(node) : nullptr) {
        if (TUcCustomTreeView* view = TreeView())
            view->ExpandNode(*node, true);
        else
            node->FExpanded = node->Count() > 0;
    }
}

void TUcTreeNode::Collapse(bool recurse) {
    for (TUcTreeNode* node = this; node; node = recurse ? NextBelow(node) : nullptr) {
        if (TUcCustomTreeView* view = TreeView())
            view->ExpandNode(*node, false);
        else
            node->FExpanded = false;
    }
}

TUcCustomTreeView* TUcTreeNode::TreeView() const { return FOwner ? FOwner->Owner() : nullptr; }

// Counts the parents that have a parent themselves, which leaves the hidden root out: a child of a
// top-level node gets 1.
int TUcTreeNode::Level() const {
    int level = 0;
    for (const TUcTreeNode* node = FParent; node && node->FParent; node = node->FParent)
        ++level;
    return level;
}

TUcTreeNode* TUcTreeNode::Item(int index) const {
    return index >= 0 && index < Count() ? FChildren[static_cast<size_t>(index)] : nullptr;
}

void TUcTreeNode::SetItem(int index, const TUcTreeNode& node) {
    if (TUcTreeNode* child = Item(index)) child->Assign(node);
}

TUcTreeNode* TUcTreeNode::getNextSibling() const {
    // Item gives null past either end, so the last child needs no test of its own here.
    return FParent ? FParent->Item(FIndex + 1) : nullptr;
}

TUcTreeNode* TUcTreeNode::getPrevSibling() const {
    return FParent ? FParent->Item(FIndex - 1) : nullptr;
}

TUcTreeNode* TUcTreeNode::GetNextChild(const TUcTreeNode* child) const {
    return child && child->FParent == this ? child->getNextSibling() : nullptr;
}

TUcTreeNode* TUcTreeNode::GetPrevChild(const TUcTreeNode* child) const {
    return child && child->FParent == this ? child->getPrevSibling() : nullptr;
}

// First child, else the next sibling of the nearest node on the way up that has one. The root has
// no parent, so the loop ends there.
TUcTreeNode* TUcTreeNode::GetNext() const {
    if (Count() > 0) return FChildren.front();
    for (const TUcTreeNode* node = this; node->FParent; node = node->FParent)
        if (TUcTreeNode* sibling = node->getNextSibling()) return sibling;
    return nullptr;
}

TUcTreeNode* TUcTreeNode::GetPrev() const {
    TUcTreeNode* node = getPrevSibling();
    // A first child is preceded by its parent, but the hidden root is not handed out.
    if (!node) return FParent && FParent->FParent ? FParent : nullptr;
    // The node just before this one is the deepest last descendant of the previous sibling, not
    // the sibling itself.
    while (node->Count() > 0)
        node = node->FChildren.back();
    return node;
}

// Looks at the ancestors alone; the node's own expanded state plays no part, and neither does the
// root's.
bool TUcTreeNode::IsVisible() const {
    for (const TUcTreeNode* node = FParent; node && node->FParent; node = node->FParent)
        if (!node->FExpanded) return false;
    return true;
}

TUcTreeNode* TUcTreeNode::GetNextVisible() const {
    if (Count() > 0 && FExpanded) return FChildren.front();
    for (const TUcTreeNode* node = this; node->FParent; node = node->FParent)
        if (TUcTreeNode* sibling = node->getNextSibling()) return sibling;
    return nullptr;
}

// Like GetPrev, but goes down only through expanded branches, so a collapsed sibling is itself the
// answer.
TUcTreeNode* TUcTreeNode::GetPrevVisible() const {
    TUcTreeNode* node = getPrevSibling();
    if (!node) return FParent && FParent->FParent ? FParent : nullptr;
    while (node->Count() > 0 && node->FExpanded)
        node = node->FChildren.back();
    return node;
}

bool TUcTreeNode::IsEqual(const TUcTreeNode& node) const {
    return FText == node.FText && FData == node.FData;
}

void TUcTreeNode::Assign(const TUcTreeNode& source) {
    ImageIndex = source.ImageIndex;
    SelectedIndex = source.SelectedIndex;
    StateIndex = source.StateIndex;
    OverlayIndex = source.OverlayIndex;
    FData = source.FData;
    // Set last, so a notification it causes finds the indexes and data already copied.
    SetText(source.FText);
}

void TUcTreeNode::Delete() {
    if (FOwner) FOwner->Delete(this);
}

void TUcTreeNode::MoveTo(TUcTreeNode* destination, TNodeAttachMode mode) {
    if (!FOwner) throw ETreeViewError(kNodeMoveErrorText);
    FOwner->Move(*this, destination, mode);
}

void TUcTreeNode::SetHasChildren(bool hasChildren) {
    // The mark is kept for childless nodes alone; real children already make HasChildren true.
    FChildrenToCome = hasChildren && FChildren.empty();
    if (FOwner) FOwner->Changed();
}

TUcTreeNodes::TUcTreeNodes(TUcCustomTreeView* owner) : FOwner(owner) {}

TUcTreeNodes::~TUcTreeNodes() {
    // Dropped first, so that Clear neither reports deletions to the view nor asks it to repaint.
    FOwner = nullptr;
    Clear();
}

TUcTreeNode* TUcTreeNodes::GetNodeFromIndex(int index) const {
    if (index < 0 || index >= FCount) return nullptr;
    // Walking on from the last node found makes a loop over the indexes linear.
    TUcTreeNode* node = FCacheNode;
    int at = FCacheIndex;
    // GetNext only goes forward, so an index below the cached one restarts at the first node.
    // After index 4, index 5 takes one step, while index 3 takes three steps from the start.
    // ClearCache resets the node alone, so the cached index counts only beside a non-null node.
    if (!node || at > index) {
        node = FRoot.Item(0);
        at = 0;
    }
    for (; node && at < index; ++at)
        node = node->GetNext();
    FCacheNode = node;
    FCacheIndex = at;
    return node;
}

// Turns a mode into a parent and an index in its list. The sibling modes follow the relative's
// FParent, so a given relative must already be in the tree.
TUcTreeNodes::TPlace TUcTreeNodes::PlaceOf(TUcTreeNode* relative, TNodeAttachMode mode) {
    TUcTreeNode* parent = relative ? relative->FParent : &FRoot;
    switch (mode) {
    case TNodeAttachMode::naAdd:
        break;
    case TNodeAttachMode::naAddFirst:
        return {parent, 0};
    case TNodeAttachMode::naAddChild:
    case TNodeAttachMode::naAddChildFirst:
        parent = relative ? relative : &FRoot;
        return {parent, mode == TNodeAttachMode::naAddChild ? parent->Count() : 0};
    case TNodeAttachMode::naInsert:
        // Takes the relative's own index, which pushes it one place on; with no relative the node
        // goes last at the top level.
        return {parent, relative ? relative->FIndex : parent->Count()};
    }
    return {parent, parent->Count()};
}

TUcTreeNode* TUcTreeNodes::AddNode(TUcTreeNode* node, TUcTreeNode* relative, TNodeAttachMode mode,
                                   TNodeData data, const WideString& text) {
    std::unique_ptr<TUcTreeNode> made;
    // A parent pointer marks a node as placed; placing it again would list it under two parents.
    if (node && node->FParent) throw ETreeViewError(kNodePlacedErrorText);
    if (!node) {
        made = MakeNode();
        node = made.get();
    }
    const TPlace place = PlaceOf(relative, mode);
    node->FOwner = this;
    node->FText = text;
    // Written directly instead of through SetText, which would notify before the node is in the
    // tree.
    node->FData = data;
    Attach(made ? made.release() : node, place.Parent, place.Index);
    ++FCount;
    return node;
}

// Relinks the same node object, so its subtree and pointers held to it stay valid. The checks come
// before the first change, so a refused move leaves the tree as it was.
void TUcTreeNodes::Move(TUcTreeNode& node, TUcTreeNode* destination, TNodeAttachMode mode) {
    const bool childMode =
        mode == TNodeAttachMode::naAddChild || mode == TNodeAttachMode::naAddChildFirst;
    bool refused =
        !node.FParent || (destination && (destination->FOwner != this || !destination->FParent));
    // Into its own subtree it cannot go; beside itself it can.
    for (const TUcTreeNode* at = destination; at && !refused; at = at->FParent)
        refused = at == &node && (at != destination || childMode);
    if (refused) throw ETreeViewError(kNodeMoveErrorText);
    TPlace place = PlaceOf(destination, mode);
    // The place was worked out with the node still in the list. Moving A before C in A B C D gives
    // index 2, which becomes 1 once A is out, and the result is B A C D.
    if (place.Parent == node.FParent && place.Index > node.FIndex) --place.Index;
    // Detach closes a branch it empties, so an only child moved within its own parent would
    // otherwise leave that parent collapsed.
    const bool open = place.Parent->FExpanded; // a branch given its node back
    Detach(&node);
    Attach(&node, place.Parent, place.Index);
    place.Parent->FExpanded = open;
}

TUcTreeNode* TUcTreeNodes::Add(TUcTreeNode* sibling, const WideString& text) {
    return AddNode(nullptr, sibling, TNodeAttachMode::naAdd, 0, text);
}
TUcTreeNode* TUcTreeNodes::AddObject(TUcTreeNode* sibling, const WideString& text, TNodeData data) {
    return AddNode(nullptr, sibling, TNodeAttachMode::naAdd, data, text);
}
TUcTreeNode* TUcTreeNodes::AddFirst(TUcTreeNode* sibling, const WideString& text) {
    return AddNode(nullptr, sibling, TNodeAttachMode::naAddFirst, 0, text);
}
TUcTreeNode* TUcTreeNodes::AddObjectFirst(TUcTreeNode* sibling, const WideString& text,
                                          TNodeData data) {
    return AddNode(nullptr, sibling, TNodeAttachMode::naAddFirst, data, text);
}
TUcTreeNode* TUcTreeNodes::AddChild(TUcTreeNode* parent, const WideString& text) {
    return AddNode(nullptr, parent, TNodeAttachMode::naAddChild, 0, text);
}
TUcTreeNode* TUcTreeNodes::AddChildObject(TUcTreeNode* parent, const WideString& text,
                                          TNodeData data) {
    return AddNode(nullptr, parent, TNodeAttachMode::naAddChild, data, text);
}
TUcTreeNode* TUcTreeNodes::AddChildFirst(TUcTreeNode* parent, const WideString& text) {
    return AddNode(nullptr, parent, TNodeAttachMode::naAddChildFirst, 0, text);
}
TUcTreeNode* TUcTreeNodes::AddChildObjectFirst(TUcTreeNode* parent, const WideString& text,
                                               TNodeData data) {
    return AddNode(nullptr, parent, TNodeAttachMode::naAddChildFirst, data, text);
}
TUcTreeNode* TUcTreeNodes::Insert(TUcTreeNode* sibling, const WideString& text) {
    return AddNode(nullptr, sibling, TNodeAttachMode::naInsert, 0, text);
}
TUcTreeNode* TUcTreeNodes::InsertObject(TUcTreeNode* sibling, const WideString& text,
                                        TNodeData data) {
    return AddNode(nullptr, sibling, TNodeAttachMode::naInsert, data, text);
}
TUcTreeNode* TUcTreeNodes::InsertNode(TUcTreeNode* node, TUcTreeNode* sibling,
                                      const WideString& text, TNodeData data) {
    return AddNode(node, sibling, TNodeAttachMode::naInsert, data, text);
}

std::unique_ptr<TUcTreeNode> TUcTreeNodes::MakeNode() {
    TTreeNodeClass nodeClass = [](TUcTreeNodes* owner) {
        return std::make_unique<TUcTreeNode>(owner);
    };
    // The view may replace the default maker before it is called.
    if (FNodeMaker) FNodeMaker->ChooseNodeClass(nodeClass);
    std::unique_ptr<TObject> made = nodeClass ? nodeClass(this) : nullptr;
    // Covers an empty maker, a null result and an object of another class; unique_ptr frees the
    // wrong object as the exception leaves.
    if (!dynamic_cast<TUcTreeNode*>(made.get())) throw EUcInternalError(kNodeClassErrorText);
    std::unique_ptr<TUcTreeNode> node(static_cast<TUcTreeNode*>(made.release()));
    // Set here whatever owner the maker gave the node.
    node->FOwner = this;
    return node;
}

// Links the node in at an index from 0 to the child count and renumbers from there on: an
// insertion at 1 among three children renumbers 1 to 3.
void TUcTreeNodes::Attach(TUcTreeNode* node, TUcTreeNode* parent, int index) {
    auto& children = parent->FChildren;
    children.insert(children.begin() + index, node);
    node->FParent = parent;
    parent->FChildrenToCome = false;
    for (auto i = static_cast<size_t>(index); i < children.size(); ++i)
        children[i]->FIndex = static_cast<int>(i);
    ClearCache();
    Changed();
}

// Unlinks without freeing and relies on FIndex being current. It leaves the cache alone, so its
// callers must clear it, as Delete does directly and Move does through Attach.
void TUcTreeNodes::Detach(TUcTreeNode* node) {
    auto& children = node->FParent->FChildren;
    children.erase(children.begin() + node->FIndex);
    for (auto i = static_cast<size_t>(node->FIndex); i < children.size(); ++i)
        children[i]->FIndex = static_cast<int>(i);
    // An emptied branch closes: marked again, it is filled when next opened.
    if (children.empty()) node->FParent->FExpanded = false;
    node->FParent = nullptr;
}

// Frees a detached node and its descendants with a list in place of recursion. Deleting a node
// does not free its children, so they are added to the list before their parent goes.
void TUcTreeNodes::FreeSubtree(TUcTreeNode* node) {
    std::vector<TUcTreeNode*> doomed{node};
    while (!doomed.empty()) {
        TUcTreeNode* next = doomed.back();
        doomed.pop_back();
        doomed.insert(doomed.end(), next->FChildren.begin(), next->FChildren.end());
        next->FChildren.clear();
        --FCount;
        // Called before the delete, while the node can still be read; its child list is already
        // empty.
        if (FOwner) FOwner->NodeDeleting(*next);
        delete next;
    }
}

void TUcTreeNodes::Delete(TUcTreeNode* node) {
    // Null, a node of another collection, and a node without a parent, such as the root, are
    // ignored.
    if (!node || node->FOwner != this || !node->FParent) return;
    Detach(node);
    FreeSubtree(node);
    ClearCache();
    Changed();
}

void TUcTreeNodes::Clear() {
    std::vector<TUcTreeNode*> top;
    // Emptying the root's list first means that the view, when told of a deletion, finds no
    // top-level nodes here.
    top.swap(FRoot.FChildren);
    for (TUcTreeNode* node : top) {
        node->FParent = nullptr;
        FreeSubtree(node);
    }
    FCount = 0;
    ClearCache();
    Changed();
}

// Carries over what a record holds: texts past the 255-byte limit are cut, data keeps 32 bits, and
// the expanded states are not copied.
void TUcTreeNodes::Assign(const TUcTreeNodes& source) {
    if (&source == this) return;
    ClearCache();
    TMemoryStream stream;
    source.WriteData(stream);
    // Reading starts at the current position, which writing has left at the end.
    stream.SetPosition(0);
    ReadData(stream);
}

void TUcTreeNodes::ForEach(const std::function<void(TUcTreeNode& node, int level)>& visit) const {
    int level = 0;
    for (TUcTreeNode* node = FRoot.Item(0); node;) {
        visit(*node, level);
        if (node->Count() > 0) {
            node = node->FChildren.front();
            ++level;
            continue;
        }
        // Climbs until a node has a next sibling, lowering the level at each step. Leaving the
        // last top-level node sets null and ends the walk; the comparison with FRoot keeps the
        // root from being visited.
        while (node && !node->getNextSibling()) {
            node = node->FParent == &FRoot ? nullptr : node->FParent;
            --level;
        }
        if (node) node = node->getNextSibling();
    }
}

void TUcTreeNodes::SortChildren(TUcTreeNode* parent, const TTreeNodeCompare& compare,
                                bool recurse) {
    std::vector<TUcTreeNode*> parents{parent ? parent : &FRoot};
    while (!parents.empty()) {
        TUcTreeNode* next = parents.back();
        parents.pop_back();
        auto& children = next->FChildren;
        // The comparison must order consistently, as std::stable_sort requires; nodes that compare
        // as equal keep their order.
        std::stable_sort(children.begin(), children.end(),
                         [&](TUcTreeNode* a, TUcTreeNode* b) { return compare(a, b) < 0; });
        for (size_t i = 0; i < children.size(); ++i) {
            // The sort moves pointers only, so the stored indexes must be renewed, or sibling
            // lookups would go wrong.
            children[i]->FIndex = static_cast<int>(i);
            if (recurse && children[i]->Count() > 0) parents.push_back(children[i]);
        }
    }
    ClearCache();
    Changed();
}

void TUcTreeNodes::WriteData(TStream& stream) const {
    AnsiString bytes;
    // Only the top-level count is written here; deeper counts are in their parents' records.
    PutInt(bytes, FRoot.Count());
    ForEach([&](TUcTreeNode& node, int) { WriteRecord(bytes, node); });
    WriteStreamBytes(stream, bytes);
}

void TUcTreeNodes::ReadData(TStream& stream) {
    // Read aside first: a stream refused half way leaves the nodes as they were.
    TUcTreeNodes read;
    // The temporary collection has no view to notify, yet still makes the kind of node the view
    // chooses.
    read.FNodeMaker = FNodeMaker;
    TNodeStreamReader(stream, read).Read();
    // Folds the notifications from Clear and from the swap into one, sent when the outermost
    // update ends.
    BeginUpdate();
    Clear();
    // Clear has just emptied this list, so the temporary collection is left with no nodes to free.
    // The top nodes still point to its root and are redirected next, before ForEach, whose climb
    // looks for this collection's FRoot.
    FRoot.FChildren.swap(read.FRoot.FChildren);
    for (TUcTreeNode* top : FRoot.FChildren)
        top->FParent = &FRoot;
    FCount = read.FCount;
    read.FCount = 0;
    // The nodes were made for the temporary collection, which is destroyed on return.
    ForEach([this](TUcTreeNode& node, int) { node.FOwner = this; });
    ClearCache();
    Changed();
    EndUpdate();
}

bool TUcTreeNodes::DataStored(const TUcTreeNodes* ancestor) const {
    if (!ancestor) return FCount > 0;
    // Once the counts are equal, the two walks below end together.
    if (ancestor->FCount != FCount) return true;
    TUcTreeNode* mine = GetFirstNode();
    for (TUcTreeNode* theirs = ancestor->GetFirstNode(); mine && theirs;
         mine = mine->GetNext(), theirs = theirs->GetNext())
        if (!mine->IsEqual(*theirs)) return true;
    return false;
}

void TUcTreeNodes::EndUpdate() {
    // A call without a matching BeginUpdate does nothing.
    if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TUcTreeNodes::Changed() {
    // Silent while an update is open, since EndUpdate notifies once for the whole batch, and for a
    // collection without a view.
    if (FUpdateCount == 0 && FOwner) FOwner->NodesChanged();
}
