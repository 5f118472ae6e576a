// The competitor filters list on the program's own competitors table of the
// standard race, worked through its window: a list made from the clubs,
// saved and loaded again through "groups.flts", files that are no list, a
// failed save, and the editing commands by key, button and menu.
#include "dialogs/kv_dialog_competitors_filters_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/kv_combo_box.h"
#include "dialog_grabs.h"
#include "dialogs/kv_dialog_competitors_filter.h"
#include "dialogs/kv_dialog_competitors_select_field.h"
#include "dialogs/kv_dialog_msg.h"
#include "dialogs/kv_dialog_open_save.h"
#include "dialogs/kv_dialog_prompts.h"
#include "dialogs/kv_filters_list_file.h"
#include "event/db_competitors.h"
#include "event/start_directory.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_io.h"
#include "platform/rtl/utf.h"
#include "platform/ui/input.h"
#include "racedb/competitors_filter.h"
#include "support/choose_value.h"
#include "support/ini_bytes.h"
#include "support/modal_script.h"
#include "unicode/controls/uc_file_dialogs.h"

namespace filters_list_test {

using namespace testsupport;
using Dialog = TKVDialogCompetitorsFiltersList;

constexpr int kSexField = 8;
constexpr int kClubField = 14;
const WideString kCreate = u"Créer la liste suivant un champ concurrent";

void Click(TControl& control) {
    ui::SimulateClick(control, control.Width() / 2, control.Height() / 2);
}

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

WideString Cell(Dialog& dialog, int col, int row) {
    WideString text;
    TKVGridColType type = 0;
    dialog.GridGetCell(nullptr, col, row, text, type);
    return text;
}

class FiltersListTest : public testing::Test {
protected:
    FiltersListTest() {
        fixtures::Race race = fixtures::StandardRace();
        race.Parameters.Set("COMPETITORS_INFO_ACTIVE14", "1");
        Start.WriteRace(race);
        Parameters = std::make_unique<TParameters>();
        EXPECT_TRUE(Parameters->OpenEvent(false, 1, false));
        Table().GetNumList(All, TKVIntList(), nullptr);
        DeleteOpenSaveDialog();
    }
    ~FiltersListTest() override {
        Clear(Filters);
        DeleteOpenSaveDialog();
    }
    static void Clear(TKVCompetitorsFilterList& filters) {
        for (int i = 1; i <= filters.Count(); ++i)
            delete filters.Get(i);
        filters.Clear();
    }
    TDbCompetitors& Table() { return *Parameters->GetCompetitors(); }
    std::unique_ptr<Dialog> Make(TKVCompetitorsFilterList& filters) {
        return std::make_unique<Dialog>(nullptr, &filters, false, All, &Table());
    }
    static std::vector<WideString> Texts(const TKVCompetitorsFilterList& filters) {
        std::vector<WideString> texts;
        for (int i = 1; i <= filters.Count(); ++i)
            texts.push_back(filters.Get(i)->GetText());
        return texts;
    }
    static std::vector<WideString> Names(const TKVCompetitorsFilterList& filters) {
        std::vector<WideString> names;
        for (int i = 1; i <= filters.Count(); ++i)
            names.push_back(filters.Get(i)->GetName());
        return names;
    }
    // The step the dialog runs when it shows (it closes the dialog); the
    // steps of the boxes it opens are queued after it, then it is shown.
    void Queue(Dialog& dialog, std::function<void(Dialog&)> step) {
        Script.Form([&dialog, step = std::move(step)](TForm&) { step(dialog); });
    }
    // The steps of "Options", "Créer la liste..." and the field chosen.
    void CreateFromField(int field) {
        Script.Choose(kCreate);
        Script.Form([field](TForm& form) {
            auto& choice = dynamic_cast<TKVDialogCompetitorsSelectField&>(form);
            EXPECT_EQ(choice.Caption(), kCreate);
            ChooseValue(*choice.ComboBox, field);
            Click(*choice.BtnOk());
        });
    }
    // The file chooser's step: a name, or cancelled.
    void ChooseFile(const WideString& name) {
        Script.Dialog([name](TCommonDialog& chooser) {
            auto& file = dynamic_cast<TUcOpenDialog&>(chooser);
            file.FileName = name;
            file.Accept();
        });
    }
    void CancelChooser() {
        Script.Dialog([](TCommonDialog&) {});
    }
    void ExpectError(WideString* text) {
        Script.Form([text](TForm& form) {
            auto& box = dynamic_cast<TKVDialogMsg&>(form);
            EXPECT_EQ(box.Kind(), TKVMsgKind::Error);
            *text = box.StaticText->Caption();
            form.SetModalResult(mrOk);
        });
    }
    WideString Wide(const std::string& name) { return Start.File(name).u16string(); }

    StartDirectory Start;
    std::unique_ptr<TParameters> Parameters;
    TKVIntList All;
    TKVCompetitorsFilterList Filters;
    ModalScript Script;
    TKVDialogPrompts Prompts;
    TScopedPrompts Installed{&Prompts};
};

// One filter per club, each counting its competitors; saved as "groups",
// written to "groups.flts"; loaded into another list, the same filters in
// the same order, which saved again give the same bytes.
TEST_F(FiltersListTest, ClubsMadeIntoFiltersGoThroughGroupsFlts) {
    TKVWideStringList clubs;
    Table().GetDistinctValues(clubs, kClubField, nullptr);
    ASSERT_GE(clubs.Count(), 20);
    const auto dialog = Make(Filters);
    Queue(*dialog, [&](Dialog& d) {
        EXPECT_EQ(d.Grid->RowCount(), 20);
        Click(*d.BtnOptions);
        EXPECT_EQ(d.Grid->RowCount(), clubs.Count() + 1);
        KeepGrab(d, "competitors_filters_list.png");
        Click(*d.BtnSaveFilters);
        Click(*d.BtnOk());
    });
    CreateFromField(kClubField);
    ChooseFile(Wide("groups"));
    dialog->ShowModal();
    ASSERT_EQ(Filters.Count(), clubs.Count());
    for (int i = 1; i <= clubs.Count(); ++i) {
        TKVCompetitorsFilter expected;
        expected.SetName(clubs.Get(i));
        expected.Add(kClubField, foEquals, clubs.Get(i));
        EXPECT_EQ(Filters.Get(i)->GetText(), expected.GetText()) << i;
        TKVIntList members;
        Table().GetNumList(members, TKVIntList(), Filters.Get(i));
        EXPECT_EQ(Cell(*dialog, 1, i), rtl::Utf8ToUtf16(std::to_string(i)));
        EXPECT_EQ(Cell(*dialog, 2, i), clubs.Get(i));
        EXPECT_EQ(Cell(*dialog, 3, i), rtl::Utf8ToUtf16(std::to_string(members.Count()) + "/" +
                                                        std::to_string(All.Count())));
    }
    ASSERT_TRUE(std::filesystem::exists(Start.File("groups.flts")));

    TKVCompetitorsFilterList loaded;
    const auto again = Make(loaded);
    Queue(*again, [&](Dialog& d) {
        Click(*d.BtnLoadFilters);
        Click(*d.BtnSaveFilters);
        EXPECT_EQ(Cell(d, 3, 1), Cell(*dialog, 3, 1));
        Click(*d.BtnOk());
    });
    ChooseFile(Wide("groups.flts"));
    ChooseFile(Wide("again.flts"));
    again->ShowModal();
    EXPECT_EQ(Texts(loaded), Texts(Filters));
    EXPECT_EQ(FileBytes(Start.File("again.flts")), FileBytes(Start.File("groups.flts")));
    Clear(loaded);
}

// Cancelling the chooser loads nothing, deletes nothing and writes nothing.
TEST_F(FiltersListTest, LoadAndSaveActOnlyOnAChosenFile) {
    const auto dialog = Make(Filters);
    std::vector<WideString> before;
    Queue(*dialog, [&](Dialog& d) {
        Click(*d.BtnOptions);
        before = Texts(Filters);
        Click(*d.BtnLoadFilters);
        EXPECT_EQ(Texts(Filters), before) << "a cancelled load";
        Click(*d.BtnSaveFilters);
        ui::SimulateKey(*d.Grid, VK_ESCAPE);
    });
    CreateFromField(kSexField);
    CancelChooser();
    CancelChooser();
    dialog->ShowModal();
    EXPECT_EQ(Names(Filters), (std::vector<WideString>{u"Homme", u"Dame"}));
    // Neither in the start directory nor in the working one.
    for (const auto& folder : {Start.Path(), std::filesystem::current_path()})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_FALSE(entry.path().filename().string().ends_with(".flts")) << entry.path();
}

// A file that is no list (a count of 2^31 or below 0, bytes of anything)
// or is too large to be one is reported, and the list stays as it was.
TEST_F(FiltersListTest, FilesThatAreNoListAreRefusedAndTheListStays) {
    std::string binary;
    for (int i = 0; i < 2048; ++i)
        binary += static_cast<char>((i * 77 + 5) % 256);
    const auto list = [](const std::u16string& count) {
        return IniBytes({u"[Parameters]", u"FILTERS_LIST_COUNT=" + count,
                         u"FILTERS_LIST_INDEX1_COUNT=6",
                         u"FILTERS_LIST_INDEX1_LINE1=Bravo\\CR\\0"});
    };
    const WideString notAList = u"Ce fichier n'est pas une liste de filtres : ";
    const struct {
        const char* File;
        std::string Bytes;
        WideString Error;
    } cases[] = {
        {"big.flts", list(u"2147483648"), notAList},
        {"negative.flts", list(u"-5"), notAList},
        {"binary.flts", binary, notAList},
        {"huge.flts", "", u"La liste de filtres ne peut pas être lue : "}, // grown below
    };
    for (const auto& c : cases) {
        std::ofstream(Start.File(c.File), std::ios::binary) << c.Bytes;
        if (std::string(c.File) == "huge.flts")
            std::filesystem::resize_file(Start.File(c.File), kMaxFiltersListBytes + 1);
        const auto dialog = Make(Filters);
        std::vector<WideString> before;
        WideString error;
        Queue(*dialog, [&](Dialog& d) {
            if (Filters.Count() == 0) Click(*d.BtnOptions);
            before = Texts(Filters);
            Click(*d.BtnLoadFilters);
            EXPECT_EQ(Texts(Filters), before) << c.File;
            Click(*d.BtnOk());
        });
        if (Filters.Count() == 0) CreateFromField(kSexField);
        ChooseFile(Wide(c.File));
        ExpectError(&error);
        dialog->ShowModal();
        EXPECT_EQ(error, c.Error + Wide(c.File)) << c.File;
        EXPECT_EQ(Filters.Count(), 2) << c.File;
    }
}

// The write fails at its end: the box says why, the file saved before stays
// whole, and the list and the dialog are still there.
TEST_F(FiltersListTest, AFailedSaveSaysWhyAndKeepsTheFile) {
    std::ofstream(Start.File("groups.flts"), std::ios::binary) << "kept";
    const auto dialog = Make(Filters);
    WideString error;
    Queue(*dialog, [&](Dialog& d) {
        Click(*d.BtnOptions);
        rtl::TScopedBeforeRenameHook failing(
            [](const AnsiString&) { throw EWriteError(u"disque plein"); });
        Click(*d.BtnSaveFilters);
        EXPECT_EQ(Names(Filters), (std::vector<WideString>{u"Homme", u"Dame"}));
        EXPECT_TRUE(d.Modal());
        Click(*d.BtnOk());
    });
    CreateFromField(kSexField);
    ChooseFile(Wide("groups"));
    Script.Result(mrYes); // replace the file
    ExpectError(&error);
    dialog->ShowModal();
    EXPECT_EQ(error, u"La liste de filtres ne peut pas être enregistrée : " + Wide("groups.flts") +
                         u" (disque plein)");
    EXPECT_EQ(FileBytes(Start.File("groups.flts")), "kept");
}

// New (F1), Modify (F2 and a double click), the arrows, Delete from the
// grid's menu and "Effacer la liste" from the options.
TEST_F(FiltersListTest, TheListIsEditedByKeyButtonAndMenu) {
    const auto dialog = Make(Filters);
    std::vector<std::vector<WideString>> orders;
    std::vector<int> rows;
    const auto note = [&](Dialog& d) {
        orders.push_back(Names(Filters));
        rows.push_back(d.Grid->Row());
    };
    Queue(*dialog, [&](Dialog& d) {
        Click(*d.BtnOptions);            // Homme, Dame
        ui::SimulateKey(*d.Grid, VK_F1); // cancelled
        ui::SimulateKey(*d.Grid, VK_F1); // "Moi"
        note(d);
        Click(*d.KVButton2); // up on the first: nothing
        note(d);
        Click(*d.KVButton3); // Dame, Homme, Moi
        note(d);
        ui::SimulateKey(*d.Grid, VK_DOWN);
        Click(*d.KVButton3); // down on the last: nothing
        note(d);
        Click(*d.KVButton2); // Dame, Moi, Homme
        note(d);
        ui::SimulateKey(*d.Grid, VK_F2);                                      // Moi renamed
        ui::SimulateDoubleClick(*d.Grid, 40, d.Grid->DefaultRowHeight() / 2); // Dame
        ui::SimulateKey(*d.Grid, VK_UP);
        ui::SimulateMouseDown(*d.Grid, TMouseButton::mbRight, 40, d.Grid->DefaultRowHeight() / 2);
        ui::SimulateMouseUp(*d.Grid, TMouseButton::mbRight, 40, d.Grid->DefaultRowHeight() / 2);
        note(d);
        Click(*d.BtnOptions); // Non
        Click(*d.BtnOptions); // Oui
        note(d);
        EXPECT_EQ(d.Grid->RowCount(), 20);
        Click(*d.BtnOk());
    });
    CreateFromField(kSexField);
    Script.Result(mrCancel);
    Script.Form([](TForm& form) {
        auto& filter = dynamic_cast<TKVDialogCompetitorsFilter&>(form);
        filter.EditName->SetText(u"");
        ui::SimulateText(*filter.EditName, u"Moi");
        Click(*filter.BtnOk());
    });
    Script.Form([](TForm& form) {
        auto& filter = dynamic_cast<TKVDialogCompetitorsFilter&>(form);
        EXPECT_EQ(filter.EditName->Text(), u"Moi");
        filter.EditName->SetText(u"");
        ui::SimulateText(*filter.EditName, u"Moi aussi");
        Click(*filter.BtnOk());
    });
    Script.Form([](TForm& form) {
        auto& filter = dynamic_cast<TKVDialogCompetitorsFilter&>(form);
        EXPECT_EQ(filter.EditName->Text(), u"Dame");
        Click(*filter.BtnCancel());
    });
    Script.Choose(u"Supprimer");
    Script.Choose(u"Effacer la liste");
    Script.Result(mrNo);
    Script.Choose(u"Effacer la liste");
    Script.Result(mrYes);
    dialog->ShowModal();
    using Order = std::vector<WideString>;
    EXPECT_EQ(orders, (std::vector<Order>{{u"Homme", u"Dame", u"Moi"},
                                          {u"Homme", u"Dame", u"Moi"},
                                          {u"Dame", u"Homme", u"Moi"},
                                          {u"Dame", u"Homme", u"Moi"},
                                          {u"Dame", u"Moi", u"Homme"},
                                          {u"Moi aussi", u"Homme"},
                                          {}}));
    EXPECT_EQ(rows, (std::vector<int>{0, 0, 1, 2, 1, 0, 0}));
}

// In key mode the reference holds competitor keys and the counts are of
// keys.
TEST_F(FiltersListTest, KeyModeCountsCompetitorKeys) {
    TKVIntList women;
    TKVCompetitorsFilter womenOnly;
    womenOnly.Add(kSexField, foEquals, u"2");
    Table().GetIdxList(women, TKVIntList(), &womenOnly);
    ASSERT_GT(women.Count(), 2);
    const auto dialog = std::make_unique<Dialog>(nullptr, &Filters, true, women, &Table());
    Queue(*dialog, [&](Dialog& d) {
        Click(*d.BtnOptions);
        const WideString all = rtl::Utf8ToUtf16(std::to_string(women.Count()));
        EXPECT_EQ(Cell(d, 3, 1), u"0/" + all) << "Homme";
        EXPECT_EQ(Cell(d, 3, 2), all + u"/" + all) << "Dame";
        Click(*d.BtnOk());
    });
    CreateFromField(kSexField);
    dialog->ShowModal();
}

} // namespace filters_list_test
