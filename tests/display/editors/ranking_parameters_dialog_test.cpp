// The F5 window: the choice list refilled before each opening, the filter
// box that follows the choice, Esc that does nothing, and the mediator that
// turns to page 1 and rebuilds after it.
#include "display/editors/ranking_parameters_dialog.h"

#include <gtest/gtest.h>

#include "controls/kv_combo_box.h"
#include "controls/kv_label_info.h"
#include "controls/kv_std_controls.h"
#include "dialog_driver.h"
#include "dialogs/kv_dialog_competitors_filter.h"
#include "dialogs/kv_dialog_prompts.h"
#include "display/editors/ranking_choice.h"
#include "display/live_board.h"
#include "event/language_file.h"
#include "fixtures/sqlite_file.h"
#include "racedb/competitors_filter.h"
#include "racedb/test_competitors.h"
#include "rankings/kv_classification.h"
#include "support/modal_script.h"
#include "support/prompt_script.h"

namespace {

using testsupport::ChooseValue;

// Maps a classification code to its caption. The code is what GetClassification returns, and the
// map's ascending order is the order of the list. Code 0 leaves the choice to the timing program,
// 1 is the heat, 2 the event, 3 and 4 the intermediates.
const std::map<int, WideString> kEventChoices = {
    {0, u"= Alvestro"}, {1, u"Manche"}, {2, u"Epreuve"}, {3, u"Inter 1"}, {4, u"Inter 2"}};

// GetClassification gives 0 even with no item in the list, so a caller reads an unfilled window
// just like one that leaves the choice to the timing program.
TEST(RankingParametersDialog, StartsEmptyWithTheFilterBoxClearedAndDisabled) {
    TDialogRankingParameters dialog(nullptr);
    EXPECT_TRUE(dialog.CBClassification->Items().empty());
    EXPECT_EQ(dialog.GetClassification(), 0);
    EXPECT_FALSE(dialog.IsFilterActive());
    EXPECT_FALSE(dialog.CBClassificationFilter->Enabled());
    EXPECT_EQ(dialog.GetFilterText(), u"");
}

// A refill looks for the previously chosen code in the new map and falls back to 0 when it is
// gone. With 4 chosen and a new map that stops at 2, the result is 0.
TEST(RankingParametersDialog, RefilledChoicesKeepThePreviousCodeOrFallBackTo0) {
    const std::map<int, WideString> noInters = {
        {0, u"= Alvestro"}, {1, u"Manche"}, {2, u"Epreuve"}};
    struct Case {
        const char* Name;
        int Chosen;
        int Expected;
    };
    for (const Case& c :
         {Case{"the event is still offered", 2, 2}, Case{"the heat is still offered", 1, 1},
          Case{"the new event has no intermediate 2", 4, 0},
          Case{"the timing program's choice", 0, 0}}) {
        SCOPED_TRACE(c.Name);
        TDialogRankingParameters dialog(nullptr);
        dialog.SetClassificationChoices(kEventChoices);
        // The choice is made on the full list, where each of the tested codes exists. Only the
        // second refill can then take it away.
        ChooseValue(*dialog.CBClassification, c.Chosen);
        dialog.SetClassificationChoices(noInters);
        EXPECT_EQ(dialog.CBClassification->Items(),
                  (std::vector<WideString>{u"= Alvestro", u"Manche", u"Epreuve"}));
        EXPECT_EQ(dialog.GetClassification(), c.Expected);
        // The box follows the code that results from the refill, not the one chosen before:
        // falling from 4 to 0 has to disable it although 4 had enabled it.
        EXPECT_EQ(dialog.CBClassificationFilter->Enabled(), c.Expected != 0);
    }
}

TEST(RankingParametersDialog, Code0ClearsAndDisablesTheFilterBox) {
    TDialogRankingParameters dialog(nullptr);
    dialog.SetClassificationChoices(kEventChoices);
    ChooseValue(*dialog.CBClassification, 2);
    // Stops the test here if the box is disabled, since ticking it would then prove nothing about
    // the clearing below.
    ASSERT_TRUE(dialog.CBClassificationFilter->Enabled());
    dialog.CBClassificationFilter->SetChecked(true);
    EXPECT_TRUE(dialog.IsFilterActive());
    ChooseValue(*dialog.CBClassification, 0);
    EXPECT_FALSE(dialog.IsFilterActive());
    EXPECT_FALSE(dialog.CBClassificationFilter->Enabled());
    // Another choice enables the box again, still cleared.
    ChooseValue(*dialog.CBClassification, 3);
    // Being enabled and being ticked are separate states: leaving code 0 gives back the first but
    // not the second, so an old filter does not return unasked.
    EXPECT_TRUE(dialog.CBClassificationFilter->Enabled());
    EXPECT_FALSE(dialog.IsFilterActive());
}

TEST(RankingParametersDialog, FilterBoxTickedBeforeAnyTableOpensNothing) {
    testsupport::PromptScript prompts; // any filter editor would fail the test
    TDialogRankingParameters dialog(nullptr);
    dialog.SetClassificationChoices(kEventChoices);
    ChooseValue(*dialog.CBClassification, 1);
    dialog.CBClassificationFilter->SetChecked(true);
    // The filter counts as active from the tick alone, even with no criteria. Code that tests
    // IsFilterActive must still be ready for an empty filter text.
    EXPECT_TRUE(dialog.IsFilterActive());
    EXPECT_EQ(dialog.GetFilterText(), u"");
    EXPECT_TRUE(prompts.Asked().empty());
}

TEST(RankingParametersDialog, TickingWithATableEditsTheOneFilterInPlace) {
    testsupport::TTestCompetitors table;
    testsupport::TTestCompetitors other;
    testsupport::PromptScript prompts;
    // Stands in for the filter editor: it fills the filter it receives by reference, and returning
    // true accepts the edit.
    prompts.ExpectFilter([](TKVCompetitorsFilter& filter) {
        filter.SetName(u"Dames");
        filter.Add(testsupport::fSex, foEquals, u"2");
        return true;
    });
    TDialogRankingParameters dialog(nullptr);
    // The table must be set before the box is ticked. Without one the tick opens no editor, as the
    // previous test shows.
    dialog.SetCompetitorTable(&table);
    dialog.SetClassificationChoices(kEventChoices);
    ChooseValue(*dialog.CBClassification, 2);
    // The editor runs within this call, which is why the filter's text can be checked straight
    // afterwards.
    dialog.CBClassificationFilter->SetChecked(true);
    // Built with the same name and criterion as the scripted edit, so the comparison does not
    // depend on how GetText words them.
    TKVCompetitorsFilter expected;
    expected.SetName(u"Dames");
    expected.Add(testsupport::fSex, foEquals, u"2");
    EXPECT_EQ(dialog.GetFilterText(), expected.GetText());
    // Clearing opens nothing; another table keeps the filter and its criteria.
    dialog.CBClassificationFilter->SetChecked(false);
    // The address is kept to check identity: a new filter with equal text would pass the text
    // comparison but not this one.
    TKVCompetitorsFilter* filter = dialog.Filter.get();
    dialog.SetCompetitorTable(&other);
    EXPECT_EQ(dialog.Filter.get(), filter);
    EXPECT_EQ(dialog.CompetitorTable, &other);
    EXPECT_EQ(dialog.GetFilterText(), expected.GetText());
}

TEST(RankingParametersDialog, EscLeavesItOpenAndOkClosesIt) {
    TDialogRankingParameters dialog(nullptr);
    dialog.SetClassificationChoices(kEventChoices);
    testsupport::ModalScript script;
    bool openAfterEsc = false;
    script.Form([&](TForm& form) {
        ui::SimulateKey(form, VK_ESCAPE);
        // Read before the click on OK, while the form is still open. An Esc that closed the window
        // would have set a modal result other than mrNone.
        openAfterEsc = form.Modal() && form.ModalResult() == mrNone;
        testsupport::ClickOk(form);
    });
    // The script is already in place because ShowModal blocks. The result mrOk comes from the
    // scripted click, not from Esc.
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_TRUE(openAfterEsc);
    EXPECT_EQ(dialog.CBClassificationFilter->Caption(), u"Appliquer un filtre sur le classement");
}

// The filter box's caption is translated each time the window shows.
TEST(RankingParametersDialog, TheFilterBoxCaptionIsTranslatedWhenShown) {
    // One dialog is shown twice, so the second showing starts with the caption left by the first.
    TDialogRankingParameters dialog(nullptr);
    {
        // The braces limit the life of this translation: it is gone before the window is shown
        // again.
        testsupport::LanguageFile english({{"Common", "782", "Filter the ranking"}});
        testsupport::ModalScript script;
        script.Form([&](TForm& form) {
            EXPECT_EQ(dialog.CBClassificationFilter->Caption(), u"Filter the ranking");
            testsupport::ClickOk(form);
        });
        dialog.ShowModal();
    }
    // Without a translation the French text has to come back. A caption replaced once and never
    // reset would still read "Filter the ranking" here.
    testsupport::ModalScript script;
    script.Form([&](TForm& form) {
        EXPECT_EQ(dialog.CBClassificationFilter->Caption(),
                  u"Appliquer un filtre sur le classement");
        testsupport::ClickOk(form);
    });
    dialog.ShowModal();
}

// The F5 key's road through the mediator with its own window.
TEST(RankingParametersDialog, OkTurnsToPage1AndRebuildsTheChosenClassification) {
    testsupport::LiveBoard board;
    board.Load();
    TMediator& m = board.M();
    const std::unique_ptr<TRankingChoice> f5 = NewRankingChoice();
    // The test needs a start other than 3, or choosing 3 below would change nothing.
    ASSERT_EQ(m.GetCurrentChoice(), 2);
    // Moves away from page 1 so that the turn back to it can be seen.
    m.ShowPage(3);
    // Read after the page change, so only what happens from here on counts. A larger value later
    // means that the board was rebuilt.
    const int generation = m.GetBoard().Generation;
    testsupport::ModalScript script;
    std::vector<WideString> offered;
    WideString caption;
    script.Form([&](TForm& form) {
        auto& dialog = dynamic_cast<TDialogRankingParameters&>(form);
        // The list is copied while the window is open and compared after it has closed.
        offered = dialog.CBClassification->Items();
        caption = dialog.Caption();
        ChooseValue(*dialog.CBClassification, 3);
        testsupport::ClickOk(form);
    });
    // Returns once the scripted OK has closed the window, so the checks below see the board after
    // the rebuild.
    ShowRankingParametersDialog(m, *f5);
    EXPECT_EQ(offered, (std::vector<WideString>{u"= Alvestro", u"Manche", u"Epreuve", u"Inter 1",
                                                u"Inter 2"}));
    EXPECT_EQ(caption, u"Classement (F5)");
    EXPECT_EQ(m.GetCurrentChoice(), 3);
    EXPECT_EQ(m.GetBoard().CurrentPage, 1);
    EXPECT_GT(m.GetBoard().Generation, generation);
    // The next opening shows the choice kept; OK without a change still rebuilds.
    int shownCode = -1;
    // The second opening adds a new answer to the same script, the first one having been used up.
    script.Form([&](TForm& form) {
        shownCode = dynamic_cast<TDialogRankingParameters&>(form).GetClassification();
        testsupport::ClickOk(form);
    });
    m.ShowPage(2);
    const int before = m.GetBoard().Generation;
    // The same f5 object as in the first opening is passed, so the code 3 chosen there is expected
    // back.
    ShowRankingParametersDialog(m, *f5);
    EXPECT_EQ(shownCode, 3);
    EXPECT_EQ(m.GetBoard().CurrentPage, 1);
    EXPECT_GT(m.GetBoard().Generation, before);
}

// The board goes on behind the open window, and a rebuild there (the timing
// program chose another classification) shows what the window has selected
// so far: a code other than 0 wins, with the filter box; 0 hands the choice
// back to the timing program. Closed, the window's choice turns to page 1.
TEST(RankingParametersDialog, ARebuildBehindTheOpenWindowShowsItsSelection) {
    testsupport::LiveBoard board;
    board.Load();
    TMediator& m = board.M();
    const std::unique_ptr<TRankingChoice> f5 = NewRankingChoice();
    ASSERT_EQ(m.GetCurrentChoice(), 2);
    // Ticks until the rebuild that follows the timing program's new choice.
    const auto rebuildBehind = [&](const char* timingChoice) {
        // Noted before the timing value changes, so that the rebuild caused by that change is not
        // missed.
        const int generation = m.GetBoard().Generation;
        board.SetTiming("TIMING_CURRENT_CLASSIFICATION", timingChoice);
        // The wait is bounded by one reload period plus 100. A result below 0 counts as no rebuild
        // and turns into false.
        return board.TickUntil([&] { return m.GetBoard().Generation != generation; },
                               TMediator::kReloadPeriod + 100) >= 0;
    };
    // Declared before the scope object that points to it, and so destroyed after it. While
    // installed, it makes a tick in the filter box open the library's real dialog, which the modal
    // script can answer.
    TKVDialogPrompts dialogs;
    TScopedPrompts useDialogs(&dialogs);
    testsupport::ModalScript script;
    int interShown = -1;
    bool filterShown = false;
    int timingShown = -1;
    // The answers are listed in the order in which the forms open. The F5 window comes first and
    // stays open while the second one handles the filter dialog.
    script.Form([&](TForm& form) {
        auto& dialog = dynamic_cast<TDialogRankingParameters&>(form);
        ChooseValue(*dialog.CBClassification, 3);                // intermediate 1
        ui::SimulateClick(*dialog.CBClassificationFilter, 5, 8); // opens the filter dialog
        // The timing program now asks for 1 while the window has 3 selected: the board rebuilds,
        // but with 3.
        EXPECT_TRUE(rebuildBehind("1"));
        interShown = m.GetCurrentChoice();
        filterShown = m.GetBoard().Tables.ShownClassification->IsFilterActive();
        ChooseValue(*dialog.CBClassification, 0); // the timing program's
        // The value has to differ from the "1" sent before, or there would be no new choice to
        // follow. With 0 selected in the window, the board takes the 2.
        EXPECT_TRUE(rebuildBehind("2"));
        timingShown = m.GetCurrentChoice();
        // Leaves the window on a code other than the timing program's 2, so the final check tells
        // whose choice was kept.
        ChooseValue(*dialog.CBClassification, 3);
        testsupport::ClickOk(form);
    });
    // Runs inside the simulated click on the filter box. That click returns once OK has closed
    // this dialog, and the F5 handler then continues.
    script.Form([&](TForm& form) {
        auto& filter = dynamic_cast<TKVDialogCompetitorsFilter&>(form);
        ChooseValue(*filter.Rows[0].Field, 10);
        ui::SimulateText(*filter.Rows[0].Text, u"Senior D");
        testsupport::ClickOk(form);
    });
    ShowRankingParametersDialog(m, *f5);
    EXPECT_EQ(interShown, 3);
    EXPECT_TRUE(filterShown);
    EXPECT_EQ(timingShown, 2);
    EXPECT_EQ(m.GetCurrentChoice(), 3);
    EXPECT_EQ(m.GetBoard().CurrentPage, 1);
}

// F5 with the library's filter dialog: a filter on one category counts
// what SQL counts in the event's file, and after OK the shown ranking holds
// only competitors of that category.
TEST(RankingParametersDialog, AFilterOnOneCategoryThroughTheFilterDialog) {
    testsupport::LiveBoard board;
    board.Load();
    TMediator& m = board.M();
    const std::unique_ptr<TRankingChoice> choice = NewRankingChoice();
    TKVDialogPrompts dialogs;
    TScopedPrompts useDialogs(&dialogs);
    // Reads the event's file directly, so the expected numbers come from SQL and not from the code
    // under test.
    fixtures::SqliteFile event(board.Start.MainFile().string());
    const std::string category = "Senior D";
    const std::string count =
        event.Value("SELECT COUNT(*) FROM TCOMPETITORS WHERE C_CATEGORY = '" + category + "'");
    const std::string total = event.Value("SELECT COUNT(*) FROM TCOMPETITORS");
    WideString counted;
    testsupport::ModalScript script;
    script.Form([&](TForm& form) {
        auto& f5 = dynamic_cast<TDialogRankingParameters&>(form);
        // Code 2 enables the filter box. Under code 0 the box is disabled and the click below
        // could not open the filter dialog.
        ChooseValue(*f5.CBClassification, 2);
        ui::SimulateClick(*f5.CBClassificationFilter, 5, 8); // opens the filter dialog
        testsupport::ClickOk(form);
    });
    script.Form([&](TForm& form) {
        auto& filter = dynamic_cast<TKVDialogCompetitorsFilter&>(form);
        // Value 10 picks the category field, as the filter name checked at the end confirms.
        ChooseValue(*filter.Rows[0].Field, 10);
        ui::SimulateText(*filter.Rows[0].Text, rtl::Utf8ToUtf16(category));
        // Read before OK: the count has to follow the typed text while the dialog is still open.
        counted = filter.LabelInfoNumber->Caption();
        testsupport::ClickOk(form);
    });
    ShowRankingParametersDialog(m, *choice);
    // The label gives the matching competitors over the total: 12 matches out of 80 would read
    // "Sélection : 12/80".
    EXPECT_EQ(counted, rtl::Utf8ToUtf16("Sélection : " + count + "/" + total));
    const TKVClassification& shown = *m.GetBoard().Tables.ShownClassification;
    ASSERT_TRUE(shown.IsFilterActive());
    // An empty ranking would let the loop below pass without checking a single competitor.
    ASSERT_GT(shown.GetCount(), 0);
    // Places count from 1 and the last one equals GetCount, hence the inclusive bound.
    for (int place = 1; place <= shown.GetCount(); ++place) {
        // GetItem turns a place into a bib number, which is the key used to look up the competitor
        // in the file.
        const int bib = shown.GetItem(place);
        EXPECT_EQ(
            event.Value("SELECT C_CATEGORY FROM TCOMPETITORS WHERE C_NUM = " + std::to_string(bib)),
            category)
            << bib;
    }
    // No name was typed in the filter dialog, so the name shown is made from the field and its
    // value: "Catégorie : Senior D".
    EXPECT_EQ(m.GetBoard().FilterName, u"Catégorie : " + rtl::Utf8ToUtf16(category));
}

} // namespace
