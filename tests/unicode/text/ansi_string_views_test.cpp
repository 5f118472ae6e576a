/*
 * Reads and changes a wide string list through eight-bit views of it. A change made through a view
 * shows up in the list, and a read converts the list's current text to the view's code page, so
 * several views can serve one list. The tests go on to change notices, files and assignment
 * between wide and narrow lists. The expected bytes, such as \x80 for the euro sign, need
 * Windows-1252 as the default code page.
 */
#include "unicode/text/ansi_string_views.h"

#include <gtest/gtest.h>
#include <vector>

#include "platform/rtl/strings.h"
#include "support/temp_dir.h"
#include "unicode/text/uc_string_list.h"
#include "unicode/text/wide_conversions.h"
#include "unicode/text/wide_strings_items.h"

namespace {

using testsupport::ItemsOf;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

TEST(AnsiStringsView, ItemsConvertBothWays) {
    TUcStringList list;
    list.Add(u"€ ω");
    auto& view = list.AnsiStrings();
    EXPECT_EQ(view.GetCount(), 1);
    EXPECT_EQ(view.Get(0), "\x80 ?"); // omega is not in Windows-1252
    view.Put(0, "caf\xE9");
    view.Insert(0, "first");
    view.Add("\x9C");
    EXPECT_EQ(ItemsOf(list), (std::vector<WideString>{u"first", u"café", u"œ"}));
    // Found although the ASCII letters differ in case.
    EXPECT_EQ(view.IndexOf("CAF\xE9"), 1);
    view.Delete(0);
    EXPECT_EQ(view.GetText(), "caf\xE9\r\n\x9C\r\n");

    TAnsiStringsForWideStringsAdapter utf8(list, CP_UTF8);
    EXPECT_EQ(utf8.Get(0), "caf\xC3\xA9");
    EXPECT_EQ(utf8.AdapterCodePage(), CP_UTF8);
    EXPECT_EQ(view.AdapterCodePage(), DefaultSystemCodePage());
}

TEST(AnsiStringsView, ChangesNotifyTheWideListOncePerBatch) {
    TUcStringList list;
    int changed = 0;
    list.SetOnChange([&](TUcStringList&) { ++changed; });
    list.AnsiStrings().SetText("a\r\nb\r\nc");
    // Three lines arrive but one notice goes out, so SetText must group its changes.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(list.GetCount(), 3);
}

TEST(AnsiStringsView, FilesInAnyCodePage) {
    TempDir dir;
    TUcStringList list;
    list.SetTextStr(u"é\r\nx");
    auto& view = list.AnsiStrings();

    view.SaveToFileEx(dir.Wide("utf8.txt"), CP_UTF8);
    EXPECT_EQ(ReadBytes(dir.Path() / "utf8.txt"), "\xEF\xBB\xBF\xC3\xA9\r\nx\r\n");
    view.LoadFromFileEx(dir.Wide("utf8.txt"), CP_UTF8); // no mark is skipped here
    // Saving wrote the UTF-8 mark and loading kept it as text, so a save and a load do not give
    // the same first item back.
    EXPECT_EQ(ItemsOf(list), (std::vector<WideString>{u"\uFEFFé", u"x"}));

    list.SetTextStr(u"é");
    view.SaveToFile(dir.Wide("ansi.txt")); // the view's code page
    EXPECT_EQ(ReadBytes(dir.Path() / "ansi.txt"), "\xE9\r\n");
    WriteBytes(dir.Path() / "ansi.txt", "\x80\r\nz");
    view.LoadFromFile(dir.Wide("ansi.txt"));
    // The last line counts as an item even without a line break after it.
    EXPECT_EQ(ItemsOf(list), (std::vector<WideString>{u"€", u"z"}));
}

TEST(AnsiStringsView, WideAndEightBitListsAssignEachOther) {
    int tag = 0;
    TStringList narrow;
    narrow.SetDelimiter(';');
    narrow.SetQuoteChar('\'');
    narrow.AddObject("caf\xE9", &tag);
    narrow.Add("b");

    TUcStringList wide;
    wide.Add(u"old");
    wide.Assign(&narrow);
    EXPECT_EQ(ItemsOf(wide), (std::vector<WideString>{u"café", u"b"}));
    EXPECT_EQ(wide.GetObject(0), &tag);
    EXPECT_EQ(wide.GetDelimiter(), u';');
    EXPECT_EQ(wide.GetQuoteChar(), u'\'');

    wide.Add(u"ω");
    TStringList back;
    back.Add("old");
    back.Assign(&wide);
    // Assign drops "old" first, and the omega, absent from the code page, comes back as a question
    // mark.
    EXPECT_EQ(back.GetText(), "caf\xE9\r\nb\r\n?\r\n");
    EXPECT_EQ(back.GetObject(0), &tag);
    EXPECT_EQ(back.Delimiter(), ';');

    TUcStringList other;
    other.SetAnsiStrings(narrow);
    EXPECT_EQ(ItemsOf(other), (std::vector<WideString>{u"café", u"b"}));
}

} // namespace
