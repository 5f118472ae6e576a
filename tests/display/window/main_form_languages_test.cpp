// The board in English and in German: the main window on the standard race
// with the built-in model and the language files as the build writes them.
// Every label and title the program words comes from the chosen language
// (the competitor fields and intermediate names are the event's own, as the
// timing program wrote them); a picture of each board is kept in
// language-boards/ of the build tree, its path printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "controls/kv_string_grid.h"
#include "display/grid/grid_titles.h"
#include "display/live_board.h"
#include "display/main_window_support.h"
#include "display/modules/display_grid.h"
#include "display/modules/display_text.h"
#include "foundation/text_utils.h"
#include "platform/graphics/bitmap.h"
#include "platform/ui/application.h"
#include "platform/ui/grab.h"
#include "racedb/translation_store.h"

namespace {

namespace fs = std::filesystem;
using TTexts = std::vector<std::string>;

class LanguageBoard : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        Clock.SetLocalTime(testsupport::RaceDayTime(13, 22, 30));
        Clock.SetTick(5000);
        fs::copy_file(fs::path(LUMENO_MODELS_DIR) / "default_800_600.dis",
                      Start.File("default_800_600.dis"));
        for (const auto& entry : fs::directory_iterator(LUMENO_LANG_DIR))
            fs::copy_file(entry.path(), Start.File(entry.path().filename().string()));
    }

    // The labels of the ranking, running and finish grids (text sources 91, 95, 101).
    TTexts Labels() {
        TTexts labels;
        TKVList2<TDisplayModule*>& modules = Form->GetModules();
        for (int i = 1; i <= modules.Count(); ++i) {
            auto* text = dynamic_cast<TDisplayText*>(modules.Get(i));
            const int source = text ? text->GetDisplayType() : 0;
            if (source == 91 || source == 95 || source == 101)
                labels.push_back(WideToUtf8(text->GetLabel().Caption()));
        }
        return labels;
    }
    // The column titles of each grid, as the grid paints them.
    std::vector<TTexts> GridTitles() {
        std::vector<TTexts> grids;
        TKVList2<TDisplayModule*>& modules = Form->GetModules();
        for (int i = 1; i <= modules.Count(); ++i) {
            auto* grid = dynamic_cast<TDisplayGrid*>(modules.Get(i));
            if (!grid) continue;
            grids.emplace_back();
            for (int column = 1; column <= Mediator().GetBoard().GetZoneCount(); ++column)
                grids.back().push_back(WideToUtf8(
                    GetGridColumnTitleText(Mediator().GetBoard(), grid->GridType, column)));
        }
        return grids;
    }
};

TEST_F(LanguageBoard, InEnglishAndInGerman) {
    const struct {
        const char* Code;
        std::u16string Language;
        TTexts Labels;
        TTexts Titles;
    } cases[] = {
        {"en",
         u"LANGUAGE=1",
         {"Ranking", "On course", "Finish"},
         {"Rank", "Dos.", "Nom et prénom", "Catégorie", "[Rank]", "Mi-parcours", "Split 2", "Time",
          "Gap"}},
        {"de",
         u"LANGUAGE=20",
         {"Rangliste", "Auf der Strecke", "Ziel"},
         {"Pl.", "Dos.", "Nom et prénom", "Catégorie", "[Pl.]", "Mi-parcours", "Zw.-Zeit 2", "Zeit",
          "Rückstand"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        fixtures::Race race = fixtures::StandardRace();
        race.Parameters.Set("FINAL_RANKING_USE_HEAT1", 1);
        race.Parameters.Set("FINAL_RANKING_USE_HEAT2", 1);
        WriteLiveRace(race, {c.Language});
        const fs::path file = Start.File(std::string(c.Code) + ".kvlg");
        const std::string bytes = testsupport::ReadBytes(file);
        Open();
        EXPECT_EQ(TMainForm::ListLanguages().size(), 14u);
        ASSERT_TRUE(TickUntil([&] { return Mediator().GetBoard().EventLoaded; }, 1000));
        // A second of the board, for its ranking's rows.
        for (int tick = 0; tick < 10; ++tick) {
            Clock.Advance(100);
            Form->TimerTimer(nullptr);
        }

        EXPECT_EQ(Labels(), c.Labels);
        for (const TTexts& titles : GridTitles())
            EXPECT_EQ(titles, c.Titles);
        const fs::path picture =
            fs::path(LUMENO_LANGUAGE_BOARDS_DIR) / ("board-" + std::string(c.Code) + ".png");
        fs::create_directories(picture.parent_path());
        Form->Show();
        ASSERT_TRUE(ui::SaveGrabAsPng(*Form, picture.u16string()));
        std::cout << "The board in " << c.Code << ": " << picture.string() << "\n";
        Close();
        // The display reads its language file and never writes it.
        EXPECT_EQ(testsupport::ReadBytes(file), bytes);
    }
}

// The built-in board's columns hold their titles and, in the time column, the
// status of a competitor without a time, in every language: a word wider than
// its column shows cut on the big screen.
TEST_F(LanguageBoard, EveryLanguageFitsTheColumnsOfTheBuiltInBoard) {
    fixtures::Race race = fixtures::StandardRace();
    race.Parameters.Set("FINAL_RANKING_USE_HEAT1", 1);
    race.Parameters.Set("FINAL_RANKING_USE_HEAT2", 1);
    WriteLiveRace(race, {u"LANGUAGE=0"});
    Open();
    ASSERT_TRUE(TickUntil([&] { return Mediator().GetBoard().EventLoaded; }, 1000));
    TDisplayGrid* grid = nullptr;
    TKVList2<TDisplayModule*>& modules = Form->GetModules();
    for (int i = 1; i <= modules.Count() && !grid; ++i)
        grid = dynamic_cast<TDisplayGrid*>(modules.Get(i));
    ASSERT_NE(grid, nullptr);
    const int columns = Mediator().GetBoard().GetZoneCount();
    int timeColumn = 0;
    for (int column = 1; column <= columns; ++column)
        if (GetGridColumnTitleText(Mediator().GetBoard(), grid->GridType, column) == u"Temps")
            timeColumn = column;
    ASSERT_NE(timeColumn, 0);
    // The room inside a cell, within its line: a title may be centred in all
    // of it, a time keeps the margin from the side it is aligned to.
    const auto room = [&](int column) { return grid->Grid->ColWidths(column - 1) - 1; };
    TBitmap titles, cells;
    titles.Canvas().Font().Assign(grid->FixedFont.get());
    cells.Canvas().Font().Assign(grid->CellFont.get());
    for (const auto& file : fs::directory_iterator(LUMENO_LANG_DIR)) {
        SCOPED_TRACE(file.path().filename().string());
        GetMessageInstance()->Open(file.path().u16string(), false);
        for (int column = 1; column <= columns; ++column) {
            const WideString title =
                GetGridColumnTitleText(Mediator().GetBoard(), grid->GridType, column);
            EXPECT_LE(titles.Canvas().TextWidth(title), room(column)) << WideToUtf8(title);
        }
        for (const auto& [number, french] :
             {std::pair{663, u"Absent"}, {665, u"Abandon"}, {667, u"Disqualifié"}}) {
            const WideString status = GetCommonMessage(number, french);
            EXPECT_LE(cells.Canvas().TextWidth(status), room(timeColumn) - TKVStringGrid::kMargin)
                << WideToUtf8(status);
        }
    }
    GetMessageInstance()->Close();
}

// A language chosen while the board shows: the grids paint their column
// titles again at once, not at their rows' next change.
TEST_F(LanguageBoard, TheGridsPaintTheirTitlesAgainWhenTheLanguageChanges) {
    WriteLiveRace(fixtures::StandardRace(), {u"LANGUAGE=0"});
    Open();
    ASSERT_TRUE(TickUntil([&] { return Mediator().GetBoard().EventLoaded; }, 1000));
    Form->Show();
    Application->ProcessMessages();
    std::vector<std::string> painted;
    TKVList2<TDisplayModule*>& modules = Form->GetModules();
    for (int i = 1; i <= modules.Count(); ++i)
        if (auto* grid = dynamic_cast<TDisplayGrid*>(modules.Get(i))) {
            TKVGetCellEvent title = grid->Grid->OnGetCellTitle;
            grid->Grid->OnGetCellTitle = [title, &painted](TObject* sender, int col, int row,
                                                           WideString& text, TKVGridColType& type) {
                title(sender, col, row, text, type);
                painted.push_back(WideToUtf8(text));
            };
        }
    Application->ProcessMessages();
    ASSERT_EQ(painted, TTexts{}) << "nothing changed, nothing painted";
    Form->SetLanguage(1);
    Application->ProcessMessages();
    EXPECT_EQ(std::count(painted.begin(), painted.end(), "Gap"), 3) << "the three grids";
}

} // namespace
