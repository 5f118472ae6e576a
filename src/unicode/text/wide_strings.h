#pragma once
// TWideStrings: the abstract list of wide strings. Text, delimited text,
// names and values, search, moving, loading and saving are all written
// through a handful of item operations that a concrete list provides (Get,
// GetCount, Insert, Delete, Clear, and optionally objects and capacity).
//
// Indexes are 0-based. Each item may carry an object reference that the list
// never owns. Multi-item operations run inside one update batch
// (BeginUpdate/EndUpdate), which also ends when they fail.
#include <memory>

#include "platform/rtl/component.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_types.h"
#include "platform/rtl/strings.h"

class TWideStrings;

// Something that follows a list (nothing in this system supplies one).
class IWideStringsAdapter {
public:
    IWideStringsAdapter() = default;
    IWideStringsAdapter(const IWideStringsAdapter&) = delete;
    IWideStringsAdapter& operator=(const IWideStringsAdapter&) = delete;
    virtual ~IWideStringsAdapter() = default;
    virtual void ReferenceStrings(TWideStrings* strings) = 0;
    virtual void ReleaseStrings() = 0;
};

class TWideStringsEnumerator {
public:
    explicit TWideStringsEnumerator(const TWideStrings& strings) : FStrings(strings) {}
    bool MoveNext();
    WideString GetCurrent() const;

private:
    int FIndex = -1;
    const TWideStrings& FStrings;
};

class TWideStrings : public TPersistent {
public:
    TWideStrings() = default;
    TWideStrings(const TWideStrings&) = delete;
    TWideStrings& operator=(const TWideStrings&) = delete;
    ~TWideStrings() override;
    WideString ClassName() const override { return u"TWideStrings"; }

    // Item operations.
    virtual WideString Get(int index) const = 0;
    virtual int GetCount() const = 0;
    virtual int GetCapacity() const { return GetCount(); }
    virtual void SetCapacity(int) {}
    virtual void* GetObject(int index) const;
    virtual void Put(int index, const WideString& s);
    virtual void PutObject(int index, void* object);
    virtual int Add(const WideString& s);
    virtual int AddObject(const WideString& s, void* object);
    void Append(const WideString& s) { Add(s); }
    virtual void AddStrings(const TWideStrings& strings);
    // 8-bit items are converted from the ANSI code page.
    virtual void AddStrings(const TStrings& strings);
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual void Exchange(int index1, int index2);
    virtual void Insert(int index, const WideString& s) = 0;
    virtual void InsertObject(int index, const WideString& s, void* object);
    virtual void Move(int curIndex, int newIndex);

    // Search: equality is CompareStrings() == 0.
    virtual int CompareStrings(const WideString& s1, const WideString& s2) const;
    virtual int IndexOf(const WideString& s) const;
    virtual int IndexOfName(const WideString& name) const;
    virtual int IndexOfObject(const void* object) const;
    // Same count and every item equal unit for unit.
    bool Equals(const TWideStrings& other) const;

    // Text: every item followed by CR LF. Setting it splits at CR LF, CR, LF
    // or U+2028 and stops at a NUL.
    virtual WideString GetTextStr() const;
    virtual void SetTextStr(const WideString& text);
    // A new null-terminated copy of the text, to free with WStrDispose.
    virtual char16_t* GetTextW() const;
    virtual void SetTextW(const char16_t* text);

    // Names and values, separated by '='.
    char16_t GetNameValueSeparator() const { return u'='; }
    static WideString ExtractName(const WideString& s);
    WideString GetName(int index) const { return ExtractName(Get(index)); }
    WideString GetValue(const WideString& name) const;
    void SetValue(const WideString& name, const WideString& value);
    WideString GetValueFromIndex(int index) const;
    void SetValueFromIndex(int index, const WideString& value);

    // Delimited text: items that hold a blank, a control unit, the delimiter
    // or the quote are quoted.
    char16_t GetDelimiter() const { return FDelimiter; }
    void SetDelimiter(char16_t delimiter) { FDelimiter = delimiter; }
    char16_t GetQuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(char16_t quoteChar) { FQuoteChar = quoteChar; }
    WideString GetDelimitedText() const;
    // Items are separated by the delimiter or by blanks; quoted items keep
    // their blanks and doubled quotes become one.
    void SetDelimitedText(const WideString& text);
    // The same with ',' and '"'; SetCommaText keeps those two set.
    WideString GetCommaText() const;
    void SetCommaText(const WideString& text);

    // Files and streams: the base reads and writes UTF-16LE without a mark.
    // A file is replaced whole or not at all.
    virtual void LoadFromFile(const WideString& fileName);
    virtual void LoadFromStream(TStream& stream);
    virtual void SaveToFile(const WideString& fileName);
    virtual void SaveToStream(TStream& stream);

    void BeginUpdate();
    void EndUpdate();

    // From a wide or an 8-bit list: the items, their objects, the delimiter
    // and the quote character.
    void Assign(const TPersistent* source) override;
    void SetStringsAdapter(std::shared_ptr<IWideStringsAdapter> adapter);
    TWideStringsEnumerator GetEnumerator() const { return TWideStringsEnumerator(*this); }

    // Raises EStringListError with message, its "%d" replaced by data.
    [[noreturn]] void Error(const WideString& message, int data) const;

protected:
    virtual void SetUpdateState(bool) {}
    void AssignTo(TPersistent* dest) const override;
    int UpdateCount() const { return FUpdateCount; }

private:
    WideString DelimitedText(char16_t delimiter, char16_t quote) const;

    char16_t FDelimiter = u',';
    char16_t FQuoteChar = u'"';
    int FUpdateCount = 0;
    std::shared_ptr<IWideStringsAdapter> FAdapter;
};

// The order of two texts in the user's default locale (Uc_CompareStringW):
// -1, 0 or 1.
int WideCompareText(const WideString& s1, const WideString& s2, bool caseSensitive);

// Messages of list misuse.
inline constexpr char16_t kListIndexErrorText[] = u"Indice de liste hors limites (%d)";
inline constexpr char16_t kSortedListErrorText[] =
    u"Opération non autorisée dans une liste ordonnée";
inline constexpr char16_t kDuplicateStringText[] =
    u"La liste de chaînes n'autorise pas les doublons";
