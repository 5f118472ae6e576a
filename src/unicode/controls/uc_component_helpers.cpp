/*
 * Ties a helper's life to its component and its list, and implements the growing text buffers. A
 * helper asks for the component's removal notice, enters the list at its sorted place and leaves
 * it in its own destructor, so deletion by the notice and deletion by the list both end in Remove.
 * Lookup is a binary search and relies on that order. The buffers keep the count apart from the
 * capacity, with zero units filling the rest.
 */
#include "unicode/controls/uc_component_helpers.h"

#include <algorithm>
#include <functional>
#include <type_traits>

#include "unicode/text/uc_exceptions.h"

namespace {

// Helpers in the order of the components' addresses (the whole address: a
// part of it would let two components compare equal).
int CompareServed(const TWideComponentHelper* helper, const TComponent* component) {
    // std::less orders unrelated pointers totally, which the built-in < does not promise; the
    // binary search needs that.
    const std::less<const TComponent*> below;
    if (below(helper->Component(), component)) return -1;
    if (below(component, helper->Component())) return 1;
    return 0;
}

} // namespace

// ---- TWideComponentHelper and its list

TWideComponentHelper::TWideComponentHelper(TComponent*) : TComponent(nullptr) {
    throw EUcInternalError(
        u"UC Internal Error: TWideComponentHelper.Create should never be encountered.");
}

TWideComponentHelper::TWideComponentHelper(TComponent* component, TWideComponentHelperList& list)
    : TComponent(nullptr), FComponent(component) {
    if (FComponent) FComponent->FreeNotification(this);
    // Insert sorts by Component(), so FComponent must be set by now; it must not change while the
    // helper is listed, except just before deletion.
    list.Insert(this);
    FList = &list;
}

TWideComponentHelper::~TWideComponentHelper() {
    if (FList) FList->Remove(this);
}

void TWideComponentHelper::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != TOperation::opRemove || component != FComponent) return;
    FComponent = nullptr;
    // The destructor's Remove looks for the helper by its own pointer, so the component cleared
    // above does not matter.
    delete this; // out of the list; nothing of this object is touched after
}

TWideComponentHelperList::~TWideComponentHelperList() {
    // Each delete shrinks FItems through the helper's destructor, which ends the loop; an iterator
    // held across the delete would be invalid.
    while (!FItems.empty())
        delete FItems.back();
}

void TWideComponentHelperList::Insert(TWideComponentHelper* helper) {
    int index = 0;
    // The result is ignored: found or not, index is a place that keeps the order, and a second
    // helper for one component goes in front of the one found.
    FindSortedListByTarget(FItems, CompareServed, helper->Component(), index);
    FItems.insert(FItems.begin() + index, helper);
}

void TWideComponentHelperList::Remove(TWideComponentHelper* helper) {
    FItems.erase(std::remove(FItems.begin(), FItems.end(), helper), FItems.end());
}

TWideComponentHelper* FindWideComponentHelper(const TWideComponentHelperList& list,
                                              const TComponent* component) {
    int index = 0;
    if (!FindSortedListByTarget(list.All(), CompareServed, component, index)) return nullptr;
    TWideComponentHelper* helper = list.Items(index);
    if (helper->Component() != component)
        throw EUcInternalError(u"UC Internal Error: FindWideComponentHelperIndex failed.");
    return helper;
}

// ---- Buffered strings

namespace {

// Grows a buffer by step zero units.
template <class Text> void Grow(Text& buffer, int64_t step) {
    buffer.resize(buffer.size() + static_cast<size_t>(step), 0);
}

} // namespace

template <class Unit> void TBufferedString<Unit>::Clear() {
    // Value() stops at the first zero, so units left from a longer text would show behind a
    // shorter new one.
    std::fill(FBuffer.begin(), FBuffer.end(), Unit{0});
    FCount = 0;
}

template <class Unit> void TBufferedString<Unit>::AddChar(Unit unit) {
    ++FCount;
    // From empty the capacity runs 32, 64, 128, 256, 512, then 768: doubling up to 512, then steps
    // of 256.
    if (Capacity() < FCount) Grow(FBuffer, std::min(std::max(32, Capacity()), 256));
    FBuffer[static_cast<size_t>(FCount - 1)] = unit;
}

template <class Unit> void TBufferedString<Unit>::AddString(const TText& text) {
    if constexpr (std::is_same_v<Unit, char16_t>) {
        for (const Unit unit : text)
            AddChar(unit);
    } else {
        if (text.empty()) return;
        const auto length = static_cast<int64_t>(text.size());
        if (FCount + length > Capacity()) {
            const int64_t step = std::max<int64_t>(Capacity() / 2, 8);
            // Always more than length, so the text fits. With capacity 32, count 30 and 20 new
            // units, step is 16 and the growth 16 * (20 / 16 + 1) = 32, giving 64 for the 50
            // units.
            Grow(FBuffer, step * (length / step + 1));
        }
        std::copy(text.begin(), text.end(), FBuffer.begin() + FCount);
        FCount += static_cast<int32_t>(length);
    }
}

template <class Unit> void TBufferedString<Unit>::AddBuffer(const Unit* buffer, int32_t max) {
    // max is tested before the unit is read, so nothing at or past buffer[max] is touched; a null
    // buffer adds nothing.
    for (int32_t i = 0; buffer && i < max && buffer[i] != 0; ++i)
        AddChar(buffer[i]);
}

template <class Unit> auto TBufferedString<Unit>::Value() const -> TText {
    return TText(FBuffer.c_str(), std::char_traits<Unit>::length(FBuffer.c_str()));
}

template class TBufferedString<char16_t>;
template class TBufferedString<char>;

// ---- COM classes

bool ClassIsRegistered(const TGUID&) { return false; }
