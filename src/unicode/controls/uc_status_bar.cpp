/*
 * Places panels by index, and evens out leading tabs by counting both texts first, then changing
 * only the wide one's front.
 */
#include "unicode/controls/uc_status_bar.h"

TUcStatusPanel* TUcStatusPanels::AddItem(const TUcStatusPanel* item, int index) {
    TUcStatusPanel* panel = index < 0 ? Add() : Insert(index);
    if (item) panel->Assign(item);
    return panel;
}

int CountLeadingTabs(const WideString& text) {
    const size_t first = text.find_first_not_of(u'\t');
    return static_cast<int>(first == WideString::npos ? text.size() : first);
}

WideString SyncLeadingTabs(const WideString& wideValue, const WideString& ansiValue) {
    WideString result = wideValue;
    const int wanted = CountLeadingTabs(ansiValue);
    int tabs = CountLeadingTabs(result);
    for (; tabs < wanted; ++tabs)
        result.insert(result.begin(), u'\t');
    // Three tabs against one skip the loop and lose two here; one against three gains two above
    // and skips this.
    if (tabs > wanted) result.erase(0, static_cast<size_t>(tabs - wanted));
    return result;
}
