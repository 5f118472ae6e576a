/*
 * Turns a TFont into a Qt typeface and measures texts with it. QtFontOf looks the font up in one
 * process-wide cache and builds the typeface on a miss; the measuring functions go through it and
 * keep short texts' results in the typeface's own maps. One counter covers the maps of all
 * typefaces and must match their total, so whatever empties them resets it. A reference from
 * QtFontOf holds only until the cache is emptied for a new font.
 */
#include "platform/graphics/font_engine.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/graphics/application_start.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/qt_font.h"
#include "platform/rtl/exceptions.h"

namespace {

// The fields MakeFont reads, and no others: colour and character set do not alter the typeface, so
// fonts differing only there share one entry. A field newly used by MakeFont belongs here, in
// KeyOf and in IsKeyOf.
struct TFontKey {
    WideString Name;
    int Height = 0;
    uint8_t Style = 0;
    TFontPitch Pitch = TFontPitch::fpDefault;
    uint8_t Quality = 0;
    bool operator==(const TFontKey&) const = default;
};

TFontKey KeyOf(const TFont& font) {
    return TFontKey{font.Name(), font.Height(), font.Style().Bits(), font.Pitch(), font.Quality()};
}

// Compared field by field, without copying the name, as every text call asks.
bool IsKeyOf(const TFontKey& key, const TFont& font) {
    return key.Height == font.Height() && key.Style == font.Style().Bits() &&
           key.Pitch == font.Pitch() && key.Quality == font.Quality() && key.Name == font.Name();
}

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool SameName(const WideString& a, const WideString& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

QFont MakeFont(const TFont& font) {
    QFont f(ToQString(MapFontFamily(font.Name())));
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setKerning(false);
    if (font.Quality() == NONANTIALIASED_QUALITY) f.setStyleStrategy(QFont::NoAntialias);
    if (font.Quality() == ANTIALIASED_QUALITY) f.setStyleStrategy(QFont::PreferAntialias);
    const TFontStyles style = font.Style();
    f.setBold(style.Contains(TFontStyle::fsBold));
    f.setItalic(style.Contains(TFontStyle::fsItalic));
    f.setUnderline(style.Contains(TFontStyle::fsUnderline));
    f.setStrikeOut(style.Contains(TFontStyle::fsStrikeOut));
    if (font.Pitch() == TFontPitch::fpFixed) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::Monospace);
    }
    int height = font.Height();
    // Qt does not accept a pixel size of 0, so 0 takes the same 11 pixels as a new TFont.
    if (height == 0) height = -11;
    if (height < 0) {
        f.setPixelSize(-height);
        return f;
    }
    // A positive height is the whole cell: scale the character size to it.
    f.setPixelSize(height);
    // If a pixel size of 20 gave a cell of 23, the size would become (400 + 11) / 23 = 17; adding
    // half the cell makes the division round to nearest.
    const int cell = QFontMetrics(f).height();
    if (cell > 0) f.setPixelSize(std::max(1, (height * height + cell / 2) / cell));
    return f;
}

} // namespace

void EnsureGuiApplication() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    // Qt allows one application object per process, so a graphical one cannot be made beside this
    // one.
    if (QCoreApplication::instance())
        throw Exception(u"Les polices demandent une application graphique");
    // Drawing on surfaces needs no screen: without one, the offscreen platform.
    const TQtCommandLine commandLine = PrepareQtApplication();
    new QGuiApplication(commandLine.Argc, commandLine.Argv); // lives as long as the process
}

void PrepareQtImageReading() {
    EnsureGuiApplication();
    // Qt takes the limit in megabytes: 2^26 pixels of 4 bytes, shifted down by 20 bits, give 256.
    QImageReader::setAllocationLimit(static_cast<int>((kMaxPicturePixels * 4) >> 20));
}

namespace {

// The typefaces made so far (64 at most) and the widths they keep in all.
struct TFontCache {
    std::vector<std::pair<TFontKey, std::unique_ptr<TQtFont>>> Fonts;
    size_t Last = 0;
    uint64_t Serial = 0;
    size_t MeasuredTexts = 0;
};

TFontCache& FontCache() {
    static TFontCache cache;
    return cache;
}

} // namespace

const TQtFont& QtFontOf(const TFont& font) {
    TFontCache& cache = FontCache();
    auto& fonts = cache.Fonts;
    // A run of calls with the same font ends here without a search; the bounds test covers the
    // still empty cache.
    if (cache.Last < fonts.size() && IsKeyOf(fonts[cache.Last].first, font))
        return *fonts[cache.Last].second;
    for (size_t i = 0; i < fonts.size(); ++i)
        if (IsKeyOf(fonts[i].first, font)) {
            cache.Last = i;
            return *fonts[i].second;
        }
    TFontKey key = KeyOf(font);
    EnsureGuiApplication();
    // A new font that finds 64 kept empties the whole cache. The typefaces' maps go with them,
    // hence the counter's reset, and references handed out earlier end here.
    if (fonts.size() >= 64) {
        fonts.clear();
        cache.MeasuredTexts = 0;
    }
    QFont f = MakeFont(font);
    QFontMetrics metrics(f);
    // Held by pointer so that growth of the vector does not move a typeface a caller refers to.
    // Serial keeps counting across a clear, so a number is not given twice.
    auto entry = std::make_unique<TQtFont>(TQtFont{f,
                                                   metrics,
                                                   metrics.ascent(),
                                                   metrics.ascent() + metrics.descent(),
                                                   ++cache.Serial,
                                                   {},
                                                   {}});
    fonts.emplace_back(std::move(key), std::move(entry));
    cache.Last = fonts.size() - 1;
    return *fonts.back().second;
}

size_t MeasuredTextCount() { return FontCache().MeasuredTexts; }

WideString MapFontFamily(const WideString& name) {
    static const struct {
        const char16_t* From;
        const char16_t* To;
    } table[] = {
        {u"Arial", u"Liberation Sans"},
        {u"MS Sans Serif", u"Liberation Sans"},
        {u"Microsoft Sans Serif", u"Liberation Sans"},
        {u"Arial Narrow", u"Liberation Sans Narrow"},
        {u"Courier", u"Liberation Mono"},
        {u"Courier New", u"Liberation Mono"},
        {u"Times New Roman", u"Liberation Serif"},
    };
    for (const auto& entry : table)
        if (SameName(name, entry.From)) return entry.To;
    // A name outside the table goes to Qt unchanged.
    return name;
}

WideString ResolvedFontFamily(const TFont& font) {
    return FromQString(QFontInfo(QtFontOf(font).Font).family());
}

namespace {

// The texts whose widths and rises a typeface keeps.
constexpr size_t kMaxMeasuredTextSize = 128;

// Every typeface forgets its widths and rises: the bound is over all of
// them, since each text size a board tries is a typeface of its own.
void ForgetMeasuredTexts(TFontCache& cache) {
    for (auto& font : cache.Fonts) {
        font.second->Widths.clear();
        font.second->Rises.clear();
    }
    cache.MeasuredTexts = 0;
}

// The short text's figure kept in the typeface's map, measured when missing;
// a long text's measured each time.
template <typename Measure>
int KeptMeasure(std::unordered_map<WideString, int>& kept, const WideString& text,
                Measure measure) {
    // A text of 128 characters is kept; one of 129 is not, and does not count towards the bound.
    if (text.size() > kMaxMeasuredTextSize) return measure();
    if (const auto found = kept.find(text); found != kept.end()) return found->second;
    TFontCache& cache = FontCache();
    // At the bound all the maps are cleared, kept among them. The map object itself stays, so the
    // reference is still good for the emplace below, and the count restarts at 1.
    if (cache.MeasuredTexts >= kMaxMeasuredTexts) ForgetMeasuredTexts(cache);
    const int figure = measure();
    kept.emplace(text, figure);
    ++cache.MeasuredTexts;
    return figure;
}

int CachedTextWidth(const TQtFont& f, const WideString& text) {
    if (text.empty()) return 0;
    return KeptMeasure(f.Widths, text,
                       [&] { return f.Metrics.horizontalAdvance(ToQString(text)); });
}

} // namespace

TSize MeasureText(const TFont& font, const WideString& text) {
    const TQtFont& f = QtFontOf(font);
    // An empty text is 0 wide but still as high as the font.
    return TSize{CachedTextWidth(f, text), f.Height};
}

int32_t FontAscent(const TFont& font) { return QtFontOf(font).Ascent; }

int32_t TextRiseAboveAscent(const TFont& font, const WideString& text) {
    if (text.empty()) return 0;
    const TQtFont& f = QtFontOf(font);
    return KeptMeasure(f.Rises, text, [&] {
        // Qt's y grows downwards from the baseline, so a top of -14 with an ascent of 12 gives 2,
        // while a top of -9 gives -3, raised to 0.
        return std::max(0, -f.Metrics.tightBoundingRect(ToQString(text)).top() - f.Ascent);
    });
}
