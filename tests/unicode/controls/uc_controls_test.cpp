#include <gtest/gtest.h>

#include "platform/graphics/recording_canvas.h"
#include "platform/ui/input.h"
#include "support/modal_script.h"
#include "support/temp_dir.h"
#include "unicode/controls/uc_controls.h"
#include "unicode/controls/uc_file_dialogs.h"

namespace {

TEST(UcControls, WideTextsAndActionsGoThroughThePlatformControls) {
    TUcForm form(nullptr);
    form.SetCaption(u"Paramètres – 設定");
    TUcActionList list(&form);
    auto* action = new TUcAction(&list);
    action->SetShortCut(VK_F5);
    int runs = 0;
    action->OnExecute = [&](TObject*) { ++runs; };
    TUcEdit edit(&form);
    edit.SetParent(&form);
    int changes = 0;
    edit.OnChange = [&](TObject*) { ++changes; };
    edit.SetText(u"Zoë");
    form.Show();
    ui::SimulateKey(form, VK_F5);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(form.Caption(), u"Paramètres – 設定");
    EXPECT_EQ(edit.ClassName(), u"TUcEdit");
}

TEST(UcFileDialogs, InitialDirLosesAFinalSeparatorExceptAfterADrive) {
    const struct {
        const char16_t* Given;
        const char16_t* Kept;
    } cases[] = {{u"C:\\models\\", u"C:\\models"},    {u"C:\\", u"C:\\"}, {u"\\", u"\\"},
                 {u"/data/models/", u"/data/models"}, {u"/", u"/"},       {u"", u""}};
    TUcOpenDialog dialog(nullptr);
    for (const auto& c : cases) {
        dialog.SetInitialDir(c.Given);
        EXPECT_EQ(dialog.GetInitialDir(), c.Kept);
    }
}

TEST(UcFileDialogs, ChosenFileFillsFilesAndCancelKeepsTheName) {
    TUcSaveDialog dialog(nullptr);
    dialog.FileName = u"old.dis";
    dialog.Files().Add(u"stale");
    testsupport::ModalScript script;
    script
        .Dialog([](TCommonDialog&) {}) // cancelled
        .Dialog([](TCommonDialog& d) {
            dynamic_cast<TOpenDialog&>(d).FileName = u"/models/Board.dis";
            d.Accept();
        });
    EXPECT_FALSE(dialog.ExecuteWide());
    EXPECT_EQ(dialog.FileName, u"old.dis");
    EXPECT_EQ(dialog.Files().GetCount(), 0);
    EXPECT_TRUE(dialog.ExecuteWide());
    ASSERT_EQ(dialog.Files().GetCount(), 1);
    EXPECT_EQ(dialog.Files().Get(0), u"/models/Board.dis");
}

TEST(WideSelectDirectory, StartsInAnExistingFolderOnlyAndCancelKeepsIt) {
    testsupport::TempDir dir;
    const WideString existing = dir.Path().u16string();
    testsupport::ModalScript script;
    script
        .Dialog([&](TCommonDialog& d) {
            EXPECT_EQ(dynamic_cast<TFolderDialog&>(d).Directory, u"/root"); // missing: the root
            EXPECT_EQ(d.Title, u"Dossier");
        })
        .Dialog([&](TCommonDialog& d) {
            EXPECT_EQ(dynamic_cast<TFolderDialog&>(d).Directory, existing);
        })
        .Dialog([&](TCommonDialog& d) {
            dynamic_cast<TFolderDialog&>(d).Directory = u"/chosen";
            d.Accept();
        });
    WideString missing = u"/no/such/folder";
    EXPECT_FALSE(WideSelectDirectory(u"Dossier", u"/root", missing));
    EXPECT_EQ(missing, u""); // a missing start comes back empty
    WideString kept = existing;
    EXPECT_FALSE(WideSelectDirectory(u"Dossier", u"", kept));
    EXPECT_EQ(kept, existing);
    EXPECT_TRUE(WideSelectDirectory(u"Dossier", u"", kept));
    EXPECT_EQ(kept, u"/chosen");
}

} // namespace

namespace {

// A disabled label draws its caption twice: light one pixel down and right,
// then in the shadow colour in place.
TEST(UcLabel, DisabledIsEmbossedAndALoneAmpersandMeasuresOneLine) {
    TUcLabel label(nullptr);
    label.SetAutoSize(false);
    label.SetBounds(0, 0, 80, 20);
    label.SetCaption(u"Départ");
    label.SetEnabled(false);
    TRecordingCanvas canvas(FixedTextMetric(6, 10));
    label.PaintTo(canvas, 0, 0);
    std::vector<std::string> drawn;
    for (const std::string& line : canvas.Lines())
        if (line.starts_with("DrawText")) drawn.push_back(line.substr(0, line.find(" brush=")));
    ASSERT_EQ(drawn.size(), 2u) << testing::PrintToString(canvas.Lines());
    EXPECT_EQ(drawn[0].substr(0, 30), "DrawText (1,1,81,21) \"Départ\"");
    EXPECT_NE(drawn[0].find(ColorToString(clBtnHighlight)), std::string::npos) << drawn[0];
    EXPECT_EQ(drawn[1].substr(0, 30), "DrawText (0,0,80,20) \"Départ\"");
    EXPECT_NE(drawn[1].find(ColorToString(clBtnShadow)), std::string::npos) << drawn[1];
    // Measured for its size: "" and "&" take one line of the font, as "x" does.
    TUcLabel sized(nullptr);
    sized.SetCaption(u"x");
    sized.SetAutoSize(true);
    const int line = sized.Height();
    EXPECT_GT(line, 0);
    for (const WideString caption : {u"", u"&"}) {
        sized.SetCaption(caption);
        EXPECT_EQ(sized.Height(), line) << testing::PrintToString(caption);
    }
}

} // namespace

namespace {

// The accelerator of a check box focuses it and toggles it once; a group
// box's gives the focus to its first control.
TEST(UcCheckBox, ItsAcceleratorTogglesItOnce) {
    TUcForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    TUcEdit edit(nullptr);
    edit.SetParent(&form);
    TUcCheckBox box(nullptr);
    box.SetParent(&form);
    box.SetBounds(10, 40, 120, 20);
    box.SetCaption(u"&Vent");
    TUcGroupBox group(nullptr);
    group.SetParent(&form);
    group.SetBounds(10, 70, 200, 100);
    group.SetCaption(u"&Départ");
    TUcEdit inGroup(nullptr);
    inGroup.SetParent(&group);
    inGroup.SetBounds(10, 20, 100, 24);
    form.Show();
    edit.SetFocus();
    ui::SimulateKey(form, 'V', TShiftState{.Alt = true});
    EXPECT_TRUE(box.Checked());
    EXPECT_TRUE(box.Focused());
    ui::SimulateKey(form, 'V', TShiftState{.Alt = true});
    EXPECT_FALSE(box.Checked());
    ui::SimulateKey(form, 'D', TShiftState{.Alt = true});
    EXPECT_TRUE(inGroup.Focused());
    EXPECT_FALSE(box.Checked());
}

} // namespace
