#pragma once
// TUcListView: rows of wide items drawn on the control's canvas in report
// form: a header with the column captions when there are columns, then one
// row of RowHeight pixels per item from TopIndex, its caption in the first
// column and its sub-items in the next ones; a vertical scroll bar shows at
// the right while the rows overflow, a horizontal one at the foot while the
// columns are wider than the view. A click selects the item under it; in a
// MultiSelect view Ctrl toggles it and Shift selects the range from the
// last item clicked (Ctrl+Shift adds the range). The arrow keys, Home, End,
// Page Up and Page Down move the selection (with Shift the range) and F2
// edits the selected item's caption in place. OnSelectItem tells each
// change of an item's selected state.
//
// Checkboxes: a check box before each caption; a click on it or Space
// toggles the focused item's (and, in a MultiSelect view, every selected
// item's with it); OnItemChecked tells each change.
// Columns: dragging a divider of the header resizes the column at its left,
// a double click on it sizes the column to its texts; with
// DragReorderColumns a column's header dragged elsewhere moves it there
// (OnColumnDragged); a click on a header fires OnColumnClick while
// ColumnClick is on.
//
// Owner data: the view keeps no items; Items().SetCount gives the rows and
// each item read is the view's one owner-data item, its caption and
// sub-items emptied and filled by OnData. OnDataFind answers its searches.
// Owner drawing: each row goes to DrawItem, which hands it to OnDrawItem
// when assigned, else fills it and draws the caption 2 pixels in.
// Sorting: OnCompare when assigned, else the locale's collation of the
// captions. Label editing as in the tree view: OnEditing may refuse it,
// OnEdited may change the new text, which then becomes the caption.
// Images: before the caption, the item's check box or its state image
// (StateImages), then its image (SmallImages).
// An item dragged (DragMode dmAutomatic, or BeginDrag) marks the item under
// the mouse as DropTarget while OnDragOver accepts; the release there is
// OnDragDrop, then OnEndDrag. With InfoTips the mouse on a text cut at its
// column's or the view's edge shows the whole text over it.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/controls/scroll_bar_parts.h"
#include "platform/ui/menus.h"
#include "unicode/controls/uc_item_drag.h"
#include "unicode/controls/uc_list_control.h"
#include "unicode/controls/uc_list_items.h"
#include "unicode/controls/uc_text_tip.h"
#include "unicode/controls/uc_wide_control.h"

class TUcLabelEditor;
class TImageList;

enum class TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum class TItemFind { ifData, ifPartialString, ifExactString, ifNearest };
enum class TSearchDirection { sdLeft, sdRight, sdAbove, sdBelow, sdAll };

using TLVOwnerDataEvent = std::function<void(TObject* sender, TUcListItem* item)>;
using TUcLVOwnerDataFindEvent = std::function<void(
    TObject* sender, TItemFind find, const WideString& findString, const TPoint& findPosition,
    void* findData, int startIndex, TSearchDirection direction, bool wrap, int& index)>;
using TUcLVEditedEvent = std::function<void(TObject* sender, TUcListItem* item, WideString& text)>;
using TLVEditingEvent = std::function<void(TObject* sender, TUcListItem* item, bool& allowEdit)>;
using TLVCompareEvent = std::function<void(TObject* sender, TUcListItem* item1, TUcListItem* item2,
                                           int data, int& compare)>;
using TLVDrawItemEvent = std::function<void(TObject* sender, TUcListItem* item, const TRect& rect,
                                            TOwnerDrawState state)>;
using TLVCreateItemClassEvent = std::function<void(TObject* sender, TListItemClass& itemClass)>;
using TLVItemCompare = std::function<int(TUcListItem* item1, TUcListItem* item2)>;
using TLVCheckedItemEvent = std::function<void(TObject* sender, TUcListItem* item)>;
using TLVSelectItemEvent = std::function<void(TObject* sender, TUcListItem* item, bool selected)>;
using TLVColumnClickEvent = std::function<void(TObject* sender, TUcListColumn* column)>;

class TUcCustomListView : public TUcWideControl<TCustomControl>,
                          public IWideCustomListControl,
                          public TUcItemDragSource {
public:
    explicit TUcCustomListView(TComponent* owner);
    TUcCustomListView(const TUcCustomListView&) = delete;
    TUcCustomListView& operator=(const TUcCustomListView&) = delete;
    ~TUcCustomListView() override;
    WideString ClassName() const override { return u"TUcCustomListView"; }

    TUcListColumns& Columns() { return FColumns; }
    TUcListItems& Items() { return FItems; }
    // The column with the given number, or none.
    TUcListColumn* GetColumnFromTag(int tag) const { return FColumns.Items(tag); }
    TUcListColumn* ColumnFromIndex(int index) const { return FColumns.Items(index); }

    bool OwnerData() const { return FOwnerData; }
    // Switching drops the items.
    void SetOwnerData(bool ownerData);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool multiSelect);
    // The first selected item, or none; setting selects that one alone.
    TUcListItem* Selected() const;
    void SetSelected(TUcListItem* item);
    // Report (the default): rows under the header. Icon: large images
    // (LargeImages) over their captions, and small icon: small images before
    // them, in cells from left to right, line after line, scrolled up and
    // down. List: small images and captions in cells from top to bottom,
    // column after column, scrolled sideways. Columns show in report only.
    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle style);
    TImageList* LargeImages = nullptr;
    bool Checkboxes() const { return FCheckboxes; }
    void SetCheckboxes(bool checkboxes);
    int SelCount() const;
    TUcListItem* ItemFocused() const;
    void SetItemFocused(TUcListItem* item);
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int index);
    TUcListItem* TopItem() const { return FItems.Item(FTopIndex); }
    // The row under a point of the client area, or none.
    TUcListItem* GetItemAt(int x, int y) const;
    // The rectangle of an item's row (empty when it is not shown).
    TRect ItemRect(int index) const;
    // The check box of a shown item's row (empty without Checkboxes).
    TRect CheckBoxRect(int index) const;
    // The item a drag is over, drawn as selected; none outside a drag.
    TUcListItem* DropTarget() const;
    void SetDropTarget(TUcListItem* item);
    // The tip showing a cut text whole (none while none shows).
    THintWindow* InfoTipWindow() const { return FTip.Window(); }
    // The columns scrolled out at the left, in pixels.
    int LeftPos() const { return FLeftPos; }
    void SetLeftPos(int left);
    // The place of a column in the header (its left and right, scrolled)
    // and the divider at its right.
    struct TColumnSpan {
        int Column, Left, Right;
    };
    std::vector<TColumnSpan> ColumnSpans() const;
    // The width its texts need: the widest item text of the column (the
    // caption with its check box for column 0), with its caption when
    // asked; the widest of the rows shown in owner-data mode.
    int ColumnContentWidth(int column, bool withCaption);

    bool ReadOnly = false;
    bool OwnerDraw = false;
    bool ColumnClick = true;
    bool InfoTips = true;
    TImageList* SmallImages = nullptr;
    TImageList* StateImages = nullptr;
    bool DragReorderColumns = false;
    int RowHeight = 17;
    TLVCheckedItemEvent OnItemChecked;
    TLVSelectItemEvent OnSelectItem;
    TLVColumnClickEvent OnColumnClick;
    TNotifyEvent OnColumnDragged;
    TLVOwnerDataEvent OnData;
    TUcLVOwnerDataFindEvent OnDataFind;
    TLVEditingEvent OnEditing;
    TUcLVEditedEvent OnEdited;
    TLVCompareEvent OnCompare;
    TLVDrawItemEvent OnDrawItem;
    // May choose another kind of item for the items made from now on.
    TLVCreateItemClassEvent OnCreateItemClass;

    // Appends an item with the caption (cut at a NUL) and Data.
    void AddItem(const WideString& item, TObject* object) override;
    // Adds every selected item's caption and Data, in index order, to
    // another list control.
    void CopySelection(TControl& destination);
    // The next item whose caption is the value (Partial: starts with it),
    // ignoring case, after StartIndex (from it with Inclusive); Wrap goes
    // on from the top to the start. None when no item has it.
    TUcListItem* FindCaption(int startIndex, const WideString& value, bool partial, bool inclusive,
                             bool wrap);
    // The width of a text in the view's font.
    int StringWidth(const WideString& text);
    // Incremental search: characters typed within kSearchPauseMs of each
    // other make one text; each selects the next item whose caption starts
    // with it (a new text from the item after the focused one, a longer one
    // from the focused one), round to the top. The text while it lasts,
    // else empty.
    static constexpr uint32_t kSearchPauseMs = 1250;
    WideString GetSearchString() const;

    // Sorts with OnCompare, else by the captions.
    void AlphaSort();
    // Sorts with a compare of the caller's, or as AlphaSort without one.
    void CustomSort(const TLVItemCompare& compare, int data);

    // Starts editing an item's caption; the editor, or none when refused.
    TUcLabelEditor* EditItem(TUcListItem* item);
    bool IsEditing() const;
    void EndEdit(bool cancel);
    // The end of a label edit: OnEdited, then the item takes the text; a
    // null text is a cancelled edit.
    void Edit(TUcListItem* item, const WideString* text);

    // Owner data: the item of an index filled by OnData (true when OnData
    // is assigned), and the index found by OnDataFind (-1 for none).
    virtual bool OwnerDataFetch(TUcListItem* item, int index);
    virtual int OwnerDataFind(TItemFind find, const WideString& findString,
                              const TPoint& findPosition, void* findData, int startIndex,
                              TSearchDirection direction, bool wrap);

    // An item of the kind OnCreateItemClass chooses (a TUcListItem when it
    // chooses none); a kind that is no TUcListItem raises EUcInternalError.
    virtual std::unique_ptr<TUcListItem> CreateListItem();
    // The items are kept with the view unless it is in owner-data mode.
    bool AreItemsStored() const { return !FOwnerData; }

    // Calls from the items: something changed; an item is about to go.
    void ItemsChanged();
    void ItemDeleting(const TUcListItem& item);
    void ItemInserted(const TUcListItem& item);
    void ItemChecked(TUcListItem& item);
    // The item's selected state, told by OnSelectItem when it changes.
    void ChangeSelected(TUcListItem& item, bool selected);
    // Selects the item alone (none: unselects all), focuses and shows it.
    void SelectOnly(TUcListItem* item);

protected:
    // The list view's own link (it comes first among the kinds).
    std::unique_ptr<TActionLink> CreateActionLink() override {
        return std::make_unique<TUcListViewActionLink>(this);
    }
    void PaintControl() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Click() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char16_t& key) override;
    bool MouseWheel(TShiftState shift, int delta, int x, int y) override;
    void BoundsChanged() override;
    void MouseLeave() override;
    void FontChanged() override;
    // Draws one row on Canvas(), whose brush and font are set for its state.
    virtual void DrawItem(TUcListItem* item, const TRect& rect, TOwnerDrawState state);

private:
    friend class TUcListItems;
    TUcListItem* OwnerDataItem(int index) const;
    int HeaderHeight() const;
    int VisibleRows() const;
    void MakeVisible(int index);
    // The bars shown: the vertical one, at the right beside the header and
    // the rows, while the rows overflow (its positions are the top rows from
    // the first to the last page's); the horizontal one, at the foot under
    // the rows, while the columns are wider than the rows (its positions
    // are steps of kHorzStep pixels).
    struct TBars {
        bool Vert = false, Horz = false;
    };
    TBars Bars() const;
    bool ShowsScrollBar() const { return Bars().Vert; }
    int ItemsWidth() const;
    // The foot of the rows: the client's, above the horizontal bar.
    int RowsBottom() const;
    int ColumnsWidth() const;
    int LastTopIndex() const;
    int LastLeftPos() const { return std::max(ContentWidth() - ItemsWidth(), 0); }
    // What scrolls sideways: the columns in report, the cells' columns in list.
    int ContentWidth() const;
    // The styles other than report (uc_list_view_cells.cpp): every item in
    // a cell of one size.
    bool Report() const { return FViewStyle == TViewStyle::vsReport; }
    bool Flows() const { return !Report() && FViewStyle != TViewStyle::vsList; }
    TSize CellSize() const;
    // Cells across a line (icon, small icon) or down a column (list).
    int CellsPerLine() const;
    int LineCount() const;
    // The lines that show whole (icon, small icon).
    int LinesShown() const;
    // The cells that show whole.
    int CellsShown() const;
    int LineStart(int index) const { return index - index % CellsPerLine(); }
    TBars CellBars() const;
    TRect CellRect(int index) const;
    int CellAt(int x, int y) const;
    // The part of a cell the caption takes.
    TRect CellLabel(const TRect& cell) const;
    void MakeCellVisible(int index);
    ui::TScrollBarParts CellScrollBarParts() const;
    int CellKeyTarget(uint16_t key) const;
    void PaintCells();
    void DrawCell(TUcListItem& item, const TRect& cell, TOwnerDrawState state);
    // The vertical bar's position: the top row, or the top line.
    int TopPosition() const;
    ui::TScrollBarParts ScrollBarParts() const;
    static constexpr int kHorzStep = 8;
    ui::TScrollBarParts HorzBarParts() const;
    // The header under a point: the column whose divider is within
    // kDividerGrip pixels (Divider set), else the column under it; -1 for
    // none. Spans index, not column number.
    static constexpr int kDividerGrip = 3;
    int HeaderHit(int x, bool& divider) const;
    bool HeaderMouseDown(TShiftState shift, int x, int y);
    bool HeaderMouseMove(int x);
    bool HeaderMouseUp(int x);
    // The header place a column dragged to x lands on.
    int DropPlace(int x) const;
    // A click on a row: the selection by the keys held.
    void ClickRow(TUcListItem& item, TShiftState shift);
    // Every item from the anchor to the index selected (the others too
    // unless adding), the index focused.
    void SelectRange(int index, bool adding);
    // Space: the focused item's check box toggled, every selected one with it.
    void ToggleChecks();
    void MoveFocus(int index, TShiftState shift);
    void DrawCheckBox(const TRect& box, bool checked);
    static constexpr int kCheckBoxSize = 13;
    // The text of a column of an item (an empty one past its sub-items).
    static WideString CellText(const TUcListItem& item, int column);
    // Where a column's text goes in a row, after the first column's lead:
    // the check box or state image, then the image.
    TRect TextCell(const TRect& row, const TColumnSpan& span) const;
    int LeadWidth() const;
    void DrawLead(const TUcListItem& item, const TRect& row, int left);
    void MarkDropTarget(int x, int y, bool accepted) override;
    void FollowTip(int x, int y);
    // The top row a person scrolls to: kept between the first and the last page.
    void ScrollTo(int top);
    // The row a key moves the focus to (perhaps out of range), or kNoTarget
    // for a key that moves nothing.
    static constexpr int kNoTarget = -2;
    int KeyTarget(uint16_t key) const;
    void DrawColumns(TUcListItem* item, const TRect& rect);
    void DrawHeader();
    int CompareItems(TUcListItem* item1, TUcListItem* item2, int data);

    TUcListColumns FColumns{this};
    TUcListItems FItems{this};
    std::unique_ptr<TUcListItem> FOwnerDataItem;
    bool FOwnerData = false;
    bool FMultiSelect = false;
    bool FCheckboxes = false;
    TViewStyle FViewStyle = TViewStyle::vsReport;
    mutable int FCellWidth = -1; // the widest caption's cell, measured once per change
    mutable int FCellLead = 0;   // the images' width it was measured with
    int FTopIndex = 0;
    int FLeftPos = 0;
    int FFocused = -1;
    int FAnchor = -1;
    int FDropTarget = -1;
    TUcTextTip FTip;
    // A press on the header: resizing the span's column, or a press on a
    // column that becomes a move once dragged.
    enum class THeaderPress { None, Resize, Press, Move };
    THeaderPress FHeaderPress = THeaderPress::None;
    int FHeaderSpan = -1;
    int FHeaderGrip = 0;
    bool FHeaderClick = false; // the click after a header press is dropped
    int FUpdateCount = 0;
    bool FFetching = false; // OnData fills the owner-data item
    TUcListItem* FEditing = nullptr;
    TUcLabelEditor* FEditor = nullptr;
    WideString FSearchText;
    uint32_t FLastKeyTime = 0;
    ui::TScrollBarMouse FBarMouse{true};
    ui::TScrollBarMouse FHorzBarMouse{false};
};

class TUcListView : public TUcCustomListView {
public:
    using TUcCustomListView::TUcCustomListView;
    WideString ClassName() const override { return u"TUcListView"; }
};
