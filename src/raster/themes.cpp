/*
 * Keeps the theme entry points, handles and flag as globals that start out null, 0 and false; as
 * binding fails, nothing here gives them another value. Creating the nexus sets the flag from the
 * binding result, and destroying it resets the handles and pointers.
 */
#include "raster/themes.h"

HTHEME (*OpenThemeData)(uintptr_t, const char16_t*) = nullptr;
HRESULT (*CloseThemeData)(HTHEME) = nullptr;
HRESULT (*DrawThemeBackground)(HTHEME, HDC, int, int, const TRect*, const TRect*) = nullptr;
HRESULT (*DrawThemeEdge)(HTHEME, HDC, int, int, const TRect*, uint32_t, uint32_t, TRect*) = nullptr;
HRESULT (*GetThemeColor)(HTHEME, int, int, int, TColor*) = nullptr;
HRESULT (*GetThemeMetric)(HTHEME, HDC, int, int, int, int*) = nullptr;
HRESULT (*GetThemeMargins)(HTHEME, HDC, int, int, int, TRect*, TMargins*) = nullptr;
HRESULT (*SetWindowTheme)(uintptr_t, const char16_t*, const char16_t*) = nullptr;
bool (*IsThemeActive)() = nullptr;
bool (*IsAppThemed)() = nullptr;
HRESULT (*EnableTheming)(bool) = nullptr;

bool USE_THEMES = false;
HTHEME SCROLLBAR_THEME = 0;
HTHEME GLOBALS_THEME = 0;

// There is no visual-style library to load.
bool BindThemeLibrary() { return false; }

// Both pointers are tested before either is called, and the chain stops at the first failure, so
// an unbound library is never called through null.
bool ThemesInUse() { return IsAppThemed && IsThemeActive && IsAppThemed() && IsThemeActive(); }

void UnbindThemeLibrary() {
    OpenThemeData = nullptr;
    CloseThemeData = nullptr;
    DrawThemeBackground = nullptr;
    DrawThemeEdge = nullptr;
    GetThemeColor = nullptr;
    GetThemeMetric = nullptr;
    GetThemeMargins = nullptr;
    SetWindowTheme = nullptr;
    IsThemeActive = nullptr;
    IsAppThemed = nullptr;
    EnableTheming = nullptr;
}

// With no library bound, no theme is opened: the handles stay 0.
TThemeNexus::TThemeNexus() { USE_THEMES = BindThemeLibrary() && ThemesInUse(); }

// The handles go to 0 without a CloseThemeData call because the constructor opens none.
TThemeNexus::~TThemeNexus() {
    SCROLLBAR_THEME = 0;
    GLOBALS_THEME = 0;
    UnbindThemeLibrary();
}

TThemeNexus& ThemeNexus() {
    static TThemeNexus nexus;
    return nexus;
}
