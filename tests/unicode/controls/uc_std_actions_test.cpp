// The wide standard actions: the delete action on edits, memos and rich
// edits (through its shortcut, as a person uses it), actions without a
// target, the fields each assignment copies, and the wide file dialogs.
#include <gtest/gtest.h>

#include "platform/ui/input.h"
#include "support/modal_script.h"
#include "unicode/controls/uc_controls.h"
#include "unicode/controls/uc_rich_edit.h"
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
    TUcPrintDlg print(nullptr); // no printing here: no dialog
    EXPECT_EQ(print.Dialog(), nullptr);
    EXPECT_FALSE(print.Execute());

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
