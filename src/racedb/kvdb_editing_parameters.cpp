/*
 * Turns layout settings into typed calls by building key names and handing them to the inherited
 * parameter getters and setters. Page, title, logo and signature numbers become part of the key,
 * so the spelling built here is the storage format and must stay the same for existing data to be
 * found. Nothing is kept in this class itself; fonts come back in the base store's single font
 * object.
 */
#include "racedb/kvdb_editing_parameters.h"

#include <string>

#include "foundation/file_utils.h"
#include "unicode/text/wide_conversions.h"

TKVDbEditingParameters::TKVDbEditingParameters(uint8_t accessMode)
    : TKVDbParameters(accessMode, "TEDITINGPARAMETERS", "EditingParameters") {}

void TKVDbEditingParameters::GetMargins(int page, int& left, int& top, int& right, int& bottom) {
    // Page 1 reads "MARGIN_PAGE1_LEFT" and its companions; any other page number reads
    // "MARGIN_LEFT" and so on. Page 1 does not fall back to the general margins when its own keys
    // are missing: it gets 0.
    const AnsiString prefix = page == 1 ? "MARGIN_PAGE1_" : "MARGIN_";
    left = GetIntValue(prefix + "LEFT", 0);
    top = GetIntValue(prefix + "TOP", 0);
    right = GetIntValue(prefix + "RIGHT", 0);
    bottom = GetIntValue(prefix + "BOTTOM", 0);
}

int TKVDbEditingParameters::GetTitlesAlign(int page) {
    return GetIntValue(page == 1 ? "TITLES_ALIGN_PAGE1" : "TITLES_ALIGN", 0);
}

TFont* TKVDbEditingParameters::GetTitleFont(int title) {
    // Each branch gives the same font object with new contents, so a caller that needs two title
    // fonts must copy the first before asking for the second.
    if (title == 1) return GetFontValue("FONT_TITLE1");
    if (title == 2) return GetFontValue("FONT_TITLE2");
    return GetFontValue("FONT_TITLE3");
}

bool TKVDbEditingParameters::IsTitleDisplayed(int title) {
    if (title == 1) return GetBoolValue("DISPLAY_TITLE1", false);
    if (title == 2) return GetBoolValue("DISPLAY_TITLE2", false);
    return true;
}

int TKVDbEditingParameters::GetGreyLineDensity() {
    // The flag wins over the number: a stored density of 30 still gives 0 while "DRAW_GREY_LINE"
    // is off or missing.
    return GetBoolValue("DRAW_GREY_LINE", false) ? GetIntValue("GREY_LINE_DENSITY", 0) : 0;
}

WideString TKVDbEditingParameters::GetRtfHeaderFile() {
    TKVAnsiStringList lines;
    // The text is stored as UTF-8 but goes to the file in the system's ANSI code page.
    SplitLines(lines, WideStringToStringEx(GetWideTextValue("RTF_HEADER"), CP_ACP));
    if (lines.Count() < 1) return {};
    const WideString path = GetTempDirectory() + u"kvheader.rtf";
    SaveListToFile(lines, path);
    return path;
}

WideString TKVDbEditingParameters::GetLogo(int n) {
    return GetWideValue("LOGO" + std::to_string(n));
}

void TKVDbEditingParameters::GetRect(const AnsiString& prefix, int& x1, int& y1, int& x2, int& y2) {
    x1 = GetIntValue(prefix + "_X1", 0);
    y1 = GetIntValue(prefix + "_Y1", 0);
    x2 = GetIntValue(prefix + "_X2", 0);
    y2 = GetIntValue(prefix + "_Y2", 0);
}

// These are four separate writes. Unless the caller has a transaction open, each one commits and
// moves the counter by itself.
void TKVDbEditingParameters::SetRect(const AnsiString& prefix, int x1, int y1, int x2, int y2) {
    SetIntValue(prefix + "_X1", x1);
    SetIntValue(prefix + "_Y1", y1);
    SetIntValue(prefix + "_X2", x2);
    SetIntValue(prefix + "_Y2", y2);
}

void TKVDbEditingParameters::GetLogoRect(int n, int& x1, int& y1, int& x2, int& y2) {
    // Logo 2 uses "LOGO2_X1" to "LOGO2_Y2", next to "LOGO2", which holds the logo itself.
    GetRect("LOGO" + std::to_string(n), x1, y1, x2, y2);
}

void TKVDbEditingParameters::GetLogoLandscapeRect(int n, int& x1, int& y1, int& x2, int& y2) {
    // The number follows the word LANDSCAPE: logo 2 uses "LOGO_LANDSCAPE2_X1".
    // SetLogoLandscapeRect must build the same prefix.
    GetRect("LOGO_LANDSCAPE" + std::to_string(n), x1, y1, x2, y2);
}

void TKVDbEditingParameters::SetLogoRect(int n, int x1, int y1, int x2, int y2) {
    SetRect("LOGO" + std::to_string(n), x1, y1, x2, y2);
}

void TKVDbEditingParameters::SetLogoLandscapeRect(int n, int x1, int y1, int x2, int y2) {
    SetRect("LOGO_LANDSCAPE" + std::to_string(n), x1, y1, x2, y2);
}

WideString TKVDbEditingParameters::GetSignature(int k) {
    if (k < 1 || k > 4) return {};
    return GetWideValue("SIGNATURE" + std::to_string(k));
}

WideString TKVDbEditingParameters::GetSignatureFile(int k) {
    if (k < 1 || k > 4) return {};
    // Signature 2 reads "SIGNATURE2_FILE", beside its text under "SIGNATURE2".
    return GetWideValue("SIGNATURE" + std::to_string(k) + "_FILE");
}
