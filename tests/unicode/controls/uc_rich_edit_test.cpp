// The wide rich edit: its window keeps one CR between paragraphs, its wide
// text CR LF, and every position is mapped between them, wrapped lines
// adding nothing; rich text read from texts and files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/temp_dir.h"
#include "unicode/controls/uc_controls.h"
#include "unicode/controls/uc_rich_edit.h"
#include "unicode/controls/uc_rich_text.h"

namespace {

struct RichEditFixture : ::testing::Test {
    RichEditFixture() {
        Edit.SetBounds(0, 0, 80, 80);
        Edit.OnChange = [this](TObject*) { ++Changes; };
    }
    TUcRichEdit Edit{nullptr};
    int Changes = 0;
};

TEST_F(RichEditFixture, CrLfIsOneUnitInTheWindowAndTwoInTheWideText) {
    for (const bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "word wrap" : "no wrap");
        Edit.SetWordWrap(wrap);
        Edit.SetText(u"a\r\nb");
        EXPECT_EQ(Edit.Text(), u"a\r\nb");
        EXPECT_EQ(Edit.ControlText(), u"a\rb");
        EXPECT_EQ(Edit.ControlTextLength(), 3);
        EXPECT_EQ(Edit.Text().size(), 4u);
        EXPECT_EQ(Edit.Lines().GetCount(), 2);
        // The second line starts at 2 in the window, at 3 in the wide text.
        Edit.SetControlSel(2, 2);
        EXPECT_EQ(Edit.SelStart(), 3);
        Edit.SetSelStart(3);
        int start = -1, end = -1;
        Edit.GetControlSel(start, end);
        EXPECT_EQ(start, 2);
        EXPECT_EQ(end, 2);
        Edit.SetSelStart(0);
        Edit.SetSelLength(4);
        EXPECT_EQ(Edit.SelLength(), 4);
        EXPECT_EQ(Edit.SelText(), u"a\r\nb");
        Edit.GetControlSel(start, end);
        EXPECT_EQ(end, 3);
        EXPECT_EQ(Edit.ControlSelText(), u"a\rb");
    }
}

// Each window position maps to the wide text and back, with wrapped lines
// and empty paragraphs; the memo below counts the same wide units.
TEST_F(RichEditFixture, EveryPositionMapsBothWaysWithAndWithoutWordWrap) {
    const WideString text = u"aaaa bbbb cccc dddd eeee ffff\r\n\r\ngggg hhhh iiii jjjj\r\nk\r\n";
    for (const bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "word wrap" : "no wrap");
        Edit.SetWordWrap(wrap);
        Edit.SetText(text);
        const int paragraphs = 5;
        if (wrap) {
            EXPECT_GE(Edit.ControlLineCount(), paragraphs + 2);
        } else {
            EXPECT_EQ(Edit.ControlLineCount(), paragraphs);
        }
        for (int control = 0; control <= Edit.ControlTextLength(); ++control) {
            SCOPED_TRACE(control);
            Edit.SetControlSel(control, control);
            const int wide = Edit.EmulatedCharPos(control);
            EXPECT_EQ(wide, Edit.TMemo::SelStart());
            EXPECT_EQ(Edit.SelStart(), wide);
            EXPECT_EQ(Edit.RawWin32CharPos(wide), control);
        }
        // Between CR and LF: the window position after the break's CR.
        EXPECT_EQ(Edit.RawWin32CharPos(30), 29);
        // The last paragraph "k", after all the wrapped lines.
        EXPECT_EQ(Edit.RawWin32CharPos(static_cast<int>(text.size()) - 3), 51);
    }
}

TEST_F(RichEditFixture, RichTextIsReadAndTheSamePlainTextIgnored) {
    Edit.SetText(u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 D\\'e9part\\par Zo\\u235?\\tab 1}");
    EXPECT_EQ(Edit.Text(), u"Départ\r\nZoë\t1");
    EXPECT_EQ(Changes, 1);
    Edit.SetText(u"Départ\r\nZoë\t1");
    Edit.SetText(u"Départ\nZoë\t1"); // the same text with another break
    EXPECT_EQ(Changes, 1);
    Edit.SetSelStart(8);
    Edit.SetSelLength(3);
    Edit.SetSelText(u"{\\rtf1 Zo\\'e9\\par 2}");
    EXPECT_EQ(Edit.Text(), u"Départ\r\nZoé\r\n2\t1");
    Edit.SetSelText(u"x\ny");
    EXPECT_EQ(Edit.Text(), u"Départ\r\nZoé\r\n2x\r\ny\t1");
    EXPECT_EQ(Edit.SelStart(), 18);
}

TEST_F(RichEditFixture, FindTextSearchesForwardInWideUnits) {
    Edit.SetText(u"Départ\r\nDEPART départs\r\nfin");
    const struct {
        WideString What;
        int Start, Length;
        TSearchTypes Options;
        int Found;
    } cases[] = {
        {u"depart", 0, 30, {}, 8},  // case ignored, not the accented one
        {u"départ", 1, 30, {}, 15}, // forward from the start given
        {u"départ", 1, 30, {.WholeWord = true}, -1},
        {u"DÉPART", 0, 30, {.MatchCase = true}, -1},
        {u"Départ", 0, 30, {.WholeWord = true, .MatchCase = true}, 0},
        {u"fin", 0, 30, {}, 24},
        {u"fin", 0, 25, {}, -1}, // the range ends inside it
        {u"absent", 0, 30, {}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Edit.FindText(c.What, c.Start, c.Length, c.Options), c.Found)
            << std::string(c.What.begin(), c.What.end());
}

TEST_F(RichEditFixture, SettingTheLinesFiresNoChangeAndAddingThemNoSelectionEvent) {
    int selections = 0;
    Edit.OnSelectionChange = [&](TObject*) { ++selections; };
    Edit.Lines().SetTextStr(u"un\ndeux");
    EXPECT_EQ(Edit.Text(), u"un\r\ndeux");
    EXPECT_EQ(Changes, 0);
    EXPECT_TRUE(Edit.EventMask() & ENM_CHANGE);
    bool handlerWhileAdding = true;
    Edit.OnChange = [&](TObject*) { handlerWhileAdding = bool(Edit.OnSelectionChange); };
    TUcStringList more;
    more.Add(u"trois");
    Edit.Lines().AddStrings(more);
    EXPECT_EQ(Edit.Text(), u"un\r\ndeux\r\ntrois");
    EXPECT_FALSE(handlerWhileAdding);
    ASSERT_TRUE(Edit.OnSelectionChange);
    Edit.SetSelStart(2);
    EXPECT_EQ(selections, 1);
}

TEST_F(RichEditFixture, FilesAreRichTextUnlessPlainText) {
    testsupport::TempDir dir;
    const WideString text = u"Zoë 東京 {1}\\\r\n\tfin";
    auto bytes = [&](const std::string& name) {
        std::ifstream in(dir.Narrow(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    Edit.SetText(text);
    Edit.Lines().SaveToFile(dir.Wide("rich.rtf"));
    EXPECT_EQ(bytes("rich.rtf").rfind("{\\rtf1", 0), 0u);
    Edit.PlainText = true;
    Edit.Lines().SaveToFile(dir.Wide("plain.txt"));
    EXPECT_EQ(bytes("plain.txt").substr(0, 2), "\xFF\xFE");
    // Each read back in its own form.
    Edit.SetText(u"");
    Edit.Lines().LoadFromFile(dir.Wide("plain.txt"));
    EXPECT_EQ(Edit.Text(), text);
    Edit.PlainText = false;
    Edit.Lines().LoadFromFile(dir.Wide("rich.rtf"));
    EXPECT_EQ(Edit.Text(), text);
    // A plain-text file read as rich text is its Windows-1252 text.
    std::ofstream(dir.Narrow("ansi.txt"), std::ios::binary) << "caf\xE9\r\n";
    Edit.Lines().LoadFromFile(dir.Wide("ansi.txt"));
    EXPECT_EQ(Edit.Text(), u"café\r\n");
}

TEST(RichText, KeepsTheTextAndDropsTheRest) {
    const struct {
        AnsiString Rtf;
        WideString Text;
    } cases[] = {
        {"{\\rtf1 a\\par\r\nb\\line c}", u"a\r\nb\r\nc"},
        {"{\\rtf1{\\*\\generator x;}{\\colortbl;\\red0;}{\\stylesheet{s}}ok}", u"ok"},
        {"{\\rtf1\\uc2\\u8364 EU ro\\uc0\\u-3913 !}", u"€ ro\uF0B7!"},
        {"{\\rtf1\\u233\\'e9 x}", u"é x"}, // the fallback \'e9 dropped
        {"{\\rtf1 \\\\ \\{ \\} a\\~b}", u"\\ { } a\u00A0b"},
        {"{\\rtf1\\b gras\\b0 {\\i it}}", u"grasit"},
        {"{\\rtf1 {{{{{unbalanced", u"unbalanced"},
        {"{\\rtf1 \\'zz\\", u"zz"}, // a broken hex escape and a last lone "\"
        {"plain\r\n", u"plain\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RichTextToText(c.Rtf), c.Text) << c.Rtf;
    const WideString text = u"{a}\\b\r\n\r\n\tÉté 東\U0001F600";
    EXPECT_EQ(RichTextToText(TextToRichText(text)), text);
}

} // namespace
