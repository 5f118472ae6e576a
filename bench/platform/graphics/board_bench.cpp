// A 1920 x 1080 board of 300 cells (30 rows of 10), each filled, with an
// opaque text, and the grid lines between them: painted through our canvas
// over a bitmap, and with Qt's painter directly on an image of the same
// size and font. Goal: the canvas within 1.15 x the painter's time and under
// 4 ms a board.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"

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
            canvas.TextOut(x + 4, y + 10, texts[static_cast<size_t>(row * kColumns + column)]);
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

void BM_BoardThroughCanvas(benchmark::State& state) {
    EnsureApplication();
    const std::vector<WideString> texts = CellTexts();
    TBitmap board;
    board.SetSize(kWidth, kHeight);
    TCanvas& canvas = board.Canvas();
    canvas.Font().SetName(u"Arial");
    canvas.Font().SetSize(12);
    canvas.Font().SetColor(clBlack);
    for (auto _ : state)
        PaintBoard(canvas, texts);
}
BENCHMARK(BM_BoardThroughCanvas)->Unit(benchmark::kMillisecond);

void BM_BoardThroughQPainter(benchmark::State& state) {
    EnsureApplication();
    std::vector<QString> texts;
    for (const WideString& t : CellTexts())
        texts.push_back(QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size())));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(16);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    const QFontMetrics metrics(font);
    QPainter painter(&image);
    painter.setFont(font);
    const QColor even = QColor::fromRgb(0xE0E8F0), odd = Qt::white, yellow = Qt::yellow;
    for (auto _ : state) {
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const int x = column * kCellWidth;
                const int y = row * kCellHeight;
                const QColor& cell = row % 2 ? odd : even;
                painter.fillRect(QRect(x, y, kCellWidth, kCellHeight), cell);
                const QString& text = texts[static_cast<size_t>(row * kColumns + column)];
                painter.fillRect(QRect(x + 4, y + 10, metrics.horizontalAdvance(text),
                                       metrics.ascent() + metrics.descent()),
                                 column == 0 ? yellow : cell);
                painter.setPen(Qt::black);
                painter.drawText(QPoint(x + 4, y + 10 + metrics.ascent()), text);
            }
        painter.setPen(QColor(0x80, 0x80, 0x80));
        for (int row = 0; row <= kRows; ++row)
            painter.drawLine(0, row * kCellHeight, kWidth - 1, row * kCellHeight);
        for (int column = 0; column <= kColumns; ++column)
            painter.drawLine(column * kCellWidth, 0, column * kCellWidth, kHeight - 1);
    }
}
BENCHMARK(BM_BoardThroughQPainter)->Unit(benchmark::kMillisecond);

} // namespace
