#pragma once
// An X server of the test's own: Xvfb on the display number given, 1920 x
// 1080 in true colour, without a window manager unless the test starts one. The
// test works it as a person does: keys and the mouse go in through the XTest
// extension, as a keyboard's and a mouse's would, and what the screen shows
// comes back as screenshots of regions.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "operator/child_group.h"

namespace operatortest {

struct TScreenRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// Pixels of a screen region as 0xRRGGBB, row by row.
struct TShot {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;
    uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y * Width + x)]; }
    int Count(const std::function<bool(uint32_t)>& test) const;
    bool operator==(const TShot&) const = default;
};

// A top-level window that shows, with its title and place on the screen.
struct TXWindow {
    unsigned long Id = 0;
    std::string Title; // UTF-8
    TScreenRect Rect;
};

class TXServer {
public:
    // Starts the server on that display and connects; raises
    // std::runtime_error when either fails.
    TXServer(TChildGroup& children, int display, const std::filesystem::path& log);
    TXServer(const TXServer&) = delete;
    TXServer& operator=(const TXServer&) = delete;
    ~TXServer();

    // ":N", for the DISPLAY of the programs under test.
    const std::string& DisplayName() const { return FDisplayName; }
    // The path of a program (Xvfb by default), empty when it is not installed.
    static std::string Program(std::string_view name = "Xvfb");

    // The top-level windows that show, in stacking order: under a window
    // manager, the programs' windows inside their frames.
    std::vector<TXWindow> Windows();
    std::optional<TXWindow> FindWindow(std::string_view title);

    // A key with its modifiers pressed and released: "Escape", "Next",
    // "Alt+o", "Shift+Tab" (X key names).
    void Key(std::string_view combo);
    // Letters, digits, blanks and . , - / typed one key at a time.
    void Type(std::string_view text);
    void MoveTo(int x, int y);
    // What a window manager does when a person clicks a window or turns to
    // it: the keyboard's input goes to that window.
    void GiveFocus(const TXWindow& window);
    // The window that has the keyboard's input now (0 for none, 1 for
    // whatever window the pointer is over).
    unsigned long FocusWindow();
    // A window of another program (the test's own), shown above the others
    // with that title and place, given the keyboard as a person turning to
    // it would; it lives as long as the connection.
    TXWindow ShowOtherProgram(std::string_view title, const TScreenRect& rect);
    // A button pressed and released at a point of the screen: the left one
    // (1), or the right one (3).
    void Click(int x, int y, unsigned button = 1);
    // What a window manager sends when the window's close button is
    // clicked: the window's own protocol message WM_DELETE_WINDOW.
    void RequestClose(const TXWindow& window);
    // What a window manager does when a person drags the window by its
    // title or by its corner: the window is moved, or sized.
    void MoveWindow(const TXWindow& window, int x, int y);
    void ResizeWindow(const TXWindow& window, int width, int height);
    // What a window manager does when a person minimizes a window: the
    // window hidden, its state iconic.
    void Minimize(const TXWindow& window);
    // Whether the window lets a window manager minimize it (its Motif
    // hints: a window that says nothing lets it).
    bool Minimizable(const TXWindow& window);
    // What the screen shows, as a screen recorder or a VNC server reads it
    // (the root window).
    TShot Grab(const TScreenRect& rect);
    // What the screen shows as xwd -root reads it, the way of screen readers
    // that compose the screen from the windows by their colormaps: a window
    // lying wholly inside another window of the same colormap, when that
    // colormap is not the screen's own (the one installed), reads black so.
    // Raises std::runtime_error when xwd is missing or fails.
    TShot DumpScreen(const TScreenRect& rect);
    // What the window drew, whole (read from the window itself), or a part
    // of it (in the window's coordinates).
    TShot GrabWindow(const TXWindow& window);
    TShot GrabWindow(const TXWindow& window, const TScreenRect& part);
    // A client owns the selection: WM_S0 once a window manager runs,
    // _NET_WM_CM_S0 once a compositing manager does.
    bool SelectionOwned(std::string_view name);

    // Returns at the server's next event or after a short interval: the
    // step of a bounded wait.
    void Pause();

private:
    struct TConnection;
    std::unique_ptr<TConnection> FX;
    std::string FDisplayName;
    // Beside the server's log: xwd's dump and its messages.
    std::filesystem::path FFolder;
};

} // namespace operatortest
