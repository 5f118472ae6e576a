/*
 * Splits a credit line into its text, size and style, and works out the shift and grey of a line
 * from its height in the box. Neither function keeps state between calls.
 */
#include "dialogs/credit_lines.h"

namespace {

// A cut that never leaves half of a surrogate pair.
WideString Bounded(WideString text) {
    if (text.size() <= kMaxCreditText) return text;
    size_t end = kMaxCreditText;
    // A high surrogate as the last kept unit would lose its partner, so the cut moves back to 199
    // units.
    if (text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) --end;
    text.resize(end);
    return text;
}

int GreyOf(int64_t depth) { return static_cast<int>(depth * 255 / kCreditFadeZone); }

} // namespace

TCreditLine ParseCreditLine(const WideString& line) {
    TCreditLine credit;
    if (line.empty() || line[0] != u'<') {
        credit.Text = Bounded(line);
        return credit;
    }
    if (line.size() > 1 && line[1] >= u'0' && line[1] <= u'9') credit.Size += line[1] - u'0';
    const char16_t style = line.size() > 2 ? line[2] : u'\0';
    if (style == u'B') credit.Style = TFontStyles{TFontStyle::fsBold};
    if (style == u'U') credit.Style = TFontStyles{TFontStyle::fsUnderline};
    credit.Inverted = style == u'*';
    credit.Text = Bounded(line.size() > 4 ? line.substr(4) : WideString());
    if (credit.Inverted) {
        credit.Style = TFontStyles{TFontStyle::fsBold};
        if (!credit.Text.empty()) credit.Text = u" " + credit.Text + u" ";
    }
    return credit;
}

TCreditFade FadeCredit(int64_t y, int boxHeight, int lineHeight) {
    TCreditFade fade;
    if (y <= kCreditFadeZone) {
        if (y <= kCreditHiddenZone) return {false, 0, -1};
        // At y = 20 the depth is 10: the line moves up by 10 and its grey is 10 * 255 / 30 = 85.
        fade.Shift = static_cast<int>(-(kCreditFadeZone - y));
        fade.Grey = GreyOf(kCreditFadeZone - y);
    }
    const int64_t bottom = int64_t{boxHeight} - lineHeight;
    if (y >= bottom - kCreditFadeZone) {
        if (y >= bottom - kCreditHiddenZone) return {false, 0, -1};
        // In a box so low that both zones cover the line, the two shifts add up, while the grey is
        // the bottom's.
        fade.Shift += static_cast<int>(kCreditFadeZone - (bottom - y));
        fade.Grey = GreyOf(kCreditFadeZone - (bottom - y));
    }
    return fade;
}
