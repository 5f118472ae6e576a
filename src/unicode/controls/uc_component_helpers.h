#pragma once
// Helpers attached to components without changing their classes, kept in a
// list sorted by the component each serves; growable text buffers; and the
// check whether a COM class is installed.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/component.h"

class TWideComponentHelperList;

// Serves one component: it asks to be told of its end and then frees
// itself, which takes it out of its list. No component owns it.
class TWideComponentHelper : public TComponent {
public:
    // Raises EUcInternalError: a helper is made for a list only.
    explicit TWideComponentHelper(TComponent* component);
    // Inserted into the list at its sorted place; the list owns it.
    TWideComponentHelper(TComponent* component, TWideComponentHelperList& list);
    TWideComponentHelper(const TWideComponentHelper&) = delete;
    TWideComponentHelper& operator=(const TWideComponentHelper&) = delete;
    ~TWideComponentHelper() override;
    WideString ClassName() const override { return u"TWideComponentHelper"; }
    TComponent* Component() const { return FComponent; }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TComponent* FComponent = nullptr;
    TWideComponentHelperList* FList = nullptr;
};

// The helpers, sorted by the address of the component each serves; it frees
// those still in it when it goes.
class TWideComponentHelperList {
public:
    TWideComponentHelperList() = default;
    TWideComponentHelperList(const TWideComponentHelperList&) = delete;
    TWideComponentHelperList& operator=(const TWideComponentHelperList&) = delete;
    ~TWideComponentHelperList();
    int Count() const { return static_cast<int>(FItems.size()); }
    TWideComponentHelper* Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
    const std::vector<TWideComponentHelper*>& All() const { return FItems; }

private:
    friend class TWideComponentHelper;
    void Insert(TWideComponentHelper* helper);
    void Remove(TWideComponentHelper* helper);
    std::vector<TWideComponentHelper*> FItems;
};

// Binary search of a sorted list: compare(entry, target) is below 0 when the
// entry comes before the target, 0 when it is the target. True when found;
// index is then its place, otherwise the place to insert the target.
template <class List, class Compare, class Target>
bool FindSortedListByTarget(const List& list, Compare compare, const Target& target, int& index) {
    int low = 0;
    int high = static_cast<int>(list.size()) - 1;
    bool found = false;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int c = compare(list[static_cast<size_t>(middle)], target);
        if (c < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (c == 0) {
                low = middle;
                found = true;
            }
        }
    }
    index = low;
    return found;
}

// The helper serving the component, or null.
TWideComponentHelper* FindWideComponentHelper(const TWideComponentHelperList& list,
                                              const TComponent* component);

// A text written unit by unit into a buffer that grows in steps; the units
// past the count are zero. Unit is char16_t (TBufferedWideString) or char
// (TBufferedAnsiString).
template <class Unit> class TBufferedString {
public:
    using TText = std::basic_string<Unit>;

    // Count 0; the buffer is zeroed and keeps its capacity.
    void Clear();
    // One unit; a full buffer grows by its capacity (32 at least, 256 at
    // most).
    void AddChar(Unit unit);
    // The wide text unit by unit; the 8-bit text at once, the buffer grown
    // as needed by steps of half its capacity (8 at least).
    void AddString(const TText& text);
    // Up to max units of a null-terminated buffer, stopping at its NUL.
    void AddBuffer(const Unit* buffer, int32_t max);
    // What was written, up to the first zero unit.
    TText Value() const;
    const Unit* BuffPtr() const { return FBuffer.data(); }
    int32_t Capacity() const { return static_cast<int32_t>(FBuffer.size()); }

private:
    TText FBuffer;
    int32_t FCount = 0;
};

using TBufferedWideString = TBufferedString<char16_t>;
using TBufferedAnsiString = TBufferedString<char>;

// A COM class identifier.
struct TGUID {
    uint32_t D1 = 0;
    uint16_t D2 = 0;
    uint16_t D3 = 0;
    uint8_t D4[8] = {};
};

// Whether a COM class is installed: there is no registry of COM classes
// here, so none is.
bool ClassIsRegistered(const TGUID& classId);
