// The dialogs behind the data layer's questions, asked by the event store
// on the fixtures' events: the event chosen in the selection list, the
// qualifying event and its field of a parallel race, stored in the event.
#include "dialogs/kv_dialog_prompts.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dialog_grabs.h"
#include "dialogs/kv_dialog_competitors_select_field.h"
#include "dialogs/kv_dialog_select.h"
#include "event/event_tables.h"
#include "fixtures/event_directory.h"
#include "platform/rtl/utf.h"
#include "platform/ui/input.h"
#include "rankings/extern_qualif_classification.h"
#include "support/modal_script.h"

namespace {

using testsupport::KeepGrab;

// The click makes the row current and Return then takes it. Row 0 holds the column titles, so the
// first entry is row 1.
void ChooseRow(TKVDialogSelect& dialog, int row) {
    const TRect cell = dialog.Grid->CellRect(1, row);
    ui::SimulateClick(*dialog.Grid, cell.Left + 5, cell.Top + 5);
    ui::SimulateKey(*dialog.Grid, VK_RETURN);
}

TEST(DialogPrompts, SelectEventShowsTheEventsNewestFirstAfterADoubleClickOnTheDate) {
    testsupport::StartDirectory start;
    start.WriteIni("Ski.ini", {u"[Parameters]", u"EVENT_DIRECTORY=" + start.Wide() + u"Events",
                               u"SOFTWARE_VERSION=2.22"});
    std::filesystem::create_directory(start.Events());
    fixtures::WriteEventDirectory(start.Events());
    TParameters parameters;
    TKVDialogPrompts dialogs;
    // Declared after the dialogs it points to, so it is undone before they are destroyed. The same
    // order is kept in the other tests.
    TScopedPrompts useDialogs(&dialogs);
    testsupport::ModalScript script;
    std::vector<int> firstRows;
    script.Form([&](TForm& form) {
        auto& dialog = dynamic_cast<TKVDialogSelect&>(form);
        EXPECT_EQ(dialog.Caption(), u"Sélection de l'épreuve");
        // Two hundred event places and the title row.
        EXPECT_EQ(dialog.Grid->RowCount(), 201);
        const TRect dateTitle = dialog.Grid->CellRect(2, 0);
        // A double click on the title of column 2 sorts by date, newest first. The rows read
        // afterwards map back to event numbers through ItemOfRow.
        ui::SimulateDoubleClick(*dialog.Grid, dateTitle.Left + 5, dateTitle.Top + 5);
        for (int row = 1; row <= 4; ++row)
            firstRows.push_back(dialog.ItemOfRow(row));
        KeepGrab(dialog, "select_event_by_date.png");
        ChooseRow(dialog, 2);
    });
    // Row 2 was chosen after sorting, and it holds event 3. A result of 2 would mean that the row
    // had been taken for the event number.
    EXPECT_EQ(parameters.SelectEvent(), 3);
    // Event 12 of 46100, event 3 of 46070, event 1 of 46067, then the empty places.
    EXPECT_EQ(firstRows, (std::vector<int>{12, 3, 1, 2}));
}

TEST(DialogPrompts, AParallelRaceAsksItsQualifyingEventAndFieldAndKeepsThem) {
    fixtures::Race race = fixtures::ParallelRace();
    // With the two settings gone the event store has to ask; had they stayed, their values could
    // answer in place of the dialogs.
    race.Parameters.Erase("PARALLEL_EVENT_QUALIF");
    race.Parameters.Erase("PARALLEL_QUALIF_FIELD");
    // Switches on three information fields so that the list offers more than the fixed ones; all
    // three are looked up in it below.
    for (const char* field : {"2", "3", "7"})
        race.Parameters.Set(std::string("COMPETITORS_INFO_ACTIVE") + field, "1");
    testsupport::EventTables event(race, 41);
    fixtures::WriteRace(event.Start.Events(), fixtures::QualifyingRace());
    ASSERT_TRUE(event.Open());
    TKVDialogPrompts dialogs;
    TScopedPrompts useDialogs(&dialogs);
    testsupport::ModalScript script;
    std::vector<WideString> fields;
    script
        .Form([&](TForm& form) {
            auto& dialog = dynamic_cast<TKVDialogSelect&>(form);
            EXPECT_EQ(dialog.Caption(), u"Epreuve de qualification");
            // This list is not sorted first, so row 2 is event 2, the number stored in the event
            // afterwards.
            ChooseRow(dialog, 2);
        })
        .Form([&](TForm& form) {
            auto& dialog = dynamic_cast<TKVDialogCompetitorsSelectField&>(form);
            EXPECT_EQ(dialog.GroupBox1->Caption(),
                      u"Quel champs permet de reconnaitre les concurrents ?");
            fields = dialog.ComboBox->Items();
            KeepGrab(dialog, "qualifying_field.png");
            dialog.BtnOk()->Click(); // the code, preselected
        });
    // Both dialogs run inside this call, the event first and then the field, so the script must
    // hold the steps in that order.
    ASSERT_NE(event.Parameters->CreateExternQualifClassification(), nullptr);
    EXPECT_EQ(event.Setting("PARALLEL_EVENT_QUALIF"), "2");
    EXPECT_EQ(event.Setting("PARALLEL_QUALIF_FIELD"), "6");
    // Finds the first item that begins with the field's caption and tells whether the
    // recommendation is all that follows it. A field absent from the list is reported as a
    // failure, so it cannot pass for one that is merely unmarked.
    const auto marked = [&](int field) {
        const WideString caption = event.Competitors().GetCaption(field);
        for (const WideString& item : fields)
            if (item.rfind(caption, 0) == 0) return item == caption + u" (Recommandé)";
        ADD_FAILURE() << "field " << field << " is not listed";
        return false;
    };
    for (int field : {2, 3, 6, 7})
        EXPECT_TRUE(marked(field)) << field;
    // The bib has to be listed too, but without the mark; were it missing, the lambda would fail
    // the test by itself.
    EXPECT_FALSE(marked(1)) << "the bib";
}

// Two hundred event places whose files are no databases: every place shows
// empty, and one is still chosen.
TEST(DialogPrompts, TwoHundredFilesThatAreNoDatabasesListAsEmptyPlaces) {
    testsupport::StartDirectory start;
    start.WriteIni("Ski.ini", {u"[Parameters]", u"EVENT_DIRECTORY=" + start.Wide() + u"Events",
                               u"SOFTWARE_VERSION=2.22"});
    std::filesystem::create_directory(start.Events());
    // Fills all the places, so that the list has to cope with an unreadable file at each number.
    for (int number = 1; number <= 200; ++number)
        fixtures::WriteNonDatabase(start.Events() /
                                   rtl::Utf16ToUtf8(TParameters::GetEventFileName(number, 1)));
    TParameters parameters;
    TKVDialogPrompts dialogs;
    TScopedPrompts useDialogs(&dialogs);
    testsupport::ModalScript script;
    script.Form([&](TForm& form) {
        auto& dialog = dynamic_cast<TKVDialogSelect&>(form);
        EXPECT_EQ(dialog.Grid->RowCount(), 201);
        for (int row = 1; row <= 200; ++row) {
            WideString title;
            TKVGridColType type = 0;
            // Asks the dialog for the cell's text directly, which reaches all two hundred rows
            // without scrolling or painting.
            dialog.GridGetCell(dialog.Grid, 2, row, title, type);
            EXPECT_EQ(title, u"N.C.+BITMAP2") << row;
        }
        // The last place, reached with End, then Up.
        ui::SimulateKey(*dialog.Grid, VK_END);
        ui::SimulateKey(*dialog.Grid, VK_UP);
        ui::SimulateKey(*dialog.Grid, VK_RETURN);
    });
    EXPECT_EQ(parameters.SelectEvent(), 199);
}

} // namespace
