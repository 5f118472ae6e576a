#pragma once
// Our windows on an X server in the screen's own colormap.

namespace ui {

// From now on, every native window the application makes on an X server
// whose visual is its screen's default one takes that screen's default
// colormap instead of a colormap of its own. Nothing on another platform
// (Wayland, offscreen). Called once the application exists.
void UseScreenColormaps();

} // namespace ui
