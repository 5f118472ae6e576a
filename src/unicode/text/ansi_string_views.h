#pragma once
// 8-bit lists over wide ones.
//
// TAnsiStrings: an 8-bit list that opens files by wide name and loads and
// saves them in any code page. TAnsiStringsForWideStringsAdapter: an 8-bit
// view of a wide list; its items are the wide items converted to the view's
// code page (units the page cannot hold become '?'), and every change goes
// straight into the wide list. Files are replaced whole or not at all.
#include <cstdint>

#include "platform/rtl/strings.h"
#include "unicode/text/wide_strings.h"

class TAnsiStrings : public TStrings {
public:
    WideString ClassName() const override { return u"TAnsiStrings"; }

    void LoadFromFile(const WideString& fileName);
    void SaveToFile(const WideString& fileName);
    void LoadFromFileEx(const WideString& fileName, unsigned codePage);
    // Code page 65001 (UTF-8) first writes the mark EF BB BF.
    void SaveToFileEx(const WideString& fileName, unsigned codePage);
    virtual void LoadFromStreamEx(TStream& stream, unsigned codePage) = 0;
    virtual void SaveToStreamEx(TStream& stream, unsigned codePage) = 0;
};

class TAnsiStringsForWideStringsAdapter : public TAnsiStrings {
public:
    // Code page 0 is the system's ANSI code page.
    TAnsiStringsForWideStringsAdapter(TWideStrings& wideStrings, unsigned adapterCodePage = 0)
        : FWideStrings(wideStrings), FAdapterCodePage(adapterCodePage) {}
    WideString ClassName() const override { return u"TAnsiStringsForWideStringsAdapter"; }

    AnsiString Get(int index) const override;
    int GetCount() const override { return FWideStrings.GetCount(); }
    void* GetObject(int index) const override { return FWideStrings.GetObject(index); }
    void Put(int index, const AnsiString& s) override;
    void PutObject(int index, void* object) override { FWideStrings.PutObject(index, object); }
    void Insert(int index, const AnsiString& s) override;
    void Delete(int index) override { FWideStrings.Delete(index); }
    void Clear() override { FWideStrings.Clear(); }

    // The code page given, not the view's, converts the whole text.
    void LoadFromStreamEx(TStream& stream, unsigned codePage) override;
    void SaveToStreamEx(TStream& stream, unsigned codePage) override;

    unsigned AdapterCodePage() const;

protected:
    void SetUpdateState(bool updating) override;

private:
    TWideStrings& FWideStrings;
    unsigned FAdapterCodePage;
};
