#include <gtest/gtest.h>

#include "platform/graphics/recording_canvas.h"
#include "platform/ui/input.h"
#include "support/modal_script.h"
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

namespace {

// The lines a control drawn on a recording canvas leaves, of the kinds asked
// for, each up to its brush.
std::vector<std::string> Drawn(TControl& control, std::initializer_list<const char*> kinds) {
    TRecordingCanvas canvas(FixedTextMetric(6, 10));
    control.PaintTo(canvas, 0, 0);
    std::vector<std::string> drawn;
    for (const std::string& line : canvas.Lines())
        for (const char* kind : kinds)
            if (line.starts_with(kind)) drawn.push_back(line);
    return drawn;
}

bool Has(const std::string& line, TColor color) {
    return line.find(ColorToString(color)) != std::string::npos;
}

// The frame: light one pixel right and down, the shadow over it half a line
// of the font from the top; the caption 8 pixels in, on the box's colour.
TEST(UcGroupBox, FrameCutInAndTheCaptionOverIt) {
    TUcGroupBox box(nullptr);
    box.SetBounds(0, 0, 120, 60);
    box.Font().SetHeight(-10);
    const std::vector<std::string> bare = Drawn(box, {"FrameRect", "DrawText"});
    ASSERT_EQ(bare.size(), 2u) << testing::PrintToString(bare); // no caption: the frame only
    const int top = 10 / 2 - 1; // the recording canvas's line is 10 pixels high
    const auto rect = [](int l, int t, int r, int b) {
        return "(" + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," +
               std::to_string(b) + ")";
    };
    EXPECT_TRUE(bare[0].starts_with("FrameRect " + rect(1, top + 1, 120, 60))) << bare[0];
    EXPECT_TRUE(Has(bare[0], clBtnHighlight)) << bare[0];
    EXPECT_TRUE(bare[1].starts_with("FrameRect " + rect(0, top, 119, 59))) << bare[1];
    EXPECT_TRUE(Has(bare[1], clBtnShadow)) << bare[1];
    box.SetCaption(u"Départ");
    box.SetColor(clWindow);
    const std::vector<std::string> captioned = Drawn(box, {"FrameRect", "DrawText"});
    ASSERT_EQ(captioned.size(), 3u) << testing::PrintToString(captioned);
    EXPECT_TRUE(captioned[2].starts_with("DrawText (8,0,")) << captioned[2];
    EXPECT_TRUE(Has(captioned[2], clWindow)) << captioned[2];
}

// A static text takes the size of its caption with two border pixels on
// every side, after each change of caption, font or AutoSize; its
// accelerator gives its focus control the keys.
TEST(UcStaticText, SizedToItsCaptionAndItsAcceleratorFocusesItsControl) {
    TUcForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    TUcEdit before(&form);
    before.SetParent(&form);
    TUcEdit edit(&form);
    edit.SetParent(&form);
    edit.SetTop(50);
    auto* text = new TUcStaticText(&form);
    text->SetParent(&form);
    text->SetLeft(10);
    text->SetTop(100);
    text->SetFocusControl(&edit);
    const auto expect = [&](const WideString& caption) {
        TCanvas& measure = text->Canvas();
        measure.Font().Assign(&text->Font());
        const TSize size = measure.TextExtent(caption);
        EXPECT_EQ(text->Width(), size.cx + 4) << testing::PrintToString(caption);
        EXPECT_EQ(text->Height(), size.cy + 4) << testing::PrintToString(caption);
        EXPECT_EQ(text->Left(), 10);
    };
    expect(u"");
    for (const WideString caption : {u"Nom", u"&Nom du coureur – 東京", u""}) {
        text->SetCaption(caption);
        expect(caption);
    }
    text->SetCaption(u"&Nom");
    const int small = text->Width();
    text->Font().SetHeight(-24);
    EXPECT_GT(text->Width(), small);
    expect(u"&Nom");
    text->SetAutoSize(false);
    text->SetCaption(u"Nom du coureur");
    expect(u"&Nom");
    text->SetAutoSize(true);
    expect(u"Nom du coureur");
    text->SetCaption(u"&Nom");
    EXPECT_EQ(Drawn(*text, {"DrawText"}).size(), 1u);

    form.Show();
    before.SetFocus();
    ui::SimulateKey(form, 'N', TShiftState{.Alt = true});
    EXPECT_TRUE(edit.Focused());
    before.SetFocus();
    text->ShowAccelChar = false;
    ui::SimulateKey(form, 'N', TShiftState{.Alt = true});
    EXPECT_TRUE(before.Focused());
    delete text; // its focus control outlives it, and the other way round:
    TUcStaticText other(&form);
    other.SetParent(&form);
    auto* gone = new TUcEdit(&form);
    gone->SetParent(&form);
    other.SetFocusControl(gone);
    delete gone;
    EXPECT_EQ(other.FocusControl(), nullptr);
}

// The thumb moves by the keys a person presses and by code, kept between Min
// and Max; each new position fires OnChange once.
TEST(UcScrollBar, KeysAndCodeMoveItWithinItsRange) {
    TUcForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    TUcScrollBar bar(&form);
    bar.SetParent(&form);
    bar.SetBounds(10, 10, 200, 17);
    std::vector<int> changes;
    bar.OnChange = [&](TObject*) { changes.push_back(bar.Position()); };
    bar.SetParams(5, 0, 50);
    bar.SetSmallChange(2);
    bar.SetLargeChange(10);
    form.Show();
    const struct {
        uint16_t Key;
        int Position;
    } keys[] = {{VK_RIGHT, 7}, {VK_NEXT, 17},  {VK_LEFT, 15},
                {VK_END, 50},  {VK_RIGHT, 50}, {VK_HOME, 0}};
    for (const auto& k : keys) {
        ui::SimulateKey(bar, k.Key);
        EXPECT_EQ(bar.Position(), k.Position) << k.Key;
    }
    bar.SetPosition(99);
    bar.SetPosition(50);
    bar.SetParams(60, 20, 10); // a maximum below the minimum is the minimum
    EXPECT_EQ(bar.Max(), 20);
    EXPECT_EQ(changes, (std::vector<int>{5, 7, 17, 15, 50, 0, 50, 20}));
    bar.SetKind(TScrollBarKind::sbVertical);
    EXPECT_EQ(bar.Width(), 17);
    EXPECT_EQ(bar.Height(), 200);
}

} // namespace
