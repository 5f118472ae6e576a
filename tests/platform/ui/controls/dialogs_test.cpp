/*
 * Tests the common dialogs, message boxes and clipboard without a person at the screen. A modal
 * call would wait for an answer, so a test first queues steps on a ModalScript; each dialog or
 * form that opens takes the next step, which inspects it, fills it in and accepts it or presses a
 * button. The script must therefore exist before the modal call, with its steps in the order the
 * windows open. Filter matching and the folder root are checked directly, with no window.
 */
#include "platform/ui/controls/dialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/rtl/show_message.h"
#include "platform/rtl/utf.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/clipboard.h"
#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/controls/message_box.h"
#include "platform/ui/input.h"
#include "support/grab_pixels.h"
#include "support/modal_script.h"

namespace {

TEST(Dialogs, FilterPatternsMatchWithoutRegardToCase) {
    // Descriptions and patterns alternate between the bars, and a semicolon separates the patterns
    // of one filter, so these four parts make two filters.
    const auto filters = ParseFileFilter(u"Display models (*.dis)|*.dis|Pictures|*.bmp;*.PNG");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].Description, u"Display models (*.dis)");
    EXPECT_EQ(filters[1].Patterns, (std::vector<WideString>{u"*.bmp", u"*.PNG"}));
    // A pattern has to cover the whole name, so "model.dis.bak" fails "*.dis", and "dis" fails it
    // for want of the dot. A star may stand for nothing, while a question mark needs exactly one
    // character. The "été" row shows that case is ignored beyond ASCII too.
    const struct {
        const char16_t* Name;
        const char16_t* Pattern;
        bool Matches;
    } cases[] = {
        {u"MODEL.DIS", u"*.dis", true},
        {u"model.dis", u"*.dis", true},
        {u"model.dis.bak", u"*.dis", false},
        {u"dis", u"*.dis", false},
        {u"a.png", u"*.PNG", true},
        {u"ab", u"a?", true},
        {u"a", u"a?", false},
        {u"", u"*", true},
        {u"Ü.dis", u"*.dis", true},
        {u"aXbXc", u"a*b*c", true},
        {u"été.dis", u"ÉTÉ.*", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesFilePattern(c.Name, c.Pattern), c.Matches) << rtl::Utf16ToUtf8(c.Name);
}

TEST(Dialogs, OpenAndSaveDialogsTakeTheScriptsAnswer) {
    TOpenDialog open(nullptr);
    open.Filter = u"*.dis|*.dis";
    TSaveDialog save(nullptr);
    testsupport::ModalScript script;
    script
        .Dialog([](TCommonDialog& dialog) {
            // The cast to a reference throws if another kind of dialog opens, so a step cannot
            // silently answer the wrong one.
            auto& d = dynamic_cast<TOpenDialog&>(dialog);
            EXPECT_TRUE(d.MatchesFilter(u"/models/BOARD.DIS"));
            EXPECT_FALSE(d.MatchesFilter(u"/models/lumeno.ini"));
            d.FileName = u"/models/BOARD.DIS";
            d.Accept();
        })
        .Dialog([](TCommonDialog&) {}); // cancelled
    // Execute returns true because the step called Accept; the second step does nothing, which
    // counts as cancelling.
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, u"/models/BOARD.DIS");
    EXPECT_FALSE(save.Execute());
}

TEST(Dialogs, FolderColourAndFontDialogsAnsweredByScript) {
    Application->Initialize();
    TFolderDialog folder(nullptr);
    folder.Title = u"Models";
    folder.Directory = u"/start";
    TColorDialog colour(nullptr);
    TFontDialog font(nullptr);
    testsupport::ModalScript script;
    script
        .Dialog([](TCommonDialog& dialog) {
            auto& d = dynamic_cast<TFolderDialog&>(dialog);
            EXPECT_EQ(d.Directory, u"/start");
            d.Directory = u"/chosen";
            d.Accept();
        })
        .Dialog([](TCommonDialog& dialog) {
            dynamic_cast<TColorDialog&>(dialog).Color = clRed;
            dialog.Accept();
        })
        .Dialog([](TCommonDialog& dialog) {
            // Font() gives access to the dialog's own font, so the size set here is still there
            // after Execute returns.
            dynamic_cast<TFontDialog&>(dialog).Font().SetSize(20);
            dialog.Accept();
        });
    EXPECT_TRUE(folder.Execute());
    EXPECT_EQ(folder.Directory, u"/chosen");
    EXPECT_TRUE(colour.Execute());
    EXPECT_EQ(colour.Color, clRed);
    EXPECT_TRUE(font.Execute());
    EXPECT_EQ(font.Font().Size(), 20);
}

// A folder is taken only inside the root, however its path is written.
TEST(Dialogs, AFolderDialogTakesOnlyFoldersInsideItsRoot) {
    // The path is resolved before it is compared, and by whole folder names. "/racing" merely
    // begins with the same letters, "/race/Slalom/.." comes back to the root, which is allowed,
    // and "/race/Slalom/../../etc" ends up at "/etc".
    const std::pair<const char16_t*, bool> cases[] = {
        {u"/race", true},           {u"/race/Slalom", true},
        {u"/race/Slalom/..", true}, {u"/race/./Slalom", true},
        {u"/racing", false},        {u"/tmp", false},
        {u"/race/../etc", false},   {u"/race/Slalom/../../etc", false},
        {u"/race/..", false},
    };
    TFolderDialog dialog(nullptr);
    dialog.Root = u"/race";
    for (const auto& [directory, inside] : cases) {
        dialog.Directory = directory;
        EXPECT_EQ(dialog.CanClose(), inside) << rtl::Utf16ToUtf8(directory);
    }
}

TEST(Dialogs, ShowMessageAndExceptionsBecomeMessageBoxes) {
    Application->Initialize();
    // Needed before the first message: it is what turns ShowMessage and guarded exceptions into
    // boxes the script can answer.
    ui::InstallDialogHandlers();
    testsupport::ModalScript script;
    script
        .Form([](TForm& form) {
            auto& box = dynamic_cast<TMessageForm&>(form);
            EXPECT_EQ(box.Text(), u"Saved");
            EXPECT_EQ(box.Caption(), Application->Title);
            box.ClickButton(mrOk);
        })
        .Form([](TForm& form) {
            auto& box = dynamic_cast<TMessageForm&>(form);
            EXPECT_EQ(box.Text(), u"bad model");
            EXPECT_EQ(box.Type(), TMsgDlgType::mtError);
            box.ClickButton(mrOk);
        })
        .Form([](TForm& form) { dynamic_cast<TMessageForm&>(form).ClickButton(mrNo); });
    ShowMessage(u"Saved");
    ::testing::internal::CaptureStderr();
    // Guarded keeps the exception from leaving, writes its text to stderr and shows it in an error
    // box. The capture both checks that line and keeps it out of the test's output.
    ui::Guarded(nullptr, [] { throw std::runtime_error("bad model"); });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "bad model\n");
    EXPECT_EQ(ui::MessageBox(u"Delete?", u"", TMsgDlgType::mtConfirmation, TMsgButtons::mbYesNo),
              mrNo);
}

void ExecuteWithoutStep() {
    testsupport::ModalScript script;
    TColorDialog dialog(nullptr);
    // This expectation has to hold: the caller's macro accepts exactly one failure, and that one
    // must come from the dialog nobody scripted.
    EXPECT_FALSE(dialog.Execute());
}

// A message box shows its text as it stands: a folder named "Slalom & Géant"
// keeps its "&", which would otherwise mark the next letter (here a blank).
TEST(Dialogs, AMessageBoxShowsItsTextAsItStands) {
    const WideString text = u"Le dossier « Slalom & Géant » n'existe pas.";
    std::vector<uint32_t> shown;
    TLabel* message = nullptr;
    testsupport::ModalScript script;
    script.Form([&](TForm& form) {
        for (int i = 0; i < form.ControlCount() && !message; ++i)
            message = dynamic_cast<TLabel*>(form.Controls(i));
        // ASSERT_NE returns from this lambda only, not from the test.
        ASSERT_NE(message, nullptr);
        // The pixels are copied while the box is open, since the label belongs to it.
        shown = testsupport::GrabPixels(*message);
        ui::SimulateKey(form, VK_RETURN);
    });
    ui::MessageBox(text, u"Dossier", TMsgDlgType::mtError, TMsgButtons::mbOK);
    // The same text on a label that draws it literally, as large, on a form.
    TForm form(nullptr);
    TLabel literal(&form);
    // Automatic sizing goes off first, so the caption cannot change the bounds set below.
    literal.SetAutoSize(false);
    literal.SetWordWrap(true);
    literal.ShowAccelChar = false;
    // The pixel comparison depends on size and wrapping, so these bounds have to match the label
    // in the message box: 368 wide with 16 on either side fills the form's 400. A change to the
    // box's layout needs the same change here.
    literal.SetBounds(16, 16, 368, 60);
    literal.SetCaption(text);
    literal.SetParent(&form);
    form.SetBounds(0, 0, 400, 130);
    EXPECT_EQ(shown, testsupport::GrabPixels(literal));
}

TEST(Dialogs, ADialogWithoutAStepFailsTheTest) {
    // The failure is the expected outcome: the macro catches it and compares its message, so this
    // test passes when the unscripted dialog is reported.
    EXPECT_NONFATAL_FAILURE(ExecuteWithoutStep(), "unexpected modal dialog");
}

TEST(Clipboard, HoldsWideText) {
    // The last character lies past U+FFFF and takes two UTF-16 units, so the round trip also shows
    // that surrogate pairs survive.
    const WideString text = u"Zürich – 東京 \U0001F3BF";
    Clipboard().SetAsText(text);
    EXPECT_TRUE(Clipboard().HasText());
    EXPECT_EQ(Clipboard().AsText(), text);
}

} // namespace
