// The wide rich edit's formats: kept when rich text is set, typed, saved and
// loaded; the selection's and the paragraph's attributes; the format actions.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/rtl/utf.h"
#include "platform/ui/controls/clipboard.h"
#include "platform/ui/input.h"
#include "support/temp_dir.h"
#include "unicode/controls/uc_controls.h"
#include "unicode/controls/uc_ext_actions.h"
#include "unicode/controls/uc_rich_edit.h"
#include "unicode/controls/uc_rich_text.h"

namespace {

// As WordPad writes it: a font and a colour table, a bold word, a centred
// title, an indented paragraph, a bulleted one with its old bullet text.
constexpr const char* kWordPadRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1036{\\fonttbl{\\f0\\fnil\\fcharset0 "
    "Calibri;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
    "\\pard\\qc\\sa200\\sl276\\slmult1\\f0\\fs32\\lang12 Coupe\\par\r\n"
    "\\pard\\li720\\sa200\\sl276\\slmult1\\fs22 Le \\b vainqueur\\b0  est \\cf1\\i "
    "Zo\\'eb\\cf0\\i0 "
    ".\\par\r\n"
    "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
    "\\fi-360\\li720\\sa200\\sl276\\slmult1 Dames\\par\r\n}\r\n";

struct RichFormats : ::testing::Test {
    RichFormats() {
        Form.SetBounds(0, 0, 400, 300);
        Edit->SetParent(&Form);
        Edit->SetBounds(10, 10, 300, 200);
        Form.Show();
    }
    // The format of the word at a place of the wide text.
    TRichCharFormat At(int start, int length) {
        Edit->SetSelStart(start);
        Edit->SetSelLength(length);
        return Edit->SelAttributes().Format();
    }
    TUcForm Form{nullptr};
    TUcRichEdit* Edit = new TUcRichEdit(&Form);
};

TEST_F(RichFormats, WordPadRichTextKeepsItsFormatsThroughSaveAndLoad) {
    testsupport::TempDir dir;
    Edit->SetText(rtl::Utf8ToUtf16(kWordPadRtf));
    EXPECT_EQ(Edit->Text(), u"Coupe\r\nLe vainqueur est Zoë.\r\nDames\r\n");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "as read" : "saved and loaded");
        const TRichCharFormat title = At(0, 5);
        EXPECT_EQ(title.Size, 16);
        EXPECT_EQ(title.Name, u"Calibri");
        EXPECT_EQ(Edit->Paragraph().Alignment(), TAlignment::taCenter);
        const TRichCharFormat winner = At(10, 9); // "vainqueur"
        EXPECT_TRUE(winner.Bold);
        EXPECT_EQ(winner.Size, 11);
        EXPECT_EQ(Edit->SelAttributes().ConsistentAttributes(), uint32_t{rcpAll});
        EXPECT_EQ(Edit->Paragraph().LeftIndent(), 36);
        EXPECT_EQ(Edit->Paragraph().Alignment(), TAlignment::taLeftJustify);
        EXPECT_FALSE(At(7, 2).Bold);            // "Le"
        const TRichCharFormat name = At(24, 3); // "Zoë"
        EXPECT_TRUE(name.Italic);
        EXPECT_EQ(name.Color, TColor{0x0000FF});
        At(30, 0);
        EXPECT_EQ(Edit->Paragraph().Numbering(), TNumberingStyle::nsBullet);
        EXPECT_EQ(Edit->Paragraph().FirstIndent(), -18);
        Edit->Lines().SaveToFile(dir.Wide("course.rtf"));
        auto* again = new TUcRichEdit(&Form);
        again->SetParent(&Form);
        again->Lines().LoadFromFile(dir.Wide("course.rtf"));
        EXPECT_EQ(again->Document(), Edit->Document());
        Edit = again;
    }
}

TEST_F(RichFormats, TypedTextTakesTheFormatBeforeItAndAttributesChangeTheSelection) {
    Edit->SetText(u"{\\rtf1 Le {\\b gras} fin}");
    ui::SimulateEnter(*Edit);
    Edit->SetSelStart(7); // after "gras"
    ui::SimulateText(*Edit, u"se");
    EXPECT_EQ(Edit->Text(), u"Le grasse fin");
    EXPECT_TRUE(At(3, 6).Bold) << "typed after a bold word, bold too";
    EXPECT_FALSE(At(10, 3).Bold);
    // A selection made italic and red; a part over both formats is not consistent.
    At(0, 9);
    EXPECT_FALSE(Edit->SelAttributes().ConsistentAttributes() & rcpBold);
    Edit->SelAttributes().SetStyle({TFontStyle::fsItalic});
    Edit->SelAttributes().SetColor(TColor{0x00FF00});
    EXPECT_TRUE(At(0, 9).Italic);
    EXPECT_FALSE(At(3, 6).Bold) << "the style is set whole";
    EXPECT_EQ(At(0, 2).Color, TColor{0x00FF00});
    EXPECT_EQ(At(10, 3).Color, Edit->Font().Color()) << "the rest keeps the control's";
    // The whole text through DefAttributes.
    Edit->DefAttributes().SetSize(20);
    EXPECT_EQ(At(10, 3).Size, 20);
    EXPECT_EQ(At(0, 2).Size, 20);
    // A plain text set forgets the formats.
    Edit->SetText(u"plain");
    EXPECT_FALSE(At(0, 5).Italic);
    EXPECT_EQ(At(0, 5).Size, Edit->Font().Size());
}

TEST_F(RichFormats, RichTextInPlaceOfTheSelectionKeepsBothFormats) {
    Edit->SetText(u"{\\rtf1\\pard\\qr droite\\par\\pard fin}");
    Edit->SetSelStart(6);
    Edit->SetSelText(u"{\\rtf1 {\\i penchée}\\par\\pard\\qc centre}");
    EXPECT_EQ(Edit->Text(), u"droitepenchée\r\ncentre\r\nfin");
    EXPECT_TRUE(At(6, 7).Italic);
    EXPECT_EQ(Edit->Paragraph().Alignment(), TAlignment::taRightJustify);
    At(16, 0);
    EXPECT_EQ(Edit->Paragraph().Alignment(), TAlignment::taCenter);
    At(24, 0);
    EXPECT_EQ(Edit->Paragraph().Alignment(), TAlignment::taLeftJustify);
    // The view made anew shows the same formats, and its text is no change.
    const TRichDocument before = Edit->Document();
    int changes = 0;
    Edit->OnChange = [&](TObject*) { ++changes; };
    Edit->RecreateWnd();
    EXPECT_EQ(Edit->Document(), before);
    EXPECT_TRUE(At(6, 7).Italic);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(Edit->CanUndo());
}

// A selection over paragraphs goes to the clipboard with the formats of the
// paragraphs it touches, cut to it; a paste by the keys brings them back;
// a read-only rich edit copies and takes nothing.
TEST_F(RichFormats, ASelectionOverParagraphsCopiesAndPastesWithTheirFormats) {
    Edit->SetText(
        WideString(kWordPadRtf, kWordPadRtf + std::char_traits<char>::length(kWordPadRtf)));
    ASSERT_EQ(Edit->Text(), u"Coupe\r\nLe vainqueur est Zoë.\r\nDames\r\n");
    ui::SimulateEnter(*Edit);
    Edit->SetSelStart(2);
    Edit->SetSelLength(13); // "upe", the break, "Le vainq"
    const TShiftState ctrl{.Ctrl = true};
    ui::SimulateKey(*Edit, 'C', ctrl);
    std::string rich;
    ASSERT_TRUE(Clipboard().GetRichText(rich));
    const TRichDocument copied = RichTextToDocument(rich);
    ASSERT_EQ(copied.PlainText(), u"upe\r\nLe vainq");
    EXPECT_EQ(copied.Paragraphs[0].Format.Alignment, TAlignment::taCenter);
    EXPECT_EQ(copied.Paragraphs[1].Format.LeftIndent, 36);
    ASSERT_EQ(copied.Paragraphs[1].Runs.size(), 2u);
    EXPECT_TRUE(copied.Paragraphs[1].Runs[1].Format.Bold);
    EXPECT_EQ(copied.Paragraphs[1].Runs[1].Text, u"vainq");
    ui::SimulateKey(*Edit, VK_END, ctrl);
    ui::SimulateKey(*Edit, 'V', ctrl);
    EXPECT_EQ(Edit->Text(), u"Coupe\r\nLe vainqueur est Zoë.\r\nDames\r\nupe\r\nLe vainq");
    EXPECT_EQ(Edit->Paragraph().LeftIndent(), 36) << "the caret's paragraph came indented";
    EXPECT_TRUE(At(45, 5).Bold);
    EXPECT_FALSE(At(42, 3).Bold);

    Edit->SetReadOnly(true);
    Clipboard().SetAsTextAndRichText(u"x", "{\\rtf1 {\\b x}}");
    const WideString before = Edit->Text();
    ui::SimulateKey(*Edit, 'V', ctrl);
    Edit->PasteFromClipboard();
    EXPECT_EQ(Edit->Text(), before);
}

// Rich text within the reader's bounds is pasted with its paragraphs; past
// one, the plain text beside it is pasted instead, as for rich text past
// the clipboard's byte bound: 40 MB of paragraph marks froze the window.
TEST_F(RichFormats, RichTextPastTheReadersBoundsPastesThePlainTextInstead) {
    const size_t bound = TRichTextBounds{}.Paragraphs;
    const auto marks = [](size_t count, const std::string& mark) {
        std::string rtf = "{\\rtf1 ";
        rtf.reserve(rtf.size() + count * mark.size() + 1);
        for (size_t i = 0; i < count; ++i)
            rtf += mark;
        return rtf + "}";
    };
    const struct {
        const char* Name;
        std::string Rich;
        size_t Paragraphs; // pasted rich; 0: the plain text instead
    } cases[] = {
        {"at the bound", marks(bound - 1, "{\\b x}\\par "), bound},
        {"one past it", marks(bound, "{\\b x}\\par "), 0},
        {"40 MB of paragraph marks", marks(8'000'000, "\\par "), 0},
    };
    const TShiftState ctrl{.Ctrl = true};
    for (const auto& c : cases) {
        Edit->SetText(u"");
        Clipboard().SetAsTextAndRichText(u"du texte", c.Rich);
        ui::SimulateKey(*Edit, 'V', ctrl);
        if (c.Paragraphs == 0) {
            EXPECT_EQ(Edit->Text(), u"du texte") << c.Name;
            continue;
        }
        const TRichDocument pasted = Edit->Document();
        EXPECT_EQ(pasted.Paragraphs.size(), c.Paragraphs) << c.Name;
        EXPECT_TRUE(pasted.Paragraphs[0].Runs.at(0).Format.Bold) << c.Name;
    }
}

// A plain text past the reader's bounds is refused whole, by the call and by
// the keys: nothing pasted, the text as it was. Within them it is pasted in
// one change: the view's document is read once, not once a line.
TEST_F(RichFormats, PlainTextPastTheReadersBoundsIsRefused) {
    const TRichTextBounds bounds;
    const auto lines = [](size_t count, const WideString& line) {
        WideString text;
        text.reserve(count * (line.size() + 2));
        for (size_t i = 0; i < count; ++i)
            text += (i > 0 ? u"\r\n" : u"") + line;
        return text;
    };
    const struct {
        const char* Name;
        WideString Text;
        bool Pasted;
    } cases[] = {
        {"at the paragraphs' bound", lines(bounds.Paragraphs, u"x"), true},
        {"one paragraph past it", lines(bounds.Paragraphs + 1, u"x"), false},
        {"a paragraph one unit past its bound", WideString(bounds.CharactersInParagraph + 1, u'x'),
         false},
        {"8,000,000 line breaks", lines(8'000'001, u""), false},
    };
    const TShiftState ctrl{.Ctrl = true};
    for (const auto& c : cases) {
        for (const bool byKeys : {false, true}) {
            Edit->SetText(u"avant");
            Edit->SetSelStart(5);
            Clipboard().SetAsText(c.Text);
            const size_t reads = Edit->DocumentReads();
            bool pasted = true;
            if (byKeys) {
                ui::SimulateEnter(*Edit);
                ui::SimulateKey(*Edit, 'V', ctrl);
            } else {
                pasted = Edit->PasteFromClipboard();
            }
            const WideString expected = c.Pasted ? u"avant" + c.Text : WideString(u"avant");
            EXPECT_TRUE(Edit->Text() == expected) << c.Name << (byKeys ? " by the keys" : "");
            if (!byKeys) {
                EXPECT_EQ(pasted, c.Pasted) << c.Name;
            }
            if (c.Pasted) {
                EXPECT_EQ(Edit->DocumentReads() - reads, 1u)
                    << c.Name << (byKeys ? " by the keys" : "");
            }
        }
    }
}

// A text set while a part of the shown one is selected is the text, plain
// or rich, and no change of the old text is said before it.
TEST_F(RichFormats, ATextSetOverASelectionIsTheText) {
    const struct {
        WideString Set, Text;
    } cases[] = {
        {u"{\\rtf1 un {\\b deux}\\par trois}", u"un deux\r\ntrois"},
        {u"quatre\r\ncinq", u"quatre\r\ncinq"},
    };
    for (const auto& c : cases) {
        Edit->SetText(u"{\\rtf1 avant {\\i tout}}");
        At(2, 6);
        std::vector<WideString> changed;
        Edit->OnChange = [&](TObject*) { changed.push_back(Edit->Text()); };
        Edit->SetText(c.Set);
        EXPECT_EQ(Edit->Text(), c.Text);
        EXPECT_EQ(Edit->Document().PlainText(), c.Text);
        EXPECT_EQ(changed, std::vector<WideString>{c.Text});
        Edit->OnChange = nullptr;
    }
}

// The eight format actions on the focused rich edit: checked from the
// selection, toggling it.
TEST_F(RichFormats, FormatActionsToggleAndShowTheSelectionsFormat) {
    TActionList list(&Form);
    TUcRichEditBold bold(&list);
    TUcRichEditItalic italic(&list);
    TUcRichEditUnderline underline(&list);
    TUcRichEditStrikeOut strikeOut(&list);
    TUcRichEditBullets bullets(&list);
    TUcRichEditAlignLeft left(&list);
    TUcRichEditAlignRight right(&list);
    TUcRichEditAlignCenter center(&list);
    Edit->SetText(u"{\\rtf1 un {\\b deux}\\par trois}");
    ui::SimulateEnter(*Edit);
    At(3, 4);
    const struct {
        TAction* Action;
        std::function<bool()> Has;
        bool Before;
    } cases[] = {
        {&bold, [&] { return Edit->SelAttributes().Style().Contains(TFontStyle::fsBold); }, true},
        {&italic, [&] { return Edit->SelAttributes().Format().Italic; }, false},
        {&underline, [&] { return Edit->SelAttributes().Format().Underline; }, false},
        {&strikeOut, [&] { return Edit->SelAttributes().Format().StrikeOut; }, false},
        {&bullets, [&] { return Edit->Paragraph().Numbering() == TNumberingStyle::nsBullet; },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rtl::Utf16ToUtf8(c.Action->ClassName()));
        c.Action->Update();
        EXPECT_TRUE(c.Action->Enabled());
        EXPECT_EQ(c.Action->Checked(), c.Before);
        EXPECT_TRUE(c.Action->Execute());
        EXPECT_EQ(c.Has(), !c.Before);
        c.Action->Update();
        EXPECT_EQ(c.Action->Checked(), !c.Before);
        c.Action->Execute();
        EXPECT_EQ(c.Has(), c.Before);
    }
    for (TAction* align : std::initializer_list<TAction*>{&right, &center, &left}) {
        align->Execute();
        for (TAction* other : std::initializer_list<TAction*>{&right, &center, &left}) {
            other->Update();
            EXPECT_EQ(other->Checked(), other == align);
        }
    }
    // A style put on a selection of mixed styles leaves the others as they were.
    Edit->SetText(u"{\\rtf1 un {\\i deux}}");
    At(0, 7);
    bold.Execute();
    EXPECT_TRUE(At(0, 2).Bold);
    EXPECT_FALSE(At(0, 2).Italic);
    EXPECT_TRUE(At(3, 4).Bold);
    EXPECT_TRUE(At(3, 4).Italic);
    Edit->SetText(u"{\\rtf1 un {\\b deux}\\par trois}");
    At(0, 12); // both paragraphs
    center.Execute();
    At(12, 0);
    EXPECT_EQ(Edit->Paragraph().Alignment(), TAlignment::taCenter);
    // Without a rich edit focused: disabled.
    auto* memo = new TUcMemo(&Form);
    memo->SetParent(&Form);
    ui::SimulateEnter(*memo);
    bold.Update();
    EXPECT_FALSE(bold.Enabled());
    EXPECT_FALSE(bold.Execute());
}

} // namespace
