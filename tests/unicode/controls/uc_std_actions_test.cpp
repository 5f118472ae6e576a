// The wide standard actions: the delete action on edits, memos and rich
// edits (through its shortcut, as a person uses it), actions without a
// target, the fields each assignment copies, and the wide file dialogs.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/ui/controls/clipboard.h"
#include "platform/ui/input.h"
#include "support/modal_script.h"
#include "unicode/controls/uc_controls.h"
#include "unicode/controls/uc_rich_edit.h"
#include "unicode/controls/uc_rich_text.h"
#include "unicode/controls/uc_std_actions.h"

namespace {

constexpr TShortCut kCtrlD = scCtrl | 'D';

struct EditForm {
    EditForm() {
        Form.SetBounds(0, 0, 400, 300);
        for (TWinControl* control : std::initializer_list<TWinControl*>{Edit, Memo, Rich, Button}) {
            control->SetParent(&Form);
            control->SetBounds(10, 10 + 60 * Form.ControlCount(), 200, 50);
        }
        Delete.SetShortCut(kCtrlD);
        Form.Show();
    }
    TUcForm Form{nullptr};
    TUcEdit* Edit = new TUcEdit(&Form);
    TUcMemo* Memo = new TUcMemo(&Form);
    TUcRichEdit* Rich = new TUcRichEdit(&Form);
    TUcButton* Button = new TUcButton(&Form);
    TActionList List{&Form};
    TUcEditDelete Delete{&List};
};

TEST(UcEditDelete, DeletesTheSelectionOrTheCharacterAfterTheCaret) {
    enum Kind { edit, memo, rich };
    const struct {
        Kind On;
        WideString Text;
        int Start, Length;
        bool ReadOnly;
        WideString After;
    } cases[] = {
        {edit, u"été", 1, 0, false, u"éé"},
        {edit, u"été", 3, 0, false, u"été"}, // at the end: nothing
        {edit, u"été", 0, 2, false, u"é"},
        {edit, u"été", 1, 0, true, u"été"}, // read-only refuses
        {edit, u"", 0, 0, false, u""},
        {memo, u"a\r\nb", 1, 0, false, u"ab"}, // the line break whole
        {memo, u"a\r\nb", 4, 0, false, u"a\r\nb"},
        {rich, u"a\r\nb", 1, 0, false, u"ab"},
        {rich, u"a\r\n東京", 4, 0, false, u"a\r\n東"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.On << " " << c.Start);
        EditForm f;
        TWinControl* target = c.On == edit   ? static_cast<TWinControl*>(f.Edit)
                              : c.On == memo ? static_cast<TWinControl*>(f.Memo)
                                             : f.Rich;
        auto text = [&] {
            return c.On == edit ? f.Edit->Text() : c.On == memo ? f.Memo->Text() : f.Rich->Text();
        };
        if (c.On == edit) f.Edit->SetText(c.Text), f.Edit->SetReadOnly(c.ReadOnly);
        if (c.On == memo) f.Memo->SetText(c.Text);
        if (c.On == rich) f.Rich->SetText(c.Text);
        ui::SimulateEnter(*target);
        if (c.On == rich) {
            f.Rich->SetSelStart(c.Start);
        } else if (c.On == memo) {
            f.Memo->SetSelStart(c.Start);
        } else {
            f.Edit->SetSelStart(c.Start);
            f.Edit->SetSelLength(c.Length);
        }
        f.Delete.Update();
        EXPECT_TRUE(f.Delete.Enabled()) << "always enabled on an edit";
        ui::SimulateKey(*target, 'D', TShiftState{.Ctrl = true});
        EXPECT_EQ(text(), c.After);
    }
}

TEST(UcEditDelete, WithoutATargetNothingHappens) {
    EditForm f;
    f.Edit->SetText(u"abc");
    ui::SimulateEnter(*f.Button); // no edit has the focus
    f.Delete.Update();
    EXPECT_FALSE(f.Delete.Enabled());
    EXPECT_FALSE(f.Delete.Execute());
    f.Delete.ExecuteTarget(nullptr);
    f.Delete.ExecuteTarget(f.Button);
    EXPECT_EQ(f.Edit->Text(), u"abc");
    // The platform's delete action wants a selection.
    TEditDelete plain(nullptr);
    plain.SetControl(f.Edit);
    f.Edit->SetSelStart(1);
    plain.Update();
    EXPECT_FALSE(plain.Enabled());
    // A control given to an action that goes away leaves it.
    delete f.Edit;
    plain.Update();
    EXPECT_EQ(plain.Control(), nullptr);
}

TEST(UcEditActions, CutAndPasteGoThroughTheClipboard) {
    EditForm f;
    TUcEditCut cut(&f.List);
    TUcEditPaste paste(&f.List);
    f.Edit->SetText(u"Zoë Müller");
    ui::SimulateEnter(*f.Edit);
    f.Edit->SetSelStart(0);
    f.Edit->SetSelLength(4);
    cut.Update();
    ASSERT_TRUE(cut.Enabled());
    EXPECT_TRUE(cut.Execute());
    EXPECT_EQ(f.Edit->Text(), u"Müller");
    f.Edit->SetSelStart(6);
    paste.Update();
    ASSERT_TRUE(paste.Enabled());
    EXPECT_TRUE(paste.Execute());
    EXPECT_EQ(f.Edit->Text(), u"MüllerZoë ");
}

// The bold characters of a rich edit, in order.
WideString BoldText(const TRichEdit& edit) {
    WideString bold;
    for (const TRichParagraph& paragraph : edit.Document().Paragraphs)
        for (const TRichRun& run : paragraph.Runs)
            if (run.Format.Bold) bold += run.Text;
    return bold;
}

// A bold word cut from a rich edit and pasted stays bold, back in the same
// rich edit and in another: by the keys the view knows, and by the edit
// actions through their shortcuts. The clipboard holds the text beside the
// rich text; a memo takes the text alone.
TEST(UcEditActions, ABoldWordCutAndPastedStaysBoldByTheKeysAndTheActions) {
    EditForm f;
    auto* other = new TUcRichEdit(&f.Form);
    other->SetParent(&f.Form);
    other->SetBounds(220, 10, 170, 50);
    f.Rich->SetText(u"Le mot gras ici");
    f.Rich->SetSelStart(7);
    f.Rich->SetSelLength(4);
    f.Rich->SelAttributes().SetStyle(TFontStyles{TFontStyle::fsBold});
    ASSERT_EQ(BoldText(*f.Rich), u"gras");
    const TShiftState ctrl{.Ctrl = true};
    ui::SimulateEnter(*f.Rich);
    ui::SimulateKey(*f.Rich, VK_HOME, ctrl);
    for (int i = 0; i < 7; ++i)
        ui::SimulateKey(*f.Rich, VK_RIGHT);
    for (int i = 0; i < 4; ++i)
        ui::SimulateKey(*f.Rich, VK_RIGHT, TShiftState{.Shift = true});
    ASSERT_EQ(f.Rich->SelText(), u"gras");
    ui::SimulateKey(*f.Rich, 'X', ctrl);
    EXPECT_EQ(f.Rich->Text(), u"Le mot  ici");
    EXPECT_EQ(Clipboard().AsText(), u"gras") << "the text beside the rich text";
    std::string rich;
    ASSERT_TRUE(Clipboard().GetRichText(rich));
    EXPECT_EQ(RichTextToText(rich), u"gras");
    EXPECT_EQ(BoldText(*f.Rich), u"");
    ui::SimulateKey(*f.Rich, VK_END);
    ui::SimulateKey(*f.Rich, 'V', ctrl);
    EXPECT_EQ(f.Rich->Text(), u"Le mot  icigras");
    EXPECT_EQ(BoldText(*f.Rich), u"gras");
    ui::SimulateEnter(*other);
    ui::SimulateKey(*other, 'V', ctrl);
    EXPECT_EQ(other->Text(), u"gras");
    EXPECT_EQ(BoldText(*other), u"gras") << "pasted bold into another rich edit";
    ui::SimulateEnter(*f.Memo);
    ui::SimulateKey(*f.Memo, 'V', ctrl);
    EXPECT_EQ(f.Memo->Text(), u"gras") << "a memo takes the text";

    // The actions: cut from the focused rich edit, paste into the one it names.
    TUcEditCut cut(&f.List);
    TUcEditPaste paste(&f.List);
    cut.SetShortCut(scCtrl | 'X');
    paste.SetShortCut(scCtrl | 'V');
    paste.SetControl(other);
    ui::SimulateEnter(*f.Rich);
    ui::SimulateKey(*f.Rich, VK_HOME);
    for (int i = 0; i < 2; ++i)
        ui::SimulateKey(*f.Rich, VK_RIGHT, TShiftState{.Shift = true});
    f.Rich->SelAttributes().SetStyle(TFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic});
    ui::SimulateKey(*f.Rich, 'X', ctrl);
    EXPECT_EQ(f.Rich->Text(), u" mot  icigras");
    ui::SimulateKey(*f.Rich, 'V', ctrl);
    EXPECT_EQ(f.Rich->Text(), u" mot  icigras") << "the paste action's own control takes it";
    EXPECT_EQ(other->Text(), u"grasLe");
    EXPECT_EQ(BoldText(*other), u"grasLe");
    ASSERT_EQ(other->Document().Paragraphs[0].Runs.size(), 2u);
    EXPECT_TRUE(other->Document().Paragraphs[0].Runs[1].Format.Italic);
}

// Ctrl+Z takes back what was typed into an edit, a memo and a rich edit;
// the undo action is enabled while there is something to take back.
TEST(UcEditActions, CtrlZUndoesTypedText) {
    EditForm f;
    TUcEditUndo undo(&f.List);
    const struct {
        TWinControl* Target;
        std::function<WideString()> Text;
    } targets[] = {{f.Edit, [&] { return f.Edit->Text(); }},
                   {f.Memo, [&] { return f.Memo->Text(); }},
                   {f.Rich, [&] { return f.Rich->Text(); }}};
    for (const auto& t : targets) {
        SCOPED_TRACE(rtl::Utf16ToUtf8(t.Target->ClassName()));
        ui::SimulateEnter(*t.Target);
        undo.Update();
        EXPECT_FALSE(undo.Enabled()) << "nothing typed yet";
        int changes = 0;
        auto count = [&](TObject*) { ++changes; };
        if (t.Target == f.Edit) f.Edit->OnChange = count;
        if (t.Target == f.Memo) f.Memo->OnChange = count;
        if (t.Target == f.Rich) f.Rich->OnChange = count;
        ui::SimulateText(*t.Target, u"Zoë");
        ASSERT_EQ(t.Text(), u"Zoë");
        undo.Update();
        EXPECT_TRUE(undo.Enabled());
        const int typed = changes;
        ui::SimulateKey(*t.Target, 'Z', TShiftState{.Ctrl = true});
        EXPECT_EQ(t.Text(), u"");
        EXPECT_GT(changes, typed) << "the undone text is a change";
        ui::SimulateText(*t.Target, u"ab");
        undo.Update();
        ASSERT_TRUE(undo.Enabled());
        EXPECT_TRUE(undo.Execute());
        EXPECT_EQ(t.Text(), u"");
    }
}

// Counts the calls of the handlers an action was given.
struct Handlers {
    int Before = 0, Accept = 0, Cancel = 0;
    void Give(TCommonDialogAction& action) {
        action.BeforeExecute = [this](TObject*) { ++Before; };
        action.OnAccept = [this](TObject*) { ++Accept; };
        action.OnCancel = [this](TObject*) { ++Cancel; };
    }
    static void Run(TCommonDialogAction& action) {
        if (action.BeforeExecute) action.BeforeExecute(&action);
        if (action.OnAccept) action.OnAccept(&action);
        if (action.OnCancel) action.OnCancel(&action);
    }
};

TEST(UcStdActions, AssignmentCopiesWhatThePlatformLeavesOut) {
    TUcFileOpen open(nullptr);
    open.SetCaption(u"Ouvrir…");
    open.SetHint(u"東京|Ouvre un fichier");
    Handlers handlers;
    handlers.Give(open);
    // Between dialog actions of any class: texts and dialog handlers.
    TUcFileOpen sameClass(nullptr);
    TUcFileSaveAs otherClass(nullptr);
    for (TCommonDialogAction* to : {static_cast<TCommonDialogAction*>(&sameClass),
                                    static_cast<TCommonDialogAction*>(&otherClass)}) {
        to->Assign(&open);
        EXPECT_EQ(to->Caption(), u"Ouvrir…");
        EXPECT_EQ(to->Hint(), u"東京|Ouvre un fichier");
        Handlers::Run(*to);
    }
    EXPECT_EQ(handlers.Before + handlers.Accept + handlers.Cancel, 6);
    // The platform's own action copies the texts, not the handlers.
    TFileOpen platform(nullptr);
    platform.Assign(&open);
    EXPECT_EQ(platform.Caption(), u"Ouvrir…");
    EXPECT_FALSE(platform.BeforeExecute || platform.OnAccept || platform.OnCancel);
    // A plain wide action takes the texts only.
    TUcAction plain(nullptr);
    plain.Assign(&open);
    EXPECT_EQ(plain.Hint(), u"東京|Ouvre un fichier");

    TUcFileOpenWith with(nullptr), withCopy(nullptr);
    with.FileName = u"/résultats/classement.pdf";
    withCopy.Assign(&with);
    EXPECT_EQ(withCopy.FileName, u"/résultats/classement.pdf");

    auto* find = new TUcSearchFind(nullptr);
    TUcSearchFindNext next(nullptr), nextCopy(nullptr);
    next.SetSearchFind(find);
    nextCopy.Assign(&next);
    EXPECT_EQ(nextCopy.SearchFind(), find);
    delete find; // both forget it
    EXPECT_EQ(next.SearchFind(), nullptr);
    EXPECT_EQ(nextCopy.SearchFind(), nullptr);

    // From a control: its caption and hint.
    TUcLabel label(nullptr);
    label.SetCaption(u"Départ");
    label.Hint = u"Heure de départ";
    TUcHintAction hint(nullptr);
    hint.Assign(&label);
    EXPECT_EQ(hint.Caption(), u"Départ");
    EXPECT_EQ(hint.Hint(), u"Heure de départ");
}

TEST(UcStdActions, FileActionsMakeWideDialogsAndRunTheirHandlers) {
    TUcFileOpen open(nullptr);
    TUcFileOpenWith openWith(nullptr);
    TUcFileSaveAs saveAs(nullptr);
    TFileOpen platform(nullptr);
    ASSERT_NE(open.Dialog(), nullptr);
    EXPECT_EQ(open.Dialog()->Owner(), &open);
    EXPECT_NE(dynamic_cast<TUcOpenDialog*>(openWith.Dialog()), nullptr);
    EXPECT_NE(dynamic_cast<TUcSaveDialog*>(saveAs.Dialog()), nullptr);
    EXPECT_EQ(dynamic_cast<TUcOpenDialog*>(platform.Dialog()), nullptr);
    TUcPrintDlg print(nullptr);
    EXPECT_NE(dynamic_cast<TPrintDialog*>(print.Dialog()), nullptr);

    Handlers handlers;
    handlers.Give(open);
    testsupport::ModalScript script;
    script
        .Dialog([](TCommonDialog& dialog) {
            auto& d = dynamic_cast<TUcOpenDialog&>(dialog);
            d.FileName = u"/modèles/東京.dis";
            d.Accept();
        })
        .Dialog([](TCommonDialog&) {}); // cancelled
    EXPECT_TRUE(open.Execute());
    EXPECT_TRUE(open.ExecuteResult());
    EXPECT_EQ(open.Dialog()->FileName, u"/modèles/東京.dis");
    EXPECT_TRUE(open.Execute());
    EXPECT_FALSE(open.ExecuteResult());
    EXPECT_EQ(handlers.Before, 2);
    EXPECT_EQ(handlers.Accept, 1);
    EXPECT_EQ(handlers.Cancel, 1);
}

} // namespace

namespace {

// Each file action runs its wide dialog: the names chosen reach the wide
// Files, and the extension check sets the options it returns.
TEST(UcStdActions, FileActionsRunTheWideDialog) {
    TUcFileOpen open(nullptr);
    TUcFileOpenWith openWith(nullptr);
    TUcFileSaveAs saveAs(nullptr);
    const struct {
        TCommonDialogAction* Action;
        TUcOpenDialog* Dialog;
    } actions[] = {
        {&open, open.Dialog()}, {&openWith, openWith.Dialog()}, {&saveAs, saveAs.Dialog()}};
    for (const auto& a : actions) {
        SCOPED_TRACE(rtl::Utf16ToUtf8(a.Action->ClassName()));
        a.Dialog->Options |= ofAllowMultiSelect;
        a.Dialog->DefaultExt = u"dis";
        testsupport::ModalScript script;
        script.Dialog([](TCommonDialog& d) {
            dynamic_cast<TOpenDialog&>(d).Files = {u"/course/Départ.csv", u"/course/東京.dis"};
            d.Accept();
        });
        ASSERT_TRUE(a.Action->Execute());
        ASSERT_EQ(a.Dialog->Files().GetCount(), 2);
        EXPECT_EQ(a.Dialog->Files().Get(1), u"/course/東京.dis");
        EXPECT_EQ(a.Dialog->FileName, u"/course/Départ.csv");
        EXPECT_TRUE(a.Dialog->Options & ofExtensionDifferent);
    }
}

} // namespace

namespace {

template <class Control> Control& Named(TForm& form, const WideString& name) {
    auto* control = dynamic_cast<Control*>(form.FindComponent(name));
    if (!control) throw std::runtime_error("no control " + rtl::Utf16ToUtf8(name));
    return *control;
}

// A person opens the replace dialog on a memo, types the word and its
// replacement, asks for whole words, finds, replaces, replaces all and
// closes the dialog, all by keys.
TEST(UcSearchActions, AWordFoundAndReplacedThroughTheDialogByKeys) {
    EditForm f;
    TUcSearchReplace replace(&f.List);
    f.Memo->SetText(u"Départ Zoë\r\nzoë Zoëlle");
    ui::SimulateEnter(*f.Memo);
    replace.Update();
    ASSERT_TRUE(replace.Enabled());
    ASSERT_TRUE(replace.Execute());
    TForm* window = replace.FindDialog()->Form();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Visible());
    auto focused = [&]() -> TWinControl& { return *window->ActiveControl(); };
    ASSERT_EQ(&focused(), &Named<TEdit>(*window, u"EditFind"));
    ui::SimulateText(focused(), u"zoë");
    ui::SimulateKey(focused(), VK_TAB);
    ASSERT_EQ(&focused(), &Named<TEdit>(*window, u"EditReplace"));
    ui::SimulateText(focused(), u"Léa");
    ui::SimulateKey(focused(), 'E', TShiftState{.Alt = true});
    EXPECT_TRUE(Named<TCheckBox>(*window, u"CheckWholeWord").Checked());
    ui::SimulateKey(focused(), VK_RETURN); // "Suivant", the default button
    EXPECT_EQ(f.Memo->SelStart(), 7);
    EXPECT_EQ(f.Memo->SelText(), u"Zoë");
    ui::SimulateKey(focused(), 'R', TShiftState{.Alt = true});
    EXPECT_EQ(f.Memo->Text(), u"Départ Léa\r\nzoë Zoëlle");
    EXPECT_EQ(f.Memo->SelText(), u"zoë") << "the next one found";
    f.Memo->SetText(u"zoë Zoë, ZOË Zoëlle zoë");
    ui::SimulateKey(focused(), 'T', TShiftState{.Alt = true});
    EXPECT_EQ(f.Memo->Text(), u"Léa Léa, Léa Zoëlle Léa");
    ui::SimulateKey(focused(), VK_ESCAPE);
    EXPECT_FALSE(window->Visible());
}

// Replace all is one change of a memo or a rich edit: one OnChange, one
// Ctrl+Z takes it all back, and the rich edit's formats stay.
TEST(UcSearchActions, ReplaceAllIsOneChangeThatOneUndoTakesBack) {
    EditForm f;
    TUcSearchReplace replace(&f.List);
    const WideString text = u"zoë, Zoë\r\nzoë ZOË zoë";
    f.Memo->SetText(text);
    f.Rich->SetText(u"{\\rtf1 zo\\u235?, {\\b Zo\\u235?}\\par zo\\u235? ZO\\u203? zo\\u235?}");
    ASSERT_EQ(f.Rich->Text(), text);
    for (TMemo* memo : std::initializer_list<TMemo*>{f.Memo, f.Rich}) {
        SCOPED_TRACE(rtl::Utf16ToUtf8(memo->ClassName()));
        int changes = 0;
        memo->OnChange = [&](TObject*) { ++changes; };
        ui::SimulateEnter(*memo);
        ASSERT_TRUE(replace.Execute());
        TForm& window = *replace.FindDialog()->Form();
        Named<TEdit>(window, u"EditFind").SetText(u"zoë");
        Named<TEdit>(window, u"EditReplace").SetText(u"Léa");
        ui::SimulateKey(*window.ActiveControl(), 'T', TShiftState{.Alt = true});
        EXPECT_EQ(memo->Text(), u"Léa, Léa\r\nLéa Léa Léa");
        EXPECT_EQ(changes, 1);
        replace.FindDialog()->CloseDialog();
        ui::SimulateKey(*memo, 'Z', TShiftState{.Ctrl = true});
        EXPECT_EQ(memo->Text(), text);
    }
    const TRichParagraph& first = f.Rich->Document().Paragraphs.front();
    ASSERT_EQ(first.Runs.size(), 2u);
    EXPECT_TRUE(first.Runs[1].Format.Bold);
}

// Find, find first and find next on an edit and a rich edit, with case and
// direction; a miss is said in a message box.
TEST(UcSearchActions, FindFirstAndNextSelectEachMatchAndAMissIsSaid) {
    EditForm f;
    TUcSearchFind find(&f.List);
    TUcSearchFindFirst first(&f.List);
    TUcSearchFindNext next(&f.List);
    next.SetSearchFind(&find);
    f.Rich->SetText(u"Départ\r\ndépart DÉPART\r\ndépart");
    ui::SimulateEnter(*f.Rich);
    f.Rich->SetSelStart(10);
    find.FindDialog()->FindText = u"départ";
    find.FindDialog()->Options = frDown | frMatchCase;
    ASSERT_TRUE(find.Execute());
    ui::SimulateKey(*find.FindDialog()->Form()->ActiveControl(), VK_RETURN);
    EXPECT_EQ(f.Rich->SelStart(), 23);
    find.FindDialog()->CloseDialog();
    next.Update();
    ASSERT_TRUE(next.Enabled());
    testsupport::ModalScript script;
    script.Result(mrOk);         // the message of the miss
    EXPECT_TRUE(next.Execute()); // nothing after the last one
    EXPECT_EQ(f.Rich->SelStart(), 23);
    find.FindDialog()->Options = 0; // up, any case
    EXPECT_TRUE(next.Execute());
    EXPECT_EQ(f.Rich->SelStart(), 15);
    EXPECT_EQ(f.Rich->SelText(), u"DÉPART");

    f.Edit->SetText(u"abc ABC abc");
    ui::SimulateEnter(*f.Edit);
    f.Edit->SetSelStart(9);
    first.FindDialog()->FindText = u"abc";
    first.FindDialog()->Options = frDown | frMatchCase;
    ASSERT_TRUE(first.Execute());
    ui::SimulateKey(*first.FindDialog()->Form()->ActiveControl(), VK_RETURN);
    EXPECT_EQ(f.Edit->SelStart(), 0) << "from the start";
    ui::SimulateKey(*first.FindDialog()->Form()->ActiveControl(), VK_RETURN);
    EXPECT_EQ(f.Edit->SelStart(), 8) << "then on";
}

} // namespace
