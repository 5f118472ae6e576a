/*
 * Turns files and streams into lists of wide text lines and back, and keeps such a list in a
 * vector that can be held sorted. Loading finds the character set from the mark, decodes the
 * remaining bytes and hands the text to SetTextStr; saving prepends the UTF-16LE mark. In the
 * concrete list, edits check their arguments, call Changing, alter FList and then call Changed,
 * and both notifications stay silent during a batch update. While FSorted is set, the items must
 * stay in CompareStrings order, because Find is a binary search.
 */
#include "unicode/text/uc_string_list.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "unicode/text/uc_streams.h"
#include "unicode/text/wide_conversions.h"

namespace {

// Tries a mark of the given bytes at the position; steps past it when found.
bool SkipMark(TStream& stream, const AnsiString& mark) {
    // The position is put back after a mismatch, so AutoDetectCharacterSet can try the next mark
    // from the same place.
    const int64_t position = stream.Position();
    if (stream.Size() - position < static_cast<int64_t>(mark.size())) return false;
    AnsiString bytes(mark.size(), '\0');
    const int32_t n = stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (n == static_cast<int32_t>(mark.size()) && bytes == mark) return true;
    stream.SetPosition(position);
    return false;
}

WideString DecodeText(AnsiString bytes, TUcStreamCharSet charSet) {
    switch (charSet) {
    case csUnicode:
        return UCS2ToWideString(bytes);
    case csUnicodeSwapped:
        // The copy is swapped in place: 00 41 becomes 41 00, which reads as U+0041. An odd last
        // byte is left alone here and dropped by UCS2ToWideString.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            std::swap(bytes[i], bytes[i + 1]);
        return UCS2ToWideString(bytes);
    case csUtf8: {
        // The layer's own decoder first: it reads what WideStringToUTF8
        // writes (a character outside the basic plane as two three-byte
        // forms). Only bytes it refuses whole fall back to the decoder that
        // puts U+FFFD for each malformed sequence and keeps the rest.
        WideString text = UTF8ToWideString(bytes);
        // Decoding any accepted byte sequence yields at least one unit, so an empty result for
        // non-empty input can only mean a refusal.
        if (text.empty() && !bytes.empty()) text = rtl::Utf8ToUtf16(bytes);
        return text;
    }
    case csAnsi:
        return StringToWideStringEx(bytes, CP_ACP);
    }
    return {};
}

} // namespace

TUcStreamCharSet AutoDetectCharacterSet(TStream& stream) {
    if (SkipMark(stream, "\xFF\xFE")) return csUnicode;
    if (SkipMark(stream, "\xFE\xFF")) return csUnicodeSwapped;
    if (SkipMark(stream, "\xEF\xBB\xBF")) return csUtf8;
    return csAnsi;
}

// --- TUcStrings

TUcStrings::TUcStrings()
    : FAnsiStrings(std::make_unique<TAnsiStringsForWideStringsAdapter>(*this)) {}

TUcStrings::~TUcStrings() = default;

void TUcStrings::LoadFromFile(const WideString& fileName) {
    TUcFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    const TUcStreamCharSet charSet = AutoDetectCharacterSet(stream);
    // LoadFromStream detects the mark again, so the stream must go back to the start. The
    // character set is recorded last, and a load that raises keeps the previous value.
    stream.SetPosition(0);
    LoadFromStream(stream);
    FLastFileCharSet = charSet;
}

void TUcStrings::LoadFromStream_BOM(TStream& stream, bool withBOM) {
    rtl::TUpdateBatch batch(*this);
    // Detection has to come before ReadStreamRest: it steps past the mark, which would otherwise
    // end up in the text.
    const TUcStreamCharSet charSet = withBOM ? AutoDetectCharacterSet(stream) : csUnicode;
    SetTextStr(DecodeText(ReadStreamRest(stream), charSet));
    batch.End();
}

void TUcStrings::SaveToStream_BOM(TStream& stream, bool withBOM) {
    const AnsiString text = WideStringToUCS2(GetTextStr());
    WriteStreamBytes(stream, withBOM ? "\xFF\xFE" + text : text);
}

// --- TUcStringList: items

TUcStringList::~TUcStringList() {
    FOnChange = nullptr;
    FOnChanging = nullptr;
}

void TUcStringList::CheckIndex(int index) const {
    if (index < 0 || index >= GetCount()) Error(kListIndexErrorText, index);
}

WideString TUcStringList::Get(int index) const {
    CheckIndex(index);
    return FList[static_cast<size_t>(index)].FString;
}

void* TUcStringList::GetObject(int index) const {
    CheckIndex(index);
    return FList[static_cast<size_t>(index)].FObject;
}

void TUcStringList::Grow() {
    // From zero the capacity grows 4, 8, 12, 28, 44, 60, 76, 95: small steps at first, then a
    // quarter at a time.
    const int delta = FCapacity > 64 ? FCapacity / 4 : FCapacity > 8 ? 16 : 4;
    SetCapacity(FCapacity + delta);
}

void TUcStringList::SetCapacity(int capacity) {
    // A capacity below the item count is refused, so shrinking cannot lose items.
    if (capacity < GetCount()) Error(kListIndexErrorText, capacity);
    if (capacity > FCapacity)
        FList.reserve(static_cast<size_t>(capacity));
    else
        FList.shrink_to_fit();
    FCapacity = capacity;
}

void TUcStringList::Put(int index, const WideString& s) {
    // New text could break the sorted order, so a sorted list refuses it; PutObject needs no such
    // check because the order depends on the text.
    if (FSorted) Error(kSortedListErrorText, 0);
    CheckIndex(index);
    Changing();
    FList[static_cast<size_t>(index)].FString = s;
    Changed();
}

void TUcStringList::PutObject(int index, void* object) {
    CheckIndex(index);
    Changing();
    FList[static_cast<size_t>(index)].FObject = object;
    Changed();
}

int TUcStringList::AddObject(const WideString& s, void* object) {
    int index = GetCount();
    // Find sets index even when it returns false: adding "b" to a sorted "a", "c" gives 1. On an
    // unsorted list it is not called, so the text is appended and FDuplicates has no effect. Under
    // dupIgnore the existing item keeps its own object.
    if (FSorted && Find(s, index)) {
        if (FDuplicates == dupIgnore) return index;
        if (FDuplicates == dupError) Error(kDuplicateStringText, 0);
    }
    InsertItem(index, s, object);
    return index;
}

void TUcStringList::InsertObject(int index, const WideString& s, void* object) {
    if (FSorted) Error(kSortedListErrorText, 0);
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > GetCount()) Error(kListIndexErrorText, index);
    InsertItem(index, s, object);
}

// Does not check the index or the order; AddObject and InsertObject have done so.
void TUcStringList::InsertItem(int index, const WideString& s, void* object) {
    Changing();
    if (GetCount() == FCapacity) Grow();
    FList.insert(FList.begin() + index, TUcStringItem{s, object});
    Changed();
}

void TUcStringList::Delete(int index) {
    CheckIndex(index);
    Changing();
    FList.erase(FList.begin() + index);
    Changed();
}

void TUcStringList::Clear() {
    if (FList.empty()) return;
    Changing();
    FList.clear();
    // Must follow the clear, since SetCapacity refuses a value below the item count.
    SetCapacity(0);
    Changed();
}

void TUcStringList::Exchange(int index1, int index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    ExchangeItems(index1, index2);
    Changed();
}

void TUcStringList::Move(int curIndex, int newIndex) {
    // Moving an item onto its own place cannot disturb the order, so it is let through.
    if (FSorted && curIndex != newIndex) Error(kSortedListErrorText, 0);
    TUcStrings::Move(curIndex, newIndex);
}

void TUcStringList::ExchangeItems(int index1, int index2) {
    std::swap(FList[static_cast<size_t>(index1)], FList[static_cast<size_t>(index2)]);
}

// --- Search

int TUcStringList::CompareStrings(const WideString& s1, const WideString& s2) const {
    return WideCompareText(s1, s2, FCaseSensitive);
}

bool TUcStringList::Find(const WideString& s, int& index) const {
    bool found = false;
    int low = 0;
    int high = GetCount() - 1;
    while (low <= high) {
        const int middle = (low + high) >> 1;
        const int r = CompareStrings(FList[static_cast<size_t>(middle)].FString, s);
        if (r < 0) {
            low = middle + 1;
            continue;
        }
        high = middle - 1;
        if (r == 0) {
            found = true;
            // Without dupAccept, low = middle ends the loop at once, as high is already middle -
            // 1. With it, the search goes on to the left and ends at the first equal item: "b" in
            // "a", "b", "b", "c" gives 1.
            if (FDuplicates != dupAccept) low = middle;
        }
    }
    index = low;
    return found;
}

int TUcStringList::IndexOf(const WideString& s) const {
    int index = -1;
    if (FSorted) return Find(s, index) ? index : -1;
    for (const TUcStringItem& item : FList) {
        ++index;
        if (CompareStrings(item.FString, s) == 0) return index;
    }
    return -1;
}

int TUcStringList::IndexOfName(const WideString& name) const {
    if (!FSorted) return TUcStrings::IndexOfName(name);
    const WideString prefix = name + u"=";
    int index = -1;
    // The prefix sorts before any longer item that starts with it, so its place is that of the
    // first candidate: for "b" in "a=1", "b=2" it is 1. The item found there must still be
    // compared, since the name may be missing.
    Find(prefix, index);
    if (index >= GetCount()) return -1;
    const WideString& item = FList[static_cast<size_t>(index)].FString;
    return CompareStrings(item.substr(0, prefix.size()), prefix) == 0 ? index : -1;
}

// --- Sorting

int TUcStringList::CompareItems(TUcStringList& list, int index1, int index2) {
    return list.CompareStrings(list.FList[static_cast<size_t>(index1)].FString,
                               list.FList[static_cast<size_t>(index2)].FString);
}

void TUcStringList::Sort() { CustomSort(CompareItems); }

void TUcStringList::CustomSort(const TUcStringListSortCompare& compare) {
    // A sorted list is left alone, because another order would break Find.
    if (!FSorted) SortItems(compare);
}

void TUcStringList::SortItems(const TUcStringListSortCompare& compare) {
    if (GetCount() < 2) return;
    Changing();
    QuickSort(0, GetCount() - 1, compare);
    Changed();
}

// The pivot follows its item through the exchanges; not stable.
void TUcStringList::QuickSort(int left, int right, const TUcStringListSortCompare& compare) {
    int i;
    do {
        i = left;
        int j = right;
        int pivot = (left + right) >> 1;
        do {
            // These scans have no bounds test; they rely on a consistent comparison that gives
            // zero for an item against itself.
            while (compare(*this, i, pivot) < 0)
                ++i;
            while (compare(*this, j, pivot) > 0)
                --j;
            if (i <= j) {
                ExchangeItems(i, j);
                // Comparisons work by index, so when the pivot item is moved its index must be
                // updated too.
                if (pivot == i)
                    pivot = j;
                else if (pivot == j)
                    pivot = i;
                ++i;
                --j;
            }
        } while (i <= j);
        // Recurses into the left part and loops on the right one.
        if (left < j) QuickSort(left, j, compare);
        left = i;
    } while (i < right);
}

void TUcStringList::SetSorted(bool sorted) {
    if (sorted == FSorted) return;
    // Must come before FSorted is set, as CustomSort does nothing on a sorted list. Turning
    // sorting off leaves the items where they are.
    if (sorted) Sort();
    FSorted = sorted;
}

// A sorted list is put back in order under the new comparison, so that
// Find keeps working.
void TUcStringList::SetCaseSensitive(bool caseSensitive) {
    if (caseSensitive == FCaseSensitive) return;
    // Set before sorting, because CompareStrings reads it. SortItems is called directly to get
    // past the check in CustomSort.
    FCaseSensitive = caseSensitive;
    if (FSorted) SortItems(CompareItems);
}

// --- Notification

void TUcStringList::Changing() {
    if (!FUpdating && FOnChanging) FOnChanging(*this);
}

void TUcStringList::Changed() {
    if (!FUpdating && FOnChange) FOnChange(*this);
}

void TUcStringList::SetUpdateState(bool updating) {
    if (updating) {
        if (FOnChanging) FOnChanging(*this);
        FUpdating = true;
        return;
    }
    // Cleared first, or Changed would stay silent and the batch would end without its one
    // notification.
    FUpdating = false;
    Changed();
}
