/*
 * Checks the commands that work on a range of a board's module list: reordering, deleting, moving,
 * font steps, copying and pasting, and also rescaling the whole board. A test fills the board with
 * lettered texts, calls a command with the first and last row of a selection, counted from 1 and
 * both included, and reads the letters back. The module list and the window's children are read
 * separately, since the drawing order has to follow the list. Ranges may run past either end of
 * the list, as a grid selection can. The copy tests add a temporary folder whose copy.ini carries
 * the modules from copy to paste.
 */
#include "display/editors/layout_commands.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <tuple>

#include "display/modules/display_shape.h"
#include "display/modules/display_text.h"
#include "display/modules/module_factory.h"
#include "display/test_board.h"
#include "foundation/text_utils.h"
#include "platform/rtl/utf.h"
#include "support/ini_bytes.h"
#include "support/temp_dir.h"
#include "unicode/controls/uc_controls.h"

namespace {

using testsupport::IniBytes;

// A board of fixed texts named by letters, each at its own place.
class LayoutBoard : public ::testing::Test {
protected:
    // The place follows from the letter: A lies at left 0, B at 10 and D at 30, with the same top
    // for all. A text can thus be recognised by its left edge after a move or a paste.
    void Fill(const std::string& names) {
        for (const char name : names) {
            auto text = std::make_unique<TDisplayText>(Board);
            text->GetLabel().SetCaption(WideString(1, static_cast<char16_t>(name)));
            text->GetLabel().SetBounds(10 * (name - 'A'), 20, 50, 16);
            AppendModule(Board, std::move(text));
        }
    }
    // The letters of the modules in list order.
    std::string Order() {
        // A text's description has one character in front of the letter, which substr(1, 1) skips;
        // the loop runs from 1 because the modules are numbered from 1.
        std::string order;
        for (int i = 1; i <= Board.Modules.Count(); ++i)
            order += WideToUtf8(Board.Modules.Get(i)->GetDescription()).substr(1, 1);
        return order;
    }
    // The letters of the board window's children in drawing order.
    std::string Drawing() {
        std::string order;
        // The children count from 0, unlike the modules. The static_cast holds only while the
        // board carries nothing but texts.
        for (int i = 0; i < Board.Window.ControlCount(); ++i)
            order += WideToUtf8(static_cast<TUcLabel*>(Board.Window.Controls(i))->Caption());
        return order;
    }
    TUcLabel& Label(int i) { return static_cast<TDisplayText*>(Board.Modules.Get(i))->GetLabel(); }

    testsupport::TestBoard Board;
};

// A block moves up only if Top is above 1, and down only if Bottom is below the module count;
// otherwise the result is false and nothing changes. Rows beyond the list are left out: up 3..5 of
// ABCD takes C and D over B and gives ACDB, and down 0..1 moves A alone. Up 6..8 holds no module,
// yet reports true and leaves the order as it was.
TEST_F(LayoutBoard, UpAndDownSwapTheSelectedBlockAndRedrawInListOrder) {
    const struct {
        bool Up;
        int Top, Bottom;
        bool Moved;
        const char* Order;
    } cases[] = {
        {true, 1, 1, false, "ABCD"},  {false, 4, 4, false, "ABCD"}, {true, 0, 2, false, "ABCD"},
        {false, 3, 7, false, "ABCD"}, {true, 3, 5, true, "ACDB"},   {true, 2, 3, true, "BCAD"},
        {false, 1, 2, true, "CABD"},  {false, 0, 1, true, "BACD"},  {true, 6, 8, true, "ABCD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Up ? "up " : "down ") + std::to_string(c.Top) + ".." +
                     std::to_string(c.Bottom));
        // The fixture's board is shared by the cases, so it is emptied before it is filled again.
        Board.ClearModules();
        Fill("ABCD");
        const bool moved =
            c.Up ? MoveModulesUp(Board, c.Top, c.Bottom) : MoveModulesDown(Board, c.Top, c.Bottom);
        EXPECT_EQ(moved, c.Moved);
        EXPECT_EQ(Order(), c.Order);
        EXPECT_EQ(Drawing(), c.Order);
    }
}

// The size is the range cut to the existing modules, last - first + 1: 3..9 of four modules
// becomes 3..4 and gives 2, while 5..7 gives 4 - 5 + 1 = 0 and 6..7 gives -1. Callers must
// therefore take 0 and below as nothing selected.
TEST_F(LayoutBoard, DeleteTakesTheSelectedModulesThatExist) {
    const struct {
        int Top, Bottom;
        int Size;
        const char* Left;
    } cases[] = {
        {2, 3, 2, "AD"}, {0, 1, 1, "BCD"}, {3, 9, 2, "AB"}, {5, 7, 0, "ABCD"}, {6, 7, -1, "ABCD"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Left);
        Board.ClearModules();
        Fill("ABCD");
        EXPECT_EQ(SelectedModules(Board, c.Top, c.Bottom).Size(), c.Size);
        DeleteModules(Board, c.Top, c.Bottom);
        EXPECT_EQ(Order(), c.Left);
        EXPECT_EQ(Drawing(), c.Left);
    }
}

TEST_F(LayoutBoard, MoveAndFontStepsReachOnlyTheSelectedModules) {
    Fill("ABCD");
    MoveModules(Board, 2, 3, 5, -2);
    // Rows 9 to 12 hold no module, so this large step must leave no trace in the positions below.
    MoveModules(Board, 9, 12, 100, 100);
    // B goes from 10 to 15 and C from 20 to 25, both from top 20 to 18; A and D keep their places.
    const int lefts[] = {0, 15, 25, 30};
    const int tops[] = {20, 18, 18, 20};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(Label(i).Left(), lefts[i - 1]) << i;
        EXPECT_EQ(Label(i).Top(), tops[i - 1]) << i;
    }
    const int size = Label(1).Font().Size();
    // The range 3..9 is cut to C and D, and the step is added to the size each text has.
    ChangeModulesFontSize(Board, 3, 9, 1);
    ChangeModulesFontSize(Board, 1, 1, -1);
    EXPECT_EQ(Label(1).Font().Size(), size - 1);
    EXPECT_EQ(Label(2).Font().Size(), size);
    EXPECT_EQ(Label(3).Font().Size(), size + 1);
    EXPECT_EQ(Label(4).Font().Size(), size + 1);
    // Texts are no grids: the board's grid steps leave them alone.
    ChangeGridFontSizes(Board, 1);
    EXPECT_EQ(Label(2).Font().Size(), size);
}

class CopyBuffer : public LayoutBoard {
protected:
    std::u16string Buffer() const { return (Dir.Path() / "copy.ini").u16string(); }
    std::string BufferBytes() const { return testsupport::ReadBytes(Dir.Path() / "copy.ini"); }

    testsupport::TempDir Dir;
};

// The first copy writes B, C, D to sections 1 to 3, the second writes D over section 1 alone. The
// file then holds D, C, D with a count of 1, so the count, not the sections present, says what a
// paste may take.
TEST_F(CopyBuffer, ALaterShorterCopyKeepsTheOldSectionsButCountsOnlyItsOwn) {
    Fill("ABCD");
    CopyModules(Board, Buffer(), 2, 4);
    CopyModules(Board, Buffer(), 4, 4);
    // IniBytes puts two bytes in front of its lines; they belong at the start of the file only, so
    // substr(2) cuts them from the sections appended below.
    std::string expected = IniBytes({u"[Parameters]", u"COPY_COUNT=1"});
    for (const auto& [k, name, left] : {std::tuple{1, u'D', 30}, {2, u'C', 20}, {3, u'D', 30}})
        expected += IniBytes({u"[Copy" + std::u16string(1, static_cast<char16_t>(u'0' + k)) + u"]",
                              u"COPY_MODULE_TYPE=1", u"DISPLAY_TYPE=0",
                              u"CAPTION=" + std::u16string(1, name),
                              u"LEFT=" + rtl::Utf8ToUtf16(std::to_string(left)), u"TOP=20",
                              u"WIDTH=50", u"HEIGHT=16", u"FONT=MS Sans Serif;8;clWindowText;0000",
                              u"COLOR=clBtnFace", u"ALIGNMENT=0"})
                        .substr(2);
    EXPECT_EQ(BufferBytes(), expected);

    Board.ClearModules();
    Fill("AB");
    Label(2).SetBounds(70, 33, 40, 12);
    // The count of 1 limits the paste to section 1; the stale C and D behind it stay out. D lands
    // at the end of the list with the place it was copied from.
    EXPECT_EQ(PasteModules(Board, Buffer()), 1);
    EXPECT_EQ(Order(), "ABD");
    EXPECT_EQ(Drawing(), "ABD");
    EXPECT_EQ(Label(3).Left(), 30);
    EXPECT_EQ(Label(3).Top(), 20);
}

// A case expects as many pasted modules as its Order has letters. Sections without a known type
// are skipped but do not stop the paste, and a count far beyond the sections present, negative or
// unreadable must neither fail nor loop on. Damaged sizes, font and colour still yield a module.
TEST_F(CopyBuffer, PasteSkipsWhatMakesNoModuleAndNeverReadsPastTheFile) {
    const struct {
        const char* Name;
        std::initializer_list<std::u16string> Lines;
        const char* Order;
    } cases[] = {
        {"no file", {}, ""},
        {"no count", {u"[Copy1]", u"COPY_MODULE_TYPE=1", u"CAPTION=X"}, ""},
        {"types 0, 7 and 1",
         {u"[Parameters]", u"COPY_COUNT=3", u"[Copy1]", u"CAPTION=Y", u"[Copy2]",
          u"COPY_MODULE_TYPE=7", u"[Copy3]", u"COPY_MODULE_TYPE=1", u"CAPTION=Z"},
         "Z"},
        {"a count of two billion",
         {u"[Parameters]", u"COPY_COUNT=2000000000", u"[Copy1]", u"COPY_MODULE_TYPE=1",
          u"CAPTION=W"},
         "W"},
        {"a negative count",
         {u"[Parameters]", u"COPY_COUNT=-5", u"[Copy1]", u"COPY_MODULE_TYPE=1", u"CAPTION=N"},
         ""},
        {"damaged values",
         {u"[Parameters]", u"COPY_COUNT=x9", u"[Copy1]", u"COPY_MODULE_TYPE=1", u"CAPTION=V"},
         ""},
        {"huge sizes and a broken font",
         {u"[Parameters]", u"COPY_COUNT=1", u"[Copy1]", u"COPY_MODULE_TYPE=1", u"CAPTION=H",
          u"LEFT=-2147483648", u"TOP=2147483647", u"WIDTH=999999999", u"HEIGHT=-7", u"FONT=;;;",
          u"COLOR=zz", u"ALIGNMENT=99"},
         "H"},
    };
    // The length is given because the bytes contain zeros, at the first of which a string built
    // from the pointer alone would end.
    const std::string garbage("\xff\xfe[\x00\xd8\x00\x00\x01\x02=\r\n\x00\x00\xdc", 14);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Board.ClearModules();
        // Without this the file of the previous case would still be there; a case with no lines
        // means no file at all.
        std::filesystem::remove(Dir.Path() / "copy.ini");
        if (c.Lines.size() > 0) testsupport::WriteBytes(Dir.Path() / "copy.ini", IniBytes(c.Lines));
        EXPECT_EQ(PasteModules(Board, Buffer()), static_cast<int>(std::string(c.Order).size()));
        EXPECT_EQ(Order(), c.Order);
    }
    // Bytes that are no ini text at all paste nothing and stay as they were.
    Board.ClearModules();
    testsupport::WriteBytes(Dir.Path() / "copy.ini", garbage);
    EXPECT_EQ(PasteModules(Board, Buffer()), 0);
    EXPECT_EQ(BufferBytes(), garbage);
}

// The arguments are old and new width, then old and new height. E starts at left 40, top 20: 40 *
// 1600 / 800 = 80 and 20 * 300 / 600 = 10.
TEST_F(LayoutBoard, RescaleReachesEveryModule) {
    Fill("AE");
    RescaleModules(Board, 800, 1600, 600, 300);
    EXPECT_EQ(Label(2).Left(), 80);
    EXPECT_EQ(Label(2).Top(), 10);
}

} // namespace
