/*
 * Tests the string list's text form, in which every item ends with CR LF, its edits by index and
 * its round trip through a stream.
 */
#include "platform/rtl/strings.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace {

TEST(StringList, TextLinesAndItems) {
    TStringList list;
    // CR LF, a lone CR and a lone LF each end a line. The last CR follows an LF, so it ends a
    // fifth, empty line.
    list.SetText("a\r\nb\rc\nd\n\r");
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.GetText(), "a\r\nb\r\nc\r\nd\r\n\r\n");
    list.SetText(std::string("x\0y", 3)); // a NUL ends the text
    EXPECT_EQ(list.GetText(), "x\r\n");
    list.Insert(0, "First");
    EXPECT_EQ(list.IndexOf("FIRST"), 0);
    EXPECT_EQ(list.IndexOf("none"), -1);
    list.Put(1, "y");
    list.Delete(0);
    EXPECT_EQ(list.GetText(), "y\r\n");
    EXPECT_THROW(list.Get(1), EStringListError);
    EXPECT_THROW(list.Insert(3, "z"), EStringListError);
}

TEST(StringList, StreamsHoldTheText) {
    TStringList list;
    list.Add("one");
    list.Add("two");
    TMemoryStream stream;
    list.SaveToStream(stream);
    stream.SetPosition(0);
    TStringList copy;
    copy.LoadFromStream(stream);
    EXPECT_EQ(copy.GetText(), "one\r\ntwo\r\n");
}

} // namespace
