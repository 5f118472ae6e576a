#pragma once
// Internal to the graphics layer (only its .cpp files include it): the Qt
// typeface of a TFont, cached.
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <cstdint>
#include <unordered_map>

#include "platform/graphics/font.h"

struct TQtFont {
    QFont Font;
    QFontMetrics Metrics;
    int Ascent = 0;
    int Height = 0;
    // Unique to this typeface object, so a painter can tell it has it set.
    uint64_t Serial = 0;
    // The widths of the short texts measured so far (kMaxMeasuredTexts over
    // every typeface): a board measures the same texts at every paint, and
    // Qt shapes a text again for each.
    mutable std::unordered_map<WideString, int> Widths;
    // Their rises above the ascent, kept alike (within the same bound): a
    // label's text is measured for it at every paint.
    mutable std::unordered_map<WideString, int> Rises;
};

// The cached typeface of the font's current values.
const TQtFont& QtFontOf(const TFont& font);
// Makes Qt's GUI application object when none exists yet.
void EnsureGuiApplication();
// Before Qt decodes a picture: the application, and a reader allocation
// limit of the picture budget (kMaxPicturePixels at four bytes), so the
// budget, not Qt's smaller default, decides which pictures load.
void PrepareQtImageReading();

inline QString ToQString(const WideString& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
inline WideString FromQString(const QString& text) {
    return WideString(reinterpret_cast<const char16_t*>(text.utf16()),
                      static_cast<size_t>(text.size()));
}
