/*
 * Checks a tree of nodes in three forms: the node list with its binary stream, the tab-indented
 * text, and the view that draws and edits the nodes under simulated mouse and keys. Outline turns
 * a tree into tabbed lines in traversal order, so one comparison covers structure and texts. Int32
 * and Record build stream bytes by hand, independent of WriteData, while Written and ReadBytes go
 * through the list's own writing and reading. From the test of several selected nodes on,
 * ShownTree supplies a form already shown and finds the point to click from LabelRect, which works
 * only for a node whose row is in view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/image_list.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"
#include "support/scroll_bar_steps.h"
#include "support/temp_dir.h"
#include "unicode/controls/uc_controls.h"
#include "unicode/controls/uc_label_editor.h"
#include "unicode/controls/uc_tree_strings.h"
#include "unicode/text/uc_exceptions.h"
#include "unicode/text/uc_streams.h"
#include "unicode/text/wide_conversions.h"

namespace {

// Each node as its level in tabs and its text, in traversal order.
std::vector<WideString> Outline(const TUcTreeNodes& nodes) {
    // ForEach hands over the level, 0 for a top-level node, so a grandchild's line starts with two
    // tabs. A text that itself starts with a tab could not be told from a deeper node.
    std::vector<WideString> lines;
    nodes.ForEach([&](TUcTreeNode& node, int level) {
        lines.push_back(WideString(static_cast<size_t>(level), u'\t') + node.Text());
    });
    return lines;
}

// Builds four bytes, lowest first, whatever the byte order of the machine. The cast to unsigned
// keeps the shift of a negative value well defined: 281 gives 19 01 00 00 in hex and -1 gives four
// FF bytes.
std::string Int32(int32_t value) {
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF);
    return bytes;
}

// One node record: indexes 1..4, the data value, the child count and text bytes.
std::string Record(const std::string& text, int32_t children, int32_t data = 0) {
    // The leading size leaves out its own four bytes: 25 is six fields of four bytes plus the
    // length byte, so the text "x" gives 26 and a record of 30 bytes in all. The length is a
    // single byte, which limits the text to 255 bytes.
    return Int32(25 + static_cast<int32_t>(text.size())) + Int32(1) + Int32(2) + Int32(3) +
           Int32(4) + Int32(data) + Int32(children) + static_cast<char>(text.size()) + text;
}

// A memory stream that counts the reads made of it.
class TCountingStream : public TMemoryStream {
public:
    explicit TCountingStream(const std::string& bytes) {
        WriteStreamBytes(*this, bytes);
        // Writing leaves the position at the end, so without the return to 0 the first read would
        // find nothing.
        SetPosition(0);
    }
    int32_t Read(void* buffer, int32_t count) override {
        ++Reads;
        return TMemoryStream::Read(buffer, count);
    }
    int Reads = 0;
};

std::string Written(const TUcTreeNodes& nodes) {
    TMemoryStream stream;
    nodes.WriteData(stream);
    stream.SetPosition(0);
    return ReadStreamRest(stream);
}

void ReadBytes(TUcTreeNodes& nodes, const std::string& bytes) {
    TCountingStream stream(bytes);
    nodes.ReadData(stream);
}

// Tabs are the levels; blanks after them belong to the text (a file indented
// by hand with spaces reads as texts led by those spaces).
TEST(UcTreeStrings, TabsCountAsLevelsBlanksStayInTheTextsAndTheTreeWritesBackWithTabs) {
    // The first line has two tabs but nothing above it, and comes out as a top-level node without
    // them. The lone tab further down gives a child with an empty text under "  Slalom", and the
    // empty line a top-level node with an empty text.
    TUcTreeStrings lines;
    for (const char16_t* line : {u"\t\tSaison", u"Géant", u"\tDames", u"\t\t Manche 1",
                                 u"\t\tManche 2 ", u" Messieurs", u"  Slalom", u"\t", u""})
        lines.Add(line);
    TUcTreeNodes nodes;
    lines.ReadTree(nodes);
    const std::vector<WideString> outline{
        u"Saison",   u"Géant", u"\tDames", u"\t\t Manche 1", u"\t\tManche 2 ", u" Messieurs",
        u"  Slalom", u"\t",    u""};
    EXPECT_EQ(Outline(nodes), outline);
    WideString rest;
    // Counting stops at the first character that is no tab: one level here, and the tab after the
    // blank stays in the rest.
    EXPECT_EQ(TUcTreeStrings::SkipIndent(u"\t \tx", rest), 1);
    EXPECT_EQ(rest, u" \tx");

    TUcTreeView view(nullptr);
    view.Items().Assign(nodes);
    TMemoryStream saved;
    view.SaveToStream(saved);
    WideString text;
    for (const WideString& line : outline)
        text += line + u"\r\n";
    // The saved form is the FF FE mark and then each line with CR LF after it, the last one too.
    // That last pair is all that stands for the empty last node, so it cannot be left out.
    saved.SetPosition(0);
    EXPECT_EQ(ReadStreamRest(saved), "\xFF\xFE" + WideStringToUCS2(text));

    testsupport::TempDir dir;
    view.SaveToFile(dir.Wide("tree.txt"));
    TUcTreeView loaded(nullptr);
    loaded.LoadFromFile(dir.Wide("tree.txt"));
    EXPECT_EQ(Outline(loaded.Items()), outline);
}

TEST(UcTreeStrings, ALineTwoLevelsDeeperFailsWithItsLevelAndTextAndKeepsWhatWasRead) {
    testsupport::TempDir dir;
    {
        std::ofstream file(dir.Narrow("tree.txt"), std::ios::binary);
        file << "Coupe\r\n\tDames\r\n\t\t\tSuper-G\r\nLast\r\n";
    }
    TUcTreeView view(nullptr);
    // This node is gone afterwards: reading replaces the nodes as it goes, and a bad level stops
    // it midway. After Dames at level 1 the deepest level allowed is 2, so the three tabs of
    // Super-G fail with 3, and Last is not reached.
    view.Items().Add(nullptr, u"old");
    try {
        view.LoadFromFile(dir.Wide("tree.txt"));
        FAIL() << "no error";
    } catch (const ETreeViewError& error) {
        EXPECT_EQ(error.Message(), u"Niveau incorrect (3) pour l'élément \"Super-G\"");
    }
    EXPECT_EQ(Outline(view.Items()), (std::vector<WideString>{u"Coupe", u"\tDames"}));
}

// Each limit of a tree file: a file that reaches it loads, node for node;
// one more and the view's error says which, the nodes as they were. The
// 50 MB line that held the thread 16 s is refused unread.
TEST(UcTreeStrings, AFileAtEachLimitLoadsAndOnePastItIsRefusedLeavingTheNodes) {
    // The limits come from the default-constructed struct, while the messages below spell out
    // 100000, 4096 and 4194304. A changed default needs its message changed with it.
    const TTreeTextLimits limits;
    const auto lines = [](size_t count, const std::string& line) {
        std::string text;
        text.reserve(count * (line.size() + 2));
        for (size_t i = 0; i < count; ++i)
            text += line + "\r\n";
        return text;
    };
    // Lines of 4,096 bytes with their CR LF.
    const std::string fullLine(4094, 'x');
    // Each file at a limit stays clear of the other limits. 100000 lines of "n" with CR LF take
    // 300000 bytes. 4194304 / 4096 is 1024 lines of 4094 characters, below both the line and the
    // text limit, and one added byte then passes the file limit alone.
    const struct {
        const char* Name;
        std::string File;
        int Nodes; // loaded; 0: refused
        WideString Error;
    } cases[] = {
        {"lines at the limit", lines(limits.Lines, "n"), static_cast<int>(limits.Lines), u""},
        {"a line past it", lines(limits.Lines + 1, "n"), 0,
         u"Trop d'éléments pour l'arbre (plus de 100000)"},
        {"a text at the limit, indented", "a\r\n\t" + std::string(limits.TextLength, 'x'), 2, u""},
        {"a text past it", "a\r\n" + std::string(limits.TextLength + 1, 'x'), 0,
         u"Texte trop long (plus de 4096 caractères) pour l'élément 2"},
        {"a file at the limit", lines(limits.FileBytes / 4096, fullLine),
         static_cast<int>(limits.FileBytes / 4096), u""},
        {"a byte past it", lines(limits.FileBytes / 4096, fullLine) + "x", 0,
         u"Fichier trop grand pour l'arbre (plus de 4194304 octets)"},
        {"50 MB on one line", std::string(50'000'000, 'x'), 0,
         u"Fichier trop grand pour l'arbre (plus de 4194304 octets)"},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        {
            std::ofstream file(dir.Narrow("tree.txt"), std::ios::binary);
            file << c.File;
        }
        TUcTreeView view(nullptr);
        view.Items().Add(nullptr, u"old");
        // One try serves both outcomes. A refused file that loaded would fail on Nodes being 0,
        // and a good file that was refused would fail on its Error. Unlike a wrong level, a broken
        // limit leaves the old node in place.
        try {
            view.LoadFromFile(dir.Wide("tree.txt"));
            EXPECT_EQ(view.Items().Count(), c.Nodes) << c.Name;
        } catch (const ETreeViewError& error) {
            EXPECT_EQ(error.Message(), c.Error) << c.Name;
            EXPECT_EQ(Outline(view.Items()), std::vector<WideString>{u"old"}) << c.Name;
        }
    }
}

TEST(UcTreeNodes, RecordsCarryIndexesDataChildrenAndMarkedUtf8Text) {
    TUcTreeNodes nodes;
    TUcTreeNode* top = nodes.AddChildObject(nullptr, u"Zürich", 7);
    top->ImageIndex = 1;
    top->SelectedIndex = 2;
    top->StateIndex = 3;
    top->OverlayIndex = 4;
    // Assign copies text, data and the four indexes but not the children, so the child's record
    // below equals the top's except for its child count of 0, and its "€" is gone.
    nodes.AddChild(top, u"€")->Assign(*top);
    nodes.AddChild(top, u"b");
    nodes.Add(top, u"a");
    const std::string bytes = Written(nodes);
    const std::string zurich = "\xEF\xBB\xBFZ\xC3\xBCrich";
    // The stream starts with the number of top-level nodes, 2, and goes depth first: each record
    // is followed by those of its children. Size 26 + 3 is the 25 fixed bytes, the three-byte mark
    // and one letter. Indexes that were not set are -1. The literals are split before b and a,
    // which would otherwise be read as further hex digits of the escape in front.
    const std::string expected =
        Int32(2) + Record(zurich, 2, 7) + Record(zurich, 0, 7) + Int32(26 + 3) + Int32(-1) +
        Int32(-1) + Int32(-1) + Int32(-1) + Int32(0) + Int32(0) +
        "\x04\xEF\xBB\xBF"
        "b" +
        Int32(26 + 3) + Int32(-1) + Int32(-1) + Int32(-1) + Int32(-1) + Int32(0) + Int32(0) +
        "\x04\xEF\xBB\xBF"
        "a";
    EXPECT_EQ(bytes, expected);

    TUcTreeNodes copy;
    copy.Assign(nodes);
    EXPECT_EQ(Written(copy), bytes);
    EXPECT_EQ(Outline(copy), (std::vector<WideString>{u"Zürich", u"\tZürich", u"\tb", u"a"}));
    EXPECT_EQ(copy.GetFirstNode()->Data(), 7);
    EXPECT_EQ(copy.GetFirstNode()->OverlayIndex, 4);
    // Against an equal ancestor nothing needs storing; one changed data value is enough to need
    // it.
    EXPECT_FALSE(copy.DataStored(&nodes));
    copy.GetNodeFromIndex(2)->SetData(1);
    EXPECT_TRUE(copy.DataStored(&nodes));

    // Without an ancestor a tree is stored when it has nodes. An empty tree against a filled
    // ancestor is stored as well, since the missing nodes are the difference.
    TUcTreeNodes empty;
    EXPECT_EQ(Written(empty), Int32(0));
    EXPECT_FALSE(empty.DataStored(nullptr));
    EXPECT_TRUE(nodes.DataStored(nullptr));
    EXPECT_TRUE(empty.DataStored(&nodes));
}

TEST(UcTreeNodes, LongTextsAreCutToTheLongestPartWhoseMarkedUtf8Fits) {
    // The length byte allows 255 bytes and the mark takes 3, which leaves 252 for the text: 252 of
    // a, 126 of é at two bytes, 84 of € at three. A character is not split: after "ab" 83 euro
    // signs make 254 bytes with the mark, and one more would need 257.
    const struct {
        WideString Text;
        size_t Kept; // UTF-16 units
    } cases[] = {
        {WideString(255, u'a'), 252},        {WideString(252, u'a'), 252},
        {WideString(300, u'é'), 126},        // two bytes each
        {WideString(100, u'€'), 84},         // three bytes each
        {u"ab" + WideString(100, u'€'), 85}, // 3 + 2 + 83 * 3 = 254
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.size());
        TUcTreeNodes nodes;
        nodes.Add(nullptr, c.Text);
        TUcTreeNodes read;
        ReadBytes(read, Written(nodes));
        EXPECT_EQ(read.GetFirstNode()->Text(), c.Text.substr(0, c.Kept));
        EXPECT_LE(UcTreeNodeStreamText(c.Text).size(), 255U);
    }
}

TEST(UcTreeNodes, TextsWithoutTheMarkOrWithBadUtf8AreReadAsWindows1252) {
    // The mark is removed even when the rest is no valid UTF-8, so the malformed case reads as
    // Café and not with three stray characters in front. Two of the three mark bytes are no mark
    // and come out as ordinary text.
    const struct {
        std::string Bytes;
        WideString Text;
    } cases[] = {
        {"Caf\xE9 \x80", u"Café €"},
        {"\xEF\xBB\xBF"
         "Caf\xC3\xA9",
         u"Café"},
        {"\xEF\xBB\xBF"
         "Caf\xE9",
         u"Café"}, // malformed UTF-8
        {"\xEF\xBB", u"ï»"},
        {"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bytes);
        TUcTreeNodes nodes;
        ReadBytes(nodes, Int32(1) + Record(c.Bytes, 0));
        ASSERT_EQ(nodes.Count(), 1);
        EXPECT_EQ(nodes.GetFirstNode()->Text(), c.Text);
    }
}

TEST(UcTreeNodes, StreamsThatCannotBeATreeAreRefusedAndLeaveTheNodes) {
    const std::string good = Int32(1) +
                             Record("\xEF\xBB\xBF"
                                    "a",
                                    1) +
                             Record("b", 0);
    const std::string record = Record("x", 0);
    // 280 is the largest size, 25 fixed bytes and 255 of text, and 25 the smallest, so 281 and 24
    // fail right outside the limits. Counts are held against the bytes that remain. One record of
    // 30 bytes cannot be two nodes, which need at least 29 each. In the siblings case c announces
    // one child with 30 bytes left, but the second child of p still has to fit there too, so the 1
    // is refused.
    const struct {
        const char* Name;
        std::string Bytes;
        const char16_t* Message;
    } cases[] = {
        {"size above 280", Int32(1) + Int32(281) + std::string(281, '\0'),
         u"Enregistrement de nœud incorrect (taille 281)"},
        {"size below the fields", Int32(1) + Int32(24) + std::string(40, '\0'),
         u"Enregistrement de nœud incorrect (taille 24)"},
        {"text past the record",
         Int32(1) + Int32(26) + std::string(24, '\0') +
             "\x02"
             "x",
         u"Enregistrement de nœud incorrect (taille 26)"},
        {"negative count", Int32(-1), u"Nombre de nœuds incorrect (-1)"},
        {"more top-level nodes than bytes", Int32(2) + record, u"Nombre de nœuds incorrect (2)"},
        {"more children than bytes", Int32(1) + Record("x", 0x7FFFFFFF),
         u"Nombre de nœuds incorrect (2147483647)"},
        {"siblings announced together", Int32(1) + Record("p", 2) + Record("c", 1) + record,
         u"Nombre de nœuds incorrect (1)"},
        {"no count", "\x01", u"Erreur de lecture du flux"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TUcTreeNodes nodes;
        nodes.Add(nullptr, u"kept");
        try {
            ReadBytes(nodes, c.Bytes);
            ADD_FAILURE() << "read";
        } catch (const EReadError& error) {
            EXPECT_EQ(error.Message(), c.Message);
        }
        EXPECT_EQ(Outline(nodes), std::vector<WideString>{u"kept"});
    }
    // Every truncation of a good stream, and the good stream itself.
    for (size_t length = 0; length < good.size(); ++length) {
        // A new list per length: cutting anywhere, even inside the last text, must raise the read
        // error and leave no partial tree.
        TUcTreeNodes nodes;
        EXPECT_THROW(ReadBytes(nodes, good.substr(0, length)), EReadError) << length;
        EXPECT_EQ(nodes.Count(), 0);
    }
    TUcTreeNodes nodes;
    ReadBytes(nodes, good);
    EXPECT_EQ(Outline(nodes), (std::vector<WideString>{u"a", u"\tb"}));
    // The largest record is read; bytes past its text are skipped.
    ReadBytes(nodes, Int32(1) + Int32(280) + Int32(0) + Int32(0) + Int32(0) + Int32(0) + Int32(0) +
                         Int32(0) +
                         "\x01"
                         "z" +
                         std::string(254, 'y'));
    // The 280 bytes are 24 of fields, a length byte of 1, the z and 254 of filler. Reading
    // replaces the two nodes left by the good stream instead of adding to them.
    EXPECT_EQ(Outline(nodes), std::vector<WideString>{u"z"});
}

TEST(UcTreeNodes, AHundredThousandNodesNestedOrSideBySideReadInTwoReadsEach) {
    const int count = 100000;
    for (const bool nested : {true, false}) {
        SCOPED_TRACE(nested);
        // Nested gives one top-level node and a chain in which each node but the last has one
        // child; otherwise the stream announces 100000 top-level nodes without children. A reader
        // that called itself per level would need 100000 stack frames for the chain.
        std::string bytes = Int32(nested ? 1 : count);
        for (int i = 0; i < count; ++i)
            bytes += Record("\xEF\xBB\xBF"
                            "n",
                            nested && i + 1 < count ? 1 : 0);
        TCountingStream stream(bytes);
        TUcTreeNodes nodes;
        nodes.ReadData(stream);
        EXPECT_EQ(nodes.Count(), count);
        // One read for the count, then two for each record: its size and its body.
        EXPECT_LE(stream.Reads, 2 * count + 1);
        EXPECT_EQ(nodes.GetNodeFromIndex(count - 1)->Level(), nested ? count - 1 : 0);
        // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of 3300004
        // bytes, 33 for each node and 4 for the count.
        EXPECT_TRUE(Written(nodes) == bytes);
        TUcTreeStrings lines;
        // The chain is left out of the text form: line n would start with n tabs, about five
        // billion in all. Its expected count is therefore 0.
        if (!nested) lines.WriteTree(nodes);
        EXPECT_EQ(lines.GetCount(), nested ? 0 : count);
    } // freeing the deep chain takes no stack either
}

TEST(UcTreeNodes, AddingPlacesNodesAndDeletingTakesTheSubtree) {
    TUcTreeNodes nodes;
    // Add and AddObject take a sibling, AddChild and its variants a parent; the First forms go to
    // the front of that level and Insert goes before the given node. So AddObject with b2 puts b3
    // beside it under b, and a null sibling means the top level.
    TUcTreeNode* b = nodes.Add(nullptr, u"b");
    nodes.AddFirst(b, u"a");
    nodes.Insert(b, u"a2");
    TUcTreeNode* child = nodes.AddChildObject(b, u"b2", 5);
    nodes.AddChildFirst(b, u"b1");
    nodes.AddChild(child, u"b21");
    nodes.AddObject(child, u"b3", 6);
    nodes.AddObjectFirst(nullptr, u"0", 1);
    EXPECT_EQ(Outline(nodes), (std::vector<WideString>{u"0", u"a", u"a2", u"b", u"\tb1", u"\tb2",
                                                       u"\t\tb21", u"\tb3"}));
    // GetNext and GetPrev follow the traversal order across levels: the node before b3 is b21, the
    // last one under its sibling b2.
    EXPECT_EQ(child->GetNext()->Text(), u"b21");
    EXPECT_EQ(child->GetPrev()->Text(), u"b1");
    EXPECT_EQ(b->GetNextChild(child)->Data(), 6);
    EXPECT_EQ(child->Parent(), b);
    EXPECT_EQ(b->Parent(), nullptr); // a top-level node has none
    EXPECT_EQ(nodes.GetNodeFromIndex(7)->GetPrev()->Text(), u"b21");
    EXPECT_EQ(nodes.GetNodeFromIndex(8), nullptr);
    // child is in the list already, so inserting it again is refused. A node made without an owner
    // is accepted: it goes before child, and the list becomes its owner.
    EXPECT_THROW(nodes.InsertNode(child, b, u"again", 0), ETreeViewError);
    auto* free = new TUcTreeNode(nullptr);
    EXPECT_EQ(nodes.InsertNode(free, child, u"b15", 9), free);
    EXPECT_EQ(free->getNextSibling(), child);
    EXPECT_EQ(free->Owner(), &nodes);
    // The count was 9 with b15. Deleting it leaves 8, and child takes b21 with it, which leaves 6.
    free->Delete();
    child->Delete();
    EXPECT_EQ(nodes.Count(), 6);
    EXPECT_EQ(Outline(nodes), (std::vector<WideString>{u"0", u"a", u"a2", u"b", u"\tb1", u"\tb3"}));
    EXPECT_TRUE(b->Item(0)->IsEqual(*nodes.GetNodeFromIndex(4)));
}

// A node moves with its whole subtree, placed by each attach mode; into its
// own subtree or another tree it does not go.
TEST(UcTreeNodes, MoveToTakesTheWholeSubtreePlacedByTheAttachMode) {
    // Each case starts from a with a1 and a2, b with b1 and b2, then c, and moves a. naAdd goes to
    // the end of the destination's level, not right behind it: with b1 the node lands after b2.
    // naInsert goes right before the destination. A node may be its own destination within its
    // level: naAdd then sends it to the end and naInsert leaves the order as it was.
    const struct {
        const char16_t* Destination; // none: top level
        TNodeAttachMode Mode;
        const char16_t* After; // the outline's lines joined by spaces
    } cases[] = {
        {u"b1", TNodeAttachMode::naAdd, u"b \tb1 \tb2 \ta \t\ta1 \t\ta2 c"},
        {u"b2", TNodeAttachMode::naAddFirst, u"b \ta \t\ta1 \t\ta2 \tb1 \tb2 c"},
        {u"b1", TNodeAttachMode::naAddChild, u"b \tb1 \t\ta \t\t\ta1 \t\t\ta2 \tb2 c"},
        {u"c", TNodeAttachMode::naAddChildFirst, u"b \tb1 \tb2 c \ta \t\ta1 \t\ta2"},
        {u"b2", TNodeAttachMode::naInsert, u"b \tb1 \ta \t\ta1 \t\ta2 \tb2 c"},
        {nullptr, TNodeAttachMode::naAdd, u"b \tb1 \tb2 c a \ta1 \ta2"},
        {u"a", TNodeAttachMode::naAdd, u"b \tb1 \tb2 c a \ta1 \ta2"},
        {u"a", TNodeAttachMode::naInsert, u"a \ta1 \ta2 b \tb1 \tb2 c"},
    };
    for (const auto& c : cases) {
        TUcTreeNodes nodes;
        TUcTreeNode* moved = nodes.AddChildObject(nullptr, u"a", 7);
        moved->ImageIndex = 3;
        nodes.AddChildObject(moved, u"a1", 8);
        nodes.AddChild(moved, u"a2");
        moved->Expand(false);
        TUcTreeNode* b = nodes.Add(nullptr, u"b");
        nodes.AddChild(b, u"b1");
        nodes.AddChild(b, u"b2");
        nodes.Add(nullptr, u"c");
        TUcTreeNode* destination = nullptr;
        nodes.ForEach([&](TUcTreeNode& node, int) {
            if (c.Destination && node.Text() == c.Destination) destination = &node;
        });
        moved->MoveTo(destination, c.Mode);
        WideString after;
        for (const WideString& line : Outline(nodes))
            after += (after.empty() ? u"" : u" ") + line;
        EXPECT_EQ(after, c.After) << static_cast<int>(c.Mode);
        EXPECT_EQ(nodes.Count(), 7);
        EXPECT_EQ(moved->Data(), 7);
        EXPECT_EQ(moved->ImageIndex, 3);
        EXPECT_TRUE(moved->Expanded());
        EXPECT_EQ(moved->getFirstChild()->Data(), 8);
        EXPECT_EQ(nodes.GetNodeFromIndex(nodes.Count() - 1)->GetNext(), nullptr);
    }

    TUcTreeNodes nodes, other;
    TUcTreeNode* top = nodes.AddChild(nullptr, u"top");
    TUcTreeNode* child = nodes.AddChild(top, u"child");
    TUcTreeNode* elsewhere = other.Add(nullptr, u"elsewhere");
    // Each of the first three would hang top below itself: as its own child, beside its child, or
    // under its child. The fourth names a node of another list. Both lists must stay as they were.
    const std::pair<TUcTreeNode*, TNodeAttachMode> refused[] = {
        {top, TNodeAttachMode::naAddChild},
        {child, TNodeAttachMode::naAdd},
        {child, TNodeAttachMode::naAddChildFirst},
        {elsewhere, TNodeAttachMode::naAdd}};
    for (const auto& [destination, mode] : refused) {
        try {
            top->MoveTo(destination, mode);
            ADD_FAILURE() << "moved";
        } catch (const ETreeViewError& error) {
            EXPECT_EQ(error.Message(), u"Déplacement de nœud impossible");
        }
        EXPECT_EQ(Outline(nodes), (std::vector<WideString>{u"top", u"\tchild"}));
    }
    EXPECT_EQ(Outline(other), std::vector<WideString>{u"elsewhere"});
    // The only child of top is taken out and put back at the end of the same level, which must not
    // count as emptying the branch. Moving it to the top level does empty it, and the branch
    // closes.
    top->Expand(false);
    child->MoveTo(child, TNodeAttachMode::naAdd);
    EXPECT_TRUE(top->Expanded()) << "a branch given its node back stays open";
    child->MoveTo(nullptr, TNodeAttachMode::naAddFirst);
    EXPECT_EQ(Outline(nodes), (std::vector<WideString>{u"child", u"top"}));
    EXPECT_FALSE(top->HasChildren());
    EXPECT_FALSE(top->Expanded()) << "the emptied branch closes";
}

TEST(UcTreeView, SortingUsesOnCompareElseTheCollationOfTheTexts) {
    TUcTreeView view(nullptr);
    TUcTreeNodes& nodes = view.Items();
    // By code units the order would be Bœuf, abricot, zèbre, Äpfel; the collation puts Äpfel
    // between abricot and Bœuf. The child of each shows that nodes move with their subtrees.
    for (const char16_t* text : {u"zèbre", u"Äpfel", u"abricot", u"Bœuf"})
        nodes.AddChild(nodes.AddChild(nullptr, text), WideString(u"x") + text);
    view.AlphaSort();
    EXPECT_EQ(Outline(nodes),
              (std::vector<WideString>{u"abricot", u"\txabricot", u"Äpfel", u"\txÄpfel", u"Bœuf",
                                       u"\txBœuf", u"zèbre", u"\txzèbre"}));
    TUcTreeNode* top = nodes.GetFirstNode();
    nodes.AddChild(top, u"b");
    nodes.AddChild(top, u"a");
    // The children stand as xabricot, b, a. With false they keep that order; the plain call below
    // sorts the children too and brings a to the front.
    view.AlphaSort(false);
    EXPECT_EQ(top->Item(2)->Text(), u"a"); // only the top level
    view.AlphaSort();
    EXPECT_EQ(top->Item(0)->Text(), u"a");
    int seenData = 0;
    // The sign of compare sets the order: negative puts a first. Length of b less length of a
    // sorts longest first, and Äpfel and zèbre, equal at 5, keep their earlier order.
    view.OnCompare = [&](TObject*, TUcTreeNode* a, TUcTreeNode* b, int data, int& compare) {
        seenData = data;
        compare = static_cast<int>(b->Text().size()) - static_cast<int>(a->Text().size());
    };
    view.CustomSort(nullptr, 42, false);
    EXPECT_EQ(seenData, 42);
    EXPECT_EQ(nodes.GetFirstNode()->Text(), u"abricot"); // longest first, stable
    EXPECT_EQ(nodes.GetFirstNode()->getNextSibling()->Text(), u"Äpfel");
}

TEST(UcTreeView, LabelEditEndsWithOnEditedTextAndEscCancels) {
    TUcForm form(nullptr);
    auto* view = new TUcTreeView(&form);
    view->SetParent(&form);
    view->SetBounds(0, 0, 200, 120);
    TUcTreeNode* dames = view->Items().AddChild(nullptr, u"Dames");
    view->Items().AddChild(nullptr, u"Messieurs");
    std::vector<WideString> edited;
    int cancelled = 0;
    // Raised before the node changes: node->Text() still gives the old text, and what the handler
    // leaves in text is what the node gets, here with the tick appended.
    view->OnEdited = [&](TObject*, TUcTreeNode* node, WideString& text) {
        edited.push_back(node->Text() + u">" + text);
        text += u" ✓";
    };
    view->OnCancelEdit = [&](TObject*, TUcTreeNode*) { ++cancelled; };
    view->OnEditing = [](TObject*, TUcTreeNode* node, bool& allow) {
        allow = node->Text() != u"Messieurs";
    };
    form.Show();
    ui::SimulateClick(*view, 40, 2);
    ASSERT_EQ(view->Selected(), dames);
    ui::SimulateKey(*view, VK_F2);
    ASSERT_TRUE(view->IsEditing());
    // While editing, the editor holds the focus, which is how the test gets hold of it. The
    // pointer is used again in the second edit, so the test relies on the view keeping one editor
    // object.
    auto* editor = dynamic_cast<TUcLabelEditor*>(form.ActiveControl());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Text(), u"Dames");
    ui::SimulateText(*editor, u"Frauen");
    ui::SimulateKey(*editor, VK_RETURN);
    EXPECT_FALSE(view->IsEditing());
    EXPECT_EQ(edited, std::vector<WideString>{u"Dames>Frauen"});
    EXPECT_EQ(dames->Text(), u"Frauen ✓");
    EXPECT_EQ(form.ActiveControl(), view);

    ui::SimulateKey(*view, VK_F2);
    ui::SimulateText(*editor, u"Damen");
    ui::SimulateKey(*editor, VK_ESCAPE);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(dames->Text(), u"Frauen ✓");

    ui::SimulateKey(*view, VK_DOWN);
    EXPECT_EQ(view->Selected()->Text(), u"Messieurs");
    ui::SimulateKey(*view, VK_F2); // refused by OnEditing
    EXPECT_FALSE(view->IsEditing());
    view->ReadOnly = true;
    EXPECT_EQ(view->EditNode(dames), nullptr);
}

// A node of the caller's kind.
struct TStageNode : TUcTreeNode {
    using TUcTreeNode::TUcTreeNode;
    int Stage = 0;
};

TEST(UcTreeView, NodesAreOfTheKindOnCreateNodeClassChoosesAndAnyOtherKindIsRefused) {
    TUcTreeView view(nullptr);
    // The handler does not make a node; it hands back a factory that takes the list as owner and
    // makes the nodes the list then adds.
    view.OnCreateNodeClass = [](TObject*, TTreeNodeClass& nodeClass) {
        nodeClass = [](TUcTreeNodes* owner) { return std::make_unique<TStageNode>(owner); };
    };
    TUcTreeNodes& nodes = view.Items();
    EXPECT_NE(dynamic_cast<TStageNode*>(nodes.AddChild(nullptr, u"a")), nullptr);
    TUcTreeNodes source;
    source.AddChild(source.AddChild(nullptr, u"b"), u"c");
    view.SetItems(source); // read through the stream, each node of the view's kind
    EXPECT_EQ(Outline(nodes), (std::vector<WideString>{u"b", u"\tc"}));
    EXPECT_NE(dynamic_cast<TStageNode*>(nodes.GetNodeFromIndex(1)), nullptr);

    // This factory yields an object that is no tree node, which can show only when it is called.
    // The failed Add and the failed SetItems both leave b and c in place.
    view.OnCreateNodeClass = [](TObject*, TTreeNodeClass& nodeClass) {
        nodeClass = [](TUcTreeNodes*) { return std::make_unique<TObject>(); };
    };
    try {
        nodes.Add(nullptr, u"x");
        FAIL() << "made";
    } catch (const EUcInternalError& error) {
        EXPECT_EQ(error.Message(),
                  u"Internal Error: OnCreateNodeClass.ItemClass must inherit from TUcTreeNode.");
    }
    EXPECT_THROW(view.SetItems(source), EUcInternalError);
    EXPECT_EQ(nodes.Count(), 2);
}

TEST(UcTreeView, NextToSelectTextsSignClicksAndTheWheel) {
    TUcForm form(nullptr);
    auto* view = new TUcTreeView(&form);
    view->SetParent(&form);
    view->SetBounds(0, 0, 150, 3 * view->RowHeight);
    TUcTreeNodes& nodes = view->Items();
    TUcTreeNode* top = nodes.AddChild(nullptr, u"top");
    TUcTreeNode* first = nodes.AddChild(top, u"first");
    TUcTreeNode* second = nodes.AddChild(top, u"second");
    for (int i = 0; i < 6; ++i)
        nodes.Add(nullptr, u"after");
    // The choice is the next sibling, else the previous one, else the parent, as shown once second
    // is deleted. Indexes count in traversal order: 3 is the first "after" and 8 the last, so 8
    // falls back to 7.
    const struct {
        TUcTreeNode* Selected;
        TUcTreeNode* Next;
    } cases[] = {{first, second},
                 {second, first},
                 {top, nodes.GetNodeFromIndex(3)},
                 {nodes.GetNodeFromIndex(8), nodes.GetNodeFromIndex(7)}};
    for (const auto& c : cases) {
        view->SetSelected(c.Selected);
        EXPECT_EQ(view->FindNextToSelect(), c.Next);
    }
    second->Delete();
    EXPECT_EQ(first->getNextSibling(), nullptr);
    view->SetSelected(first);
    EXPECT_EQ(view->FindNextToSelect(), top);
    TUcStringList texts;
    texts.Add(u"dropped");
    view->CollectNodeTexts(texts);
    EXPECT_EQ(texts.GetCount(), 8);
    EXPECT_EQ(texts.Get(1), u"first");

    form.Show();
    // Brings top to the first row, where the click at 5, 2 expects its sign; the selections above
    // may have scrolled the view.
    view->SetTopItem(top);
    ui::SimulateClick(*view, 5, 2); // the sign before the label collapses
    EXPECT_FALSE(top->Expanded());
    // GetNodeFromIndex counts hidden nodes too: first is index 1 under the closed top, so the
    // second row is index 2. One wheel step of -120 scrolls three rows, from top to index 4.
    EXPECT_EQ(view->GetNodeAt(40, view->RowHeight + 1), nodes.GetNodeFromIndex(2));
    ui::SimulateWheel(*view, -120, 40, 10);
    EXPECT_EQ(view->TopItem(), nodes.GetNodeFromIndex(4));
    ui::SimulateWheel(*view, 120, 40, 10);
    EXPECT_EQ(view->TopItem(), top);
}

TEST(UcTreeView, ACollapseThatHidesTheSelectionSelectsTheNodeAndPageKeysMoveTheSelection) {
    TUcForm form(nullptr);
    auto* view = new TUcTreeView(&form);
    view->SetParent(&form);
    view->SetBounds(0, 0, 150, 3 * view->RowHeight);
    TUcTreeNodes& nodes = view->Items();
    TUcTreeNode* top = nodes.AddChild(nullptr, u"top");
    // The indexes used below are top 0, first 1, second 2, the six siblings 3 to 8, and last 9 as
    // the child of 8.
    TUcTreeNode* second = nodes.AddChild(nodes.AddChild(top, u"first"), u"second");
    for (int i = 0; i < 6; ++i)
        nodes.Add(nullptr, u"after");
    TUcTreeNode* last = nodes.AddChild(nodes.GetNodeFromIndex(8), u"last");
    form.Show();
    view->SetSelected(second); // expands its parents
    view->SetTopItem(top);
    ui::SimulateClick(*view, 5, 2); // the sign before the top label
    EXPECT_FALSE(top->Expanded());
    EXPECT_EQ(view->Selected(), top);
    // The keys are pressed one after another, starting from top, which is closed. Paging moves two
    // rows: from 3 to 5, and from 8 back to 6. A further Page Up at the first row stays there.
    const struct {
        uint16_t Key;
        TUcTreeNode* Selected;
    } cases[] = {
        {VK_DOWN, nodes.GetNodeFromIndex(3)},
        {VK_NEXT, nodes.GetNodeFromIndex(5)}, // a page of three rows less one
        {VK_END, nodes.GetNodeFromIndex(8)},  // its child not shown
        {VK_PRIOR, nodes.GetNodeFromIndex(6)},
        {VK_HOME, top},
        {VK_PRIOR, top},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        ui::SimulateKey(*view, c.Key);
        EXPECT_EQ(view->Selected(), c.Selected);
    }
    // Selecting last opens its parent, and going back to top leaves that open, so End now reaches
    // one row further than before. FullCollapse then hides the selection, which moves up to the
    // parent.
    view->SetSelected(last);
    view->SetSelected(top);
    ui::SimulateKey(*view, VK_END); // the last node shown, deepest
    EXPECT_EQ(view->Selected(), last);
    view->FullCollapse();
    EXPECT_EQ(view->Selected(), nodes.GetNodeFromIndex(8));
}

TEST(UcTreeView, RowsAreIndentedPerLevelWithTheSelectedLabelHighlighted) {
    TUcForm form(nullptr);
    auto* view = new TUcTreeView(&form);
    view->SetParent(&form);
    view->SetBounds(0, 0, 150, 3 * view->RowHeight);
    TUcTreeNode* top = view->Items().AddChild(nullptr, u"Ω");
    view->Items().AddChild(top, u"Ω");
    view->Items().Add(top, u"hidden below the rows");
    view->Items().Add(top, u"Ω");
    view->SetSelected(top->getFirstChild()); // expands its parent
    EXPECT_TRUE(top->Expanded());
    form.Show();
    const auto image = ui::GrabImage(*view);
    const int row = view->RowHeight;
    const auto inkIn = [&](int left, int right, int y0, TColor background) {
        int ink = 0;
        for (int y = y0; y < y0 + row; ++y)
            for (int x = left; x < right; ++x)
                if (image->Canvas().Pixels(x, y) != background) ++ink;
        return ink;
    };
    const TColor window = ColorToRGB(clWindow);
    EXPECT_GT(inkIn(0, view->Indent, 0, window), 0);                // the sign
    EXPECT_GT(inkIn(view->Indent, 2 * view->Indent, 0, window), 5); // the top label
    // The child has no children and therefore no sign, so its row is blank up to two indents.
    EXPECT_EQ(inkIn(0, 2 * view->Indent, row, window), 0);          // the child's indent
    EXPECT_EQ(image->Canvas().Pixels(2 * view->Indent + 1, row + 1), ColorToRGB(clHighlight));
    EXPECT_EQ(image->Canvas().Pixels(120, row + 1), window); // the highlight ends after the text
    // Four rows in three: the labels end at the scroll bar.
    EXPECT_EQ(view->LabelRect(*top->getFirstChild()),
              (TRect{2 * view->Indent, row, 150 - ui::kScrollBarSize, 2 * row}));
    // Index 3 is the fourth row. A node out of view gets an empty rectangle rather than one below
    // the edge, so a caller must not take its corner for a place to click.
    EXPECT_EQ(view->LabelRect(*view->Items().GetNodeFromIndex(3)), TRect{}); // below the rows
}

// Thirty rows shown (a node's four children among them) in a view of five:
// a bar at the right, drawn beside the labels, reaches every row by its
// arrows, its track and its thumb, as the wheel and the keys do, and selects
// nothing; rows that fit show no bar.
TEST(UcTreeView, AScrollBarShowsWhileTheRowsOverflowAndReachesEveryRow) {
    TUcForm form(nullptr);
    auto* view = new TUcTreeView(&form);
    view->SetParent(&form);
    const int width = 150, height = 5 * view->RowHeight;
    view->SetBounds(0, 0, width, height);
    TUcTreeNodes& nodes = view->Items();
    TUcTreeNode* parent = nodes.AddChild(nullptr, u"parent");
    for (int i = 0; i < 4; ++i)
        nodes.AddChild(parent, u"child");
    parent->SetExpanded(true);
    for (int i = 0; i < 25; ++i)
        nodes.Add(nullptr, u"node");
    std::vector<TUcTreeNode*> shown; // the rows in order
    for (TUcTreeNode* node = nodes.GetFirstNode(); node; node = node->GetNextVisible())
        shown.push_back(node);
    ASSERT_EQ(shown.size(), 30u);
    int clicks = 0;
    view->OnClick = [&](TObject*) { ++clicks; };
    form.Show();
    const int bar = width - ui::kScrollBarSize / 2;
    {
        const auto image = ui::GrabImage(*view);
        EXPECT_EQ(image->Canvas().Pixels(bar, ui::kScrollBarSize + 4), ColorToRGB(clBtnFace))
            << "the thumb below the upper arrow";
        EXPECT_NE(image->Canvas().Pixels(bar, height - ui::kScrollBarSize - 4),
                  ColorToRGB(clWindow))
            << "the track";
    }
    EXPECT_EQ(view->GetNodeAt(bar, 5), nullptr);
    EXPECT_EQ(view->LabelRect(*parent).Right, width - ui::kScrollBarSize);
    // 25 is the largest top row, 30 rows less the 5 that fit. The lambda reports the top row as
    // the place of TopItem in shown; it would give 30 if the node were not found there.
    testsupport::ExpectScrollBarReachesEveryRow(*view, bar, height, 25, [&] {
        return static_cast<int>(std::find(shown.begin(), shown.end(), view->TopItem()) -
                                shown.begin());
    });
    EXPECT_EQ(view->Selected(), nullptr);
    EXPECT_EQ(clicks, 0);
    // The keys move the rows with the selection, and the thumb with them.
    ui::SimulateKey(*view, VK_END);
    EXPECT_EQ(view->Selected(), shown[29]);
    EXPECT_EQ(view->TopItem(), shown[25]);
    EXPECT_EQ(ui::GrabImage(*view)->Canvas().Pixels(bar, height - ui::kScrollBarSize - 4),
              ColorToRGB(clBtnFace))
        << "the thumb at the foot of the track";
    // Rows that fit: no bar, the labels as wide as the view.
    view->FullCollapse();
    // Deleting from the end leaves parent and its four children, and with the branch closed that
    // is a single row, so the whole strip of the bar must be plain background.
    while (nodes.Count() > 5)
        nodes.GetNodeFromIndex(nodes.Count() - 1)->Delete();
    const auto image = ui::GrabImage(*view);
    for (int y = 0; y < height; ++y)
        EXPECT_EQ(image->Canvas().Pixels(bar, y), ColorToRGB(clWindow)) << y;
    EXPECT_EQ(view->LabelRect(*parent).Right, width);
    EXPECT_NE(view->GetNodeAt(bar, 5), nullptr);
}

// A shown tree in a form, 200 x 200, and a person's clicks on its labels.
struct ShownTree {
    // View is created with Form as its owner, and members are built in the order declared, so Form
    // must stay first.
    TUcForm Form{nullptr};
    TUcTreeView* View = new TUcTreeView(&Form);
    explicit ShownTree(int width = 200) {
        Form.SetBounds(0, 0, width + 40, 260);
        View->SetParent(&Form);
        View->SetBounds(0, 0, width, 200);
        Form.Show();
    }
    TPoint Label(const TUcTreeNode& node) const {
        // For a node out of view LabelRect gives an empty rectangle and the point becomes 5, 0,
        // which lies in the first row instead. Scroll to the node or open its parents before
        // asking.
        const TRect label = View->LabelRect(node);
        return TPoint{label.Left + 5, (label.Top + label.Bottom) / 2};
    }
    void Click(const TUcTreeNode& node, TShiftState shift = {}) {
        // Taken once, before the press, so that the release falls on the same point even if the
        // press changes the rows; with no move between the two, no drag starts.
        const TPoint at = Label(node);
        ui::SimulateMouseDown(*View, TMouseButton::mbLeft, at.X, at.Y, shift);
        ui::SimulateMouseUp(*View, TMouseButton::mbLeft, at.X, at.Y, shift);
    }
    TColor PixelAt(TPoint at) { return ui::GrabImage(*View)->Canvas().Pixels(at.X, at.Y); }
    // The colour behind a label's text: its first pixel.
    TColor LabelColor(const TUcTreeNode& node) {
        const TRect label = View->LabelRect(node);
        return PixelAt(TPoint{label.Left + 1, label.Top + 1});
    }
};

WideString TextsOf(const std::vector<TUcTreeNode*>& nodes) {
    WideString texts;
    for (const TUcTreeNode* node : nodes)
        texts += node->Text();
    return texts;
}

// Three nodes chosen with Ctrl come back through Selections in the order
// chosen and show highlighted; Shift selects the shown nodes from the
// anchor, Ctrl+Shift adds them, and a collapse takes the hidden ones out.
TEST(UcTreeView, CtrlAndShiftClicksSelectSeveralNodesReadBackThroughSelections) {
    ShownTree shown;
    TUcTreeView& view = *shown.View;
    view.SetMultiSelect(true);
    TUcTreeNodes& nodes = view.Items();
    TUcTreeNode* a = nodes.AddChild(nullptr, u"a");
    TUcTreeNode* b = nodes.Add(nullptr, u"b");
    TUcTreeNode* b1 = nodes.AddChild(b, u"1");
    nodes.AddChild(b, u"2");
    TUcTreeNode* c = nodes.Add(nullptr, u"c");
    TUcTreeNode* d = nodes.Add(nullptr, u"d");
    // b must be open for b1 to have a row to click; the rows are then a, b, 1, 2, c, d.
    b->Expand(false);
    const TShiftState ctrl{.Ctrl = true}, shift{.Shift = true};
    const auto selections = [&] {
        WideString texts;
        for (int i = 0; i < view.SelectionCount(); ++i)
            texts += view.Selections(i)->Text();
        return texts;
    };
    shown.Click(*a);
    shown.Click(*b1, ctrl);
    shown.Click(*d, ctrl);
    EXPECT_EQ(selections(), u"a1d");
    std::vector<TUcTreeNode*> list;
    EXPECT_EQ(view.GetSelections(list), d);
    EXPECT_EQ(TextsOf(list), u"a1d");
    for (TUcTreeNode* node : {a, b1, d})
        EXPECT_EQ(shown.LabelColor(*node), ColorToRGB(clHighlight)) << node->Index();
    EXPECT_EQ(shown.LabelColor(*b), ColorToRGB(clWindow));

    // Each step builds on the one before. Ctrl on 1 removes it but makes it the anchor. Shift on c
    // takes 1, 2, c. Ctrl+Shift on a keeps those and adds a and b from the stretch between a and
    // the anchor. Shift+Down moves the focus from a to b while the anchor stays at 1, which leaves
    // b and 1. The plain click drops both and takes d.
    const struct {
        const char* What;
        TUcTreeNode* Node; // clicked; none: Shift+Down
        TShiftState Held;
        const char16_t* Selections;
    } steps[] = {
        {"Ctrl takes one out", b1, ctrl, u"ad"},
        {"Shift from it", c, shift, u"12c"},
        {"Ctrl+Shift adds", a, TShiftState{.Shift = true, .Ctrl = true}, u"12cab"},
        {"Shift+Down", nullptr, shift, u"b1"},
        {"a plain click", d, {}, u"d"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.What);
        if (step.Node)
            shown.Click(*step.Node, step.Held);
        else
            ui::SimulateKey(view, VK_DOWN, step.Held);
        EXPECT_EQ(selections(), step.Selections);
    }
    shown.Click(*c);
    // The focus is on 1 when b closes, so b takes its place in the selection behind c. Turning
    // multiple selection off then keeps the focused node alone, and Ctrl no longer adds.
    shown.Click(*b1, ctrl);
    view.Items().GetFirstNode()->getNextSibling()->Collapse(false); // b: 1 and 2 hidden
    EXPECT_EQ(selections(), u"cb") << "the hidden focus went to b";
    EXPECT_EQ(view.Selected(), b);
    view.SetMultiSelect(false);
    EXPECT_EQ(selections(), u"b");
    shown.Click(*d, ctrl); // one at a time again
    EXPECT_EQ(selections(), u"d");
}

// Expanding and collapsing in code or by a person go through the events,
// which may refuse; a collapse moves the selection out of the branch and
// the rows go at once; every node deleted is told.
TEST(UcTreeView, ExpandAndCollapseGoThroughTheirEventsAndDeletionTellsEachNode) {
    ShownTree shown;
    TUcTreeView& view = *shown.View;
    TUcTreeNodes& nodes = view.Items();
    TUcTreeNode* top = nodes.AddChild(nullptr, u"top");
    TUcTreeNode* c1 = nodes.AddChild(top, u"c1");
    TUcTreeNode* g = nodes.AddChild(c1, u"g");
    nodes.AddChild(top, u"c2");
    std::vector<WideString> told;
    WideString refused;
    // The handlers read refused at each call, so naming c1 further down makes them refuse that
    // node from then on. told takes the request before the answer, so a refused one is recorded
    // without its completion.
    view.OnExpanding = [&](TObject*, TUcTreeNode* node, bool& allow) {
        told.push_back(u"expanding " + node->Text());
        allow = node->Text() != refused;
    };
    view.OnExpanded = [&](TObject*, TUcTreeNode* node) {
        told.push_back(u"expanded " + node->Text());
    };
    view.OnCollapsing = [&](TObject*, TUcTreeNode* node, bool& allow) {
        told.push_back(u"collapsing " + node->Text());
        allow = node->Text() != refused;
    };
    view.OnCollapsed = [&](TObject*, TUcTreeNode* node) {
        told.push_back(u"collapsed " + node->Text());
    };
    view.SetSelected(g); // its parents expand
    EXPECT_EQ(told, (std::vector<WideString>{u"expanding c1", u"expanded c1", u"expanding top",
                                             u"expanded top"}));
    EXPECT_EQ(shown.LabelColor(*g), ColorToRGB(clHighlight));
    told.clear();
    top->SetExpanded(false);
    EXPECT_EQ(told, (std::vector<WideString>{u"collapsing top", u"collapsed top"}));
    EXPECT_EQ(view.Selected(), top);
    EXPECT_FALSE(top->Expanded());
    EXPECT_TRUE(c1->Expanded()) << "a branch keeps its own state";
    const TColor below = shown.PixelAt(TPoint{60, view.RowHeight + 8});
    EXPECT_EQ(below, ColorToRGB(clWindow)) << "the rows below top are gone";

    told.clear();
    refused = u"c1";
    c1->Collapse(false); // refused
    EXPECT_TRUE(c1->Expanded());
    top->Expand(true);
    EXPECT_EQ(told, (std::vector<WideString>{u"collapsing c1", u"expanding top", u"expanded top"}))
        << "c1 expanded already, g and c2 have no children";
    told.clear();
    ui::SimulateKey(view, VK_LEFT); // top selected: collapses
    ui::SimulateKey(view, VK_RIGHT);
    EXPECT_EQ(told, (std::vector<WideString>{u"collapsing top", u"collapsed top", u"expanding top",
                                             u"expanded top"}));
    g->Expand(false); // no children: nothing
    EXPECT_FALSE(g->Expanded());

    std::vector<WideString> deleted;
    view.OnDeletion = [&](TObject*, TUcTreeNode* node) { deleted.push_back(node->Text()); };
    top->Delete();
    // The order in which the nodes are reported is left open, so the texts are sorted; the list
    // still shows that each of the four was told exactly once.
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (std::vector<WideString>{u"c1", u"c2", u"g", u"top"}));
    EXPECT_EQ(view.Selected(), nullptr);
}

// A node marked HasChildren shows its sign; opening it (a click on the sign,
// or Right) raises OnExpanding, which fills the branch; a branch left empty
// loses its sign.
TEST(UcTreeView, ABranchMarkedHasChildrenIsFilledByOnExpandingWhenFirstOpened) {
    ShownTree shown;
    TUcTreeView& view = *shown.View;
    TUcTreeNodes& nodes = view.Items();
    TUcTreeNode* results = nodes.AddChild(nullptr, u"Résultats");
    TUcTreeNode* empty = nodes.Add(nullptr, u"Archives");
    results->SetHasChildren(true);
    empty->SetHasChildren(true);
    EXPECT_TRUE(results->HasChildren());
    EXPECT_EQ(results->Count(), 0);
    std::vector<WideString> told;
    // Fills Résultats only, and only while it has no children, so opening it again does not add
    // the races twice. Archives gets nothing, which gives the case of a branch that stays empty.
    // The allow flag is left as it comes.
    view.OnExpanding = [&](TObject*, TUcTreeNode* node, bool&) {
        told.push_back(u"expanding " + node->Text());
        if (node == results && node->Count() == 0)
            for (const char16_t* race : {u"Slalom", u"Géant"})
                nodes.AddChild(node, race);
    };
    view.OnExpanded = [&](TObject*, TUcTreeNode* node) {
        told.push_back(u"expanded " + node->Text());
    };
    const int signX = view.Indent / 2;
    // Looks for a pixel in the indent before the label that is not background. It needs the node's
    // row in view, since LabelRect is empty otherwise.
    const auto signShown = [&](const TUcTreeNode& node) {
        const TRect label = view.LabelRect(node);
        const auto image = ui::GrabImage(view);
        for (int y = label.Top; y < label.Bottom; ++y)
            for (int x = label.Left - view.Indent; x < label.Left; ++x)
                if (image->Canvas().Pixels(x, y) != ColorToRGB(clWindow)) return true;
        return false;
    };
    EXPECT_TRUE(signShown(*results));
    EXPECT_TRUE(signShown(*empty));
    ui::SimulateClick(view, signX, view.LabelRect(*results).Top + view.RowHeight / 2);
    EXPECT_EQ(told, (std::vector<WideString>{u"expanding Résultats", u"expanded Résultats"}));
    EXPECT_TRUE(results->Expanded());
    ASSERT_EQ(results->Count(), 2);
    EXPECT_EQ(view.GetNodeAt(40, view.RowHeight + 2), results->getFirstChild())
        << "the branch shows under it";
    EXPECT_TRUE(signShown(*results));

    told.clear();
    ui::SimulateMouseDown(view, TMouseButton::mbLeft, 40, view.LabelRect(*empty).Top + 2);
    ui::SimulateMouseUp(view, TMouseButton::mbLeft, 40, view.LabelRect(*empty).Top + 2);
    ASSERT_EQ(view.Selected(), empty);
    // Right asks for opening, but no child came: there is no expanded event, and the mark is
    // withdrawn, so the node counts as a leaf from here on.
    ui::SimulateKey(view, VK_RIGHT);
    EXPECT_EQ(told, std::vector<WideString>{u"expanding Archives"});
    EXPECT_FALSE(empty->Expanded());
    EXPECT_FALSE(empty->HasChildren()) << "nothing came: the sign goes";
    EXPECT_FALSE(signShown(*empty));
    nodes.AddChild(empty, u"2025");
    EXPECT_TRUE(empty->HasChildren());
    empty->getFirstChild()->Delete();
    EXPECT_FALSE(empty->HasChildren()) << "the mark went with the first child";

    // A branch emptied (its nodes deleted or moved away) closes, so that
    // marked again it is filled anew when next opened.
    results->getFirstChild()->MoveTo(empty, TNodeAttachMode::naAddChild);
    results->getFirstChild()->Delete();
    EXPECT_FALSE(results->Expanded());
    results->SetHasChildren(true);
    told.clear();
    ui::SimulateClick(view, signX, view.LabelRect(*results).Top + view.RowHeight / 2);
    EXPECT_EQ(told, (std::vector<WideString>{u"expanding Résultats", u"expanded Résultats"}));
    EXPECT_EQ(results->Count(), 2);
}

// Texts led by blanks, typed as labels, are saved and read back the same.
TEST(UcTreeView, LabelsLedByBlanksAreSavedAndReadBackEqual) {
    ShownTree shown;
    TUcTreeView& view = *shown.View;
    TUcTreeNodes& nodes = view.Items();
    TUcTreeNode* a = nodes.AddChild(nullptr, u"A");
    TUcTreeNode* child = nodes.AddChild(a, u"child");
    a->Expand(false);
    TUcTreeNode* b = nodes.Add(nullptr, u"B");
    for (const auto& [node, typed] : {std::pair{child, u"  indented text"}, std::pair{b, u" B"}}) {
        shown.Click(*node);
        ui::SimulateKey(view, VK_F2);
        auto* editor = dynamic_cast<TUcLabelEditor*>(shown.Form.ActiveControl());
        ASSERT_NE(editor, nullptr);
        ui::SimulateText(*editor, typed);
        ui::SimulateKey(*editor, VK_RETURN);
    }
    const std::vector<WideString> outline{u"A", u"\t  indented text", u" B"};
    ASSERT_EQ(Outline(nodes), outline);
    testsupport::TempDir dir;
    view.SaveToFile(dir.Wide("tree.txt"));
    TUcTreeView loaded(nullptr);
    loaded.LoadFromFile(dir.Wide("tree.txt"));
    EXPECT_EQ(Outline(loaded.Items()), outline);
    // The blank in front of B is text and not a level, so the node stays at the top; a reader that
    // counted blanks as levels would hang it under another node.
    EXPECT_EQ(loaded.Items().GetNodeFromIndex(2)->Text(), u" B");
    EXPECT_EQ(loaded.Items().GetNodeFromIndex(2)->Level(), 0);
}

// Images drawn before the labels: OnGetImageIndex chooses a node's image as
// it is drawn, OnGetSelectedIndex the selected node's.
TEST(UcTreeView, ImagesFromOnGetImageIndexAndOnGetSelectedIndexAreDrawnBeforeTheLabels) {
    ShownTree shown;
    TUcTreeView& view = *shown.View;
    TImageList images;
    for (const TColor color : {clRed, clBlue}) {
        TBitmap image;
        image.SetSize(16, 16);
        image.Canvas().Brush().SetColor(color);
        image.Canvas().FillRect(TRect{0, 0, 16, 16});
        images.Add(&image, nullptr);
    }
    TUcTreeNode* plain = view.Items().AddChild(nullptr, u"plain");
    TUcTreeNode* chosen = view.Items().Add(nullptr, u"chosen");
    view.Images = &images;
    int asked = 0;
    // The handler answers by setting the field on the node, not through a parameter. It sets 0 for
    // both nodes; the selected one still shows image 1, chosen by the other event.
    view.OnGetImageIndex = [&](TObject*, TUcTreeNode* node) {
        ++asked;
        node->ImageIndex = 0;
    };
    view.OnGetSelectedIndex = [](TObject*, TUcTreeNode* node) { node->SelectedIndex = 1; };
    view.SetSelected(chosen);
    const TRect label = view.LabelRect(*plain);
    EXPECT_EQ(label.Left, view.Indent + 16 + 2);
    const auto image = ui::GrabImage(view);
    const int x = view.Indent + 8;
    EXPECT_EQ(image->Canvas().Pixels(x, view.RowHeight / 2), ColorToRGB(clRed));
    EXPECT_EQ(image->Canvas().Pixels(x, view.RowHeight + view.RowHeight / 2), ColorToRGB(clBlue));
    // At least once for each node; a further repaint may ask again, so no exact count is expected.
    EXPECT_GE(asked, 2);
}

// A node dragged onto another: the node under the mouse is the drop target,
// drawn selected, while OnDragOver accepts it; the release there drops it,
// and the node moves there with its whole subtree.
TEST(UcTreeView, ANodeDraggedOntoAnotherShowsItAsDropTargetAndMovesThereWithItsSubtree) {
    ShownTree shown;
    TUcTreeView& view = *shown.View;
    TUcTreeNodes& nodes = view.Items();
    TUcTreeNode* a = nodes.AddChildObject(nullptr, u"Adelboden", 1);
    a->ImageIndex = 2;
    TUcTreeNode* slope = nodes.AddChildObject(a, u"Chuenisbärgli", 42);
    nodes.AddChild(slope, u"Riesenslalom");
    a->Expand(true);
    TUcTreeNode* b = nodes.Add(nullptr, u"Bormio");
    TUcTreeNode* c = nodes.Add(nullptr, u"Chamonix");
    view.DragMode = TDragMode::dmAutomatic;
    std::vector<WideString> told;
    view.OnDragOver = [&](TObject*, TObject* source, int x, int y, TDragState, bool& accept) {
        // Not onto the dragged node or into its own subtree.
        TUcTreeNode* over = view.GetNodeAt(x, y);
        accept = source == &view && over;
        // Climbs from the node under the mouse to the top level and stops at the first refusal.
        // The dragged node is the selected one, since the press selects it. Over Riesenslalom the
        // path is Chuenisbärgli, then Adelboden, which is selected, so the drop is refused.
        for (TUcTreeNode* at = over; at && accept; at = at->Parent())
            accept = at != view.Selected();
    };
    // Both the dragged node and the target are read from the view, which still has them while this
    // event runs; OnEndDrag follows it.
    view.OnDragDrop = [&](TObject*, TObject*, int, int) {
        told.push_back(view.Selected()->Text() + u" → " + view.DropTarget()->Text());
        view.Selected()->MoveTo(view.DropTarget(), TNodeAttachMode::naAddChild);
    };
    view.OnEndDrag = [&](TObject*, TObject* target, int, int) {
        told.push_back(target ? u"end" : u"cancelled");
    };
    const TPoint from = shown.Label(*a);
    const TPoint over = shown.Label(*c);
    const TShiftState held{.Left = true};
    ui::SimulateMouseDown(view, TMouseButton::mbLeft, from.X, from.Y);
    // Three pixels are too little to start a drag, so a slightly shaky click stays a click.
    ui::SimulateMouseMove(view, from.X + 3, from.Y + 3, held); // not yet a drag
    EXPECT_EQ(view.DropTarget(), nullptr);
    EXPECT_FALSE(view.Dragging());
    // The target is drawn like a selected node while the selection itself is drawn plain; Selected
    // still gives the dragged node, which OnDragOver relies on.
    ui::SimulateMouseMove(view, over.X, over.Y, held);
    EXPECT_EQ(view.DropTarget(), c);
    EXPECT_EQ(shown.LabelColor(*c), ColorToRGB(clHighlight)) << "the target drawn selected";
    EXPECT_EQ(shown.LabelColor(*a), ColorToRGB(clWindow)) << "the selection gives way";
    ui::SimulateMouseMove(view, from.X, from.Y + 1, held); // refused over itself
    EXPECT_EQ(view.DropTarget(), nullptr);
    const TPoint inside = shown.Label(*slope);
    ui::SimulateMouseMove(view, inside.X, inside.Y, held); // and over its subtree
    EXPECT_EQ(view.DropTarget(), nullptr);
    TPoint onto = shown.Label(*b);
    ui::SimulateMouseMove(view, onto.X, onto.Y, held);
    EXPECT_EQ(view.DropTarget(), b);
    ui::SimulateMouseUp(view, TMouseButton::mbLeft, onto.X, onto.Y);
    EXPECT_EQ(told, (std::vector<WideString>{u"Adelboden → Bormio", u"end"}));
    EXPECT_EQ(view.DropTarget(), nullptr);
    EXPECT_FALSE(view.Dragging());
    EXPECT_EQ(Outline(nodes),
              (std::vector<WideString>{u"Bormio", u"\tAdelboden", u"\t\tChuenisbärgli",
                                       u"\t\t\tRiesenslalom", u"Chamonix"}));
    EXPECT_EQ(a->Parent(), b);
    EXPECT_EQ(a->Data(), 1);
    EXPECT_EQ(a->ImageIndex, 2);
    EXPECT_EQ(a->getFirstChild(), slope) << "the same nodes, not copies";
    EXPECT_EQ(slope->Data(), 42);
    EXPECT_TRUE(a->Expanded());
    EXPECT_EQ(view.Selected(), a);
    // a went under a closed node, so it has no row until b is opened; its colour can be read only
    // after that.
    b->Expand(false);
    EXPECT_EQ(shown.LabelColor(*a), ColorToRGB(clHighlight)) << "shown where it went, selected";

    told.clear();
    const TPoint start = shown.Label(*c);
    onto = shown.Label(*b); // the rows moved
    ui::SimulateMouseDown(view, TMouseButton::mbLeft, start.X, start.Y);
    ui::SimulateMouseMove(view, onto.X, onto.Y, held);
    EXPECT_EQ(view.DropTarget(), b);
    // Escape ends the drag at once, with a null target for OnEndDrag; the release that follows
    // must not drop on b. The single entry in told shows both.
    ui::SimulateKey(view, VK_ESCAPE);
    ui::SimulateMouseUp(view, TMouseButton::mbLeft, onto.X, onto.Y);
    EXPECT_EQ(told, std::vector<WideString>{u"cancelled"});
    EXPECT_EQ(nodes.Count(), 5);
}

// A label cut at the view's edge shows its whole text in a tip over it while
// the mouse is on it; a horizontal bar scrolls the rows to show it whole.
TEST(UcTreeView, ACutLabelShowsItsWholeTextInATipAndAHorizontalBarScrollsToIt) {
    ShownTree shown(120);
    TUcTreeView& view = *shown.View;
    const WideString whole = u"Garmisch-Partenkirchen Kandahar";
    TUcTreeNode* cut = view.Items().AddChild(nullptr, whole);
    TUcTreeNode* fits = view.Items().Add(nullptr, u"Bormio");
    TUcButton other(&shown.Form);
    other.SetParent(&shown.Form);
    other.SetBounds(130, 10, 60, 25);
    // The canvas must have the view's font before measuring, or the width would not be that of the
    // drawn label.
    view.Canvas().Font().Assign(&view.Font());
    const int width = view.Canvas().TextWidth(whole);
    ASSERT_LT(120, view.Indent + width) << "the label is cut";
    const TPoint over = shown.Label(*cut);
    ui::SimulateMouseMove(other, 5, 5); // the platform drops a move to where the mouse is
    ui::SimulateMouseMove(view, over.X, over.Y);
    THintWindow* tip = view.ToolTipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Caption(), whole);
    EXPECT_EQ(tip->Left(), view.ClientToScreen(TPoint{view.LabelRect(*cut).Left, 0}).X);
    EXPECT_GT(tip->Width(), width);
    {
        const auto image = ui::GrabImage(*tip);
        int ink = 0;
        // Only the right half is searched, less the last 4 columns, so a tip that showed just the
        // beginning of the text would fail.
        for (int x = tip->Width() / 2; x < tip->Width() - 4; ++x)
            for (int y = 0; y < tip->Height(); ++y)
                if (image->Canvas().Pixels(x, y) == ColorToRGB(clInfoText)) ++ink;
        EXPECT_GT(ink, 10) << "the end of the text in the tip";
    }
    const TPoint short_ = shown.Label(*fits);
    ui::SimulateMouseMove(view, short_.X, short_.Y);
    EXPECT_EQ(view.ToolTipWindow(), nullptr) << "a label that fits has none";
    ui::SimulateMouseMove(view, over.X, over.Y);
    ASSERT_NE(view.ToolTipWindow(), nullptr);
    ui::SimulateMouseMove(other, 5, 5);
    EXPECT_EQ(view.ToolTipWindow(), nullptr) << "gone when the mouse leaves";
    ui::SimulateMouseMove(view, over.X, over.Y);
    ui::SimulateMouseDown(view, TMouseButton::mbLeft, over.X, over.Y);
    ui::SimulateMouseUp(view, TMouseButton::mbLeft, over.X, over.Y);
    EXPECT_EQ(view.ToolTipWindow(), nullptr) << "gone at a press";
    ASSERT_EQ(view.Selected(), cut);

    const int foot = view.ClientHeight() - ui::kScrollBarSize;
    {
        const auto image = ui::GrabImage(view);
        int ink = 0;
        for (int y = foot; y < view.ClientHeight(); ++y)
            for (int x = 0; x < 120; ++x)
                if (image->Canvas().Pixels(x, y) != ColorToRGB(clWindow)) ++ink;
        EXPECT_GT(ink, 120 * ui::kScrollBarSize / 2) << "the bar at the foot";
    }
    // 4 pixels from the right edge is on the arrow; one click scrolls by 8.
    ui::SimulateClick(view, 120 - 4, foot + 8); // its right arrow
    EXPECT_EQ(view.LeftPos(), 8);
    // Presses 6 pixels past the left arrow, on the thumb, and drags far beyond the right edge of
    // the view, which must bring the end of the label into sight.
    ui::SimulateMouseDown(view, TMouseButton::mbLeft, ui::kScrollBarSize + 6, foot + 8);
    ui::SimulateMouseMove(view, 200, foot + 8, TShiftState{.Left = true});
    ui::SimulateMouseUp(view, TMouseButton::mbLeft, 200, foot + 8);
    EXPECT_LE(view.LabelRect(*cut).Left + width + 4, 120) << "the end of the label shows";
    EXPECT_EQ(view.Selected(), cut) << "the bar selects nothing";
    const TPoint scrolled = shown.Label(*cut);
    ui::SimulateMouseMove(view, scrolled.X + 10, scrolled.Y);
    EXPECT_EQ(view.ToolTipWindow(), nullptr) << "the label shows whole";
}

} // namespace
