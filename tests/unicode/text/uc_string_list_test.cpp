/*
 * These tests fix the behaviour of the wide string list: how files and streams are decoded and
 * written, how text is split into items, and how sorting, name and value pairs, delimited text,
 * objects and change events work. Most tests are tables whose rows start from a fresh list, so
 * settings never carry over from one row to the next. File tests load bytes written by hand,
 * compare the items, then save and compare the exact bytes. The failure tests also check that the
 * list, the file on disk and the pending update batch are left in a usable state.
 */
#include "unicode/text/uc_string_list.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_io.h"
#include "support/system_code_page.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"
#include "unicode/text/wide_pchar.h"
#include "unicode/text/wide_strings_items.h"

namespace {

using testsupport::ItemsOf;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;
using Items = std::vector<WideString>;

// Items go in through Add, so they keep the given order only while the list is unsorted; the tests
// here sort after filling.
void Fill(TWideStrings& list, const Items& items) {
    for (const WideString& item : items)
        list.Add(item);
}

// The file form written for items: FF FE, then each item and CR LF in UTF-16LE.
std::string FileForm(const Items& items) {
    std::string bytes = "\xFF\xFE";
    for (const WideString& item : items)
        for (char16_t unit : item + u"\r\n") {
            // The low byte goes first, so U+20AC becomes AC 20.
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
    return bytes;
}

// The size is passed explicitly because the literals contain NUL bytes, at which a construction
// from a bare pointer would stop.
std::string Bytes(const char* bytes, size_t size) { return std::string(bytes, size); }
// The argument must be a literal, not a pointer, since sizeof counts its characters; the 1 taken
// off is the terminating NUL. Adjacent literals are joined first, which lets a row be cut after a
// hex escape such as \xFF that would otherwise swallow a following letter like a or b.
#define BYTES(literal) Bytes(literal, sizeof(literal) - 1)

// `charSet` is the form the list should report after loading, which is independent of the form it
// writes.
struct FileCase {
    const char* label;
    std::string bytes;
    Items items;
    TUcStreamCharSet charSet;
};

TEST(UcStringListFile, ReadsEveryFormAndWritesUtf16LeWithMark) {
    // A line end closes the item before it, so a final CR LF adds no blank item, while two in a
    // row add one. CR LF counts as one end but LF CR as two, hence the empty item between "e" and
    // "f". In the malformed UTF-8 row the lead byte C3 is followed by "(", so C3 alone becomes
    // U+FFFD and reading goes on. With an odd byte count the last half unit is dropped.
    const FileCase cases[] = {
        {"UTF-16LE, two lines",
         BYTES("\xFF\xFE"
               "a\0b\0\r\0\n\0c\0\r\0\n\0"),
         {u"ab", u"c"},
         csUnicode},
        {"UTF-16BE, last line without end",
         BYTES("\xFE\xFF"
               "\0a\0b\0\r\0\n\0\xE9"),
         {u"ab", u"é"},
         csUnicodeSwapped},
        {"UTF-8 with mark",
         BYTES("\xEF\xBB\xBF"
               "h\xC3\xA9\r\n\xE2\x82\xAC"),
         {u"hé", u"€"},
         csUtf8},
        {"UTF-8 pair in two three-byte forms, as WideStringToUTF8 writes it",
         BYTES("\xEF\xBB\xBF"
               "\xED\xA0\xBD\xED\xB8\x80\r\n\xF0\x9F\x98\x80"),
         {u"\U0001F600", u"\U0001F600"},
         csUtf8},
        {"UTF-8 malformed keeps the rest",
         BYTES("\xEF\xBB\xBF"
               "a\xC3(b\r\nkeep"),
         {u"a\uFFFD(b", u"keep"},
         csUtf8},
        {"no mark is Windows-1252",
         BYTES("caf\xE9 \x80\x81\r\nh\xC3\xA9"),
         {u"café €\u0081", u"hÃ©"},
         csAnsi},
        {"CR, LF, CR LF, U+2028, LF CR",
         BYTES("\xFF\xFE"
               "a\0\n\0b\0\r\0c\0\r\0\n\0d\0\x28\x20"
               "e\0\n\0\r\0f\0"),
         {u"a", u"b", u"c", u"d", u"e", u"", u"f"},
         csUnicode},
        {"blank last line",
         BYTES("\xFF\xFE"
               "a\0\r\0\n\0\r\0\n\0"),
         {u"a", u""},
         csUnicode},
        {"empty file", "", {}, csAnsi},
        {"mark only", BYTES("\xFF\xFE"), {}, csUnicode},
        {"one byte", BYTES("\xFF"), {u"ÿ"}, csAnsi},
        {"odd byte count",
         BYTES("\xFF\xFE"
               "a\0b"),
         {u"a"},
         csUnicode},
        {"NUL ends the text",
         BYTES("\xFF\xFE"
               "a\0\0\0b\0"),
         {u"a"},
         csUnicode},
    };
    TempDir dir;
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.label);
        WriteBytes(dir.Path() / "in.ini", c.bytes);
        TUcStringList list;
        list.LoadFromFile(dir.Wide("in.ini"));
        EXPECT_EQ(ItemsOf(list), c.items);
        // Without a mark the answer is csAnsi, even for the empty file and for a single FF byte,
        // which is half a mark.
        EXPECT_EQ(list.LastFileCharSet(), c.charSet);
        list.SaveToFile(dir.Wide("out.ini"));
        // Whatever form was read, the output is UTF-16LE with a mark, and a last line that had no
        // end gains CR LF.
        EXPECT_EQ(ReadBytes(dir.Path() / "out.ini"), FileForm(c.items));
    }
}

// A file without a mark from a Polish or a Russian timing PC: its letters
// when the system's page is the organiser's, and the same bytes written
// back through the 8-bit view in that page.
TEST(UcStringListFile, EightBitFilesReadInTheSystemCodePage) {
    // Both byte texts finish with CR LF because saving ends every item that way; otherwise the
    // bytes written back could not equal the input.
    const struct {
        unsigned CodePage;
        std::string Bytes;
        Items Lines;
    } cases[] = {
        {1250,
         BYTES("12;\xA3\xF3"
               "d\x9F;Ma\xB3gorzata\r\n13;\x8Ailhav\xFD;\x8A\xE1rka\r\n"),
         {u"12;Łódź;Małgorzata", u"13;Šilhavý;Šárka"}},
        {1251,
         BYTES("12;\xC8\xE2\xE0\xED\xEE\xE2;\xB8\xE6\r\n13;\xCF\xE5\xF2\xF0\xEE\xE2;\xA8\r\n"),
         {u"12;Иванов;ёж", u"13;Петров;Ё"}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.CodePage);
        // The page must be set before loading and remain until the 8-bit view has saved, since
        // both conversions depend on it.
        testsupport::ScopedSystemCodePage page(c.CodePage);
        WriteBytes(dir.Path() / "list.txt", c.Bytes);
        TUcStringList list;
        list.LoadFromFile(dir.Wide("list.txt"));
        EXPECT_EQ(ItemsOf(list), c.Lines);
        EXPECT_EQ(list.LastFileCharSet(), csAnsi);
        // The 8-bit view narrows the items to the system page again, so Ł, read from A3, has to
        // come out as A3.
        list.AnsiStrings().SaveToFile(dir.Wide("back.txt"));
        EXPECT_EQ(ReadBytes(dir.Path() / "back.txt"), c.Bytes);
        list.SaveToFile(dir.Wide("wide.txt"));
        EXPECT_EQ(ReadBytes(dir.Path() / "wide.txt"), FileForm(c.Lines));
    }
}

TEST(UcStringListFile, WritesExactBytes) {
    TempDir dir;
    TUcStringList list;
    // The last item is empty and must still produce its own CR LF, which is why the expected bytes
    // finish with two line ends.
    Fill(list, {u"[Parameters]", u"LANGUAGE=Français", u""});
    list.SaveToFile(dir.Wide("user.ini"));
    EXPECT_EQ(ReadBytes(dir.Path() / "user.ini"),
              BYTES("\xFF\xFE[\0P\0a\0r\0a\0m\0e\0t\0e\0r\0s\0]\0\r\0\n\0"
                    "L\0A\0N\0G\0U\0A\0G\0E\0=\0F\0r\0a\0n\0\xE7\0a\0i\0s\0\r\0\n\0\r\0\n\0"));
    list.Clear();
    list.SaveToFile(dir.Wide("user.ini"));
    // An empty list still writes the two bytes of the mark, so the file is not of zero length.
    EXPECT_EQ(ReadBytes(dir.Path() / "user.ini"), "\xFF\xFE");
}

TEST(UcStringListFile, FailuresLeaveListAndFileAsTheyWere) {
    TempDir dir;
    TUcStringList list;
    Fill(list, {u"kept"});
    EXPECT_THROW(list.LoadFromFile(dir.Wide("missing.ini")), EFOpenError);
    EXPECT_EQ(ItemsOf(list), (Items{u"kept"}));

    WriteBytes(dir.Path() / "user.ini", FileForm({u"old"}));
    {
        // The hook raises just before the finished temporary file is renamed over the target, the
        // last moment at which the old file is still intact. The enclosing block removes the hook
        // again, so the save further down fails for its own reason.
        rtl::TScopedBeforeRenameHook failing(
            [](const AnsiString&) { throw EWriteError(u"disk full"); });
        EXPECT_THROW(list.SaveToFile(dir.Wide("user.ini")), EWriteError);
    }
    EXPECT_EQ(ReadBytes(dir.Path() / "user.ini"), FileForm({u"old"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}),
              1); // no temporary left

    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    try {
        // The name is relative, and the message must nevertheless carry the full path.
        list.SaveToFile(u"nofolder/user.ini");
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), u"Impossible de créer le fichier " + dir.Wide("nofolder/user.ini"));
    }
    std::filesystem::current_path(previous);
}

TEST(UcStringListFile, StreamsWithAndWithoutMark) {
    TMemoryStream stream;
    stream.Write("xx", 2); // reading starts at the position
    stream.Write("\xFF\xFE"
                 "a\0",
                 4);
    stream.SetPosition(2);
    TUcStringList list;
    // The four bytes from position 2 decode to two units, U+FEFF and "a", and both stay in the
    // item.
    list.LoadFromStream_BOM(stream, false); // no detection: the mark is text
    EXPECT_EQ(ItemsOf(list), (Items{u"\uFEFFa"}));

    TMemoryStream out;
    // The leading FF FE in the output comes from the item itself, which begins with U+FEFF. Had a
    // mark been written as well, those two bytes would appear twice.
    list.SaveToStream_BOM(out, false);
    EXPECT_EQ(std::string(static_cast<const char*>(out.Memory()), 8), BYTES("\xFF\xFE"
                                                                            "a\0\r\0\n\0"));

    TMemoryStream plain; // the base list reads and writes UTF-16LE without a mark
    plain.Write("b\0\n\0c\0", 6);
    plain.SetPosition(0);
    TUcStringList copy;
    // The qualified call picks the base class's reader instead of the one TUcStringList offers, so
    // these bytes are taken as UTF-16LE although no mark precedes them.
    copy.TWideStrings::LoadFromStream(plain);
    EXPECT_EQ(ItemsOf(copy), (Items{u"b", u"c"}));
}

TEST(UcStringList, TextSplitsAndJoinsLines) {
    TUcStringList list;
    // LF CR makes two line ends and so yields the empty item after "b". The U+2028 directly after
    // CR LF belongs to that same end and adds no item between "c" and "d".
    list.SetTextStr(u"a\r\nb\n\rc\r\n\u2028d");
    EXPECT_EQ(ItemsOf(list), (Items{u"a", u"b", u"", u"c", u"d"}));
    // Joining writes CR LF after each item, the last one included, whichever separators the text
    // came with.
    EXPECT_EQ(list.GetTextStr(), u"a\r\nb\r\n\r\nc\r\nd\r\n");
    list.SetTextW(u"x\ny");
    EXPECT_EQ(ItemsOf(list), (Items{u"x", u"y"}));
    // A null pointer counts as empty text and clears the list.
    list.SetTextW(nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetTextStr(), u"");
}

// `added` is the order of the Add calls, `expected` the order of the list afterwards.
struct SortedCase {
    const char* label;
    bool caseSensitive;
    TDuplicates duplicates;
    Items added;
    Items expected;
};

TEST(UcStringList, SortedAddsFollowTheDuplicatePolicy) {
    // In the first row "a" and "B" are dropped because "A" and "b" are already there, so the
    // spelling added first survives. With case sensitivity small letters come before their
    // capitals, unlike in code unit order. When duplicates are accepted, an equal item goes before
    // the one present: "B" lands ahead of "b". The locale row compares letters before accents and
    // case: c, t, v after the initial e.
    const SortedCase cases[] = {
        {"ignore, case-insensitive",
         false,
         dupIgnore,
         {u"b", u"A", u"a", u"c", u"B"},
         {u"A", u"b", u"c"}},
        {"ignore, case-sensitive", true, dupIgnore, {u"b", u"A", u"a", u"b"}, {u"a", u"A", u"b"}},
        {"accept", false, dupAccept, {u"b", u"a", u"B"}, {u"a", u"B", u"b"}},
        {"locale order",
         false,
         dupIgnore,
         {u"zèbre", u"école", u"Eve", u"etre"},
         {u"école", u"etre", u"Eve", u"zèbre"}},
    };
    for (const SortedCase& c : cases) {
        SCOPED_TRACE(c.label);
        TUcStringList list;
        list.SetCaseSensitive(c.caseSensitive);
        list.SetDuplicates(c.duplicates);
        // Sorting is switched on while the list is still empty, so each Add has to find its own
        // place and apply the duplicate policy.
        list.SetSorted(true);
        for (const WideString& s : c.added)
            list.Add(s);
        EXPECT_EQ(ItemsOf(list), c.expected);
    }
}

TEST(UcStringList, FindIndexOfAndDuplicateErrors) {
    TUcStringList list;
    Fill(list, {u"delta", u"Alpha", u"charlie", u"bravo"});
    EXPECT_EQ(list.IndexOf(u"CHARLIE"), 2); // unsorted: scan
    list.SetSorted(true);
    EXPECT_EQ(ItemsOf(list), (Items{u"Alpha", u"bravo", u"charlie", u"delta"}));
    // Starting from -1 shows that Find really writes the index, also when it returns false.
    int index = -1;
    EXPECT_TRUE(list.Find(u"BRAVO", index));
    EXPECT_EQ(index, 1);
    // "casa" belongs between "bravo" at 1 and "charlie" at 2, so the insertion index is 2.
    EXPECT_FALSE(list.Find(u"casa", index));
    EXPECT_EQ(index, 2); // where it would go
    EXPECT_EQ(list.IndexOf(u"echo"), -1);
    EXPECT_EQ(list.Add(u"alpha"), 0); // dupIgnore: the existing index
    EXPECT_EQ(list.GetCount(), 4);

    list.SetDuplicates(dupError);
    try {
        list.Add(u"DELTA");
        FAIL() << "accepted a duplicate";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), u"La liste de chaînes n'autorise pas les doublons");
    }
    EXPECT_EQ(list.GetCount(), 4);
    // Put, Insert and Move would let the caller break the order, so a sorted list refuses them
    // even for valid indexes.
    EXPECT_THROW(list.Put(0, u"x"), EStringListError);
    EXPECT_THROW(list.Insert(0, u"x"), EStringListError);
    EXPECT_THROW(list.Move(3, 0), EStringListError);
    EXPECT_EQ(ItemsOf(list), (Items{u"Alpha", u"bravo", u"charlie", u"delta"})); // nothing lost

    list.SetCaseSensitive(true); // re-sorted under the new order, Find still works
    list.SetDuplicates(dupAccept);
    // With small letters first and duplicates accepted, the list becomes Alpha, bravo, bravo,
    // Bravo, charlie, delta, which puts "Bravo" at 3.
    list.Add(u"bravo");
    list.Add(u"Bravo");
    EXPECT_EQ(list.IndexOf(u"Bravo"), 3);
    EXPECT_EQ(list.IndexOf(u"BRAVO"), -1);
}

TEST(UcStringList, IndexErrorsNameTheIndex) {
    TUcStringList list;
    Fill(list, {u"a", u"b"});
    struct Case {
        const char* label;
        std::function<void()> call;
        const char16_t* message;
    };
    // The message names the index at fault, not simply the first argument: Exchange(0, 5) reports
    // 5 and Move(0, 2) reports 2, as the last valid index is 1.
    const Case cases[] = {
        {"get", [&] { list.Get(2); }, u"Indice de liste hors limites (2)"},
        {"delete at count", [&] { list.Delete(2); }, u"Indice de liste hors limites (2)"},
        {"put", [&] { list.Put(-1, u"x"); }, u"Indice de liste hors limites (-1)"},
        {"insert past count", [&] { list.Insert(3, u"x"); }, u"Indice de liste hors limites (3)"},
        {"exchange", [&] { list.Exchange(0, 5); }, u"Indice de liste hors limites (5)"},
        {"object", [&] { list.GetObject(9); }, u"Indice de liste hors limites (9)"},
        {"move past the end", [&] { list.Move(0, 2); }, u"Indice de liste hors limites (2)"},
        {"move from before the start", [&] { list.Move(-1, 0); },
         u"Indice de liste hors limites (-1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const EStringListError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        // A refused call must leave the items untouched, which also gives the next row the same
        // start.
        EXPECT_EQ(ItemsOf(list), (Items{u"a", u"b"}));
    }
    list.Insert(2, u"c"); // at Count is accepted
    EXPECT_EQ(ItemsOf(list), (Items{u"a", u"b", u"c"}));
}

TEST(UcStringList, ItemsCarryObjectsThroughMoves) {
    // The list only carries these addresses along; the tests compare pointers and never read
    // through them.
    int one = 1, two = 2;
    TUcStringList list;
    list.AddObject(u"one", &one);
    list.AddObject(u"two", &two);
    list.Add(u"three");
    // The order goes from one, two, three to two, one, three; moving index 0 to 2 then gives one,
    // three, two.
    list.Exchange(0, 1);
    EXPECT_EQ(list.GetObject(0), &two);
    list.Move(0, 2);
    EXPECT_EQ(ItemsOf(list), (Items{u"one", u"three", u"two"}));
    EXPECT_EQ(list.GetObject(2), &two);
    EXPECT_EQ(list.IndexOfObject(&one), 0);
    // Put replaces the text alone, and the object stays with its position.
    list.Put(0, u"uno");
    EXPECT_EQ(list.GetObject(0), &one);

    TUcStringList copy;
    // Assign takes over the objects as well as the texts.
    copy.Assign(&list);
    EXPECT_TRUE(copy.Equals(list));
    EXPECT_EQ(copy.GetObject(2), &two);
    copy.Put(0, u"UNO");
    EXPECT_FALSE(copy.Equals(list)); // unit for unit
}

// `index` is the position expected after any sorting, or -1 when no item has the name.
struct NameValueCase {
    const char* label;
    bool caseSensitive;
    bool sorted;
    WideString name;
    WideString value;
    int index;
};

TEST(UcStringList, NamesAndValues) {
    // A name ends at the first "=", so "x=1=2" has the value "1=2". "plain" contains no "=" and
    // cannot be found as a name. Sorting leaves these four items in the order they were filled,
    // which is why "x" is at 3 in the sorted row too.
    const NameValueCase cases[] = {
        {"first of two cases", false, false, u"KEY", u"lower", 0},
        {"exact case", true, false, u"KEY", u"upper", 1},
        {"value holding '='", false, false, u"x", u"1=2", 3},
        {"no such name", false, false, u"none", u"", -1},
        {"sorted", false, true, u"X", u"1=2", 3},
        {"item without '=' has no name", false, false, u"plain", u"", -1},
    };
    for (const NameValueCase& c : cases) {
        SCOPED_TRACE(c.label);
        TUcStringList list;
        Fill(list, {u"key=lower", u"KEY=upper", u"plain", u"x=1=2"});
        list.SetCaseSensitive(c.caseSensitive);
        list.SetSorted(c.sorted);
        EXPECT_EQ(list.GetValue(c.name), c.value);
        const int index = list.IndexOfName(c.name);
        EXPECT_EQ(index, c.index);
        // Passing on the -1 of a failed search gives an empty value instead of an index error.
        EXPECT_EQ(list.GetValueFromIndex(index), index < 0 ? u"" : c.value);
    }
}

TEST(UcStringList, SetValueAddsReplacesAndDeletes) {
    TUcStringList list;
    list.SetValue(u"A", u"1");
    list.SetValue(u"B", u"2");
    // The name matches "A" without regard to case, and the whole item is rewritten, so it takes
    // the new spelling "a".
    list.SetValue(u"a", u"3");
    EXPECT_EQ(ItemsOf(list), (Items{u"a=3", u"B=2"}));
    list.SetValueFromIndex(1, u"4");
    // Index -1 appends an item with an empty name, giving "=5".
    list.SetValueFromIndex(-1, u"5");
    EXPECT_EQ(ItemsOf(list), (Items{u"a=3", u"B=4", u"=5"}));
    // An empty value deletes the item. With "B=4" gone, "=5" moves down to index 1 and is the one
    // removed by the next call.
    list.SetValue(u"b", u"");
    list.SetValueFromIndex(1, u"");
    EXPECT_EQ(ItemsOf(list), (Items{u"a=3"}));
    EXPECT_EQ(list.GetName(0), u"a");
}

TEST(UcStringList, NotificationsOncePerBatch) {
    TUcStringList list;
    int changing = 0, changed = 0;
    list.SetOnChanging([&](TUcStringList&) { ++changing; });
    list.SetOnChange([&](TUcStringList&) { ++changed; });
    list.Clear(); // empty: nothing at all
    EXPECT_EQ(changing + changed, 0);
    list.Add(u"a");
    EXPECT_EQ(changing, 1);
    EXPECT_EQ(changed, 1);

    // The old item is replaced by three new ones, yet each event fires just once because the whole
    // replacement is one batch.
    list.SetTextStr(u"x\r\ny\r\nz");
    EXPECT_EQ(changing, 2);
    EXPECT_EQ(changed, 2);

    list.BeginUpdate();
    list.Clear();
    list.Add(u"b");
    EXPECT_EQ(changing, 3); // at BeginUpdate
    EXPECT_EQ(changed, 2);
    // The Clear and the Add made since BeginUpdate are reported together here by a single change
    // event.
    list.EndUpdate();
    EXPECT_EQ(changed, 3);

    EXPECT_THROW(list.Delete(7), EStringListError); // checked before notifying
    EXPECT_EQ(changing, 3);
}

TEST(UcStringList, AChangeEventThatRaisesReachesTheCallerOfTheBatch) {
    TUcStringList list;
    list.SetOnChange([](TUcStringList&) { throw EConvertError(u"refused"); });
    TMemoryStream stream;
    WriteStreamBytes(stream, FileForm({u"a"}));
    stream.SetPosition(0);
    // The event fires when loading ends its batch, after the items are in place, so the caller
    // gets the exception and the list still holds "a".
    EXPECT_THROW(list.LoadFromStream(stream), EConvertError);
    EXPECT_EQ(ItemsOf(list), Items{u"a"});
    list.SetOnChange(nullptr);
    list.Add(u"b"); // the batch was ended
    EXPECT_EQ(ItemsOf(list), (Items{u"a", u"b"}));
}

TEST(UcStringList, AChangeEventThatRaisesWhileAFailureEndsTheBatchIsTraced) {
    testsupport::TraceCapture traces;
    TUcStringList list;
    list.Add(u"a");
    // The event is set only after "a" has been added, because that Add would otherwise raise.
    list.SetOnChange([](TUcStringList&) { throw EConvertError(u"refused"); });
    // The first failure reaches the caller; the event's is traced.
    EXPECT_THROW(list.Move(0, 5), EStringListError);
    // Only one exception can reach the caller, so the second is kept as a trace naming the step
    // that failed and its message.
    EXPECT_EQ(traces.Texts(), std::vector<WideString>{u"TUpdateBatch Error (EndUpdate) : refused"});
}

TEST(UcStringList, SortsWithACustomCompareAndGrowsInSteps) {
    TUcStringList list;
    Fill(list, {u"10", u"9", u"100", u"1"});
    auto number = [](TUcStringList& l, int i) {
        const WideString text = l.Get(i);
        return std::stoi(std::string(text.begin(), text.end()));
    };
    // The sign of the difference decides the order, so 9 comes before 10; Sort below goes back to
    // comparing text, where "9" follows "100".
    list.CustomSort([&](TUcStringList& l, int a, int b) { return number(l, a) - number(l, b); });
    EXPECT_EQ(ItemsOf(list), (Items{u"1", u"9", u"10", u"100"}));
    list.Sort();
    EXPECT_EQ(ItemsOf(list), (Items{u"1", u"10", u"100", u"9"}));

    TUcStringList grown;
    std::vector<int> capacities;
    for (int i = 0; i < 90; ++i) {
        grown.Add(u"x");
        if (capacities.empty() || capacities.back() != grown.GetCapacity())
            capacities.push_back(grown.GetCapacity());
    }
    // Capacity grows by 4 up to 12, then by 16 up to 76, and from there by a quarter: 76 + 19 =
    // 95, enough for the 90 items.
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95}));
}

// `written` can differ from `text`, because writing normalises blanks and quotes.
struct DelimitedCase {
    const char* label;
    WideString text;
    Items items;
    WideString written;
};

TEST(UcStringList, CommaTextReadsAndWrites) {
    // Blanks separate items as commas do unless they are quoted, and a doubled quote stands for
    // one. On writing, an item is quoted when it holds a comma, blank, quote or control unit. A
    // single empty item is written as two quotes, since empty text already means an empty list;
    // next to other items an empty one needs no quotes.
    const DelimitedCase cases[] = {
        {"plain", u"a,b,c", {u"a", u"b", u"c"}, u"a,b,c"},
        {"blanks around quoted items",
         u"  \"x y\" , \"q\"\"q\"  ",
         {u"x y", u"q\"q"},
         u"\"x y\",\"q\"\"q\""},
        {"a blank separates", u"a b,c", {u"a", u"b", u"c"}, u"a,b,c"},
        {"empty between delimiters", u"a,,b", {u"a", u"", u"b"}, u"a,,b"},
        {"delimiter at the very end", u"a,", {u"a", u""}, u"a,"},
        {"quoted delimiter", u"\"1,5\",x", {u"1,5", u"x"}, u"\"1,5\",x"},
        {"one empty item", u"\"\"", {u""}, u"\"\""},
        {"empty", u"", {}, u""},
        {"control unit is quoted", u"\"a\tb\"", {u"a\tb"}, u"\"a\tb\""},
    };
    for (const DelimitedCase& c : cases) {
        SCOPED_TRACE(c.label);
        TUcStringList list;
        list.SetCommaText(c.text);
        EXPECT_EQ(ItemsOf(list), c.items);
        EXPECT_EQ(list.GetCommaText(), c.written);
    }
}

TEST(UcStringList, DelimitedTextUsesTheListsDelimiterAndQuote) {
    TUcStringList list;
    list.SetDelimiter(u';');
    list.SetQuoteChar(u'\'');
    // The blank after the closing quote separates items as ";" would, while the comma is now an
    // ordinary character and "d,e" stays whole.
    list.SetDelimitedText(u"a;'b;c' d,e");
    EXPECT_EQ(ItemsOf(list), (Items{u"a", u"b;c", u"d,e"}));
    EXPECT_EQ(list.GetDelimitedText(), u"a;'b;c';d,e");
    // Comma text is written with "," and the double quote whatever the list's settings, so now
    // "d,e" needs quotes and "b;c" does not.
    EXPECT_EQ(list.GetCommaText(), u"a,b;c,\"d,e\"");
    EXPECT_EQ(list.GetDelimiter(), u';'); // GetCommaText leaves them as they were

    // The returned buffer belongs to the caller, who releases it with WStrDispose.
    char16_t* text = list.GetTextW();
    EXPECT_EQ(WideString(text), u"a\r\nb;c\r\nd,e\r\n");
    WStrDispose(text);
}

TEST(UcStringList, DelimitedTextEndsAtTheFirstNul) {
    TUcStringList list;
    list.SetDelimiter(u'\0');
    // The explicit length keeps the NUL and the "b" in the string. Even as the delimiter, a NUL
    // ends the text instead of separating items.
    list.SetDelimitedText(WideString(u"a\0b", 3));
    EXPECT_EQ(ItemsOf(list), (Items{u"a"}));
    list.SetDelimiter(u',');
    // Reading stops right after the comma, so the result is that of "a,": a delimiter at the very
    // end leaves an empty last item.
    list.SetDelimitedText(WideString(u"a,\0b", 4));
    EXPECT_EQ(ItemsOf(list), (Items{u"a", u""}));
}

// Records the list it was last told about. The pointer does not own the list, so it must be
// cleared by ReleaseStrings before the list goes away.
class TFollower : public IWideStringsAdapter {
public:
    void ReferenceStrings(TWideStrings* strings) override { Following = strings; }
    void ReleaseStrings() override { Following = nullptr; }
    TWideStrings* Following = nullptr;
};

TEST(UcStringList, AdapterIsToldWhenItStartsAndStopsFollowing) {
    auto first = std::make_shared<TFollower>();
    auto second = std::make_shared<TFollower>();
    {
        TUcStringList list;
        list.SetStringsAdapter(first);
        EXPECT_EQ(first->Following, &list);
        // Replacing the adapter has to release the old one, which would otherwise keep pointing at
        // a list it no longer follows.
        list.SetStringsAdapter(second);
        EXPECT_EQ(first->Following, nullptr);
        EXPECT_EQ(second->Following, &list);
    }
    // The list has been destroyed at the end of the block, and its adapter must have been released
    // by then.
    EXPECT_EQ(second->Following, nullptr);
}

TEST(UcStringList, EnumeratorVisitsEveryItem) {
    TUcStringList list;
    Fill(list, {u"a", u"b"});
    auto it = list.GetEnumerator();
    WideString seen;
    // The enumerator starts before the first item, so MoveNext has to come before each GetCurrent.
    while (it.MoveNext())
        seen += it.GetCurrent();
    EXPECT_EQ(seen, u"ab");
}

#undef BYTES

} // namespace
