#pragma once
// TStrings: the runtime's list of 8-bit strings, abstract over a handful of
// item operations (Get, GetCount, Insert, Delete, Clear, optionally
// objects); TStringList: the plain array list. Text is every item followed
// by CR LF; setting it splits at CR LF, CR or LF and stops at a NUL. Each
// item may carry an object reference the list never owns.
#include <utility>
#include <vector>

#include "platform/rtl/component.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_types.h"
#include "platform/rtl/trace.h"

namespace rtl {

// Calls add with every line of text: lines end at CR LF, CR, LF (and, in
// wide text, U+2028 alone or after them); a NUL ends the text; a final line
// end adds no empty line.
template <class String, class AddLine> void ForEachTextLine(const String& text, AddLine&& add) {
    using Unit = typename String::value_type;
    constexpr bool kWide = sizeof(Unit) > 1;
    auto isEnd = [](Unit c) {
        return c == 0 || c == Unit('\r') || c == Unit('\n') || (kWide && c == Unit(0x2028));
    };
    const size_t end = text.size();
    size_t p = 0;
    while (p < end && text[p] != 0) {
        const size_t start = p;
        while (p < end && !isEnd(text[p]))
            ++p;
        add(text.substr(start, p - start));
        if (p < end && text[p] == Unit('\r')) ++p;
        if (p < end && text[p] == Unit('\n')) ++p;
        if (kWide && p < end && text[p] == Unit(0x2028)) ++p;
    }
}

// Holds a list's update batch (BeginUpdate ... EndUpdate) open until End,
// which runs the list's change events and lets their exceptions out. A batch
// left by an exception is still ended by the destructor, which traces an
// exception of the events instead of ending the process.
template <class List> class TUpdateBatch {
public:
    explicit TUpdateBatch(List& list) : FList(&list) { FList->BeginUpdate(); }
    ~TUpdateBatch() {
        if (FList == nullptr) return;
        try {
            FList->EndUpdate();
        } catch (...) {
            TraceCaughtException(u"TUpdateBatch", u"EndUpdate");
        }
    }
    TUpdateBatch(const TUpdateBatch&) = delete;
    TUpdateBatch& operator=(const TUpdateBatch&) = delete;

    void End() { std::exchange(FList, nullptr)->EndUpdate(); }

private:
    List* FList;
};

} // namespace rtl

class TStrings : public TPersistent {
public:
    WideString ClassName() const override { return u"TStrings"; }

    virtual AnsiString Get(int index) const = 0;
    virtual int GetCount() const = 0;
    virtual void* GetObject(int) const { return nullptr; }
    virtual void Put(int index, const AnsiString& s);
    virtual void PutObject(int, void*) {}
    virtual void Insert(int index, const AnsiString& s) = 0;
    virtual void InsertObject(int index, const AnsiString& s, void* object);
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual int Add(const AnsiString& s);
    virtual int AddObject(const AnsiString& s, void* object);
    // From another 8-bit list: its items, objects, delimiter and quote.
    void Assign(const TPersistent* source) override;
    // Equality without regard to ASCII case.
    virtual int IndexOf(const AnsiString& s) const;

    AnsiString GetText() const;
    void SetText(const AnsiString& text);
    char Delimiter() const { return FDelimiter; }
    void SetDelimiter(char delimiter) { FDelimiter = delimiter; }
    char QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(char quoteChar) { FQuoteChar = quoteChar; }

    // The stream's remaining bytes as text / the text's bytes.
    virtual void LoadFromStream(TStream& stream);
    virtual void SaveToStream(TStream& stream);

    void BeginUpdate();
    void EndUpdate();

protected:
    virtual void SetUpdateState(bool) {}

private:
    char FDelimiter = ',';
    char FQuoteChar = '"';
    int FUpdateCount = 0;
};

class TStringList : public TStrings {
public:
    WideString ClassName() const override { return u"TStringList"; }

    AnsiString Get(int index) const override;
    int GetCount() const override { return static_cast<int>(FItems.size()); }
    void* GetObject(int index) const override;
    void Put(int index, const AnsiString& s) override;
    void PutObject(int index, void* object) override;
    void Insert(int index, const AnsiString& s) override { InsertObject(index, s, nullptr); }
    void InsertObject(int index, const AnsiString& s, void* object) override;
    void Delete(int index) override;
    void Clear() override { FItems.clear(); }

private:
    // Raises EStringListError "Indice de liste hors limites (%d)".
    void CheckIndex(int index, int limit) const;

    std::vector<std::pair<AnsiString, void*>> FItems;
};
