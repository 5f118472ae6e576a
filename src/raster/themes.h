#pragma once
// The late binding to the visual-style library, which Linux does not have: it
// answers as a system without visual styles. BindThemeLibrary fails, so
// ThemesInUse is false, every entry point stays null, USE_THEMES is false and
// both theme handles are 0. TThemeNexus, the process-wide object that opens
// the visual styles, finds none; with no theme to change it needs no hidden
// window to hear of changes.
#include <cstdint>

#include "platform/graphics/colors.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/surface.h"

using HTHEME = uintptr_t; // 0: no theme
using HRESULT = int32_t;

struct TMargins {
    int32_t cxLeftWidth = 0;
    int32_t cxRightWidth = 0;
    int32_t cyTopHeight = 0;
    int32_t cyBottomHeight = 0;
};

// The entry points of the library; null while it is not bound (always here).
// A window is its handle (0: none); a device context is a surface.
extern HTHEME (*OpenThemeData)(uintptr_t window, const char16_t* classList);
extern HRESULT (*CloseThemeData)(HTHEME theme);
extern HRESULT (*DrawThemeBackground)(HTHEME theme, HDC dc, int part, int state, const TRect* rect,
                                      const TRect* clip);
extern HRESULT (*DrawThemeEdge)(HTHEME theme, HDC dc, int part, int state, const TRect* rect,
                                uint32_t edge, uint32_t flags, TRect* content);
extern HRESULT (*GetThemeColor)(HTHEME theme, int part, int state, int property, TColor* color);
extern HRESULT (*GetThemeMetric)(HTHEME theme, HDC dc, int part, int state, int property,
                                 int* value);
extern HRESULT (*GetThemeMargins)(HTHEME theme, HDC dc, int part, int state, int property,
                                  TRect* rect, TMargins* margins);
extern HRESULT (*SetWindowTheme)(uintptr_t window, const char16_t* subAppName,
                                 const char16_t* subIdList);
extern bool (*IsThemeActive)();
extern bool (*IsAppThemed)();
extern HRESULT (*EnableTheming)(bool enable);

// Whether the visual styles are in use, and the themes opened with them.
extern bool USE_THEMES;
extern HTHEME SCROLLBAR_THEME;
extern HTHEME GLOBALS_THEME;

// Binds the library; true when bound (never here).
bool BindThemeLibrary();
// True when bound and both IsAppThemed and IsThemeActive answer true.
bool ThemesInUse();
// Releases the library and clears every entry point.
void UnbindThemeLibrary();

class TThemeNexus {
public:
    // Opens the visual styles: USE_THEMES is whether they are in use.
    TThemeNexus();
    // Closes them: every theme opened is closed and the library released.
    ~TThemeNexus();
    TThemeNexus(const TThemeNexus&) = delete;
    TThemeNexus& operator=(const TThemeNexus&) = delete;

    // The window that follows theme changes; 0, as there are none.
    uintptr_t Handle() const { return FHandle; }

private:
    uintptr_t FHandle = 0;
};

// The process-wide nexus, made at its first use and freed at the end.
TThemeNexus& ThemeNexus();
