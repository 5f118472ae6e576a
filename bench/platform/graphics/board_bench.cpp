// A 1920 x 1080 board of 300 cells (30 rows of 10), each filled, with an
// opaque text, and the grid lines between them: painted through our canvas
// over a bitmap, and, in a process of its own, by Qt's painter directly on an
// image of the same size and font, which must paint the same pixels. Goal: the canvas
// within 1.15 x the painter's time and under 4 ms a board.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "goals.h"
#include "peer.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/surface.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kColumns = 10;
constexpr int kRows = 30;
constexpr int kCellWidth = kWidth / kColumns;
constexpr int kCellHeight = kHeight / kRows;

std::vector<WideString> CellTexts() {
    std::vector<WideString> texts;
    for (int i = 0; i < kColumns * kRows; ++i) {
        const std::string s = "Bib " + std::to_string(100 + i) +
                              "  1:" + std::to_string(10 + i % 50) + "." +
                              std::to_string(10 + i % 90);
        texts.emplace_back(s.begin(), s.end());
    }
    return texts;
}

void EnsureApplication() {
    if (QGuiApplication::instance()) return;
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
}

TColor CellColour(int row) { return row % 2 ? clWhite : TColor{0xF0E8E0}; }

void PaintBoard(TCanvas& canvas, const std::vector<WideString>& texts) {
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const int x = column * kCellWidth;
            const int y = row * kCellHeight;
            canvas.Brush().SetColor(CellColour(row));
            canvas.FillRect(Bounds(x, y, kCellWidth, kCellHeight));
            canvas.Brush().SetColor(column == 0 ? clYellow : CellColour(row));
            canvas.TextOut(
                x + 4, y + 10,
                texts[static_cast<size_t>(row) * kColumns + static_cast<size_t>(column)]);
        }
    canvas.Pen().SetColor(clGray);
    for (int row = 0; row <= kRows; ++row) {
        canvas.MoveTo(0, row * kCellHeight);
        canvas.LineTo(kWidth, row * kCellHeight);
    }
    for (int column = 0; column <= kColumns; ++column) {
        canvas.MoveTo(column * kCellWidth, 0);
        canvas.LineTo(column * kCellWidth, kHeight);
    }
}

// The same board painted by Qt's painter directly on an image: the font our
// canvas makes of Arial 12 (Liberation Sans of 16 pixels, full hinting, no
// kerning), each text on its background measured by the font's metrics, the
// fills and the grid lines, the pen set once a board as our canvas keeps it.
class TPainterBoard {
public:
    TPainterBoard() : FImage(kWidth, kHeight, QImage::Format_RGB32), FMetrics(Font()) {
        for (const WideString& t : CellTexts())
            FTexts.push_back(QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size())));
    }
    void Paint() {
        QPainter painter(&FImage);
        painter.setFont(Font());
        painter.setPen(Qt::black);
        const QColor even = QColor::fromRgb(0xE0E8F0), odd = Qt::white, yellow = Qt::yellow;
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const int x = column * kCellWidth;
                const int y = row * kCellHeight;
                const QColor& cell = row % 2 ? odd : even;
                painter.fillRect(QRect(x, y, kCellWidth, kCellHeight), cell);
                const QString& text =
                    FTexts[static_cast<size_t>(row) * kColumns + static_cast<size_t>(column)];
                painter.fillRect(QRect(x + 4, y + 10, FMetrics.horizontalAdvance(text),
                                       FMetrics.ascent() + FMetrics.descent()),
                                 column == 0 ? yellow : cell);
                painter.drawText(QPoint(x + 4, y + 10 + FMetrics.ascent()), text);
            }
        painter.setPen(QColor(0x80, 0x80, 0x80));
        for (int row = 0; row <= kRows; ++row)
            painter.drawLine(0, row * kCellHeight, kWidth - 1, row * kCellHeight);
        for (int column = 0; column <= kColumns; ++column)
            painter.drawLine(column * kCellWidth, 0, column * kCellWidth, kHeight - 1);
    }
    const QImage& Image() const { return FImage; }

private:
    static QFont Font() {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(16);
        font.setHintingPreference(QFont::PreferFullHinting);
        font.setKerning(false);
        return font;
    }
    QImage FImage;
    QFontMetrics FMetrics;
    std::vector<QString> FTexts;
};

// The colours of the two boards agree on every pixel.
bool SamePixels(const TSurface& ours, const QImage& peer) {
    for (int y = 0; y < kHeight; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(peer.constScanLine(y));
        for (int x = 0; x < kWidth; ++x)
            if (((ours.ScanLine(y)[x] ^ line[x]) & 0xFFFFFF) != 0) return false;
    }
    return true;
}

void BM_BoardThroughCanvas(benchmark::State& state) {
    benchsupport::GoalAtMost(state, "ratio", 1.15);
    benchsupport::GoalAtMost(state, "time", 4.0);
    EnsureApplication();
    const std::vector<WideString> texts = CellTexts();
    TBitmap board;
    board.SetSize(kWidth, kHeight);
    TCanvas& canvas = board.Canvas();
    canvas.Font().SetName(u"Arial");
    canvas.Font().SetSize(12);
    canvas.Font().SetColor(clBlack);
    TPainterBoard peer;
    PaintBoard(canvas, texts);
    peer.Paint();
    if (!SamePixels(board.Surface(), peer.Image())) {
        state.SkipWithError("the painter's board differs from the canvas's");
        return;
    }
    benchsupport::RunAgainstPeer(
        state, [&] { PaintBoard(canvas, texts); }, [&] { peer.Paint(); });
}
BENCHMARK(BM_BoardThroughCanvas)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
