#include "unicode/controls/uc_message_dialogs.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/application.h"
#include "platform/ui/input.h"
#include "support/modal_script.h"
#include "unicode/controls/uc_clipboard.h"
#include "unicode/controls/uc_file_dialogs.h"
#include "unicode/text/uc_exceptions.h"

namespace {

using B = TMsgDlgBtn;

TEST(UcMessageDialogs, DefaultAndCancelButtonsFollowTheButtonsPresent) {
    struct Case {
        TMsgDlgButtons Buttons;
        WideString Default, Cancel; // "" for none
    };
    const Case cases[] = {
        {{B::mbYes, B::mbNo, B::mbCancel}, u"Yes", u"Cancel"},
        {{B::mbOK}, u"OK", u"OK"},
        {{B::mbYes, B::mbNo}, u"Yes", u"No"},
        {{B::mbAbort, B::mbRetry, B::mbIgnore}, u"Retry", u""},
        {{B::mbHelp, B::mbOK, B::mbYesToAll}, u"OK", u"OK"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TUcMessageForm> form(
            WideCreateMessageDialog(u"Texte", TMsgDlgType::mtConfirmation, c.Buttons));
        ASSERT_EQ(form->Buttons.size(), c.Buttons.size());
        WideString defaults, cancels;
        for (const TUcButton* button : form->Buttons) {
            if (button->Default) defaults += button->Name();
            if (button->Cancel) cancels += button->Name();
        }
        EXPECT_EQ(defaults, c.Default);
        EXPECT_EQ(cancels, c.Cancel);
    }
}

// Buttons in their order, centred in one row below the text; the text right
// of the icon; dialog units of the form's font.
TEST(UcMessageDialogs, LaidOutInDialogUnits) {
    std::unique_ptr<TUcMessageForm> form(
        WideCreateMessageDialog(u"Supprimer le coureur et tous ses temps de la manche ?",
                                TMsgDlgType::mtWarning, {B::mbNo, B::mbYesToAll, B::mbYes}));
    EXPECT_EQ(form->Caption(), u"Avertissement");
    ASSERT_NE(form->Image, nullptr);
    EXPECT_EQ(form->Image->Name(), u"Image");
    const WideString expected[] = {u"&Oui", u"&Non", u"O&ui pour tout"};
    const TUcButton* first = form->Buttons.front();
    const int width = first->Width(),
              spacing = form->Buttons[1]->Left() - (first->Left() + first->Width());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(form->Buttons[i]->Caption(), expected[i]);
        EXPECT_EQ(form->Buttons[i]->Width(), width) << "one width for all";
        EXPECT_GE(width, form->Buttons[i]->CaptionWidth() + 8) << "room for the caption";
        EXPECT_EQ(form->Buttons[i]->Top(), first->Top());
    }
    EXPECT_EQ(form->Buttons[0]->ModalResult, mrYes);
    EXPECT_EQ(form->Buttons[2]->ModalResult, 10);
    const int group = 3 * width + 2 * spacing;
    EXPECT_EQ(first->Left(), (form->Width() - group) / 2);
    EXPECT_GT(spacing, 0);
    EXPECT_EQ(form->Message->Name(), u"Message");
    EXPECT_EQ(form->Message->Top(), form->Image->Top());
    EXPECT_GT(form->Message->Left(), form->Image->Left() + 32) << "beside the icon";
    EXPECT_EQ(form->Message->Left() + form->Message->Width() + form->Image->Left(), form->Width())
        << "equal margins both sides of a text wider than the buttons";
    EXPECT_LT(form->Message->Top() + form->Message->Height(), first->Top());
    EXPECT_EQ(form->Left(), Screen->Width() / 2 - form->Width() / 2) << "centred";
}

// A message of any length (one endless word, or endless lines) keeps the box
// and its text on the screen, with the buttons below the text.
TEST(UcMessageDialogs, AHugeMessageKeepsTheBoxOnTheScreen) {
    WideString lines;
    for (int i = 0; i < 10000; ++i)
        lines += u"Ligne " + WideString(1, static_cast<char16_t>(u'A' + i % 26)) + u"\r\n";
    const WideString messages[] = {WideString(100000, u'x'), lines};
    for (const WideString& message : messages) {
        std::unique_ptr<TUcMessageForm> form(
            WideCreateMessageDialog(message, TMsgDlgType::mtError, {B::mbOK}));
        EXPECT_LE(form->Width(), Screen->Width());
        EXPECT_LE(form->Height(), Screen->Height());
        EXPECT_GE(form->Left(), 0);
        EXPECT_GE(form->Top(), 0);
        const TUcButton* ok = form->Buttons.front();
        EXPECT_LE(form->Message->Top() + form->Message->Height(), ok->Top());
        EXPECT_LE(ok->Top() + ok->Height(), form->ClientHeight());
        EXPECT_LE(form->Message->Left() + form->Message->Width(), form->ClientWidth());
        EXPECT_EQ(form->Message->Caption(), message) << "the whole text kept for Ctrl+C";
    }
}

TEST(UcMessageDialogs, ACustomBoxHasNoIconAndTheApplicationsTitle) {
    const WideString before = UcApplication->GetTitle();
    UcApplication->SetTitle(u"Chronométrage");
    std::unique_ptr<TUcMessageForm> form(WideCreateMessageDialog(
        u"Tous les temps sont enregistrés.", TMsgDlgType::mtCustom, {B::mbOK}));
    UcApplication->SetTitle(before);
    EXPECT_EQ(form->Caption(), u"Chronométrage");
    EXPECT_EQ(form->Image, nullptr);
    EXPECT_EQ(form->Message->Left(), form->Width() - form->Message->Width() - form->Message->Left())
        << "the text at the margin";
}

TEST(UcMessageDialogs, CtrlCCopiesCaptionMessageAndButtons) {
    testsupport::ModalScript script;
    UcClipboard().SetAsWideText(u"");
    script.Form([](TForm& form) {
        ui::SimulateKey(form, 'C', TShiftState{false, true});
        EXPECT_TRUE(form.Modal()) << "copying leaves the box open";
        ui::SimulateKey(form, VK_RETURN);
    });
    EXPECT_EQ(WideMessageDlg(u"Fichier illisible", TMsgDlgType::mtError, {B::mbOK}, 0), mrOk);
    const WideString divider = u"---------------------------\r\n";
    EXPECT_EQ(UcClipboard().GetAsWideText(), divider + u"Erreur\r\n" + divider +
                                                 u"Fichier illisible\r\n" + divider + u"OK   \r\n" +
                                                 divider);
    std::unique_ptr<TUcMessageForm> form(WideCreateMessageDialog(
        u"?", TMsgDlgType::mtConfirmation, {B::mbYes, B::mbNoToAll, B::mbCancel}));
    EXPECT_NE(form->CopyText().find(u"\r\nOui   Annuler   Non pour tout   \r\n"), WideString::npos)
        << "without the & marks";
}

TEST(UcMessageDialogs, ReturnAndEscAnswerThroughTheDefaultAndCancelButtons) {
    testsupport::ModalScript script;
    script.Form([](TForm& form) { ui::SimulateKey(form, VK_RETURN); })
        .Form([](TForm& form) { ui::SimulateKey(form, VK_ESCAPE); })
        .Form([](TForm& form) {
            EXPECT_EQ(form.Left(), 30);
            EXPECT_EQ(form.Top(), 40);
            ui::SimulateKey(form, VK_RETURN);
        });
    const TMsgDlgButtons buttons{B::mbYes, B::mbNo, B::mbCancel};
    EXPECT_EQ(WideMessageDlg(u"Enregistrer ?", TMsgDlgType::mtConfirmation, buttons, 0), mrYes);
    EXPECT_EQ(WideMessageDlg(u"Enregistrer ?", TMsgDlgType::mtConfirmation, buttons, 0), mrCancel);
    WideShowMessagePos(u"Là", 30, 40);
}

TEST(UcMessageDialogs, TypesAndButtonsOutsideTheTablesAreRefused) {
    try {
        delete WideCreateMessageDialog(u"x", static_cast<TMsgDlgType>(42), {B::mbOK});
        ADD_FAILURE() << "no error";
    } catch (const EUcInternalError& error) {
        EXPECT_EQ(error.Message(), u"Unexpected MsgType in GetMessageCaption.");
    }
    try {
        delete WideCreateMessageDialog(u"x", TMsgDlgType::mtError, {static_cast<TMsgDlgBtn>(42)});
        ADD_FAILURE() << "no error";
    } catch (const EUcInternalError& error) {
        EXPECT_EQ(error.Message(), u"Unexpected MsgDlgBtn in GetButtonCaption.");
    }
}

TEST(UcInputBoxes, ConfirmedTextOrTheDefaultWhenCancelled) {
    testsupport::ModalScript script;
    script
        .Form([](TForm& form) {
            EXPECT_EQ(form.Caption(), u"Dossard");
            ui::SimulateText(*form.ActiveControl(), u"Zoë");
            ui::SimulateKey(form, VK_RETURN);
        })
        .Form([](TForm& form) {
            ui::SimulateText(*form.ActiveControl(), u"autre");
            ui::SimulateKey(form, VK_ESCAPE);
        });
    WideString value = u"12";
    EXPECT_TRUE(WideInputQuery(u"Dossard", u"Numéro :", value));
    EXPECT_EQ(value, u"Zoë") << "the value offered is selected, so typing replaces it";
    EXPECT_EQ(WideInputBox(u"Nom", u"Nom :", u"Ski-club"), u"Ski-club");
}

// A prompt of any length keeps the box, its edit and its buttons on the screen.
TEST(UcInputBoxes, AHugePromptKeepsTheBoxOnTheScreen) {
    testsupport::ModalScript script;
    script.Form([](TForm& form) {
        EXPECT_LE(form.Height(), Screen->Height());
        EXPECT_GE(form.Top(), 0);
        TControl* edit = form.ActiveControl();
        ASSERT_NE(edit, nullptr);
        EXPECT_LE(edit->Top() + edit->Height(), form.ClientHeight());
        ui::SimulateKey(form, VK_RETURN);
    });
    WideString value = u"12";
    WideString lines;
    for (int i = 0; i < 10000; ++i)
        lines += u"Ligne\r\n";
    EXPECT_TRUE(WideInputQuery(u"Dossard", lines, value));
    EXPECT_EQ(value, u"12");
}

TEST(UcInputBoxes, PromptForFileNameOffersEveryFileWithoutAFilter) {
    testsupport::ModalScript script;
    script
        .Dialog([](TCommonDialog& dialog) {
            auto& open = dynamic_cast<TUcOpenDialog&>(dialog);
            EXPECT_EQ(open.ClassName(), u"TUcOpenDialog");
            EXPECT_EQ(open.Filter, u"Tous les fichiers (*.*)|*.*");
            EXPECT_EQ(open.Title, u"Ouvrir");
            EXPECT_EQ(open.FileName, u"a.txt");
            open.FileName = u"/tmp/b.txt";
            open.Accept();
        })
        .Dialog([](TCommonDialog& dialog) {
            auto& save = dynamic_cast<TUcOpenDialog&>(dialog);
            EXPECT_EQ(save.ClassName(), u"TUcSaveDialog");
            EXPECT_TRUE(save.Options & ofOverwritePrompt);
            EXPECT_EQ(save.DefaultExt, u"dis");
        });
    WideString name = u"a.txt";
    EXPECT_TRUE(WidePromptForFileName(name, u"", u"", u"Ouvrir", u"", false));
    EXPECT_EQ(name, u"/tmp/b.txt");
    EXPECT_FALSE(WidePromptForFileName(name, u"Modèles|*.dis", u"dis", u"", u"/tmp/", true));
    EXPECT_EQ(name, u"/tmp/b.txt") << "cancelled: unchanged";
}

} // namespace
