#pragma once
// The ways a case reads what the screen shows where a window lies: as a VNC
// server reads it (the root window's pixels), and as xwd -root and the
// screen recorders that compose the screen from the windows by their
// colormaps read it (where a window lying inside another of the same
// colormap, not the screen's own, came out black).
#include <functional>
#include <string_view>

#include "operator/x_server.h"

namespace operatortest {

struct TScreenReading {
    TShot (TXServer::*Read)(const TScreenRect&);
    const char* How;
};

inline constexpr TScreenReading kScreenReadings[] = {
    {&TXServer::Grab, "in the root window's pixels"},
    {&TXServer::DumpScreen, "read by xwd -root"},
};

// A case's bounded wait: true once the condition holds, a test failure
// naming what was awaited otherwise.
using TWait = std::function<bool(const std::function<bool()>& condition, std::string_view what)>;

// Each reading of the screen shows where the window lies what the window
// drew (read from the window itself), once it drew (not mostly black); a
// test failure for each that does not within the wait, with the count of
// pixels that differ and of those black.
void ExpectShownAsDrawn(TXServer& x, const TXWindow& window, std::string_view what,
                        const TWait& wait);

} // namespace operatortest
