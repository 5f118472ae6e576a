/*
 * Implements the wide string list's common behaviour on top of a few primitives such as Get,
 * GetCount, Insert, Delete and Clear, which the other methods call. Searches go through
 * CompareStrings, while whole-text, delimited and file forms are built from, or parsed back into,
 * single items. Methods that make several changes hold an update batch, and a nesting counter
 * reports the start and end of the outermost update. Assignment converts between wide and ANSI
 * lists in both directions. A list may also be tied to an adapter, which is told when the tie
 * begins and ends.
 */
#include "unicode/text/wide_strings.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "unicode/text/uc_streams.h"
#include "unicode/text/wide_conversions.h"
#include "unicode/text/wide_pchar.h"
#include "unicode/text/wide_platform.h"

namespace {

// Without collation data: code units, lower-cased unless case counts.
int CompareUnits(const WideString& s1, const WideString& s2, bool caseSensitive) {
    const WideString a = caseSensitive ? s1 : Uc_WideLowerCase(s1);
    const WideString b = caseSensitive ? s2 : Uc_WideLowerCase(s2);
    // Reduced to -1, 0 or 1, so that callers see the same range as from the collation path.
    const int r = a.compare(b);
    return (r > 0) - (r < 0);
}

// One unit in the ANSI code page ('?' when it has none).
char NarrowUnit(char16_t unit) {
    // A unit can narrow to several bytes in a multibyte code page; the first one is kept.
    const AnsiString narrow = WideStringToStringEx(WideString(1, unit), CP_ACP);
    return narrow.empty() ? '?' : narrow[0];
}

} // namespace

int WideCompareText(const WideString& s1, const WideString& s2, bool caseSensitive) {
    const int r =
        Uc_CompareStringW(LOCALE_USER_DEFAULT, caseSensitive ? 0 : NORM_IGNORECASE, s1.data(),
                          static_cast<int>(s1.size()), s2.data(), static_cast<int>(s2.size()));
    // The CSTR_ values 1, 2 and 3 become -1, 0 and 1. A 0 means that no comparison took place, so
    // it must be caught before the subtraction, which would make it -2.
    return r == 0 ? CompareUnits(s1, s2, caseSensitive) : r - CSTR_EQUAL;
}

// --- TWideStringsEnumerator

bool TWideStringsEnumerator::MoveNext() {
    // The count is read anew at each step, so items added during the walk are still reached. At
    // the end FIndex stays where it is.
    if (FIndex >= FStrings.GetCount() - 1) return false;
    ++FIndex;
    return true;
}

WideString TWideStringsEnumerator::GetCurrent() const { return FStrings.Get(FIndex); }

// --- TWideStrings: items

TWideStrings::~TWideStrings() { SetStringsAdapter(nullptr); }

// The base list stores no objects: this returns null and PutObject drops what it is given. A
// descendant that keeps objects has to override both.
void* TWideStrings::GetObject(int) const { return nullptr; }

void TWideStrings::Put(int index, const WideString& s) {
    // Fetched first, because Delete takes the object's slot away with the item; the new text then
    // goes in at the same index with the old object.
    void* object = GetObject(index);
    Delete(index);
    InsertObject(index, s, object);
}

void TWideStrings::PutObject(int, void*) {}

int TWideStrings::Add(const WideString& s) {
    const int index = GetCount();
    Insert(index, s);
    return index;
}

int TWideStrings::AddObject(const WideString& s, void* object) {
    // The object goes to the index that Add reports, not to an assumed last place.
    const int index = Add(s);
    PutObject(index, object);
    return index;
}

void TWideStrings::AddStrings(const TWideStrings& strings) {
    rtl::TUpdateBatch batch(*this);
    for (int i = 0; i < strings.GetCount(); ++i)
        AddObject(strings.Get(i), strings.GetObject(i));
    batch.End();
}

void TWideStrings::AddStrings(const TStrings& strings) {
    rtl::TUpdateBatch batch(*this);
    // Item texts are decoded from the ANSI code page, while objects are passed on as the same
    // pointers.
    for (int i = 0; i < strings.GetCount(); ++i)
        AddObject(StringToWideStringEx(strings.Get(i), CP_ACP), strings.GetObject(i));
    batch.End();
}

void TWideStrings::Exchange(int index1, int index2) {
    rtl::TUpdateBatch batch(*this);
    // The first item's text and object are saved before Put overwrites them. Put leaves the count
    // as it was, so index2 still names the second item afterwards.
    const WideString text = Get(index1);
    void* object = GetObject(index1);
    Put(index1, Get(index2));
    PutObject(index1, GetObject(index2));
    Put(index2, text);
    PutObject(index2, object);
    batch.End();
}

void TWideStrings::InsertObject(int index, const WideString& s, void* object) {
    Insert(index, s);
    PutObject(index, object);
}

void TWideStrings::Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    rtl::TUpdateBatch batch(*this);
    const WideString text = Get(curIndex);
    void* object = GetObject(curIndex);
    // Checked before the item leaves its place, so that a bad index loses nothing.
    if (newIndex < 0 || newIndex >= GetCount()) Error(kListIndexErrorText, newIndex);
    Delete(curIndex);
    // newIndex is the item's final position, counted after its removal: in A B C D, moving 0 to 2
    // leaves B C D and then gives B C A D.
    InsertObject(newIndex, text, object);
    batch.End();
}

// --- Search

int TWideStrings::CompareStrings(const WideString& s1, const WideString& s2) const {
    // Searches by text or name ignore case and follow the default locale's collation; Equals, by
    // contrast, compares exact units.
    return WideCompareText(s1, s2, false);
}

int TWideStrings::IndexOf(const WideString& s) const {
    for (int i = 0; i < GetCount(); ++i)
        if (CompareStrings(Get(i), s) == 0) return i;
    return -1;
}

int TWideStrings::IndexOfName(const WideString& name) const {
    for (int i = 0; i < GetCount(); ++i) {
        const WideString item = Get(i);
        const size_t separator = item.find(u'=');
        // Items without "=" are passed over, and the name ends at the first "=": "a=b=c" has the
        // name "a". The first match wins when names repeat.
        if (separator != WideString::npos && CompareStrings(item.substr(0, separator), name) == 0)
            return i;
    }
    return -1;
}

int TWideStrings::IndexOfObject(const void* object) const {
    // Where GetObject is not overridden, a search for null finds item 0 of any list that is not
    // empty.
    for (int i = 0; i < GetCount(); ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

// Order and exact text count; the objects are not compared.
bool TWideStrings::Equals(const TWideStrings& other) const {
    if (GetCount() != other.GetCount()) return false;
    for (int i = 0; i < GetCount(); ++i)
        if (Get(i) != other.Get(i)) return false;
    return true;
}

// --- Text

WideString TWideStrings::GetTextStr() const {
    const int count = GetCount();
    std::vector<WideString> items;
    items.reserve(static_cast<size_t>(count));
    size_t size = 0;
    for (int i = 0; i < count; ++i) {
        items.push_back(Get(i));
        // The 2 is for the line end, so the text below is reserved once at its exact size: "a" and
        // "b" need (1 + 2) + (1 + 2) = 6 units.
        size += items.back().size() + 2;
    }
    WideString text;
    text.reserve(size);
    for (const WideString& item : items) {
        text += item;
        // The last item gets a line end too, which tells a list with one empty item ("\r\n") from
        // an empty list ("").
        text += u"\r\n";
    }
    return text;
}

void TWideStrings::SetTextStr(const WideString& text) {
    rtl::TUpdateBatch batch(*this);
    Clear();
    rtl::ForEachTextLine(text, [this](const WideString& line) { Add(line); });
    batch.End();
}

// The text is copied by WStrNew because GetTextStr's result is a temporary whose buffer is gone
// once this returns. The copy belongs to the caller.
char16_t* TWideStrings::GetTextW() const { return WStrNew(GetTextStr().c_str()); }

void TWideStrings::SetTextW(const char16_t* text) {
    // A null pointer cannot be turned into a WideString, so it is handled apart and empties the
    // list.
    if (text != nullptr) {
        SetTextStr(text);
        return;
    }
    rtl::TUpdateBatch batch(*this);
    Clear();
    batch.End();
}

// --- Names and values

WideString TWideStrings::ExtractName(const WideString& s) {
    const size_t separator = s.find(u'=');
    return separator == WideString::npos ? WideString() : s.substr(0, separator);
}

WideString TWideStrings::GetValue(const WideString& name) const {
    const int index = IndexOfName(name);
    // A missing name and an item with an empty value both give an empty text; IndexOfName tells
    // them apart.
    return index < 0 ? WideString() : GetValueFromIndex(index);
}

void TWideStrings::SetValue(const WideString& name, const WideString& value) {
    int index = IndexOfName(name);
    // An empty value removes the item, so "name=" is never stored by this call.
    if (value.empty()) {
        if (index >= 0) Delete(index);
        return;
    }
    // A placeholder is added so that new and existing names share the Put below. Put keeps an
    // existing item's object but takes the name as spelled here: setting "NAME" to "2" turns
    // "Name=1" into "NAME=2".
    if (index < 0) index = Add(WideString());
    Put(index, name + u"=" + value);
}

// The text after the item's own name and its '='.
WideString TWideStrings::GetValueFromIndex(int index) const {
    if (index < 0) return {};
    const WideString item = Get(index);
    const size_t separator = item.find(u'=');
    // Later "=" signs belong to the value: "a=b=c" gives "b=c".
    return separator == WideString::npos ? WideString() : item.substr(separator + 1);
}

void TWideStrings::SetValueFromIndex(int index, const WideString& value) {
    if (value.empty()) {
        if (index >= 0) Delete(index);
        return;
    }
    // A negative index appends a new item, except with an empty value, where nothing happens.
    if (index < 0) index = Add(WideString());
    Put(index, GetName(index) + u"=" + value);
}

// --- Delimited text

WideString TWideStrings::DelimitedText(char16_t delimiter, char16_t quote) const {
    const int count = GetCount();
    // A lone empty item would otherwise give an empty text, which SetDelimitedText reads as no
    // items at all.
    if (count == 1 && Get(0).empty()) return WideString(2, quote);
    WideString text;
    for (int i = 0; i < count; ++i) {
        const WideString item = Get(i);
        const bool quoted = std::any_of(item.begin(), item.end(), [&](char16_t c) {
            // Blanks force quotes as well, since SetDelimitedText ends an unquoted item at a
            // blank. With "," and a double quote, the items a b and c become "a b",c.
            return (c >= 1 && c <= 0x20) || c == quote || c == delimiter;
        });
        text += (quoted ? WideQuotedStr(item, quote) : item) + delimiter;
    }
    // Each item was followed by a delimiter, so the last one is taken off.
    if (!text.empty()) text.pop_back();
    return text;
}

WideString TWideStrings::GetDelimitedText() const {
    return DelimitedText(GetDelimiter(), GetQuoteChar());
}

// Works with fixed characters and leaves the list's own delimiter and quote alone, unlike
// SetCommaText, which changes both for later calls.
WideString TWideStrings::GetCommaText() const { return DelimitedText(u',', u'"'); }

void TWideStrings::SetDelimitedText(const WideString& text) {
    const char16_t delimiter = GetDelimiter();
    const char16_t quote = GetQuoteChar();
    auto skipBlanks = [](const char16_t*& p) {
        while (*p >= 1 && *p <= 0x20)
            ++p;
    };
    rtl::TUpdateBatch batch(*this);
    Clear();
    const char16_t* p = text.c_str();
    skipBlanks(p);
    while (*p != 0) {
        if (*p == quote) {
            Add(WideExtractQuotedStr(p, quote));
        } else {
            const char16_t* start = p;
            // A blank ends an item just as the delimiter does, so "a b,c" gives a, b and c. At a
            // delimiter the item is empty, which is how ",a" yields an empty first item.
            while (*p > 0x20 && *p != delimiter)
                ++p;
            Add(WideString(start, p));
        }
        skipBlanks(p);
        if (*p == 0 || *p != delimiter) continue; // a NUL delimiter never reads past the end
        // The loop ends at the NUL, so the empty item after a closing delimiter has to be added
        // here: "a," gives "a" and an empty item.
        if (p[1] == 0) Add(WideString());
        ++p;
        skipBlanks(p);
    }
}

void TWideStrings::SetCommaText(const WideString& text) {
    SetDelimiter(u',');
    SetQuoteChar(u'"');
    SetDelimitedText(text);
}

// --- Files and streams

void TWideStrings::LoadFromFile(const WideString& fileName) {
    // The file is opened before the list is touched; LoadFromStream does the clearing.
    TUcFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

void TWideStrings::LoadFromStream(TStream& stream) {
    rtl::TUpdateBatch batch(*this);
    // Reading starts at the stream's current position. The bytes are read and decoded before
    // SetTextStr clears the list, so an exception up to then leaves the items in place.
    SetTextStr(UCS2ToWideString(ReadStreamRest(stream)));
    batch.End();
}

void TWideStrings::SaveToFile(const WideString& fileName) {
    WriteWholeFile(fileName, [this](TStream& stream) { SaveToStream(stream); });
}

void TWideStrings::SaveToStream(TStream& stream) {
    WriteStreamBytes(stream, WideStringToUCS2(GetTextStr()));
}

// --- Updates, assignment, adapter, errors

void TWideStrings::BeginUpdate() {
    // Calls nest: the state is set when the count leaves 0 and reset when it returns to 0, so
    // inner pairs, like SetTextStr's within LoadFromStream, change the count alone. Each
    // BeginUpdate needs its EndUpdate.
    if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TWideStrings::EndUpdate() {
    if (--FUpdateCount == 0) SetUpdateState(false);
}

void TWideStrings::Assign(const TPersistent* source) {
    if (const auto* strings = dynamic_cast<const TWideStrings*>(source)) {
        rtl::TUpdateBatch batch(*this);
        Clear();
        FQuoteChar = strings->FQuoteChar;
        FDelimiter = strings->FDelimiter;
        AddStrings(*strings);
        batch.End();
        return;
    }
    if (const auto* strings = dynamic_cast<const TStrings*>(source)) {
        rtl::TUpdateBatch batch(*this);
        Clear();
        // Widened unit for unit.
        SetQuoteChar(static_cast<unsigned char>(strings->QuoteChar()));
        // Without the cast, a signed char of 0xAB would be sign-extended to 0xFFAB instead of
        // becoming 0x00AB.
        SetDelimiter(static_cast<unsigned char>(strings->Delimiter()));
        AddStrings(*strings);
        batch.End();
        return;
    }
    TPersistent::Assign(source);
}

void TWideStrings::AssignTo(TPersistent* dest) const {
    if (auto* strings = dynamic_cast<TWideStrings*>(dest)) {
        // Handing back to Assign cannot loop, because Assign handles a wide list source itself.
        strings->Assign(this);
        return;
    }
    if (auto* strings = dynamic_cast<TStrings*>(dest)) {
        rtl::TUpdateBatch batch(*strings);
        strings->Clear();
        // The ANSI list holds one char for each of these, so a unit that narrows to nothing
        // becomes "?".
        strings->SetQuoteChar(NarrowUnit(GetQuoteChar()));
        strings->SetDelimiter(NarrowUnit(GetDelimiter()));
        for (int i = 0; i < GetCount(); ++i)
            strings->AddObject(WideStringToStringEx(Get(i), CP_ACP), GetObject(i));
        batch.End();
        return;
    }
    TPersistent::AssignTo(dest);
}

void TWideStrings::SetStringsAdapter(std::shared_ptr<IWideStringsAdapter> adapter) {
    // The old adapter is told to let go while it is still held, since the next line may destroy
    // it. The new one receives a bare pointer to this list, which is why the destructor passes
    // null through here.
    if (FAdapter) FAdapter->ReleaseStrings();
    FAdapter = std::move(adapter);
    if (FAdapter) FAdapter->ReferenceStrings(this);
}

void TWideStrings::Error(const WideString& message, int data) const {
    WideString text = message;
    // The first "%d" is replaced by the number, and a message without one is thrown unchanged.
    // Move relies on this call not returning.
    const size_t at = text.find(u"%d");
    if (at != WideString::npos) {
        const std::string digits = std::to_string(data);
        text.replace(at, 2, WideString(digits.begin(), digits.end()));
    }
    throw EStringListError(text);
}
