#pragma once
// Input made through Qt's event path, as a person's would arrive: keys to a
// control's window, mouse presses, moves and releases at a point of a
// control (a graphic control's point goes to its parent's window).
#include <cstdint>

#include "platform/ui/control.h"

namespace ui {

// Press and release.
void SimulateKey(TWinControl& target, uint16_t virtualKey, TShiftState shift = {});
// Types text into the control, one character at a time.
void SimulateText(TWinControl& target, const WideString& text);
void SimulateMouseDown(TControl& target, TMouseButton button, int x, int y, TShiftState shift = {});
void SimulateMouseMove(TControl& target, int x, int y, TShiftState shift = {});
void SimulateMouseUp(TControl& target, TMouseButton button, int x, int y, TShiftState shift = {});
void SimulateClick(TControl& target, int x, int y);
// Press, release, the double click, release: a person's double click.
void SimulateDoubleClick(TControl& target, int x, int y);
// The focus comes to the control (as a click or Tab brings it), or leaves
// it by Tab (for none when it is the only control that takes the focus).
void SimulateEnter(TWinControl& target);
void SimulateExit(TWinControl& target);
// The wheel turned by delta (120 a notch) over a point of a windowed control.
void SimulateWheel(TWinControl& target, int delta, int x, int y);
// The window manager's close (the title bar's button, Alt+F4) asked of the
// form's window.
void SimulateWindowClose(TWinControl& form);
// The window manager gives the form's window another size (a person drags
// its frame); the form takes it as its constraints allow.
void SimulateWindowResize(TWinControl& form, int width, int height);

} // namespace ui
