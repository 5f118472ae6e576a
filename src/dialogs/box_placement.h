#pragma once
// Where the library's boxes open over a window: in its middle, where the
// person who pressed the key looks. A board at 0,0 of a larger screen has its
// middle away from the screen's, and a board often stands on a second monitor.
class TControl;
class TForm;

// Moves the box to the middle of the window as it stands on the desktop,
// kept inside the monitor that holds that middle (else the nearest one).
void CentreBoxOver(TForm& box, const TControl& window);
