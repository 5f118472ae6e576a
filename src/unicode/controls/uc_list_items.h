#pragma once
// The columns and items of a wide list view, held in our own objects.
// TUcListItem: a wide caption, wide sub-item texts (one per column after the
// first), the caller's object (Data), image indexes, check and selected
// states. Every change repaints the view.
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/object.h"
#include "platform/rtl/string_types.h"
#include "unicode/text/uc_string_list.h"

class TUcCustomListView;
class TUcListItems;

// A kind of item: makes one for a collection. A view's OnCreateItemClass may
// choose another; what it makes must be a TUcListItem.
using TListItemClass = std::function<std::unique_ptr<TObject>(TUcListItems* owner)>;
inline constexpr char16_t kItemClassErrorText[] =
    u"Internal Error: OnCreateItemClass.ItemClass must inherit from TUcListItem.";

// The widths a column may be given to size it to its texts: the widest
// item text, or the widest of those and its caption.
inline constexpr int ColumnTextWidth = -1;
inline constexpr int ColumnHeaderWidth = -2;

class TUcListColumn : public TObject {
public:
    explicit TUcListColumn(TUcCustomListView* view) : FView(view) {}
    const WideString& Caption() const { return FCaption; }
    void SetCaption(const WideString& caption);
    int Width() const { return FWidth; }
    // ColumnTextWidth or ColumnHeaderWidth size it to its texts; any other
    // width below 0 is 0.
    void SetWidth(int width);
    // The column's number: its sub-item is SubItems()[Index() - 1]. Moving
    // the column in the header changes its place, never its number.
    int Index() const { return FIndex; }
    // The caption and width of another column.
    void Assign(const TUcListColumn& source);

private:
    friend class TUcListColumns;
    TUcCustomListView* FView;
    WideString FCaption;
    int FWidth = 50;
    int FIndex = 0;
};

class TUcListColumns : public TObject {
public:
    explicit TUcListColumns(TUcCustomListView* owner) : FOwner(owner) {}
    TUcCustomListView* Owner() const { return FOwner; }
    TUcListColumn* Add();
    // None outside 0 .. Count - 1.
    TUcListColumn* Items(int index) const;
    void SetItems(int index, const TUcListColumn& column);
    int Count() const { return static_cast<int>(FColumns.size()); }
    void Delete(int index);
    void Clear();
    // The column numbers in the header's order, left to right.
    const std::vector<int>& Order() const { return FOrder; }
    // Moves the column at one place of the header to another.
    void MoveOrder(int from, int to);

private:
    TUcCustomListView* FOwner;
    std::vector<std::unique_ptr<TUcListColumn>> FColumns;
    std::vector<int> FOrder;
};

class TUcListItem : public TObject {
public:
    explicit TUcListItem(TUcListItems* owner);
    const WideString& Caption() const { return FCaption; }
    void SetCaption(const WideString& caption);
    // The texts of the columns after the first.
    TUcStringList& SubItems() { return FSubItems; }
    const TUcStringList& SubItems() const { return FSubItems; }
    // Copies the given texts (none: nothing changes).
    void SetSubItems(const TWideStrings* subItems);
    TObject* Data = nullptr;
    int ImageIndex = -1;
    int Indent = 0;
    int OverlayIndex = -1;
    int StateIndex = -1;
    // A change fires the view's OnItemChecked.
    bool Checked() const { return FChecked; }
    void SetChecked(bool checked);
    // A change fires the view's OnSelectItem; in a view without MultiSelect
    // selecting an item unselects the others first.
    bool Selected() const { return FSelected; }
    void SetSelected(bool selected);
    // The place in the view; -1 for an owner-data item.
    int Index() const;
    TUcListItems* Owner() const { return FOwner; }
    TUcCustomListView* ListView() const;
    // Caption, Data, image index, indent, overlay and state indexes,
    // sub-items and check state of another item.
    void Assign(const TUcListItem& source);
    void Delete();

private:
    friend class TUcListItems;
    friend class TUcCustomListView;
    void Changed();
    TUcListItems* FOwner;
    WideString FCaption;
    TUcStringList FSubItems;
    bool FChecked = false;
    bool FSelected = false;
    int FIndex = -1;
};

class TUcListItems : public TObject {
public:
    explicit TUcListItems(TUcCustomListView* owner) : FOwner(owner) {}
    TUcCustomListView* Owner() const { return FOwner; }
    TUcListItem* Add();
    // Puts the item (a new one when none) at the index (-1: the end).
    TUcListItem* AddItem(TUcListItem* item, int index = -1);
    TUcListItem* Insert(int index);
    // None outside 0 .. Count - 1; in owner-data mode the view's one item,
    // filled by OnData for that index.
    TUcListItem* Item(int index) const;
    void SetItem(int index, const TUcListItem& item);
    // The items, or the rows of an owner-data view.
    int Count() const;
    // The rows of an owner-data view (negative: none); nothing otherwise.
    void SetCount(int count);
    void Delete(int index);
    void Clear();
    void BeginUpdate();
    void EndUpdate();

private:
    friend class TUcListItem;
    friend class TUcCustomListView;
    void Renumber(int from);
    TUcCustomListView* FOwner;
    std::vector<std::unique_ptr<TUcListItem>> FItems;
    int FDataCount = 0;
};
