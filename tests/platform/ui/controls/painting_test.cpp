/*
 * Checks how controls draw, by two routes. A form or a single control is grabbed into a bitmap
 * whose pixels are compared, or it is painted to a recording canvas whose calls are compared as
 * text. The tests place their controls on a form first and then grab or paint it, and a later
 * change needs a new grab to be seen. Rectangles include their left and top edges and exclude the
 * right and bottom ones, so a shape from 10 to 50 has its last pixel at 49.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/graphics/font_engine.h"
#include "platform/graphics/recording_canvas.h"
#include "platform/graphics/surface.h"
#include "platform/ui/controls/draw_grid.h"
#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grab.h"

namespace {

TColor ColorAt(TBitmap& image, int x, int y) { return PixelToColor(image.Surface().Pixel(x, y)); }

// A white form of 200 x 100 holding the controls the tests place.
struct Board {
    Board() {
        Form.SetBounds(0, 0, 200, 100);
        Form.SetColor(clWhite);
    }
    // The form is the owner, so the reference returned stays good as long as the board does.
    // Controls join the form's list in the order of the calls, and that order decides which
    // graphic control lies on top.
    template <typename T> T& Add(int left, int top, int width, int height) {
        auto* control = new T(&Form);
        control->SetBounds(left, top, width, height);
        control->SetParent(&Form);
        return *control;
    }
    TForm Form{nullptr};
};

// Takes edges where Add takes a size, and returns the shape so that a test can go on to set its
// figure.
TShape& MakeShape(Board& board, TRect r, int penWidth, TColor pen, TColor brush) {
    auto& shape = board.Add<TShape>(r.Left, r.Top, r.Width(), r.Height());
    shape.Pen().SetWidth(penWidth);
    shape.Pen().SetColor(pen);
    shape.Brush().SetColor(brush);
    return shape;
}

TEST(Painting, ShapeOutlinesLieInsideTheirBounds) {
    Board board;
    // A pen of width 0 still draws one pixel: (10, 10) is red and (11, 11) already blue.
    MakeShape(board, TRect{10, 10, 50, 40}, 0, clRed, clBlue);
    // With a pen of 3 the left edge covers columns 60 to 62 and the right one 97 to 99, so blue
    // runs from 63 to 96.
    MakeShape(board, TRect{60, 10, 100, 40}, 3, clLime, clBlue);
    auto image = ui::GrabImage(board.Form);
    const struct {
        int X, Y;
        TColor Expected;
    } samples[] = {
        {9, 9, clWhite},   {10, 10, clRed},  {11, 11, clBlue}, {49, 39, clRed},
        {50, 40, clWhite}, {60, 10, clLime}, {62, 12, clLime}, {63, 13, clBlue},
        {99, 39, clLime},  {97, 37, clLime}, {96, 36, clBlue}, {100, 40, clWhite},
    };
    for (const auto& s : samples)
        EXPECT_EQ(ColorAt(*image, s.X, s.Y), s.Expected) << s.X << "," << s.Y;
}

// Round shapes keep a wide outline inside their bounds too: the figure is
// inset by half the pen width, so nothing spills onto the pixels around it.
TEST(Painting, WideOutlinesOfRoundShapesStayInsideTheirBounds) {
    Board board;
    MakeShape(board, TRect{10, 10, 50, 50}, 3, clLime, clBlue).SetShape(TShapeType::stCircle);
    MakeShape(board, TRect{60, 10, 120, 50}, 3, clLime, clBlue).SetShape(TShapeType::stRoundRect);
    auto image = ui::GrabImage(board.Form);
    // The samples lie on the middle lines of the figures, where a round outline touches its
    // bounds; at the corners a circle leaves the form showing. On its right and bottom the circle
    // is read at 48, within the three pixels of the pen.
    const struct {
        int X, Y;
        TColor Expected;
    } samples[] = {
        {9, 30, clWhite},  {10, 30, clLime},   {30, 9, clWhite},  {30, 10, clLime},
        {50, 30, clWhite}, {48, 30, clLime},   {30, 50, clWhite}, {30, 48, clLime},
        {30, 30, clBlue},  {59, 30, clWhite},  {60, 30, clLime},  {90, 9, clWhite},
        {90, 10, clLime},  {120, 30, clWhite}, {119, 30, clLime}, {90, 50, clWhite},
        {90, 49, clLime},  {90, 30, clBlue},
    };
    for (const auto& s : samples)
        EXPECT_EQ(ColorAt(*image, s.X, s.Y), s.Expected) << s.X << "," << s.Y;
}

// The smaller side of 80 x 40 is 40, and a quarter of it gives corners of 10. The circle in a box
// of 60 x 40 has a diameter of 40 and is centred: 100 + (60 - 40) / 2 = 110, up to 150.
TEST(Painting, RoundCornersMeasureAQuarterOfTheSmallerSide) {
    Board board;
    MakeShape(board, TRect{0, 0, 80, 40}, 1, clBlack, clWhite).SetShape(TShapeType::stRoundRect);
    MakeShape(board, TRect{100, 0, 160, 40}, 1, clBlack, clWhite).SetShape(TShapeType::stCircle);
    TRecordingCanvas canvas(FixedTextMetric(6, 13));
    board.Form.PaintTo(canvas, 0, 0);
    const auto& lines = canvas.Lines();
    // The form's own background comes first, then the two shapes in the order they were added.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].rfind("RoundRect (0,0,80,40) 10,10", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("Ellipse (110,0,150,40)", 0), 0u) << lines[2];
}

TEST(Painting, CentredLabelPlacesItsTextInTheMiddle) {
    Board board;
    auto& label = board.Add<TLabel>(0, 0, 0, 0);
    label.SetAutoSize(false);
    label.SetBounds(20, 50, 160, 20);
    label.SetAlignment(TAlignment::taCenter);
    label.SetColor(clYellow);
    label.Font().SetName(u"Arial");
    label.Font().SetSize(12);
    label.SetCaption(u"ABC");
    // Grabs the label alone, so x runs from 0 to 159 whatever its place on the form.
    auto image = ui::GrabImage(label);
    ASSERT_EQ(image->Width(), 160);
    // Start values outside the image: if no pixel differs from the background, last stays below
    // first and the assertion after the loop stops the test.
    int first = 160, last = -1;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 160; ++x)
            if (ColorAt(*image, x, y) != clYellow) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    ASSERT_GE(last, first);
    // The free space on the left is first and on the right 159 - last. A difference of up to 3
    // pixels is allowed, because letters do not fill their advance widths exactly.
    EXPECT_LE(std::abs(first - (159 - last)), 3) << first << " " << last;
    // Drawn in the face the graphics layer maps Arial to: the ink spans its measure.
    EXPECT_EQ(ResolvedFontFamily(label.Font()), u"Liberation Sans");
    // The canvas has to carry the label's font before it measures, or the width would belong to
    // another face or size.
    label.Canvas().Font().Assign(&label.Font());
    EXPECT_NEAR(last - first + 1, label.Canvas().TextWidth(u"ABC"), 2);
    TRecordingCanvas canvas(FixedTextMetric(6, 13));
    label.PaintTo(canvas, 0, 0);
    ASSERT_EQ(canvas.Lines().size(), 2u);
    // A rfind from position 0 that returns 0 means that the line starts with this text, so
    // whatever the recorder adds behind it is ignored.
    EXPECT_EQ(canvas.Lines()[1].rfind("DrawText (0,0,160,20) \"ABC\" flags=41", 0), 0u)
        << canvas.Lines()[1];
}

TEST(Painting, AutoSizedLabelTakesItsCaptionsSize) {
    Board board;
    auto& label = board.Add<TLabel>(5, 5, 0, 0);
    label.Font().SetName(u"Arial");
    label.SetCaption(u"Ski\tAlpin");
    // Measures the part before the tab: the height has to match a single line, while the width has
    // to exceed it.
    const TSize text = label.Canvas().TextExtent(u"Ski");
    EXPECT_EQ(label.Height(), text.cy);
    EXPECT_GT(label.Width(), text.cx); // the tab expands
    label.SetWordWrap(true);
    // Switched off before the caption is emptied, so that the label has no reason to shrink with
    // it.
    label.SetAutoSize(false);
    label.SetCaption(u"");
    EXPECT_GT(label.Width(), 0); // kept as it was
}

TEST(Painting, LabelLayoutPlacesTheTextVertically) {
    Board board;
    auto& label = board.Add<TLabel>(0, 0, 0, 0);
    label.SetAutoSize(false);
    label.SetBounds(0, 0, 100, 41);
    label.SetTransparent(true);
    label.SetCaption(u"Top");
    const struct {
        TTextLayout Layout;
        const char* Line;
    } cases[] = {
        {TTextLayout::tlTop, "DrawText (0,0,100,41) \"Top\""},
        {TTextLayout::tlCenter, "DrawText (0,14,100,41) \"Top\""},
        {TTextLayout::tlBottom, "DrawText (0,28,100,41) \"Top\""},
    };
    for (const auto& c : cases) {
        label.SetLayout(c.Layout);
        TRecordingCanvas canvas(FixedTextMetric(6, 13));
        label.PaintTo(canvas, 0, 0);
        ASSERT_FALSE(canvas.Lines().empty());
        // The text is the last call recorded, so reading the back of the list works whether or not
        // something was drawn before it.
        EXPECT_EQ(canvas.Lines().back().rfind(c.Line, 0), 0u) << canvas.Lines().back();
    }
}

TEST(Painting, PaintBoxDrawsInItsOwnCoordinates) {
    Board board;
    auto& box = board.Add<TPaintBox>(30, 20, 40, 30);
    // Runs once for each paint, with Canvas leading to whatever the box is being painted on, so
    // the same handler serves the bitmap and the recording.
    box.OnPaint = [&](TObject*) {
        box.Canvas().Brush().SetColor(clLime);
        box.Canvas().FillRect(TRect{0, 0, 5, 5});
        box.Canvas().FillRect(TRect{35, 25, 60, 60}); // clipped to the box
    };
    auto image = ui::GrabImage(board.Form);
    EXPECT_EQ(ColorAt(*image, 30, 20), clLime);
    EXPECT_EQ(ColorAt(*image, 34, 24), clLime);
    EXPECT_EQ(ColorAt(*image, 35, 25), clWhite);
    EXPECT_EQ(ColorAt(*image, 69, 49), clLime);
    EXPECT_EQ(ColorAt(*image, 70, 50), clWhite);
    TRecordingCanvas canvas;
    board.Form.PaintTo(canvas, 100, 100);
    ASSERT_EQ(canvas.Lines().size(), 3u);
    // The box's corner at (30, 20) and the offset of 100 add up to (130, 120). The second
    // rectangle would reach (190, 180) but is recorded with the box's own edge, (170, 150).
    EXPECT_EQ(canvas.Lines()[1], "FillRect (130,120,135,125) brush=clLime");
    EXPECT_EQ(canvas.Lines()[2], "FillRect (165,145,170,150) brush=clLime");
}

TEST(Painting, GraphicControlsLieUnderWindowedOnesInListOrder) {
    Board board;
    // Added first, so it is entry 0 of the form's list and the red shape entry 1, which the
    // re-attaching below relies on.
    auto& panel = board.Add<TCustomControl>(50, 0, 100, 100);
    panel.SetColor(clBlue);
    MakeShape(board, TRect{0, 0, 100, 60}, 1, clRed, clRed);
    MakeShape(board, TRect{0, 30, 80, 100}, 1, clLime, clLime);
    auto image = ui::GrabImage(board.Form);
    EXPECT_EQ(ColorAt(*image, 60, 10), clBlue); // the shape listed after the panel lies under it
    EXPECT_EQ(ColorAt(*image, 10, 10), clRed);
    EXPECT_EQ(ColorAt(*image, 10, 40), clLime); // the later shape over the earlier one
    // Re-attaching puts the red shape on top of the graphic controls.
    board.Form.Controls(1)->SetParent(&board.Form);
    image = ui::GrabImage(board.Form);
    EXPECT_EQ(ColorAt(*image, 10, 40), clRed);
    EXPECT_EQ(ColorAt(*image, 60, 40), clBlue);
}

TEST(Painting, AShapeListedAfterAGridLiesUnderIt) {
    Board board;
    auto& grid = board.Add<TCustomDrawGrid>(50, 0, 100, 100);
    grid.SetColor(clBlue);
    // The pixel read below lies in cell (0, 0), which is a fixed one and takes this colour instead
    // of the grid's own.
    grid.FixedColor = clBlue;
    MakeShape(board, TRect{0, 0, 100, 60}, 1, clRed, clRed);
    auto image = ui::GrabImage(board.Form);
    EXPECT_EQ(ColorAt(*image, 10, 10), clRed);
    EXPECT_EQ(ColorAt(*image, 60, 10), clBlue); // inside the grid's first cell
}

TEST(Painting, TransparentLabelShowsTheShapeThrough) {
    Board board;
    MakeShape(board, TRect{0, 0, 200, 100}, 1, clRed, clRed);
    auto& label = board.Add<TLabel>(10, 10, 0, 0);
    label.SetAutoSize(false);
    label.SetBounds(10, 10, 100, 30);
    label.SetColor(clYellow);
    label.SetCaption(u"I");
    auto image = ui::GrabImage(board.Form);
    // Inside the label but far to the right of its single narrow letter, so the background is read
    // and not the text.
    EXPECT_EQ(ColorAt(*image, 100, 35), clYellow);
    label.SetTransparent(true);
    image = ui::GrabImage(board.Form);
    EXPECT_EQ(ColorAt(*image, 100, 35), clRed);
}

// The edit is added before the label, so the order found in the recording comes from the kind of
// control and not from the list.
TEST(Painting, WindowedControlsPaintToACanvasAfterTheGraphicOnes) {
    Board board;
    auto& edit = board.Add<TEdit>(10, 10, 80, 20);
    edit.SetText(u"Zoë");
    auto& label = board.Add<TLabel>(10, 40, 0, 0);
    label.SetCaption(u"Bib");
    TRecordingCanvas canvas(FixedTextMetric(6, 13));
    board.Form.PaintTo(canvas, 0, 0);
    const auto& lines = canvas.Lines();
    // Gives the index of the first line that contains the text, or the number of lines if there is
    // none.
    const auto find = [&](const std::string& text) {
        return std::find_if(
                   lines.begin(), lines.end(),
                   [&](const std::string& line) { return line.find(text) != std::string::npos; }) -
               lines.begin();
    };
    // Needed before the comparison of the two: a missing edit would give the number of lines, and
    // the label would then seem to come before it. The text searched for stops ahead of the ë, so
    // its spelling in the recording does not matter.
    ASSERT_LT(find("\"Zo"), static_cast<long>(lines.size()));
    EXPECT_LT(find("\"Bib\""), find("\"Zo")); // the graphic label first, the edit over it
    auto image = ui::GrabImage(edit);         // Qt's own look of the edit, offscreen
    EXPECT_EQ(image->Width(), 80);
    EXPECT_EQ(image->Height(), 20);
}

// The up-down's two buttons: raised faces, an arrow pointing up on the upper
// one and down on the lower one, grey while the control is disabled.
TEST(Painting, UpDownButtonsShowTheirArrows) {
    Board board;
    auto& buttons = board.Add<TUpDown>(10, 10, 16, 22);
    for (const bool enabled : {true, false}) {
        buttons.SetEnabled(enabled);
        auto image = ui::GrabImage(board.Form);
        const TColor arrow = ColorToRGB(enabled ? clBtnText : clGrayText);
        const TColor face = ColorToRGB(clBtnFace);
        // The control spans rows 10 to 31, eleven for each button, so (25, 20) is the lower right
        // corner of the upper one. An arrow is told by its widening: on row 14 it starts at column
        // 18, two rows nearer its base at 16. The lower arrow mirrors this on rows 27 and 25.
        const struct {
            int X, Y;
            TColor Expected;
        } samples[] = {
            {10, 10, ColorToRGB(clBtnHighlight)},
            {25, 20, ColorToRGB(clBtnShadow)},
            {18, 14, arrow},
            {17, 14, face},
            {16, 16, arrow},
            {15, 16, face}, // up: its point on top
            {18, 27, arrow},
            {17, 27, face},
            {16, 25, arrow},
            {15, 25, face}, // down: at the bottom
        };
        for (const auto& s : samples)
            EXPECT_EQ(ColorAt(*image, s.X, s.Y), s.Expected) << enabled << " " << s.X << "," << s.Y;
    }
}

TEST(Painting, GrabSavesAPngThatReadsBackTheSamePixels) {
    Board board;
    MakeShape(board, TRect{0, 0, 10, 10}, 1, clRed, clNavy);
    const std::string path = ::testing::TempDir() + "grab.png";
    const WideString name(path.begin(), path.end());
    ASSERT_TRUE(ui::SaveGrabAsPng(board.Form, name));
    auto grabbed = ui::GrabImage(board.Form);
    auto read = ui::ReadPng(name);
    ASSERT_EQ(read->Width(), 200);
    ASSERT_EQ(read->Height(), 100);
    // Every third pixel in both directions is enough to meet the border of the shape at 0 and 9,
    // its inside and the white form.
    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 200; x += 3)
            ASSERT_EQ(ColorAt(*read, x, y), ColorAt(*grabbed, x, y));
    // A file that cannot be read gives an empty bitmap and not a null pointer, so the result can
    // be asked directly.
    EXPECT_TRUE(ui::ReadPng(u"/nonexistent/none.png")->Empty());
}

} // namespace

// Windowed controls that note the area each of their paints may draw on.
template <typename Control> class ClipProbe : public Control {
public:
    using Control::Control;
    std::vector<TRect> Clips;

protected:
    // Notes the clip before the control draws, then lets it paint as usual, so the picture is the
    // same as without the probe. The this-> is needed because the base class is a template
    // parameter.
    void PaintControl() override {
        Clips.push_back(this->Canvas().ClipRect());
        Control::PaintControl();
    }
};

// A control far larger than its window paints only the part that shows: a
// grid of 4000 x 3000 in a form of 800 x 600 draws the cells of that part
// (64 x 24 cells with lines of 1: 65 x 25 pixels apart), each where it
// shows; the grab of one graphic control repaints only its own rectangle.
TEST(Painting, AControlLargerThanItsWindowPaintsOnlyWhatShows) {
    // The exposed part is the window of 800 x 600 seen from the grid: at (-1000, -500) it starts
    // at (1000, 500), and at (300, 200) just 500 x 400 of it remain.
    const struct {
        int Left, Top;
        TRect Exposed; // in the grid's coordinates
    } cases[] = {
        {0, 0, TRect{0, 0, 800, 600}},
        {-1000, -500, TRect{1000, 500, 1800, 1100}},
        {300, 200, TRect{0, 0, 500, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Left);
        TForm form(nullptr);
        form.SetBounds(0, 0, 800, 600);
        auto* grid = new ClipProbe<TCustomDrawGrid>(&form);
        grid->SetBounds(c.Left, c.Top, 4000, 3000);
        grid->SetParent(&form);
        // 70 columns of 65 and 130 rows of 25 make 4550 x 3250, more than the grid's size, so no
        // exposed pixel lies beyond the last cell.
        grid->SetColCount(70);
        grid->SetRowCount(130);
        // Without fixed cells the pattern starts at the corner and the handler colours every cell
        // that is drawn.
        grid->SetFixedCols(0);
        grid->SetFixedRows(0);
        int cells = 0;
        grid->OnDrawCell = [&](TObject*, int col, int row, const TRect& rect, TGridDrawState) {
            grid->Canvas().Brush().SetColor((col + row) % 2 ? clRed : clBlue);
            grid->Canvas().FillRect(rect);
            ++cells;
        };
        auto image = ui::GrabImage(form);
        // A single paint, so the cells counted below are not the sum of several.
        ASSERT_EQ(grid->Clips.size(), 1u);
        EXPECT_EQ(grid->Clips[0], c.Exposed);
        // Counts from the first cell touched to the last, with 1 taken off the edge because it is
        // excluded. For the second case the columns run from 1000 / 65 = 15 to 1799 / 65 = 27,
        // which is 13, and the rows from 20 to 43, which is 24.
        const int cols = (c.Exposed.Right - 1) / 65 - c.Exposed.Left / 65 + 1;
        const int rows = (c.Exposed.Bottom - 1) / 25 - c.Exposed.Top / 25 + 1;
        EXPECT_EQ(cells, cols * rows);
        // The steps of 37 and 41 share no factor with the spacings 25 and 65, so the samples
        // wander over the cells and do not hit the same spot in each.
        for (int y = std::max(0, c.Top); y < 600; y += 37)
            for (int x = std::max(0, c.Left); x < 800; x += 41) {
                const int gx = x - c.Left, gy = y - c.Top;
                const TColor cell = (gx / 65 + gy / 25) % 2 ? clRed : clBlue;
                // The last pixel of each spacing is the grid line, at 64 across and 24 down; the
                // remaining pixels take the colour that the handler gave their cell.
                const TColor expected = gx % 65 == 64 || gy % 25 == 24 ? clSilver : cell;
                ASSERT_EQ(ColorAt(*image, x, y), expected) << x << "," << y;
            }
    }
    Board board;
    auto& parent = board.Add<ClipProbe<TCustomControl>>(0, 0, 200, 100);
    auto* shape = new TShape(&board.Form);
    shape->SetBounds(30, 20, 40, 10);
    shape->SetParent(&parent);
    // The image is not needed: what counts is the clip that the parent noted while it was painted
    // for the shape, from (30, 20) to 30 + 40 and 20 + 10.
    ui::GrabImage(*shape);
    ASSERT_FALSE(parent.Clips.empty());
    EXPECT_EQ(parent.Clips.back(), (TRect{30, 20, 70, 30}));
}
