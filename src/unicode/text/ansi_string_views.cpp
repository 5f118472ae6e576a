/*
 * Moves 8-bit text between files, streams and a wide list. The file methods only open or replace a
 * file and leave its contents to the stream methods. The adapter holds no strings: each call
 * converts between the caller's 8-bit text and the wide list it refers to.
 */
#include "unicode/text/ansi_string_views.h"

#include "unicode/text/uc_streams.h"
#include "unicode/text/wide_conversions.h"

// --- TAnsiStrings

void TAnsiStrings::LoadFromFile(const WideString& fileName) {
    TUcFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

void TAnsiStrings::SaveToFile(const WideString& fileName) {
    WriteWholeFile(fileName, [this](TStream& stream) { SaveToStream(stream); });
}

void TAnsiStrings::LoadFromFileEx(const WideString& fileName, unsigned codePage) {
    TUcFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStreamEx(stream, codePage);
}

void TAnsiStrings::SaveToFileEx(const WideString& fileName, unsigned codePage) {
    WriteWholeFile(fileName, [this, codePage](TStream& stream) {
        // The mark goes out here, ahead of the text, because the adapter's SaveToStreamEx adds
        // none.
        if (codePage == CP_UTF8) WriteStreamBytes(stream, "\xEF\xBB\xBF");
        SaveToStreamEx(stream, codePage);
    });
}

// --- TAnsiStringsForWideStringsAdapter

unsigned TAnsiStringsForWideStringsAdapter::AdapterCodePage() const {
    // Zero stays in the field and is resolved anew at each call.
    return FAdapterCodePage == 0 ? DefaultSystemCodePage() : FAdapterCodePage;
}

AnsiString TAnsiStringsForWideStringsAdapter::Get(int index) const {
    return WideStringToStringEx(FWideStrings.Get(index), AdapterCodePage());
}

void TAnsiStringsForWideStringsAdapter::Put(int index, const AnsiString& s) {
    FWideStrings.Put(index, StringToWideStringEx(s, AdapterCodePage()));
}

void TAnsiStringsForWideStringsAdapter::Insert(int index, const AnsiString& s) {
    FWideStrings.Insert(index, StringToWideStringEx(s, AdapterCodePage()));
}

// Passes the view's update state on, so that a batch opened here also brackets the changes made to
// the wide list.
void TAnsiStringsForWideStringsAdapter::SetUpdateState(bool updating) {
    if (updating)
        FWideStrings.BeginUpdate();
    else
        FWideStrings.EndUpdate();
}

void TAnsiStringsForWideStringsAdapter::LoadFromStreamEx(TStream& stream, unsigned codePage) {
    // The batch is opened on the view and reaches the wide list through SetUpdateState.
    rtl::TUpdateBatch batch(*this);
    FWideStrings.SetTextStr(StringToWideStringEx(ReadStreamRest(stream), codePage));
    batch.End();
}

void TAnsiStringsForWideStringsAdapter::SaveToStreamEx(TStream& stream, unsigned codePage) {
    WriteStreamBytes(stream, WideStringToStringEx(FWideStrings.GetTextStr(), codePage));
}
