#pragma once
// TUcStrings adds the file form of every settings file and display model:
// reading detects the byte-order mark (FF FE UTF-16LE, FE FF UTF-16BE,
// EF BB BF UTF-8; none: the system's ANSI code page, SystemAnsiCodePage); writing is always
// FF FE, UTF-16LE, CR LF after every line. UTF-8 is decoded by
// UTF8ToWideString, which reads what WideStringToUTF8 writes; bytes it refuses
// whole are decoded leniently: a malformed sequence becomes U+FFFD and the
// rest of the text is kept.
// Saving replaces the file whole or not at all. Each list owns an 8-bit view
// of itself (AnsiStrings).
//
// TUcStringList: the concrete list, an array of items (text and an object
// reference the list never owns), optionally sorted, with change callbacks.
// Misuse raises EStringListError before anything changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "unicode/text/ansi_string_views.h"
#include "unicode/text/wide_strings.h"

enum TUcStreamCharSet : uint8_t { csAnsi = 0, csUnicode = 1, csUnicodeSwapped = 2, csUtf8 = 3 };

// Reads a byte-order mark at the stream's position and steps past it;
// without one the position is unchanged and the result csAnsi.
TUcStreamCharSet AutoDetectCharacterSet(TStream& stream);

class TUcStrings : public TWideStrings {
public:
    TUcStrings();
    TUcStrings(const TUcStrings&) = delete;
    TUcStrings& operator=(const TUcStrings&) = delete;
    ~TUcStrings() override;
    WideString ClassName() const override { return u"TUcStrings"; }

    // The 8-bit view of this list, in the system's ANSI code page.
    TAnsiStringsForWideStringsAdapter& AnsiStrings() { return *FAnsiStrings; }
    // Replaces the items with those of an 8-bit list, through the view.
    void SetAnsiStrings(const TStrings& strings) { FAnsiStrings->Assign(&strings); }

    // The character set detected in the last file read; csUnicode at first.
    TUcStreamCharSet LastFileCharSet() const { return FLastFileCharSet; }

    void LoadFromFile(const WideString& fileName) override;
    void LoadFromStream(TStream& stream) override { LoadFromStream_BOM(stream, true); }
    void SaveToStream(TStream& stream) override { SaveToStream_BOM(stream, true); }
    // Without detection the bytes are UTF-16LE and no mark is skipped.
    virtual void LoadFromStream_BOM(TStream& stream, bool withBOM);
    virtual void SaveToStream_BOM(TStream& stream, bool withBOM);

private:
    TUcStreamCharSet FLastFileCharSet = csUnicode;
    std::unique_ptr<TAnsiStringsForWideStringsAdapter> FAnsiStrings;
};

enum TDuplicates { dupIgnore = 0, dupAccept = 1, dupError = 2 };

class TUcStringList;
using TUcStringListNotify = std::function<void(TUcStringList& sender)>;
// Negative, zero or positive as the item at index1 sorts before, with or
// after the item at index2.
using TUcStringListSortCompare = std::function<int(TUcStringList& list, int index1, int index2)>;

class TUcStringList : public TUcStrings {
public:
    TUcStringList() = default;
    TUcStringList(const TUcStringList&) = delete;
    TUcStringList& operator=(const TUcStringList&) = delete;
    ~TUcStringList() override;
    WideString ClassName() const override { return u"TUcStringList"; }

    WideString Get(int index) const override;
    int GetCount() const override { return static_cast<int>(FList.size()); }
    int GetCapacity() const override { return FCapacity; }
    void SetCapacity(int capacity) override;
    void* GetObject(int index) const override;
    void Put(int index, const WideString& s) override;
    void PutObject(int index, void* object) override;
    int Add(const WideString& s) override { return AddObject(s, nullptr); }
    int AddObject(const WideString& s, void* object) override;
    void Clear() override;
    void Delete(int index) override;
    void Exchange(int index1, int index2) override;
    // Fails on a sorted list before anything moves.
    void Move(int curIndex, int newIndex) override;
    void Insert(int index, const WideString& s) override { InsertObject(index, s, nullptr); }
    void InsertObject(int index, const WideString& s, void* object) override;

    int CompareStrings(const WideString& s1, const WideString& s2) const override;
    int IndexOf(const WideString& s) const override;
    int IndexOfName(const WideString& name) const override;
    // Binary search of a sorted list: true when found; index is the found
    // item, or where the text would go (before equal items under dupAccept).
    virtual bool Find(const WideString& s, int& index) const;

    virtual void Sort();
    virtual void CustomSort(const TUcStringListSortCompare& compare);
    // Swaps two items without checks or notification.
    void ExchangeItems(int index1, int index2);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool caseSensitive);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates duplicates) { FDuplicates = duplicates; }
    void SetOnChange(TUcStringListNotify onChange) { FOnChange = std::move(onChange); }
    void SetOnChanging(TUcStringListNotify onChanging) { FOnChanging = std::move(onChanging); }

protected:
    virtual void Changed();
    virtual void Changing();
    virtual void InsertItem(int index, const WideString& s, void* object);
    void SetUpdateState(bool updating) override;
    void QuickSort(int left, int right, const TUcStringListSortCompare& compare);

private:
    struct TUcStringItem {
        WideString FString;
        void* FObject;
    };

    static int CompareItems(TUcStringList& list, int index1, int index2);
    void CheckIndex(int index) const;
    void Grow();
    void SortItems(const TUcStringListSortCompare& compare);

    std::vector<TUcStringItem> FList;
    int FCapacity = 0;
    bool FUpdating = false;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
    TUcStringListNotify FOnChange;
    TUcStringListNotify FOnChanging;
};
