/*
 * Compares a window's own pixels with the screen's at the same place, once for each way of reading
 * the screen, grabbing both anew at each try.
 */
#include "operator/screen_reading.h"

#include <gtest/gtest.h>

#include <string>

namespace operatortest {

namespace {

size_t Black(const TShot& shot) {
    return static_cast<size_t>(shot.Count([](uint32_t pixel) { return pixel == 0; }));
}

// Only the length both shots share is compared, so an empty shot gives 0.
size_t Differing(const TShot& one, const TShot& other) {
    size_t count = 0;
    for (size_t i = 0; i < one.Pixels.size() && i < other.Pixels.size(); ++i)
        count += one.Pixels[i] != other.Pixels[i] ? 1 : 0;
    return count;
}

} // namespace

void ExpectShownAsDrawn(TXServer& x, const TXWindow& window, std::string_view what,
                        const TWait& wait) {
    for (const TScreenReading& reading : kScreenReadings) {
        // Kept outside the condition, so the failure message counts the last try's pixels.
        TShot drawn, shown;
        EXPECT_TRUE(wait(
            [&] {
                drawn = x.GrabWindow(window);
                shown = (x.*reading.Read)(window.Rect);
                // A black window would match a black screen, so under half may be black: of 3000
                // pixels, at most 1499.
                return 2 * Black(drawn) < drawn.Pixels.size() && shown == drawn;
            },
            std::string(what) + " on the screen as it drew itself, " + reading.How))
            << Differing(drawn, shown) << " of " << drawn.Pixels.size()
            << " pixels differ from its drawing; black there: " << Black(shown)
            << " on the screen, " << Black(drawn) << " in the window";
    }
}

} // namespace operatortest
