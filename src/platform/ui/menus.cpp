/*
 * Holds a tree of items, keeps each item in step with its action and runs items on a click or a
 * shortcut. A change to what is drawn goes through MenuChanged, which climbs to the root item to
 * find the menu, and DoChange then tells the open window and fires OnChange. An item outside a
 * menu changes silently. An item about to leave the tree is reported through ItemGone first, while
 * its parents still lead to the menu, so that neither the run nor the window keeps it.
 */
#include "platform/ui/menus.h"

#include <algorithm>

#include "platform/graphics/bitmap.h"
#include "platform/ui/accelerators.h"
#include "platform/ui/actions.h"
#include "platform/ui/menu_window.h"

// ---- TMenuActionLink

bool TMenuActionLink::IsCaptionLinked() const {
    // An item given a caption of its own, say "Save all" against the action's "Save", stops
    // following until the two are equal again. The tests below work the same way.
    return TActionLink::IsCaptionLinked() && FClient->Caption() == Action()->Caption();
}

bool TMenuActionLink::IsHintLinked() const {
    return TActionLink::IsHintLinked() && FClient->Hint() == Action()->Hint();
}

bool TMenuActionLink::IsShortCutLinked() const {
    return TActionLink::IsShortCutLinked() && FClient->ShortCut() == Action()->ShortCut();
}

bool TMenuActionLink::IsEnabledLinked() const {
    return TActionLink::IsEnabledLinked() && FClient->Enabled() == Action()->Enabled();
}

bool TMenuActionLink::IsCheckedLinked() const {
    return TActionLink::IsCheckedLinked() && FClient->Checked() == Action()->Checked();
}

bool TMenuActionLink::IsVisibleLinked() const {
    return TActionLink::IsVisibleLinked() && FClient->Visible() == Action()->Visible();
}

// The test compares with the action's present value, so the action has to call this before it
// stores the new one; afterwards the two would differ and the item would be left behind.
void TMenuActionLink::SetCaption(const WideString& value) {
    if (IsCaptionLinked()) FClient->SetCaption(value);
}

void TMenuActionLink::SetHint(const WideString& value) {
    if (IsHintLinked()) FClient->SetHint(value);
}

void TMenuActionLink::SetShortCut(TShortCut value) {
    if (IsShortCutLinked()) FClient->SetShortCut(value);
}

void TMenuActionLink::SetEnabled(bool value) {
    if (IsEnabledLinked()) FClient->SetEnabled(value);
}

void TMenuActionLink::SetChecked(bool value) {
    if (IsCheckedLinked()) FClient->SetChecked(value);
}

void TMenuActionLink::SetVisible(bool value) {
    if (IsVisibleLinked()) FClient->SetVisible(value);
}

// ---- TMenuItem: tree, texts and states

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
    // Dropped by the window and the choice before anything of it goes.
    if (TMenu* menu = GetParentMenu()) menu->ItemGone(this);
    FActionLink.reset();
    // Each child erases itself from FItems in its own destructor, which is what ends this loop.
    while (!FItems.empty())
        delete FItems.back();
    if (FParent) std::erase(FParent->FItems, this);
}

// Stores the value and tells whether it differed, so that setting the same value twice does not
// fire OnChange twice.
template <typename Value> static bool Change(Value& field, const Value& value) {
    if (field == value) return false;
    field = value;
    return true;
}

// Rebuild is true for a change that can alter the layout and false for the checked, enabled and
// default states. TMenu::DoChange treats both alike.
void TMenuItem::SetCaption(const WideString& caption) {
    if (Change(FCaption, caption)) MenuChanged(true);
}

void TMenuItem::SetHint(const WideString& hint) { FHint = hint; }

void TMenuItem::SetShortCut(TShortCut shortCut) {
    if (Change(FShortCut, shortCut)) MenuChanged(true);
}

void TMenuItem::SetChecked(bool checked) {
    if (Change(FChecked, checked)) MenuChanged(false);
}

void TMenuItem::SetEnabled(bool enabled) {
    if (Change(FEnabled, enabled)) MenuChanged(false);
}

void TMenuItem::SetVisible(bool visible) {
    if (Change(FVisible, visible)) MenuChanged(true);
}

void TMenuItem::SetDefault(bool value) {
    if (Change(FDefault, value)) MenuChanged(false);
}

namespace {

// A copy of the bitmap; null for none or an empty one.
std::unique_ptr<TBitmap> CopyOf(const TBitmap* bitmap) {
    if (!bitmap || bitmap->Empty()) return nullptr;
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(bitmap);
    return copy;
}

} // namespace

void TMenuItem::SetBitmap(const TBitmap* bitmap) {
    // The copy is made before the old bitmap is freed, so the item's own Bitmap() may be passed
    // in.
    FBitmap = CopyOf(bitmap);
    MenuChanged(true);
}

void TMenuItem::SetCheckMarks(const TBitmap* checked, const TBitmap* unchecked) {
    FCheckedBitmap = CopyOf(checked);
    FUncheckedBitmap = CopyOf(unchecked);
    MenuChanged(true);
}

void TMenuItem::SetOwnerDraw(bool value) {
    if (Change(FOwnerDraw, value)) MenuChanged(true);
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    const auto at = std::find(FItems.begin(), FItems.end(), item);
    return at == FItems.end() ? -1 : static_cast<int>(at - FItems.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item || item == this) return;
    if (item->FParent) item->FParent->Remove(item);
    // Clamped after the removal, which shortens the list when the item was already here: adding
    // the first of three items again asks for index 3 and gets 2, the new end. A negative index
    // means the front.
    index = std::clamp(index, 0, Count());
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    MenuChanged(true);
}

void TMenuItem::Remove(TMenuItem* item) {
    if (IndexOf(item) < 0) return;
    if (TMenu* menu = GetParentMenu()) menu->ItemGone(item);
    std::erase(FItems, item);
    // A parent left here would make the item's destructor reach back into this list, even after
    // this item is gone.
    item->FParent = nullptr;
    MenuChanged(true);
}

void TMenuItem::Clear() {
    while (!FItems.empty())
        delete FItems.back();
    MenuChanged(true);
}

// Looks at direct children only, unlike FindItem, which goes down into sub-menus.
TMenuItem* TMenuItem::Find(const WideString& caption) const {
    for (TMenuItem* item : FItems)
        if (ui::SameCaption(item->Caption(), caption)) return item;
    return nullptr;
}

// Only the root item carries FMenu, so a tree that hangs on no menu gives null.
TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* item = this;
    while (item->FParent)
        item = item->FParent;
    return item->FMenu;
}

void TMenuItem::MenuChanged(bool rebuild) {
    if (TMenu* menu = GetParentMenu()) menu->DoChange(this, rebuild);
}

// ---- TMenuItem: action and click

TAction* TMenuItem::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

void TMenuItem::SetAction(TAction* action) {
    // Both callbacks call virtual methods, so a derived item can supply its own link and its own
    // way of taking over the action's values.
    LinkAction(
        FActionLink, action, [this] { return CreateActionLink(); },
        [&] { ActionChange(action, false); });
}

std::unique_ptr<TActionLink> TMenuItem::CreateActionLink() {
    return std::make_unique<TMenuActionLink>(this);
}

// With checkDefaults only values still at their initial state are replaced: an item with a caption
// keeps it, and a disabled one stays disabled. Without it all six are copied.
void TMenuItem::ActionChange(TAction* action, bool checkDefaults) {
    if (!checkDefaults || FCaption.empty()) SetCaption(action->Caption());
    if (!checkDefaults || FHint.empty()) SetHint(action->Hint());
    if (!checkDefaults || FShortCut == 0) SetShortCut(action->ShortCut());
    if (!checkDefaults || FEnabled) SetEnabled(action->Enabled());
    if (!checkDefaults || !FChecked) SetChecked(action->Checked());
    if (!checkDefaults || FVisible) SetVisible(action->Visible());
}

// A disabled item ignores clicks made from code too. OnClick replaces the action and does not add
// to it.
void TMenuItem::Click() {
    if (!FEnabled) return;
    if (OnClick)
        OnClick(this);
    else if (FActionLink)
        FActionLink->Execute();
}

// ---- TMenu

TMenu::TMenu(TComponent* owner) : TComponent(owner) { MakeItems(); }

// The constructor calls this version even for a derived menu, since overrides are not reached
// during construction.
void TMenu::MakeItems() {
    FItems = new TMenuItem(this);
    FItems->FMenu = this;
}

TMenu::~TMenu() {
    // Deletes the window too, so the items freed below find none to update.
    EndRunAtFree();
    // The items go first, while the menu can still drop them from its window.
    delete FItems;
    FItems = nullptr;
}

TMenuItem* TMenu::FindItem(TShortCut shortCut) const {
    // Items without a shortcut hold 0, so a search for 0 would match the first of them.
    if (shortCut == 0) return nullptr;
    std::vector<TMenuItem*> pending{FItems};
    while (!pending.empty()) {
        TMenuItem* item = pending.back();
        pending.pop_back();
        if (item != FItems && item->ShortCut() == shortCut && item->Enabled() && item->Visible())
            return item;
        // Pushed last to first so that they are popped in menu order: File with Open and Save,
        // then Edit, is searched as File, Open, Save, Edit. Children are searched even when their
        // parent is disabled or hidden.
        for (int i = item->Count() - 1; i >= 0; --i)
            pending.push_back(item->Items(i));
    }
    return nullptr;
}

bool TMenu::IsShortCut(TShortCut shortCut) {
    TMenuItem* item = FindItem(shortCut);
    if (!item) return false;
    item->Click();
    return true;
}

void TMenu::DoChange(TMenuItem*, bool) {
    if (FWindow) FWindow->ItemsChanged(nullptr);
    if (OnChange) OnChange(this);
}

void TMenu::ItemGone(TMenuItem* item) {
    // An item freed between being chosen and being run is forgotten here, and RunWindow then
    // clicks nothing.
    if (FRun && FRun->Chosen == item) FRun->Chosen = nullptr;
    if (FWindow) FWindow->ItemsChanged(item);
}
