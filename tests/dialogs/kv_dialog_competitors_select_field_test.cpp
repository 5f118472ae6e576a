// The competitor field choice on the program's own competitors table: the
// list, its marks, the preselection and the ways out, worked through the
// dialog's window.
#include "dialogs/kv_dialog_competitors_select_field.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "event/db_competitors.h"
#include "event/start_directory.h"
#include "platform/ui/input.h"
#include "support/modal_script.h"

namespace {

// The mark starts with a space because it is appended straight to a caption, here as in the
// expected items.
constexpr const char16_t* kMark = u" (Recommandé)";

// The standard race with both transponders and the national code in use
// (the national code is a field of regulation 41).
class FieldChoice : public testing::Test {
protected:
    // The order matters: the race is changed in memory, written to the start directory, and then
    // opened by TParameters, which would not see a later change. The failure check is an EXPECT
    // because an ASSERT cannot return from a constructor.
    FieldChoice() {
        fixtures::Race race = fixtures::StandardRace();
        // The field number is the end of the parameter's name, so "2" sets
        // COMPETITORS_INFO_ACTIVE2.
        for (const char* field : {"2", "3", "7"})
            race.Parameters.Set(std::string("COMPETITORS_INFO_ACTIVE") + field, "1");
        Start.WriteRace(race, 41);
        Parameters = std::make_unique<TParameters>();
        EXPECT_TRUE(Parameters->OpenEvent(false, 1, false));
    }
    TDbCompetitors& Table() { return *Parameters->GetCompetitors(); }
    // Gives the caption as the list shows it, on one line: "A\r\nB" becomes "A / B". The search
    // restarts from the beginning after a replacement and still ends, since the inserted text
    // holds no line break.
    WideString Caption(int field) {
        WideString caption = Table().GetCaption(field);
        for (size_t at = caption.find(u"\r\n"); at != WideString::npos; at = caption.find(u"\r\n"))
            caption.replace(at, 2, u" / ");
        return caption;
    }
    std::unique_ptr<TKVDialogCompetitorsSelectField> Make(int preselected, bool withIndex,
                                                          bool withName, bool onlyNonText,
                                                          bool mark, const WideString& prompt) {
        return std::make_unique<TKVDialogCompetitorsSelectField>(
            nullptr, Table(), preselected, withIndex, withName, onlyNonText, mark, prompt);
    }

    // Start is declared before Parameters so that it is destroyed after it: the event's tables go
    // first, while their directory still stands.
    testsupport::StartDirectory Start;
    std::unique_ptr<TParameters> Parameters;
};

TEST_F(FieldChoice, TheListWithItsRecommendedFields) {
    const auto dialog = Make(6, true, true, false, true, u"Quel champ ?");
    const TKVComboBox& combo = *dialog->ComboBox;
    // This is an ASSERT because the lines below index into the list and would read past the end of
    // an empty one.
    ASSERT_GE(combo.Values().size(), 10u);
    EXPECT_EQ(combo.Values()[0], 0);
    EXPECT_EQ(combo.Items()[0], u"Aucun");
    // The loop starts at 1 because entry 0 is "Aucun", which has no caption in the table and no
    // mark, and because the order check looks back at i - 1.
    for (size_t i = 1; i < combo.Values().size(); ++i) {
        const int field = combo.Values()[i];
        EXPECT_LT(combo.Values()[i - 1], field) << "ascending ids";
        const bool marked = field == 2 || field == 3 || field == 6 || field == 7;
        EXPECT_EQ(combo.Items()[i], marked ? Caption(field) + kMark : Caption(field)) << field;
    }
    const std::vector<int>& values = combo.Values();
    // Field 1 is the index and 38 the name, both asked for in Make. The other four are the fields
    // that carry the mark.
    for (int field : {1, 2, 3, 6, 7, 38})
        EXPECT_NE(std::find(values.begin(), values.end(), field), values.end()) << field;
    EXPECT_EQ(dialog->GetField(), 6);
    EXPECT_EQ(dialog->GroupBox1->Caption(), u"Quel champ ?");
    EXPECT_EQ(dialog->Caption(), u"");
    EXPECT_EQ(dialog->ClientWidth(), 347);
    EXPECT_EQ(dialog->ClientHeight(), 149);
}

TEST_F(FieldChoice, OptionsShapeTheList) {
    const struct {
        const char* Name;
        bool WithIndex, WithName, OnlyNonText, Mark;
        std::function<bool(int)> Listed; // besides "Aucun"
    } cases[] = {
        {"no index, no name field", false, false, false, true,
         [this](int f) { return f != 1 && f <= 37 && Table().IsFieldActive(f); }},
        {"only fields that are not text", true, false, true, true,
         [this](int f) {
             // The index is allowed here, so field 1 is judged by its kind like the rest, while 38
             // is still shut out by the limit of 37.
             return f <= 37 && Table().IsFieldActive(f) &&
                    Table().GetFieldKind(f) != TKVDbCompetitors::kKindText;
         }},
    };
    for (const auto& c : cases) {
        const auto dialog = Make(0, c.WithIndex, c.WithName, c.OnlyNonText, c.Mark, u"");
        std::vector<int> expected{0};
        // The expected list is built in ascending order up to 38, the highest id the dialog can
        // list here, because the comparison is on order as well as content.
        for (int field = 1; field <= 38; ++field)
            if (c.Listed(field)) expected.push_back(field);
        EXPECT_EQ(dialog->ComboBox->Values(), expected) << c.Name;
        EXPECT_EQ(dialog->GroupBox1->Caption(), u"Sélection du champ") << c.Name;
    }
    const auto unmarked = Make(0, true, false, false, false, u"");
    for (const WideString& item : unmarked->ComboBox->Items())
        EXPECT_EQ(item.find(kMark), WideString::npos);
}

TEST_F(FieldChoice, PreselectionFallsBackToTheFirstEntry) {
    // The pairs are the field asked for and the field shown. 6 is in the list and stays, while 17,
    // -1 and 99999 fall back to 0, the value of the first entry.
    for (const auto& [preselected, shown] :
         std::vector<std::pair<int, int>>{{0, 0}, {6, 6}, {17, 0}, {-1, 0}, {99999, 0}}) {
        const auto dialog = Make(preselected, true, true, false, true, u"");
        EXPECT_EQ(dialog->GetField(), shown) << preselected;
        // The index is checked too, so that a 0 from GetField stands for a selected "Aucun" and
        // not for a box with nothing selected.
        EXPECT_GE(dialog->ComboBox->ItemIndex(), 0) << preselected;
    }
}

TEST_F(FieldChoice, EachWayOut) {
    const struct {
        const char* Name;
        std::function<void(TKVDialogCompetitorsSelectField&)> Act;
        TModalResult Result;
        int Field;
    } cases[] = {
        {"OK on the preselected code",
         [](TKVDialogCompetitorsSelectField& d) { d.BtnOk()->Click(); }, mrOk, 6},
        {"another field, then OK",
         [](TKVDialogCompetitorsSelectField& d) {
             // From 6 the next listed field is 7, so one step down followed by OK must return 7.
             ui::SimulateKey(*d.ComboBox, VK_DOWN);
             d.BtnOk()->Click();
         },
         mrOk, 7},
        {"Esc", [](TKVDialogCompetitorsSelectField& d) { ui::SimulateKey(*d.ComboBox, VK_ESCAPE); },
         mrCancel, 99},
        {"the Cancel button", [](TKVDialogCompetitorsSelectField& d) { d.BtnCancel()->Click(); }, 3,
         99},
    };
    for (const auto& c : cases) {
        testsupport::ModalScript script;
        // SelectCompetitorsField builds and closes the form itself and returns a bool, so the
        // modal result has to be copied out while the form still exists.
        TModalResult result = mrNone;
        script.Form([&](TForm& form) {
            auto& dialog = dynamic_cast<TKVDialogCompetitorsSelectField&>(form);
            // The call starts from 99, which is no listed field, so the box is put on 6 to give
            // the cases a known starting point.
            dialog.ComboBox->SetValue(6);
            c.Act(dialog);
            result = form.ModalResult();
        });
        // 99 shows whether the argument was written: it must survive Esc and Cancel and be
        // replaced after OK.
        int field = 99;
        const TKVFieldChoiceOptions options{.WithIndexField = true,
                                            .WithNameField = true,
                                            .OnlyNonText = false,
                                            .MarkRecommended = true};
        // The return value is true for mrOk alone; the other two ways out give false.
        EXPECT_EQ(SelectCompetitorsField(u"Champ ?", Table(), options, field), c.Result == mrOk)
            << c.Name;
        EXPECT_EQ(result, c.Result) << c.Name;
        EXPECT_EQ(field, c.Field) << c.Name;
    }
}

} // namespace
