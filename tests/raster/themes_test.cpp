/*
 * Checks that, where no visual styles can be bound, the theme entry points stay null, the handles
 * stay 0 and the flag for using themes is false.
 */
#include "raster/themes.h"

#include <gtest/gtest.h>

namespace {

bool EveryEntryPointIsNull() {
    return !OpenThemeData && !CloseThemeData && !DrawThemeBackground && !DrawThemeEdge &&
           !GetThemeColor && !GetThemeMetric && !GetThemeMargins && !SetWindowTheme &&
           !IsThemeActive && !IsAppThemed && !EnableTheming;
}

TEST(Themes, AnswerAsASystemWithoutVisualStyles) {
    EXPECT_FALSE(BindThemeLibrary());
    EXPECT_FALSE(ThemesInUse());
    EXPECT_TRUE(EveryEntryPointIsNull());
    EXPECT_EQ(ThemeNexus().Handle(), 0u);
    EXPECT_FALSE(USE_THEMES);
    EXPECT_EQ(SCROLLBAR_THEME, 0u);
    EXPECT_EQ(GLOBALS_THEME, 0u);

    USE_THEMES = true; // as a stale value: opening the styles finds none
    {
        const TThemeNexus nexus;
        EXPECT_FALSE(USE_THEMES);
    }
    // Unbinding follows a bind that failed, so it has to cope with having nothing to release.
    UnbindThemeLibrary();
    EXPECT_TRUE(EveryEntryPointIsNull());
    EXPECT_EQ(GLOBALS_THEME, 0u);
}

} // namespace
