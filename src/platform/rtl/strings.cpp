/*
 * Builds the text, copy and batch behaviour of a string list out of a few item operations, then
 * supplies those operations over a vector of string and object pairs. Stream loading and saving
 * pass through SetText and GetText, so they share one line format. SetText and Assign clear and
 * refill the list inside an update batch, which a counter lets nest.
 */
#include "platform/rtl/strings.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Only ASCII letters fold: 'A' (65) becomes 'a' (97), while bytes above 127 must match exactly.
// Sizes are compared first because std::equal gets no end for b.
bool SameTextAscii(const AnsiString& a, const AnsiString& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

} // namespace

// --- TStrings

void TStrings::Put(int index, const AnsiString& s) {
    // The object is fetched before Delete drops the item, then goes back in with the new text.
    void* object = GetObject(index);
    Delete(index);
    InsertObject(index, s, object);
}

void TStrings::InsertObject(int index, const AnsiString& s, void* object) {
    Insert(index, s);
    PutObject(index, object);
}

int TStrings::Add(const AnsiString& s) {
    const int index = GetCount();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const AnsiString& s, void* object) {
    const int index = Add(s);
    PutObject(index, object);
    return index;
}

int TStrings::IndexOf(const AnsiString& s) const {
    for (int i = 0; i < GetCount(); ++i)
        if (SameTextAscii(Get(i), s)) return i;
    return -1;
}

AnsiString TStrings::GetText() const {
    AnsiString text;
    // Items "a" and "b" give a, CR LF, b, CR LF. An item that itself holds a line break comes back
    // from SetText as several.
    for (int i = 0; i < GetCount(); ++i)
        text += Get(i) + "\r\n";
    return text;
}

void TStrings::SetText(const AnsiString& text) {
    rtl::TUpdateBatch batch(*this);
    Clear();
    rtl::ForEachTextLine(text, [this](const AnsiString& line) { Add(line); });
    batch.End();
}

void TStrings::Assign(const TPersistent* source) {
    const auto* strings = dynamic_cast<const TStrings*>(source);
    if (strings == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    rtl::TUpdateBatch batch(*this);
    Clear();
    FDelimiter = strings->FDelimiter;
    FQuoteChar = strings->FQuoteChar;
    for (int i = 0; i < strings->GetCount(); ++i)
        AddObject(strings->Get(i), strings->GetObject(i));
    batch.End();
}

void TStrings::LoadFromStream(TStream& stream) { SetText(ReadStreamRest(stream)); }

void TStrings::SaveToStream(TStream& stream) { WriteStreamBytes(stream, GetText()); }

void TStrings::BeginUpdate() {
    // Only the step from 0 to 1 reports a batch; SetText inside an open batch moves the count 1,
    // 2, 1 and reports nothing.
    if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
    if (--FUpdateCount == 0) SetUpdateState(false);
}

// --- TStringList

void TStringList::CheckIndex(int index, int limit) const {
    if (index >= 0 && index < limit) return;
    const std::string digits = std::to_string(index);
    throw EStringListError(u"Indice de liste hors limites (" +
                           WideString(digits.begin(), digits.end()) + u")");
}

AnsiString TStringList::Get(int index) const {
    CheckIndex(index, GetCount());
    return FItems[static_cast<size_t>(index)].first;
}

void* TStringList::GetObject(int index) const {
    CheckIndex(index, GetCount());
    return FItems[static_cast<size_t>(index)].second;
}

void TStringList::Put(int index, const AnsiString& s) {
    CheckIndex(index, GetCount());
    FItems[static_cast<size_t>(index)].first = s;
}

void TStringList::PutObject(int index, void* object) {
    CheckIndex(index, GetCount());
    FItems[static_cast<size_t>(index)].second = object;
}

void TStringList::InsertObject(int index, const AnsiString& s, void* object) {
    // The limit is one past the last index: with 3 items, index 3 appends and 4 raises.
    CheckIndex(index, GetCount() + 1);
    FItems.insert(FItems.begin() + index, {s, object});
}

void TStringList::Delete(int index) {
    CheckIndex(index, GetCount());
    FItems.erase(FItems.begin() + index);
}
