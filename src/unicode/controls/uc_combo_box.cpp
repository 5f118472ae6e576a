/*
 * Gives the combo box its item list, prefix search and completion while typing. KeyPress sends a
 * key to TypeAhead for a pure list or to Complete otherwise; both build the text wanted so far and
 * pass it to SelectMatch, which finds the item, selects it and raises the events. A key that led
 * to a match is set to 0, so that it is not handled a second time.
 */
#include "unicode/controls/uc_combo_box.h"

#include <algorithm>

#include "platform/rtl/clock.h"
#include "platform/ui/ui_types.h"
#include "unicode/text/wide_platform.h"

// ---- TUcComboBoxStrings

WideString TUcComboBoxStrings::Get(int index) const {
    // An index out of range gives an empty string and never reaches the store.
    if (index < 0 || index >= GetCount()) return WideString();
    return Store().ItemText(index);
}

void TUcComboBoxStrings::Clear() {
    // Copied before the items go and written back afterwards, so emptying the list does not lose
    // the text in the box.
    const WideString text = FComboBox.Text();
    TUcItemStrings::Clear();
    FComboBox.SetText(text);
}

// ---- TUcComboBox

TUcComboBox::TUcComboBox(TComponent* owner)
    : TUcWideControl<TComboBox>(owner), FWideItems(*this, *this) {}

void TUcComboBox::SetItemSelected(int index, bool selected) {
    if (selected)
        SetItemIndex(index);
    else if (ItemIndex() == index)
        SetItemIndex(-1);
}

void TUcComboBox::CopySelection(TControl& destination) {
    const int index = ItemIndex();
    if (index >= 0) WideListControl_AddItem(destination, ItemText(index), ItemObject(index));
}

WideString TUcComboBox::GetSelText() const {
    if (Style() != TComboBoxStyle::csDropDown) return {};
    const WideString& text = Text();
    // Clamped to the text, because substr throws when the start lies past the end; a length that
    // is too large it shortens itself.
    const auto start = std::min(static_cast<size_t>(std::max(SelStart(), 0)), text.size());
    return text.substr(start, static_cast<size_t>(std::max(SelLength(), 0)));
}

void TUcComboBox::SetSelText(const WideString& text) {
    if (Style() != TComboBoxStyle::csDropDown) return;
    const WideString& old = Text();
    const size_t start = std::min(static_cast<size_t>(std::max(SelStart(), 0)), old.size());
    // The length needs its own clamp here, since start + length is used as a start position below.
    // Replacing 3 characters at 2 of "abcdef" with "X" gives "abXf" and the caret at 3.
    const size_t length =
        std::min(static_cast<size_t>(std::max(SelLength(), 0)), old.size() - start);
    SetText(old.substr(0, start) + text + old.substr(start + length));
    SetSelStart(static_cast<int>(start + text.size()));
    if (OnChange) OnChange(this);
}

int TUcComboBox::FindString(const WideString& text, int start) const {
    const int count = ItemCount();
    if (count == 0) return -1;
    const WideString wanted = Uc_WideUpperCase(text);
    // The search begins after start, wraps round and looks at start itself last: with 3 items and
    // start 1 the order is 2, 0, 1. An empty text matches the first item looked at.
    const int first = start < 0 || start >= count ? 0 : start + 1;
    for (int step = 0; step < count; ++step) {
        const int index = (first + step) % count;
        const WideString item = ItemText(index);
        if (item.size() >= wanted.size() &&
            Uc_WideUpperCase(item.substr(0, wanted.size())) == wanted)
            return index;
    }
    return -1;
}

void TUcComboBox::Select() {
    if (OnSelect)
        OnSelect(this);
    else if (OnChange)
        OnChange(this);
}

int TUcComboBox::UniqueMatch(const WideString& text) const {
    const int first = FindString(text, -1);
    // The second search comes back to the same item only if no other matches. Among Red, Blue and
    // Rose, "b" finds 1 twice, while "r" finds 0 and then 2 and gives -1.
    return first >= 0 && FindString(text, first) == first ? first : -1;
}

bool TUcComboBox::SelectMatch(const WideString& text, bool preserveCase, bool uniqueOnly) {
    const int index = uniqueOnly ? UniqueMatch(text) : FindString(text, -1);
    if (index < 0) return false;
    const WideString item = ItemText(index);
    const bool editable = Style() == TComboBoxStyle::csDropDown;
    // Compared before the selection is set below, as afterwards the old state could no longer be
    // told.
    const bool changed = editable ? Text() != item : index != ItemIndex();
    SetItemIndex(index);
    if (editable) {
        // Typing "re" for the item "Red" gives "red" with the case preserved, otherwise "Red". The
        // part after the typed text is selected, so the next key replaces it.
        SetText(preserveCase ? text + item.substr(std::min(text.size(), item.size())) : item);
        SetSelStart(static_cast<int>(text.size()));
        SetSelLength(static_cast<int>(Text().size() - text.size()));
    }
    if (changed) {
        Click();
        Select();
    }
    return true;
}

void TUcComboBox::KeyPress(char16_t& key) {
    TUcWideControl<TComboBox>::KeyPress(key);
    // The inherited handler runs first and may use up the key by setting it to 0.
    if (key == 0 || !AutoComplete) return;
    if (Style() == TComboBoxStyle::csDropDownList)
        TypeAhead(key);
    else
        Complete(key);
}

void TUcComboBox::Complete(char16_t& key) {
    if (key == VK_BACK || key == VK_ESCAPE) return;
    if (key == VK_TAB) {
        if (AutoDropDown && DroppedDown()) SetDroppedDown(false);
        return;
    }
    // Text and selection are saved and put back, so opening the list cannot disturb what was being
    // typed.
    if (AutoDropDown && !DroppedDown()) {
        const WideString text = Text();
        const int start = SelStart(), length = SelLength();
        SetDroppedDown(true);
        SetText(text);
        SetSelStart(start);
        SetSelLength(length);
    }
    const int start = SelStart();
    // Completes only when the selection, or the bare caret, reaches the end of the text; typing in
    // the middle is left alone.
    if (start + SelLength() != static_cast<int>(Text().size())) return;
    // Drops the selected tail: "red" with "ed" selected and the key "o" gives "ro".
    const WideString typed = Text().substr(0, static_cast<size_t>(start)) + key;
    if (SelectMatch(typed, GetAutoComplete_PreserveDataEntryCase(),
                    GetAutoComplete_UniqueMatchOnly()))
        key = 0;
}

void TUcComboBox::TypeAhead(char16_t& key) {
    // Only shortens the search text; the selection stays until the next character.
    if (key == VK_BACK) {
        if (!FSearchText.empty()) FSearchText.pop_back();
        return;
    }
    if (key == VK_TAB) {
        if (AutoDropDown && DroppedDown()) SetDroppedDown(false);
        return;
    }
    if (key == VK_ESCAPE) return;
    if (AutoDropDown && !DroppedDown()) SetDroppedDown(true);
    const uint32_t now = GetTickCount();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFFB to 5 is 10.
    // FSearched covers the first key, when there is no earlier time.
    if (!FSearched || now - FLastKeyTime >= kSearchPauseMs) FSearchText.clear();
    FSearched = true;
    FLastKeyTime = now;
    // The character joins the search text only on a match, so a mistyped key does not spoil the
    // prefix, though it does restart the pause.
    if (SelectMatch(FSearchText + key, true, false)) {
        FSearchText += key;
        key = 0;
    }
}
