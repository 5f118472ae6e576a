/*
 * Opens the message boxes modally and checks their captions, height, answers and closing. A test
 * queues steps in a ModalScript before the call that blocks; a step receives the open form, reads
 * or clicks it and normally ends it. Two tests leave the box open and let a timer finish it. What
 * a step learns goes into locals captured by reference, which are compared inside the step or
 * after the modal call has returned.
 */
#include "dialogs/kv_dialog_msg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/recording_canvas.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/utf.h"
#include "platform/ui/application.h"
#include "platform/ui/input.h"
#include "platform/ui/timer.h"
#include "support/modal_script.h"

namespace {

// The cast to a reference throws std::bad_cast if another kind of form is open, so no step goes on
// with the wrong dialog.
TKVDialogMsg& DialogMsg(TForm& form) { return dynamic_cast<TKVDialogMsg&>(form); }

// Captions come out in the order Button0 to Button4, so the expected lists depend on that order
// and not on places on the screen.
std::vector<TButton*> VisibleButtons(TKVDialogMsg& box) {
    std::vector<TButton*> visible;
    for (TButton* button : {box.Button0, box.Button1, box.Button2, box.Button3, box.Button4})
        if (button->Visible()) visible.push_back(button);
    return visible;
}

TEST(MessageBoxes, EachKindHasItsHeadingAndButtons) {
    // The lambdas drop the bool the two question functions return, so that one void signature
    // serves all five kinds.
    const struct {
        std::function<void()> Show;
        TKVMsgKind Kind;
        std::u16string Heading;
        std::vector<std::u16string> Buttons;
    } cases[] = {
        {[] { ShowQuestion(u"t"); }, TKVMsgKind::Question, u"Question", {u"Oui", u"Non"}},
        {[] { ShowQuestionAttention(u"t"); },
         TKVMsgKind::QuestionAttention,
         u"Question (Attention)",
         {u"Oui", u"Non"}},
        {[] { ShowInformation(u"t"); }, TKVMsgKind::Information, u"Information", {u"Ok"}},
        {[] { ShowWarning(u"t"); }, TKVMsgKind::Warning, u"Avertissement", {u"Ok"}},
        {[] { ShowError(u"t"); }, TKVMsgKind::Error, u"Erreur", {u"Ok"}},
    };
    for (const auto& c : cases) {
        testsupport::ModalScript script;
        script.Form([&](TForm& form) {
            TKVDialogMsg& box = DialogMsg(form);
            EXPECT_EQ(box.Caption(), Application->Title);
            EXPECT_EQ(box.Kind(), c.Kind);
            EXPECT_EQ(box.Label->Caption(), c.Heading);
            EXPECT_EQ(box.StaticText->Caption(), u"t");
            std::vector<std::u16string> captions;
            for (TButton* button : VisibleButtons(box))
                captions.push_back(button->Caption());
            EXPECT_EQ(captions, c.Buttons) << rtl::Utf16ToUtf8(c.Heading);
            // Ends the box whatever buttons it shows, so one step serves the kinds with one button
            // and with two.
            box.CancelModal();
        });
        c.Show();
    }
}

TEST(MessageBoxes, QuestionsAreYesOnlyThroughTheYesButton) {
    using Ask = bool (*)(const WideString&);
    const struct {
        const char* Name;
        std::function<void(TKVDialogMsg&)> Act;
        bool Expected;
    } ways[] = {
        {"yes", [](TKVDialogMsg& box) { box.Button1->Click(); }, true},
        {"no", [](TKVDialogMsg& box) { box.Button2->Click(); }, false},
        {"closed", [](TKVDialogMsg& box) { box.Close(); }, false},
        {"Esc", [](TKVDialogMsg& box) { ui::SimulateKey(*box.Button1, VK_ESCAPE); }, false},
    };
    // Both functions go through the same four ways, eight modal runs in all, each with its own
    // script so that no step is left over for the next.
    for (Ask ask : {&ShowQuestion, &ShowQuestionAttention})
        for (const auto& way : ways) {
            testsupport::ModalScript script;
            script.Form([&](TForm& form) {
                way.Act(DialogMsg(form));
                // Esc closes nothing by itself: the box has no cancel button.
                if (DialogMsg(form).ModalResult() == mrNone) DialogMsg(form).CancelModal();
            });
            EXPECT_EQ(ask(u"Remplacer ?"), way.Expected) << way.Name;
        }
}

TEST(MessageBoxes, AttentionQuestionAnswersNoToEnter) {
    testsupport::ModalScript script;
    script.Form([](TForm& form) {
        // The focus is checked before the key is sent: the key goes straight to Button2, so the
        // answer alone would not show that Enter reaches it by default.
        EXPECT_TRUE(DialogMsg(form).Button2->Focused());
        ui::SimulateKey(*DialogMsg(form).Button2, VK_RETURN);
    });
    EXPECT_FALSE(ShowQuestionAttention(u"Effacer ?"));
}

// Up to three lines fit in 128 pixels and each further line adds 13: ten lines give 128 + 7 * 13 =
// 219. A line break at the end opens a line of its own, so "a, b, c" with a final break counts as
// four and gives 141.
TEST(MessageBoxes, HeightGrowsPastThreeLines) {
    const struct {
        std::u16string Text;
        int Height;
    } cases[] = {{u"", 128},
                 {u"a\r\nb\r\nc", 128},
                 {u"a\r\nb\r\nc\r\n", 141},
                 {u"a\r\nb\r\nc\r\nd", 141},
                 {u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10", 219}};
    for (const auto& c : cases) {
        testsupport::ModalScript script;
        // Stays 0 if the step never runs, which no case expects.
        int height = 0;
        script.Form([&](TForm& form) {
            height = form.ClientHeight();
            // The buttons stay on the bottom row.
            EXPECT_EQ(DialogMsg(form).Button0->Top(), height - 28);
            DialogMsg(form).Button0->Click();
        });
        ShowWarning(c.Text);
        EXPECT_EQ(height, c.Height) << rtl::Utf16ToUtf8(c.Text);
    }
}

TEST(MessageBoxes, TimersKeepTickingBehindAnOpenBox) {
    // The board's timer goes on while the question waits; here it answers.
    int ticks = 0;
    TTimer board(nullptr);
    board.SetInterval(5);
    // Only the third tick answers; later ones just count. With no message box on top the cast
    // gives null and the tick does nothing.
    board.OnTimer = [&](TObject*) {
        if (++ticks == 3)
            if (auto* box = dynamic_cast<TKVDialogMsg*>(ui::TopModalForm())) box->Button1->Click();
    };
    testsupport::ModalScript script;
    script.Form([](TForm&) {}); // leaves the box open
    EXPECT_TRUE(ShowQuestion(u"Continuer ?"));
    EXPECT_GE(ticks, 3);
}

TEST(MessageBoxes, BoxWithADeadlineClosesOnceItHasPassed) {
    rtl::TFakeClock clock;
    const rtl::TScopedClock useClock(clock);
    // A CloseTick of 0 means no deadline, and a tick equal to the deadline is still in time. Ticks
    // are compared in 32 bits across the wrap: at 0xFFFFFFF0 the deadline 5 is 21 ticks ahead,
    // while 0x100000006 has the low half 6, one past it.
    const struct {
        uint64_t Tick;
        uint32_t CloseTick;
        bool Closes;
    } cases[] = {
        {1000, 0, false},       {1000, 1000, false},
        {1001, 1000, true},     {0xFFFFFFF0, 5, false}, // the deadline lies past the wrap
        {0x100000006, 5, true}, {0xFFFFFFF0, 0xFFFFFF00, true},
    };
    for (const auto& c : cases) {
        clock.SetTick(c.Tick);
        TKVDialogMsg box(nullptr, false, c.CloseTick);
        box.Prepare(TKVMsgKind::Information, u"bientôt");
        testsupport::ModalScript script;
        script.Form([&](TForm&) {
            // Calls the timer's handler directly, so the case depends on the fake clock and not on
            // real waiting.
            box.TimerTimer(nullptr);
            EXPECT_EQ(box.Modal() && box.ModalResult() == mrNone, !c.Closes) << c.Tick;
            // Needed for the cases whose deadline has not passed; ShowModal would otherwise have
            // nothing to end it.
            box.CancelModal();
        });
        box.ShowModal();
    }
}

TEST(MessageBoxes, ItsOwnTimerClosesABoxWithADeadline) {
    TKVDialogMsg box(nullptr, false, 1);
    box.Prepare(TKVMsgKind::Information, u"bientôt");
    testsupport::ModalScript script;
    script.Form([](TForm&) {}); // its 100 ms timer closes it
    EXPECT_EQ(box.ShowModal(), mrCancel);
}

// A message shows its text as it stands: an "&" in it (a model's file name
// may hold one) marks no accelerator.
TEST(MessageBoxes, AnAmpersandOfTheTextIsShown) {
    TKVDialogMsg box(nullptr, false, 0);
    box.Prepare(TKVMsgKind::Error, u"Tableau & co.dis");
    TRecordingCanvas canvas(FixedTextMetric(6, 10));
    box.StaticText->PaintTo(canvas, 0, 0);
    std::vector<std::string> drawn;
    for (const std::string& line : canvas.Lines())
        if (line.starts_with("DrawText")) drawn.push_back(line);
    ASSERT_EQ(drawn.size(), 1u) << testing::PrintToString(canvas.Lines());
    EXPECT_NE(drawn[0].find("\"Tableau & co.dis\""), std::string::npos) << drawn[0];
    const size_t flags = drawn[0].find("flags=");
    ASSERT_NE(flags, std::string::npos);
    // The 6 skips the length of "flags=", and the number after it is read as hexadecimal.
    // DT_NOPREFIX is the flag that makes DrawText print an ampersand instead of underlining the
    // next letter.
    EXPECT_NE(std::stoul(drawn[0].substr(flags + 6), nullptr, 16) & DT_NOPREFIX, 0u) << drawn[0];
}

} // namespace
