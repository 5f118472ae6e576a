// The competitor filter dialog on a table of every field kind: the editors
// of each kind, the count, the title, what OK, Esc and Cancel leave in the
// filter, and the ".flt" files, good and bad, worked through the window.
#include "dialogs/kv_dialog_competitors_filter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "controls/kv_combo_box.h"
#include "controls/kv_edit_date.h"
#include "controls/kv_edit_num.h"
#include "controls/kv_label_info.h"
#include "controls/kv_radio_button.h"
#include "dialog_grabs.h"
#include "dialogs/kv_dialog_msg.h"
#include "dialogs/kv_dialog_open_save.h"
#include "dialogs/kv_dialog_prompts.h"
#include "foundation/day_numbers.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_io.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf.h"
#include "platform/ui/application.h"
#include "platform/ui/input.h"
#include "racedb/test_competitors.h"
#include "support/choose_value.h"
#include "support/comma_locale.h"
#include "support/modal_script.h"
#include "support/temp_dir.h"
#include "unicode/controls/uc_file_dialogs.h"

namespace {

using namespace testsupport;
using Dialog = TKVDialogCompetitorsFilter;

void Click(TControl& control) {
    ui::SimulateClick(control, control.Width() / 2, control.Height() / 2);
}

// Types a text into an edit or a combo box's edit part, replacing its text.
void TypeInto(TWinControl& control, const WideString& text) {
    if (auto* edit = dynamic_cast<TEdit*>(&control)) edit->SetText(u"");
    if (auto* combo = dynamic_cast<TComboBox*>(&control)) combo->SetText(u"");
    ui::SimulateText(control, text);
}

class FilterDialogTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Db.Open(Dir.Wide("race.kvdb"), true));
        Table.SetDb(&Db);
        ASSERT_TRUE(Table.Create());
        const auto day = [](int y, int m, int d) { return Decimal(EncodeDayNumber(y, m, d)); };
        const struct {
            const char16_t *Last, *Birth;
            int Points, Sex, Paid;
        } rows[] = {{u"Durand", u"2000-01-15", 150, 2, 1},
                    {u"Dupont", u"1998-06-01", 2000, 1, 0},
                    {u"Martin", u"2001-03-03", 500, 2, 1},
                    {u"Bernard", u"1990-12-12", 0, 1, 1},
                    {u"Durand", u"2003-05-05", 2500, 1, 0}};
        int bib = 0;
        for (const auto& r : rows) {
            ++bib;
            const WideString birth = r.Birth;
            const auto part = [&birth](size_t at, size_t n) {
                return std::stoi(rtl::Utf16ToUtf8(birth.substr(at, n)));
            };
            AddRow(Db, Table, bib,
                   {{fNum, Decimal(bib)},
                    {fLast, r.Last},
                    {fBirth, day(part(0, 4), part(5, 2), part(8, 2))},
                    {fPoints, Decimal(r.Points)},
                    {fSex, Decimal(r.Sex)},
                    {fPaid, Decimal(r.Paid)}});
        }
        DeleteOpenSaveDialog();
    }
    void TearDown() override { DeleteOpenSaveDialog(); }

    static WideString Decimal(int value) { return rtl::Utf8ToUtf16(std::to_string(value)); }
    std::unique_ptr<Dialog> Make(bool showTitle = true) {
        return std::make_unique<Dialog>(nullptr, Table, Filter, showTitle);
    }
    // The step the dialog takes when it shows; the nested boxes' steps are
    // queued after it.
    void Queue(Dialog& dialog, std::function<void(Dialog&)> step) {
        Script.Form([&dialog, step = std::move(step)](TForm&) { step(dialog); });
    }
    // Shows the dialog and runs the step inside it; the modal result.
    int Run(Dialog& dialog, std::function<void(Dialog&)> step) {
        Queue(dialog, std::move(step));
        return dialog.ShowModal();
    }
    static WideString Count(const Dialog& dialog) { return dialog.LabelInfoNumber->Caption(); }
    // A step of the file chooser that answers a name.
    void ChooseFile(const WideString& name) {
        Script.Dialog([name](TCommonDialog& chooser) {
            auto& file = dynamic_cast<TUcOpenDialog&>(chooser);
            file.FileName = name;
            file.Accept();
        });
    }
    // A step that reads the error box's text and closes it.
    void ExpectError(WideString* text) {
        Script.Form([text](TForm& form) {
            auto& box = dynamic_cast<TKVDialogMsg&>(form);
            EXPECT_EQ(box.Kind(), TKVMsgKind::Error);
            *text = box.StaticText->Caption();
            form.SetModalResult(mrOk);
        });
    }

    TempDir Dir;
    TKVDb Db;
    TTestCompetitors Table;
    TKVCompetitorsFilter Filter;
    ModalScript Script;
    rtl::TScopedFormatSettings Locale{FormatSettings()};
};

// What each kind shows, and which editor then has the keys.
TEST_F(FilterDialogTest, EachKindShowsItsEditors) {
    const auto dialog = Make();
    Dialog::TRow& row = dialog->Rows[0];
    const struct {
        int Field;
        const char* Shown; // operator, choice, text, labels, numbers, dates, flag
        TWinControl* Focused;
    } cases[] = {
        {fLast, "O-T----", row.Text},      {fPoints, "---LN--", row.NumberFrom},
        {fBirth, "---L-D-", row.DateFrom}, {fSex, "OC-----", row.Choice},
        {fPaid, "------F", row.Flag},      {fBest, "-------", nullptr},
        {fLicence, "-------", nullptr},    {0, "-------", nullptr},
    };
    Run(*dialog, [&](Dialog& d) {
        for (const auto& c : cases) {
            ChooseValue(*row.Field, c.Field);
            std::string shown;
            shown += row.Operator->Visible() ? 'O' : '-';
            shown += row.Choice->Visible() ? 'C' : '-';
            shown += row.Text->Visible() ? 'T' : '-';
            shown += row.FromLabel->Visible() && row.ToLabel->Visible() ? 'L' : '-';
            shown += row.NumberFrom->Visible() && row.NumberTo->Visible() ? 'N' : '-';
            shown += row.DateFrom->Visible() && row.DateTo->Visible() ? 'D' : '-';
            shown += row.Flag->Visible() ? 'F' : '-';
            EXPECT_EQ(shown, c.Shown) << c.Field;
            if (c.Focused) {
                EXPECT_EQ(d.ActiveControl(), c.Focused) << c.Field;
            }
        }
        // The editors take their bounds and the values the table holds.
        ChooseValue(*row.Field, fPoints);
        EXPECT_EQ(row.NumberTo->Decimal(), 2);
        EXPECT_EQ(row.NumberTo->Maximum(), 100000);
        ChooseValue(*row.Field, fLast);
        EXPECT_EQ(row.Text->MaxLength(), 20);
        EXPECT_EQ(row.Text->Items(),
                  (std::vector<WideString>{u"Bernard", u"Dupont", u"Durand", u"Martin"}));
        ChooseValue(*row.Field, fSex);
        EXPECT_EQ(row.Choice->Items(), (std::vector<WideString>{u"Homme", u"Dame", u"Dame"}));
        d.SetModalResult(mrCancel);
    });
    // The list: none, then every field with the bib and without the full name.
    std::vector<int32_t> fields{0};
    for (int field = fNum; field <= fTrans2; ++field)
        fields.push_back(field);
    EXPECT_EQ(row.Field->Values(), fields);
    EXPECT_EQ(row.Field->Items()[0], u"");
    EXPECT_EQ(dialog->Caption(), u"Filtre");
    EXPECT_EQ(dialog->ClientWidth(), 603);
    EXPECT_EQ(dialog->ClientHeight(), 258);
    EXPECT_TRUE(dialog->EditName->Visible());
    EXPECT_EQ(dialog->LabelName->Caption(), u"Titre du filtre:");
    EXPECT_FALSE(Make(false)->EditName->Visible());
}

// "Sélection : k/n" after each change a person makes.
TEST_F(FilterDialogTest, TheCountFollowsEveryChange) {
    const auto dialog = Make();
    std::vector<WideString> counts;
    Run(*dialog, [&](Dialog& d) {
        counts.push_back(Count(d));
        Dialog::TRow& first = d.Rows[0];
        ChooseValue(*first.Field, fLast);
        TypeInto(*first.Text, u"Dur");
        ui::SimulateKey(*first.Text, VK_DELETE); // drops the completion of a name
        EXPECT_EQ(first.Text->Text(), u"Dur");
        counts.push_back(Count(d)); // = "Dur"
        for (int i = 0; i < 3; ++i) {
            Click(*first.Operator);
            counts.push_back(Count(d) + u" " + first.Operator->Caption());
        }
        ChooseValue(*first.Field, fSex);
        ChooseValue(*first.Choice, 2);
        counts.push_back(Count(d)); // women
        Dialog::TRow& second = d.Rows[1];
        ChooseValue(*second.Field, fPaid);
        Click(*second.Flag);
        counts.push_back(Count(d)); // women who paid
        Click(*d.RB2);
        counts.push_back(Count(d)); // women or paid
        ChooseValue(*second.Field, fPoints);
        TypeInto(*second.NumberFrom, u"5");
        TypeInto(*second.NumberTo, u"20,5");
        Click(*d.RB1);
        counts.push_back(Count(d)); // women with 5 to 20.5 points
        ChooseValue(*second.Field, fBirth);
        second.DateFrom->SetValue(EncodeDayNumber(2000, 1, 1));
        second.DateTo->SetValue(EncodeDayNumber(2001, 12, 31));
        counts.push_back(Count(d)); // women born in 2000 or 2001
        KeepGrab(d, "competitors_filter.png");
        d.SetModalResult(mrCancel);
    });
    EXPECT_EQ(counts,
              (std::vector<WideString>{u"Sélection : 5/5", u"Sélection : 0/5", u"Sélection : 2/5 ~",
                                       u"Sélection : 5/5 <>", u"Sélection : 0/5 =",
                                       u"Sélection : 2/5", u"Sélection : 2/5", u"Sélection : 3/5",
                                       u"Sélection : 1/5", u"Sélection : 2/5"}));
    EXPECT_TRUE(Filter.IsEmpty()) << "cancelled";
}

// The title follows the conditions until the user types one of their own.
TEST_F(FilterDialogTest, TheTitleIsBuiltUnlessTyped) {
    const auto dialog = Make();
    std::vector<WideString> titles;
    Run(*dialog, [&](Dialog& d) {
        Dialog::TRow& row = d.Rows[0];
        ChooseValue(*row.Field, fPoints);
        TypeInto(*row.NumberFrom, u"0,05");
        TypeInto(*row.NumberTo, u"0,2");
        titles.push_back(d.EditName->Text());
        EXPECT_EQ(row.NumberFrom->Text(), u"0,05");
        ChooseValue(*d.Rows[1].Field, fPaid);
        titles.push_back(d.EditName->Text());
        TypeInto(*d.EditName, u"Mes élus");
        Click(*d.Rows[1].Flag);
        titles.push_back(d.EditName->Text());
        TypeInto(*d.EditName, u"");
        ChooseValue(*d.Rows[2].Field, fLast);
        TypeInto(*d.Rows[2].Text, u"Martin");
        Click(*d.Rows[2].Operator);
        Click(*d.Rows[2].Operator);
        titles.push_back(d.EditName->Text());
        Click(*d.BtnOk());
    });
    const WideString points = u"Champ C_POINTS : 0,05 à 0,20";
    EXPECT_EQ(titles, (std::vector<WideString>{
                          points, points + u" / Champ C_PAID : <> Champ C_PAID", u"Mes élus",
                          points + u" / Champ C_PAID : Champ C_PAID / Champ C_LAST_NAME : <> "
                                   u"Martin"}));
    EXPECT_EQ(Filter.GetName(), titles.back());
}

// OK writes mode, name and the conditions of the rows; Esc and Cancel leave
// the filter as it was. A filter of ten conditions shows its first three,
// an unknown field leaves its row empty, and bad numbers read as 0.
TEST_F(FilterDialogTest, LoadedConditionsAndTheWaysOut) {
    TKVCompetitorsFilter original;
    original.SetName(u"Dix");
    original.SetMode(1);
    original.Add(fPoints, foEquals, u"a|b");
    original.Add(99, foEquals, u"x");
    original.Add(fSex, foDiffers, u"2");
    for (int i = 0; i < 7; ++i)
        original.Add(fLast, foBeginsWith, u"D");
    const struct {
        const char* Name;
        std::function<void(Dialog&)> Act;
        int Result;
        const char16_t* Text; // the filter's text afterwards; null: unchanged
    } cases[] = {
        {"OK", [](Dialog& d) { Click(*d.BtnOk()); }, mrOk,
         u"Dix\r\n1\r\n5\r\n0\r\n0|0\r\n8\r\n2\r\n2"},
        {"Esc", [](Dialog& d) { ui::SimulateKey(*d.Rows[0].Field, VK_ESCAPE); }, mrCancel, nullptr},
        {"Cancel", [](Dialog& d) { Click(*d.BtnCancel()); }, 3, nullptr},
        {"a range 20 to 5",
         [](Dialog& d) {
             TypeInto(*d.Rows[0].NumberFrom, u"0,2");
             TypeInto(*d.Rows[0].NumberTo, u"0,05");
             Click(*d.BtnOk());
         },
         mrOk, // the loaded name was no typed title: the conditions rebuild it
         u"Champ C_POINTS : 0,20 à 0,05 / Champ C_SEX : "
         u"Dame\r\n1\r\n5\r\n0\r\n20|5\r\n8\r\n2\r\n2"},
    };
    for (const auto& c : cases) {
        Filter.SetText(original.GetText());
        const auto dialog = Make();
        std::vector<int32_t> shown;
        EXPECT_EQ(Run(*dialog,
                      [&](Dialog& d) {
                          for (const Dialog::TRow& row : d.Rows)
                              shown.push_back(row.Field->GetValue());
                          EXPECT_TRUE(d.RB2->Checked());
                          EXPECT_EQ(d.Rows[2].Operator->Caption(), u"<>");
                          EXPECT_EQ(d.Rows[0].NumberFrom->Text(), u"");
                          c.Act(d);
                      }),
                  c.Result)
            << c.Name;
        EXPECT_EQ(shown, (std::vector<int32_t>{fPoints, 0, fSex})) << c.Name;
        EXPECT_EQ(Filter.GetText(), c.Text ? WideString(c.Text) : original.GetText()) << c.Name;
    }
}

// Under a French desktop's locale, whose C library writes a decimal comma, a
// stored points range is shown, titled and written back as it was.
TEST_F(FilterDialogTest, APointsRangeSurvivesOkUnderACommaLocale) {
    Application->Initialize(); // Qt's start sets the environment's locale: before, not after
    CommaLocale comma("fr_FR.UTF-8");
    if (!comma.Active()) GTEST_SKIP() << CommaLocale::kMissing;
    Filter.Add(fPoints, foEquals, u"20|5");
    const auto dialog = Make();
    WideString from, to;
    EXPECT_EQ(Run(*dialog,
                  [&](Dialog& d) {
                      from = d.Rows[0].NumberFrom->Text();
                      to = d.Rows[0].NumberTo->Text();
                      Click(*d.BtnOk());
                  }),
              mrOk);
    EXPECT_EQ(from, u"0,20");
    EXPECT_EQ(to, u"0,05");
    EXPECT_EQ(Filter.GetText(), u"\r\n0\r\n5\r\n0\r\n20|5");
    // Typed again, the same range titles the filter.
    Run(*dialog, [](Dialog& d) {
        TypeInto(*d.Rows[0].NumberFrom, u"0,2");
        Click(*d.BtnOk());
    });
    EXPECT_EQ(Filter.GetText(), u"Champ C_POINTS : 0,20 à 0,05\r\n0\r\n5\r\n0\r\n20|5");
}

// A "<>" left on the hidden operator of a field without one does not turn
// the range the user sees into "different from".
TEST_F(FilterDialogTest, OnlyAShownOperatorCounts) {
    const auto dialog = Make();
    Run(*dialog, [&](Dialog& d) {
        Dialog::TRow& row = d.Rows[0];
        ChooseValue(*row.Field, fLast);
        Click(*row.Operator);
        Click(*row.Operator);
        ChooseValue(*row.Field, fPoints);
        TypeInto(*row.NumberTo, u"20");
        EXPECT_EQ(Count(d), u"Sélection : 4/5");
        Click(*d.BtnOk());
    });
    EXPECT_EQ(Filter.FOperations.Get(1), foEquals);
}

// Saved: the filter's lines in UTF-16LE with a byte-order mark and CR LF,
// under a name given ".flt" unless it has it in any case; loaded: the same
// filter. What the user did stays across the file chooser and a loaded
// file stays across the next nested box.
TEST_F(FilterDialogTest, FilesSaveAndLoad) {
    const WideString plain = Dir.Wide("dames");
    const WideString capitals = Dir.Wide("TOUS.FLT");
    const auto dialog = Make();
    Queue(*dialog, [&](Dialog& d) {
        ChooseValue(*d.Rows[0].Field, fSex);
        ChooseValue(*d.Rows[0].Choice, 2);
        Click(*d.BtnSave);
        Click(*d.BtnSave);
        Click(*d.BtnLoad);
        EXPECT_EQ(d.Rows[0].Choice->GetValue(), 2) << "kept across the chooser";
        d.SetModalResult(mrCancel);
    });
    ChooseFile(plain);
    ChooseFile(capitals);
    Script.Dialog([](TCommonDialog&) {}); // a load cancelled
    dialog->ShowModal();
    std::string expected = "\xFF\xFE";
    for (char16_t c : WideString(u"Champ C_SEX : Dame\r\n0\r\n8\r\n0\r\n2\r\n")) {
        expected += static_cast<char>(c & 0xFF);
        expected += static_cast<char>(c >> 8);
    }
    for (const char* name : {"dames.flt", "TOUS.FLT"}) {
        std::ifstream in(Dir.Path() / name, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "TOUS.FLT.flt"));
    const auto again = Make();
    Queue(*again, [&](Dialog& d) {
        Click(*d.BtnLoad);
        Click(*d.BtnSave);
        EXPECT_EQ(d.Rows[0].Field->GetValue(), fSex) << "the loaded file stays";
        Click(*d.BtnOk());
    });
    ChooseFile(Dir.Wide("dames.flt"));
    Script.Dialog([](TCommonDialog&) {}); // a save cancelled
    again->ShowModal();
    EXPECT_EQ(Filter.GetText(), u"Champ C_SEX : Dame\r\n0\r\n8\r\n0\r\n2");
}

// A name typed without ".flt" is the name of an existing filter file once
// ".flt" is added: the chooser asks before replacing it, "Non" comes back to
// it with the full name, and a chooser then cancelled leaves the file.
TEST_F(FilterDialogTest, ANameWithoutItsExtensionAsksBeforeReplacingTheFile) {
    std::ofstream(Dir.Path() / "dames.flt", std::ios::binary) << "kept";
    const auto dialog = Make();
    Queue(*dialog, [&](Dialog& d) {
        ChooseValue(*d.Rows[0].Field, fSex);
        Click(*d.BtnSave);
        d.SetModalResult(mrCancel);
    });
    ChooseFile(Dir.Wide("dames"));
    Script.Result(mrNo); // do not replace it
    WideString proposed;
    Script.Dialog([&proposed](TCommonDialog& chooser) {
        proposed = dynamic_cast<TUcOpenDialog&>(chooser).FileName;
    });
    dialog->ShowModal();
    EXPECT_EQ(proposed, Dir.Wide("dames.flt"));
    std::ifstream in(Dir.Path() / "dames.flt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}

// Bad files: empty, binary and 1 MB ones load as the filter text they hold;
// a file too large for a filter is refused in an error box, as is a failed
// write, which leaves the file saved before as it was.
TEST_F(FilterDialogTest, BadFilesAndFailedWrites) {
    const auto write = [this](const char* name, const std::string& bytes) {
        std::ofstream(Dir.Path() / name, std::ios::binary) << bytes;
        return Dir.Wide(name);
    };
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 131) % 256);
    const std::string oneMb = "\xFF\xFE" + std::string(1 << 20, 'A');
    const struct {
        const char* Name;
        std::string Bytes;
        bool Loads;
    } cases[] = {{"empty.flt", "", true},
                 {"binary.flt", binary, true},
                 {"big.flt", oneMb, true},
                 {"huge.flt", std::string(5 << 20, '\n'), false}};
    for (const auto& c : cases) {
        Filter.Clear();
        Filter.Add(fLast, foEquals, u"Martin");
        const auto dialog = Make();
        Queue(*dialog, [&](Dialog& d) {
            Click(*d.BtnLoad);
            EXPECT_EQ(d.Rows[0].Field->GetValue() == fLast, !c.Loads) << c.Name;
            Click(*d.BtnOk());
        });
        ChooseFile(write(c.Name, c.Bytes));
        WideString error;
        if (!c.Loads) ExpectError(&error);
        dialog->ShowModal();
        if (!c.Loads) {
            EXPECT_EQ(error, u"Le fichier de filtre ne peut pas être lu : " + Dir.Wide(c.Name));
        }
    }
    const WideString saved = write("kept.flt", "kept");
    const auto dialog = Make();
    Queue(*dialog, [&](Dialog& d) {
        Click(*d.BtnSave);
        d.SetModalResult(mrCancel);
    });
    ChooseFile(saved);
    Script.Result(mrYes); // replace it
    WideString error;
    ExpectError(&error);
    rtl::TScopedBeforeRenameHook failing(
        [](const AnsiString&) { throw EWriteError(u"disk full"); });
    dialog->ShowModal();
    EXPECT_EQ(error, u"Le fichier de filtre ne peut pas être enregistré : " + saved);
    std::ifstream in(Dir.Path() / "kept.flt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}

// The program's prompts make this dialog for every competitors table.
TEST_F(FilterDialogTest, TheTablesFilterDialogIsThisOne) {
    TKVDialogPrompts dialogs;
    TScopedPrompts useDialogs(&dialogs);
    const std::unique_ptr<TKVModalDialog> made(Table.NewFilterDialog(Filter, false));
    auto* dialog = dynamic_cast<Dialog*>(made.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->EditName->Visible());
    Script.Form([](TForm& form) {
        auto& d = dynamic_cast<Dialog&>(form);
        ChooseValue(*d.Rows[0].Field, fSex);
        Click(*d.BtnOk());
    });
    Script.Form([](TForm& form) { ui::SimulateKey(form, VK_ESCAPE); });
    EXPECT_TRUE(GetPrompts().EditCompetitorsFilter(Filter, Table, true));
    EXPECT_EQ(Filter.FFields.Count(), 1);
    EXPECT_FALSE(GetPrompts().EditCompetitorsFilter(Filter, Table, true));
    EXPECT_EQ(Filter.FFields.Count(), 1);
}

// While another connection holds the database locked the count says so,
// within the connection's wait, and comes back when the lock goes.
TEST_F(FilterDialogTest, ALockedDatabaseWhileCounting) {
    TKVDb other;
    ASSERT_TRUE(other.Open(Dir.Wide("race.kvdb"), false));
    const auto dialog = Make();
    Run(*dialog, [&](Dialog& d) {
        other.Execute("BEGIN EXCLUSIVE");
        ChooseValue(*d.Rows[0].Field, fSex);
        EXPECT_EQ(Count(d), u"Sélection : ?/?");
        other.Execute("COMMIT");
        ChooseValue(*d.Rows[0].Choice, 2);
        EXPECT_EQ(Count(d), u"Sélection : 2/5");
        d.SetModalResult(mrCancel);
    });
}

} // namespace
