// The settings dialog on a real main window in a start directory: filling,
// the change handlers, translation, the editing mode and the closing.
#include "display/editors/main_parameters_dialog.h"

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "controls/kv_combo_box.h"
#include "controls/kv_edit_num.h"
#include "controls/kv_edit_time.h"
#include "controls/kv_label_info.h"
#include "controls/kv_pickers.h"
#include "controls/kv_std_controls.h"
#include "dialogs/kv_dialog_msg.h"
#include "display/editors/layout_commands.h"
#include "display/live/mediator.h"
#include "display/main_window_support.h"
#include "display/modules/display_text.h"
#include "display/window/main_form.h"
#include "foundation/file_utils.h"
#include "foundation/text_utils.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/folder_chooser.h"
#include "platform/rtl/utf.h"
#include "platform/ui/controls/dialogs.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb.h"
#include "support/modal_script.h"

namespace {

// Dialog is built on the base fixture's *Form. Tests that open a window per table row therefore
// reset Dialog before they call Close() and begin the next row.
class SettingsDialog : public testsupport::MainWindowFixture {
protected:
    // The main window from this user.ini, and the dialog built on it.
    TDialogMainFormParameters& Make(std::initializer_list<std::u16string> userIni) {
        // user.ini has to be written before Open(), because the window takes its settings from it
        // on opening. A second Make() replaces Dialog, so a reference returned by an earlier call
        // must not be used after it.
        WriteUserIni(userIni);
        Open();
        Dialog = std::make_unique<TDialogMainFormParameters>(nullptr, *Form);
        return *Dialog;
    }
    void Paging(int& maxPages, int& first, int& other) {
        Mediator().GetRankingPaging(maxPages, first, other);
    }

    std::unique_ptr<TDialogMainFormParameters> Dialog;
};

// A row without ONLINE_DIRECTORY or SERVER expects the default directory or "localhost" in the
// mediator once the dialog exists. Only the last row gives both, so it is the one row where
// building the dialog must leave the mediator as it was.
TEST_F(SettingsDialog, AnEmptyDirectoryAndServerGiveTheDefaultsToTheMediator) {
    const struct {
        // The strings live in an array whose lifetime is tied to the brace-initialised table. A
        // row copied out of cases would still refer to that array and not own its strings.
        std::initializer_list<std::u16string> Lines;
        WideString Directory;
        AnsiString Server;
        bool Changed; // the mediator's directory or server, by building the dialog
    } cases[] = {
        {{}, TMediator::GetDefaultEventsDirectory(), "localhost", true},
        {{u"SERVER=10.0.0.5"}, TMediator::GetDefaultEventsDirectory(), "10.0.0.5", true},
        {{u"ONLINE_DIRECTORY=/live/", u"ADJUST_ONLINE_DIRECTORY=1"}, u"/live/", "localhost", true},
        {{u"ONLINE_DIRECTORY=/live/", u"ADJUST_ONLINE_DIRECTORY=1", u"SERVER=timing"},
         u"/live/",
         "timing",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Server);
        WriteUserIni(c.Lines);
        Open();
        // These copies are taken between Open() and the building of the dialog, so a difference
        // found afterwards comes from the dialog's constructor and not from the window's start.
        const WideString directory = Mediator().GetEventDirectory();
        const AnsiString server = Mediator().GetServer();
        Dialog = std::make_unique<TDialogMainFormParameters>(nullptr, *Form);
        TDialogMainFormParameters& dialog = *Dialog;
        EXPECT_EQ(Mediator().GetEventDirectory() != directory || Mediator().GetServer() != server,
                  c.Changed);
        EXPECT_EQ(dialog.EditDirectory->Text(), c.Directory);
        // The mediator holds the directory with a trailing separator, while the edit shows the
        // text as configured; hence the two different expectations for one directory.
        EXPECT_EQ(Mediator().GetEventDirectory(), IncludeTrailingSeparator(c.Directory));
        EXPECT_EQ(Mediator().GetServer(), c.Server);
        Dialog.reset();
        Close();
    }
}

// The rows differ in logo duration and speaker mode only. A duration of 0 has to become 10000
// milliseconds in the window as well as in the edit, while 3000 passes through unchanged.
TEST_F(SettingsDialog, FillingFiresNothingAndALogoDurationOf0Becomes10Seconds) {
    const struct {
        const char16_t* Line;
        int Duration;
        const char16_t* Speaker;
        bool SpeakerOn;
    } cases[] = {{u"USER_LOGO_DURATION=0", 10000, u"MODE_SPEAKER=1", true},
                 {u"USER_LOGO_DURATION=3000", 3000, u"MODE_SPEAKER=0", false}};
    for (const auto& c : cases) {
        TDialogMainFormParameters& dialog =
            Make({c.Line, c.Speaker, u"LEFT=12", u"TOP=34", u"BORDER=1", u"USER_TEXT=Bienvenue",
                  u"USER_LOGO2=/l/b.bmp", u"RANKING_MAX_PAGE=4", u"RANKING_PAGE1_DURATION=20000",
                  u"RANKING_PAGE_DURATION=5000", u"SERVER=timing", u"ONLINE_DIRECTORY=/live/",
                  u"ADJUST_ONLINE_DIRECTORY=1"});
        EXPECT_EQ(Form->GetUserLogoDuration(), c.Duration);
        EXPECT_EQ(dialog.EditTimeLogo->GetValue(), c.Duration);
        EXPECT_EQ(dialog.EditX->GetValue(), 12);
        EXPECT_EQ(dialog.EditY->GetValue(), 34);
        EXPECT_TRUE(dialog.CBBorder->Checked());
        EXPECT_EQ(dialog.EditTextUser->Text(), u"Bienvenue");
        EXPECT_EQ(dialog.EditLogoUser[1]->Text(), u"/l/b.bmp");
        EXPECT_EQ(dialog.EditRankingNbrPage->GetValue(), 4);
        EXPECT_EQ(dialog.EditRankingTimePage1->GetValue(), 20000);
        EXPECT_EQ(dialog.EditRankingTimePageX->GetValue(), 5000);
        EXPECT_EQ(dialog.EditServer->Text(), u"timing");
        // CBScrollbar is the check box behind the speaker mode, whatever its name suggests. With
        // the mode on, the three ranking paging edits are disabled.
        EXPECT_EQ(dialog.CBScrollbar->Checked(), c.SpeakerOn);
        EXPECT_EQ(Mediator().IsSpeakerMode(), c.SpeakerOn);
        // The list type is spelled out so that pointers to different control classes convert to
        // the common base TControl*; a bare braced list needs one type for its elements.
        for (TControl* paging : std::initializer_list<TControl*>{dialog.EditRankingNbrPage,
                                                                 dialog.EditRankingTimePage1,
                                                                 dialog.EditRankingTimePageX})
            EXPECT_EQ(paging->Enabled(), !c.SpeakerOn);
        // The window and the mediator are as user.ini left them.
        EXPECT_EQ(Form->Left(), 12);
        EXPECT_EQ(Form->GetUserText(), u"Bienvenue");
        // The three paging values are read back as a set. A change handler that fired while the
        // edits were only partly filled would show here as a value other than 4, 20000 or 5000.
        int maxPages = 0, first = 0, other = 0;
        Paging(maxPages, first, other);
        EXPECT_EQ(maxPages, 4);
        EXPECT_EQ(first, 20000);
        EXPECT_EQ(other, 5000);
        Dialog.reset();
        Close();
    }
}

// The rows share one dialog and run in order, so their state carries over: clearing logo 3 needs
// the row that set it, speaker off follows speaker on, and the border rows rely on the 640 by 480
// set by the width and height rows. BORDER=0 at the start makes "border on" a real change.
TEST_F(SettingsDialog, EveryChangeAppliesAtOnce) {
    TDialogMainFormParameters& d = Make({u"SERVER=timing", u"BORDER=0"});
    const struct {
        const char* Name;
        std::function<void()> Change;
        std::function<bool()> Holds;
    } cases[] = {
        {"left", [&] { d.EditX->SetValue(40); }, [&] { return Form->Left() == 40; }},
        {"top", [&] { d.EditY->SetValue(-20); }, [&] { return Form->Top() == -20; }},
        {"width", [&] { d.EditWidth->SetValue(640); }, [&] { return Form->ClientWidth() == 640; }},
        {"height", [&] { d.EditHeight->SetValue(480); },
         [&] { return Form->ClientHeight() == 480; }},
        {"colour", [&] { d.EditColor->SetEditColor(clRed); },
         [&] { return Form->Color() == clRed; }},
        {"user text", [&] { d.EditTextUser->SetText(u"Hello"); },
         [&] { return Form->GetUserText() == u"Hello"; }},
        {"logo 3", [&] { d.EditLogoUser[2]->SetText(u"/p/c.bmp"); },
         [&] { return Form->GetUserLogo(2) == u"/p/c.bmp"; }},
        {"logo 3 cleared", [&] { d.BtnDeleteLogo[2]->Click(); },
         [&] { return Form->GetUserLogo(2).empty() && d.EditLogoUser[2]->Text().empty(); }},
        {"logo time", [&] { d.EditTimeLogo->SetValue(5000); },
         [&] { return Form->GetUserLogoDuration() == 5000; }},
        {"server", [&] { d.EditServer->SetText(u"other"); },
         [&] { return Mediator().GetServer() == "other"; }},
        {"pages",
         [&] {
             // The edits are set one after another, and the check runs after the third, so a
             // handler that passes on the three values must not lose those set before it.
             d.EditRankingNbrPage->SetValue(3);
             d.EditRankingTimePage1->SetValue(30000);
             d.EditRankingTimePageX->SetValue(7000);
         },
         [&] {
             int maxPages = 0, first = 0, other = 0;
             Paging(maxPages, first, other);
             return maxPages == 3 && first == 30000 && other == 7000;
         }},
        {"speaker on", [&] { d.CBScrollbar->SetChecked(true); },
         [&] {
             return Mediator().IsSpeakerMode() && !d.EditRankingNbrPage->Enabled() &&
                    !d.EditRankingTimePage1->Enabled() && !d.EditRankingTimePageX->Enabled();
         }},
        {"speaker off", [&] { d.CBScrollbar->SetChecked(false); },
         [&] {
             return !Mediator().IsSpeakerMode() && d.EditRankingNbrPage->Enabled() &&
                    d.EditRankingTimePage1->Enabled() && d.EditRankingTimePageX->Enabled();
         }},
        {"border on keeps the client size", [&] { d.CBBorder->SetChecked(true); },
         [&] {
             // Changing the border style changes the frame around the window. The client area is
             // what must stay at 640 by 480, so the outer size is not compared.
             return Form->BorderStyle() == TFormBorderStyle::bsSingle &&
                    Form->ClientWidth() == 640 && Form->ClientHeight() == 480;
         }},
        {"border off keeps the client size", [&] { d.CBBorder->SetChecked(false); },
         [&] {
             return Form->BorderStyle() == TFormBorderStyle::bsNone && Form->ClientWidth() == 640 &&
                    Form->ClientHeight() == 480;
         }},
    };
    for (const auto& c : cases) {
        c.Change();
        // Holds() runs straight after Change() with no message pumping between them, which is what
        // proves that a change applies at once and not on closing.
        EXPECT_TRUE(c.Holds()) << c.Name;
    }
}

// The editors' largest values: the window takes them and the board keeps
// painting and ticking behind the dialog.
TEST_F(SettingsDialog, TheLargestSizeAndPositionNeitherCrashNorStopTheBoard) {
    TDialogMainFormParameters& d = Make({u"SERVER=timing"});
    Form->Show();
    CountTicks();
    // The rows pair a huge size with a far negative or positive position, then make one side huge
    // and the other 10, and end with an empty client area. The window must report these numbers
    // exactly, without clamping them.
    const struct {
        int Width, Height, Left;
    } cases[] = {{99999, 99999, -99999}, {99999, 10, 99999}, {10, 99999, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Width);
        d.EditWidth->SetValue(c.Width);
        d.EditHeight->SetValue(c.Height);
        d.EditX->SetValue(c.Left);
        // The border flips on each pass, after the size is set, so the size checks below also
        // cover a change of frame at extreme sizes. Four rows flip it twice in each direction.
        d.CBBorder->SetChecked(!d.CBBorder->Checked());
        // The ticks are pumped before the size and position are compared, so the values have to
        // survive the board's own work as well as the setters.
        EXPECT_TRUE(PumpTicks(2)) << "the board stopped";
        EXPECT_EQ(Form->ClientWidth(), c.Width);
        EXPECT_EQ(Form->ClientHeight(), c.Height);
        EXPECT_EQ(Form->Left(), c.Left);
    }
}

TEST_F(SettingsDialog, ADirectoryTypedCharacterByCharacterReachesTheMediatorEachTime) {
    TDialogMainFormParameters& d = Make({u"SERVER=timing"});
    // The edit starts out filled with the default directory, so it is emptied first; otherwise the
    // typed characters would join that text.
    d.EditDirectory->SetText(u"");
    d.EditDirectory->SetFocus();
    WideString typed;
    for (const char16_t c : std::u16string(u"/ev/x")) {
        ui::SimulateText(*d.EditDirectory, WideString(1, c));
        typed += c;
        // After "/e" the edit must still read "/e" although the mediator already holds "/e/". Were
        // the separator written back into the edit, the next character would give "/e/v". The
        // check is an ASSERT because later characters build on this text.
        ASSERT_EQ(d.EditDirectory->Text(), typed);
        EXPECT_EQ(Mediator().GetEventDirectory(), IncludeTrailingSeparator(typed));
        EXPECT_EQ(Mediator().GetServer(), "timing");
    }
}

// The folder and logo buttons: a choice becomes the field's text and takes
// effect; a cancelled chooser changes nothing, also from a missing folder.
TEST_F(SettingsDialog, TheFolderAndLogoButtonsTakeAChoiceAndIgnoreACancel) {
    TDialogMainFormParameters& d = Make({u"SERVER=timing"});
    // The chooser hands back the path without a trailing separator, but field and mediator are
    // expected to have one, so the button's handler has to add it.
    const WideString chosen = Start.Path().u16string() + u"/";
    const struct {
        const char* Name;
        WideString Start;
        bool Accept;
        WideString Directory;
    } cases[] = {{"cancel from a missing folder", u"/no/such/", false, u"/no/such/"},
                 {"chosen", u"/no/such/", true, chosen},
                 {"cancel from an existing folder", chosen, false, chosen}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        d.EditDirectory->SetText(c.Start);
        // Records what the chooser receives in dir: the folder shown in the edit, passed on even
        // when it does not exist.
        WideString startedAt;
        {
            // The handler stands in for the system's folder chooser for this click only. Its
            // return value tells whether the person accepted, and dir is written only in that
            // case.
            rtl::TScopedSelectDirectoryHandler chooser([&](const WideString&, WideString& dir) {
                startedAt = dir;
                if (c.Accept) dir = Start.Path().u16string();
                return c.Accept;
            });
            d.BtnDirectory->Click();
        }
        EXPECT_EQ(startedAt, c.Start);
        EXPECT_EQ(d.EditDirectory->Text(), c.Directory);
        EXPECT_EQ(Mediator().GetEventDirectory(), c.Directory);
    }
    testsupport::WriteBytes(Start.File("a.bmp"), "BM");
    testsupport::WriteBytes(Start.File("b.bmp"), "BM");
    // Accepting comes first so that the cancelled pass has a value to preserve: the field must
    // still name a.bmp from the pass before.
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        testsupport::ModalScript script;
        // The answer is queued before the click, since the click does not return until the modal
        // dialog has been closed.
        script.Dialog([&](TCommonDialog& dialog) {
            auto& open = dynamic_cast<TOpenDialog&>(dialog);
            EXPECT_EQ(open.Filter, u"*.bmp|*.bmp");
            // The file name is set to b.bmp even when the dialog is then cancelled. A button that
            // read FileName without looking at the dialog's result would be caught by this.
            open.FileName = Wide(accept ? "a.bmp" : "b.bmp");
            if (accept) dialog.Accept();
        });
        d.BtnLogo[1]->Click();
        EXPECT_EQ(d.EditLogoUser[1]->Text(), Wide("a.bmp"));
        EXPECT_EQ(Form->GetUserLogo(1), Wide("a.bmp"));
    }
}

TEST_F(SettingsDialog, TheLanguageInForceTranslatesAgainWithoutReloading) {
    {
        TKVDb file;
        ASSERT_TRUE(file.Open(Wide("en.kvlg"), true));
        // The table holds just two texts, one in each of two sections. Captions without an entry
        // are expected to keep their French wording, as GBRanking and GBDirectory show below.
        file.Execute("CREATE TABLE TMESSAGE (C_SECTION VARCHAR(32) NOT NULL, C_NAME VARCHAR(32) "
                     "NOT NULL, C_VALUE VARCHAR(1020), PRIMARY KEY(C_SECTION, C_NAME))");
        file.Execute("INSERT INTO TMESSAGE VALUES('Common','182','Display')");
        file.Execute("INSERT INTO TMESSAGE VALUES('CommonScoreboard','255','Most pages')");
    }
    TDialogMainFormParameters& d = Make({u"LANGUAGE=1"});
    EXPECT_EQ(d.GBDisplay->Caption(), u"Display");
    // The stored text is "Most pages"; the dialog adds the " :" itself, so translations are kept
    // without it.
    EXPECT_EQ(d.LabelRanking1->Caption(), u"Most pages :");
    EXPECT_EQ(d.GBRanking->Caption(), u"Classement (Modifier = F5)");
    EXPECT_EQ(d.GBDirectory->Caption(), u"Répertoire (Alvestro - Fichiers Epreuves)");
    // With en.kvlg as the only language file written, the list offers French (0) and English (1).
    // The arrow keys below depend on exactly these two entries in this order.
    ASSERT_EQ(d.CBLangage->Values(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(d.CBLangage->GetValue(), 1);
    {
        TKVDb file;
        ASSERT_TRUE(file.Open(Wide("en.kvlg"), false));
        // The file changes behind the running window. A reload would now give "Screen", while the
        // texts already loaded still say "Display".
        file.Execute("UPDATE TMESSAGE SET C_VALUE='Screen' WHERE C_NAME='182'");
    }
    d.GBDisplay->SetCaption(u"?");
    // A person picks English again: the texts come again from the store as loaded.
    d.CBLangage->SetItemIndex(0);
    // The index was put back to 0 so that the Down key has an entry to move to; from index 1, the
    // last, there is none below.
    ui::SimulateKey(*d.CBLangage, VK_DOWN);
    EXPECT_EQ(Form->GetLanguage(), 1);
    // The caption tells three outcomes apart: "?" means no new translation took place, "Screen"
    // means the file was read again, and "Display" means the loaded texts were applied anew.
    EXPECT_EQ(d.GBDisplay->Caption(), u"Display");
    // French: the language changes and the texts follow.
    ui::SimulateKey(*d.CBLangage, VK_UP);
    EXPECT_EQ(Form->GetLanguage(), 0);
    EXPECT_EQ(d.GBDisplay->Caption(), u"Affichage");
}

// Each of the fourteen languages, chosen in the list with the arrow key as a
// person does: the paging labels end before their edits, which would hide
// their ends.
TEST_F(SettingsDialog, EveryLanguageFitsThePagingLabels) {
    // The language files are copied before Make() opens the window, so that the list is built with
    // the full set.
    for (const auto& file : std::filesystem::directory_iterator(LUMENO_LANG_DIR))
        std::filesystem::copy_file(file.path(), Start.File(file.path().filename().string()));
    TDialogMainFormParameters& d = Make({});
    const std::vector<int32_t> codes = d.CBLangage->Values();
    ASSERT_EQ(codes.size(), 14u);
    TBitmap measure;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) {
            // Language i is reached by setting index i - 1 and pressing Down, so the change goes
            // through the key handling. For i = 0 nothing is pressed, since the window starts in
            // the first language.
            d.CBLangage->SetItemIndex(static_cast<int>(i) - 1);
            ui::SimulateKey(*d.CBLangage, VK_DOWN);
        }
        ASSERT_EQ(Form->GetLanguage(), codes[i]);
        for (TKVLabel* label : {d.LabelRanking1, d.LabelRanking2, d.LabelRanking3}) {
            // The measuring canvas takes on the label's own font first, because a width measured
            // in another font would say nothing about the label on screen.
            measure.Canvas().Font().Assign(&label->Font());
            // The left edge of EditRankingNbrPage serves as the limit for all three labels, so the
            // check relies on the paging edits being aligned with it.
            EXPECT_LE(label->Left() + measure.Canvas().TextWidth(label->Caption()),
                      d.EditRankingNbrPage->Left())
                << codes[i] << ": " << WideToUtf8(label->Caption());
        }
    }
}

// The window of the start, in front of the board, has the keys on its Ok:
// the board's keys pressed there (Page Down, the arrows) change no setting,
// where the language list, the first control, would take the next language;
// Return closes the window.
TEST_F(SettingsDialog, AtTheStartTheKeysGoToOkNotToTheLanguageList) {
    // The list needs several languages here. With a single entry the arrow keys could not change
    // it, and the test would pass whoever had the focus.
    for (const auto& file : std::filesystem::directory_iterator(LUMENO_LANG_DIR))
        std::filesystem::copy_file(file.path(), Start.File(file.path().filename().string()));
    WriteUserIni({});
    int closed = 0;
    // Open() calls this hook during the window's start, so it has to be set before. The script is
    // queued inside it, ahead of the modal call that uses it.
    OnSettingsDialog = [&] {
        testsupport::ModalScript script;
        script.Form([&](TForm& form) {
            auto& dialog = dynamic_cast<TDialogMainFormParameters&>(form);
            EXPECT_TRUE(dialog.BtnOk()->Focused());
            // Three keys go forward and two back, so they do not cancel out: if each moved the
            // list by one step, it would end at index 1 and not at 0.
            for (uint16_t key : {VK_NEXT, VK_DOWN, VK_NEXT, VK_PRIOR, VK_UP})
                ui::SimulateKey(form, key);
            EXPECT_EQ(Window().GetLanguage(), 0);
            EXPECT_EQ(dialog.CBLangage->GetValue(), 0);
            ui::SimulateKey(form, VK_RETURN);
        });
        ShowMainParametersDialog(Window());
        // Reached only once the modal dialog has returned, so a count of 1 shows both that Return
        // closed it and that it came up a single time.
        ++closed;
    };
    Open();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Form->GetLanguage(), 0);
}

TEST_F(SettingsDialog, CtrlAltEDoublesTheWidthOnceAndShowsTheEditor) {
    TDialogMainFormParameters& d = Make({});
    d.Show();
    EXPECT_EQ(d.ClientWidth(), 451);
    EXPECT_EQ(d.ClientHeight(), 504);
    EXPECT_FALSE(d.EditingMode());
    if (const char* out = std::getenv("LUMENO_DUMP_DIR"))
        ui::SaveGrabAsPng(d, rtl::Utf8ToUtf16(out) + u"/settings_dialog.png");
    for (TControl* hidden : std::initializer_list<TControl*>{d.GBWindow, d.GBDisplayModule,
                                                             d.BtnSave, d.LabelModelEdit})
        EXPECT_FALSE(hidden->Visible());
    // The first press takes the width from 451 to 902. The second must leave it there, where a
    // plain doubling would give 1804.
    for (int press = 0; press < 2; ++press) {
        ui::SimulateKey(d, 'E', TShiftState{.Ctrl = true, .Alt = true});
        EXPECT_EQ(d.ClientWidth(), 902) << press;
    }
    EXPECT_TRUE(d.EditingMode());
    if (const char* out = std::getenv("LUMENO_DUMP_DIR"))
        ui::SaveGrabAsPng(d, rtl::Utf8ToUtf16(out) + u"/settings_dialog_editing.png");
    for (TControl* shown : std::initializer_list<TControl*>{d.GBWindow, d.GBDisplayModule,
                                                            d.BtnSave, d.LabelModelEdit})
        EXPECT_TRUE(shown->Visible());
}

// Every group's frame shows whole on screen: its four edges are drawn in the
// frame's colour from corner to corner (the top one apart from the caption),
// so no control lies on a frame line, none covers an edge, and no caption
// crosses one.
void ExpectWholeFrames(TWinControl& parent, TForm& dialog, TBitmap& shot) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        // Only windowed controls can contain others, so the rest are passed over. An invisible
        // control is skipped together with its children, as its frames are not drawn.
        auto* child = dynamic_cast<TWinControl*>(parent.Controls(i));
        if (!child || !child->Visible()) continue;
        if (auto* group = dynamic_cast<TKVGroupBox*>(child)) {
            // The grabbed picture is addressed in the dialog's client coordinates, so the origin
            // of a nested group is converted by way of the screen.
            const TPoint at = dialog.ScreenToClient(group->ClientToScreen(TPoint{0, 0}));
            // The expected line colour follows the group's background: button shadow on a
            // button-face group, black on others. ColorToRGB turns the system colour into the
            // actual value that a pixel can be compared with.
            const TColor line = ColorToRGB(group->Color() == clBtnFace ? clBtnShadow : clBlack);
            group->Canvas().Font().Assign(&group->Font());
            const int captionEnd = 18 + group->Canvas().TextWidth(u" " + group->Caption() + u" ");
            // The frame is drawn inside the control. A group 200 wide and 100 high at (10, 20) has
            // its lines at x = 18 and 201 and at y = 27 and 119.
            const int left = at.X + 8, right = at.X + group->Width() - 9;
            const int top = at.Y + 7, bottom = at.Y + group->Height() - 1;
            int off = 0;
            // Six pixels at either end are left out, so the corners themselves are not compared.
            // The top line is checked only to the right of the caption: with at.X = 10 and
            // captionEnd = 78, from x = 89 on.
            for (int x = left + 6; x <= right - 6; ++x) {
                off += shot.Canvas().Pixels(x, bottom) != line;
                if (x > at.X + captionEnd) off += shot.Canvas().Pixels(x, top) != line;
            }
            for (int y = top + 6; y <= bottom - 6; ++y)
                off += (shot.Canvas().Pixels(left, y) != line) +
                       (shot.Canvas().Pixels(right, y) != line);
            // Wrong pixels are summed and reported once per group, with its caption and position,
            // so a hidden edge does not give hundreds of failures.
            EXPECT_EQ(off, 0) << rtl::Utf16ToUtf8(group->Caption()) << " at " << at.X << ", "
                              << at.Y;
        }
        ExpectWholeFrames(*child, dialog, shot);
    }
}

TEST_F(SettingsDialog, EveryGroupFrameShowsWholeInBothModes) {
    TDialogMainFormParameters& d = Make({});
    d.Show();
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing);
        // The editing mode is switched on for the second pass only, and the picture is taken after
        // that, because the mode widens the dialog and shows more groups.
        if (editing) d.ActionEditExecute();
        const auto shot = ui::GrabImage(d);
        ExpectWholeFrames(d, d, *shot);
    }
}

// The board as the dialog leaves it on closing: a module is added and the
// user text changed, then the dialog closes in each of its ways.
TEST_F(SettingsDialog, ClosingWritesTheModelToLumenoIniAndTheSettingsToUserIni) {
    const struct {
        const char* Name;
        std::function<void(TForm&)> Close;
    } cases[] = {
        {"OK", [](TForm& form) { form.SetModalResult(mrOk); }},
        {"Esc", [](TForm& form) { ui::SimulateKey(form, VK_ESCAPE); }},
        {"close box", [](TForm& form) { form.Close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteUserIni({u"SERVER=timing"});
        // The model file of the previous pass is removed, so each way of closing has to write
        // lumeno.ini itself.
        std::filesystem::remove(Start.File("lumeno.ini"));
        // The hook left from the previous pass would open the dialog during Open(), before a
        // script is ready to answer it. It is set again once the window is up.
        OnSettingsDialog = nullptr;
        Open();
        OnSettingsDialog = [this] { ShowMainParametersDialog(Window()); };
        testsupport::ModalScript script;
        script.Form([&](TForm& form) {
            auto& dialog = dynamic_cast<TDialogMainFormParameters&>(form);
            EXPECT_EQ(form.Caption(), u"Brivana 2.22 - Paramètres (F1)");
            dialog.EditTextUser->SetText(u"Bonjour");
            dialog.EditWidth->SetValue(320);
            AppendModule(*Form, std::make_unique<TDisplayText>(*Form));
            c.Close(form);
        });

        Form->ShowParameters();
        // No step left over means that the dialog really appeared and the script ran; otherwise
        // the checks inside the lambda could have been skipped unnoticed.
        EXPECT_EQ(script.Remaining(), 0u);
        TKVIniFile user(Wide("user.ini"));
        EXPECT_EQ(user.ReadString(u"Parameters", u"USER_TEXT", u""), u"Bonjour");
        EXPECT_EQ(user.ReadString(u"Parameters", u"SERVER", u""), u"timing");
        // The modules in memory are dropped before loading, so the single module counted
        // afterwards comes from lumeno.ini.
        Form->ClearModules();
        Form->LoadDisplay(Wide("lumeno.ini"), false);
        EXPECT_EQ(Form->GetModules().Count(), 1);
        EXPECT_EQ(Form->ClientWidth(), 320);
        Close();
    }
}

// Files of a directory without write permission, even for root: the
// process's file-system user becomes nobody while it lives.
class ScopedNoWrite {
public:
    explicit ScopedNoWrite(const std::filesystem::path& directory) : FDirectory(directory) {
        namespace fs = std::filesystem;
        fs::permissions(directory, fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
        // Root is not held back by permission bits, hence the change of file-system user. It comes
        // after the permissions call, since the new user could not change the mode of a directory
        // it does not own.
        if (::geteuid() == 0) ::setfsuid(65534);
    }
    ~ScopedNoWrite() {
        // setfsuid leaves the effective user alone, so this test gives the same answer as in the
        // constructor. The rights come back before the mode is changed, the reverse of the
        // constructor's order.
        if (::geteuid() == 0) ::setfsuid(0);
        std::filesystem::permissions(FDirectory, std::filesystem::perms::owner_all);
    }
    // A copy would restore the rights in its own destructor while the original was still meant to
    // hold them back.
    ScopedNoWrite(const ScopedNoWrite&) = delete;
    ScopedNoWrite& operator=(const ScopedNoWrite&) = delete;

private:
    std::filesystem::path FDirectory;
};

// Counts the direct entries, subdirectories included, without descending into them.
std::ptrdiff_t FileCount(const std::filesystem::path& directory) {
    return std::distance(std::filesystem::directory_iterator(directory),
                         std::filesystem::directory_iterator());
}

// A model that cannot be written says so once, naming the file, and the old
// file stays as it was: on closing (the start directory read-only) and with
// the Save button (a read-only directory chosen).
TEST_F(SettingsDialog, AModelSavedIntoAReadOnlyDirectoryShowsOneErrorAndKeepsTheOldFile) {
    namespace fs = std::filesystem;
    const std::string old = "old model bytes";
    TDialogMainFormParameters& d = Make({u"SERVER=timing"});
    AppendModule(*Form, std::make_unique<TDisplayText>(*Form));
    // BtnSave is visible only in the editing mode, so the mode is turned on before the button is
    // clicked.
    d.ActionEditExecute();
    fs::create_directory(Start.File("ro"));
    testsupport::WriteBytes(Start.File("ro") / "board.dis", old);
    testsupport::WriteBytes(Start.File("lumeno.ini"), old);
    // Group and others get read and execute rights on the start directory, because the substituted
    // user has to pass through it to reach the "ro" directory inside.
    fs::permissions(Start.Path(), fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
    const struct {
        const char* Name;
        fs::path Directory;
        fs::path File;
        std::function<void(testsupport::ModalScript&)> Steps;
    } cases[] = {
        {"Save button", Start.File("ro"), Start.File("ro") / "board.dis",
         [&](testsupport::ModalScript& script) {
             script.Dialog([&](TCommonDialog& dialog) {
                 // The name is given without an extension, yet the file expected is board.dis, so
                 // saving has to add ".dis". As that file exists, the overwrite question follows.
                 dynamic_cast<TOpenDialog&>(dialog).FileName =
                     (Start.File("ro") / "board").u16string();
                 dialog.Accept();
             });
             script.Result(mrYes); // the overwrite question
         }},
        {"closing", Start.Path(), Start.File("lumeno.ini"),
         [&](testsupport::ModalScript& script) {
             script.Form([](TForm& form) { form.SetModalResult(mrOk); });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<WideString> errors;
        const auto files = FileCount(c.Directory);
        {
            testsupport::ModalScript script;
            c.Steps(script);
            // Queued after the case's own steps, this answers the message box that follows the
            // failed save. Only boxes of kind Error are collected, so a mere notice would leave
            // the list empty and fail the test.
            script.Form([&](TForm& form) {
                auto& box = dynamic_cast<TKVDialogMsg&>(form);
                if (box.Kind() == TKVMsgKind::Error) errors.push_back(box.StaticText->Caption());
                form.SetModalResult(mrOk);
            });
            // Declared after the script, so it is destroyed first. The rights are back before the
            // block ends, and the file can then be read and the directory counted.
            ScopedNoWrite readOnly(c.Directory);
            if (c.File.filename() == "board.dis")
                d.BtnSave->Click();
            else {
                OnSettingsDialog = [this] { ShowMainParametersDialog(Window()); };
                Form->ShowParameters();
            }
        }
        // An ASSERT, because errors[0] is read next and must exist.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.File.u16string()), WideString::npos) << WideToUtf8(errors[0]);
        EXPECT_EQ(testsupport::ReadBytes(c.File), old);
        // The count from before the save must match. A temporary file left behind by the failed
        // attempt would raise it by one.
        EXPECT_EQ(FileCount(c.Directory), files) << "no working file left";
    }
}

} // namespace
