/*
 * Runs an X server as a child process, learns its display name through a pipe, and keeps one Xlib
 * connection over which the tests act and look. The constructor opens that connection, and the
 * other members, DisplayName and Program aside, rely on it. Windows hands out the ids of the
 * programs' own windows, which the focus, move, close and grab calls then take. The calls that
 * change something end in XSync, so the server has handled the request on return; the program's
 * answer to it comes later and has to be waited for, with Pause as the step. Pixels come back
 * through ShotOf, or through xwd in DumpScreen.
 */
#include "operator/x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "operator/xwd_dump.h"
#include "support/temp_dir.h"

namespace operatortest {

namespace {

// A window may go between the moment it is listed and the moment it is
// asked about: the server's error for it is not the test's end.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The deadline is set once, so a name that arrives in pieces shares one bound: "9" and then "9\n"
// give "99". The line end marks the number as whole; without waiting for it, "9" could be taken
// for the display.
std::string ReadDisplayNumber(int fd, std::chrono::milliseconds bound) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry{fd, POLLIN, 0};
        // The time left is looked at before poll is called, because a negative timeout would make
        // poll wait without end.
        if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            throw std::runtime_error("Xvfb named no display in time");
        char buffer[32];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) throw std::runtime_error("Xvfb ended before naming its display");
        text.append(buffer, static_cast<size_t>(got));
    }
    return text.substr(0, text.find('\n'));
}

// The key name of a character typed without a modifier, or with Shift.
std::string KeyOfCharacter(char c) {
    // Press sends a key without its modifiers, so an upper-case letter has to bring its own Shift:
    // 'A' becomes "Shift+a", which Key splits again at the plus.
    if (std::isupper(static_cast<unsigned char>(c)))
        return std::string("Shift+") + static_cast<char>(std::tolower(c));
    if (std::isalnum(static_cast<unsigned char>(c))) return std::string(1, c);
    switch (c) {
    case ' ':
        return "space";
    case '.':
        return "period";
    case ',':
        return "comma";
    case '-':
        return "minus";
    case '/':
        return "slash";
    default:
        throw std::runtime_error(std::string("no key types '") + c + "'");
    }
}

// Pixels of a rectangle of a window (the root window: the screen).
TShot ShotOf(Display* display, Window window, const TScreenRect& rect) {
    // The rectangle must lie inside the window and on the screen. Otherwise the server answers
    // with an error, which IgnoreXError lets pass, and the null image is what tells of it.
    XImage* image =
        XGetImage(display, window, rect.Left, rect.Top, static_cast<unsigned>(rect.Width),
                  static_cast<unsigned>(rect.Height), AllPlanes, ZPixmap);
    if (!image) throw std::runtime_error("the pixels could not be read");
    TShot shot{rect.Width, rect.Height, {}};
    shot.Pixels.reserve(static_cast<size_t>(rect.Width) * static_cast<size_t>(rect.Height));
    // Row by row, as TShot::At counts them with y * Width + x. The mask clears what a 32-bit pixel
    // carries above its 24 bits of colour, so that two shots compare by colour alone.
    for (int y = 0; y < rect.Height; ++y)
        for (int x = 0; x < rect.Width; ++x)
            shot.Pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return shot;
}

} // namespace

// Keeps the Xlib types out of the header. X stays null until the constructor has connected, so the
// destructor also serves a construction that failed before that. Closing the connection makes the
// server destroy the windows created over it, among them those of ShowOtherProgram.
struct TXServer::TConnection {
    Display* X = nullptr;
    ~TConnection() {
        if (X) XCloseDisplay(X);
    }
    Window Root() const { return DefaultRootWindow(X); }
    std::string Title(Window window) const;
    void Press(const std::string& name, bool down);
    bool Managed(Window window) const;
    Window ClientOf(Window window) const;
};

std::string TXServer::TConnection::Title(Window window) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(X, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(X, "UTF8_STRING", False);
    // The length is counted in units of 32 bits, so up to 4096 bytes of title are read. A window
    // without the property leaves data null and has an empty title.
    if (XGetWindowProperty(X, window, name, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) != Success ||
        !data)
        return {};
    std::string title(reinterpret_cast<const char*>(data), count);
    XFree(data);
    return title;
}

// A window manager marks the windows it manages with WM_STATE.
bool TXServer::TConnection::Managed(Window window) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom state = XInternAtom(X, "WM_STATE", False);
    if (XGetWindowProperty(X, window, state, 0, 2, False, state, &type, &format, &count, &after,
                           &data) != Success)
        return false;
    if (data) XFree(data);
    // The call succeeds for a window without the property too and then gives None as the type, so
    // it is the type that decides. The data is freed unread.
    return type == state;
}

// The program's own window inside the frame a window manager put round it;
// a window without a frame is its own.
Window TXServer::TConnection::ClientOf(Window window) const {
    // Searches depth first and stops at the first managed window. A frame holding a title bar and
    // the program's window gives the title bar back as itself, which is not managed, and then the
    // program's window, which is. A call that finds nothing returns its own argument, which is why
    // the result is asked about once more.
    if (Managed(window)) return window;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(X, window, &root, &parent, &children, &count)) return window;
    Window client = window;
    for (unsigned int i = 0; i < count && client == window; ++i)
        if (const Window inner = ClientOf(children[i]); Managed(inner)) client = inner;
    if (children) XFree(children);
    return client;
}

// Goes from the name to a symbol and from there to the key that carries it. Either step may find
// nothing, and both end in code 0. The event is only queued here; Key sends the whole combination
// with its XSync.
void TXServer::TConnection::Press(const std::string& name, bool down) {
    const KeySym symbol = XStringToKeysym(name.c_str());
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(X, symbol);
    if (code == 0) throw std::runtime_error("the X server has no key " + name);
    XTestFakeKeyEvent(X, code, down ? True : False, CurrentTime);
}

int TShot::Count(const std::function<bool(uint32_t)>& test) const {
    return static_cast<int>(std::count_if(Pixels.begin(), Pixels.end(), test));
}

std::string TXServer::Program(std::string_view name) {
    // The folders are tried in the order of PATH and the first executable match wins. With PATH
    // unset only /usr/bin is searched.
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = folder + "/" + std::string(name);
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

TXServer::TXServer(TChildGroup& children, int display, const std::filesystem::path& log)
    : FX(std::make_unique<TConnection>()), FFolder(log.parent_path()) {
    int pipe[2];
    // Close-on-exec keeps both ends from staying open in programs started later; the server's end
    // is named to the child group in PassFd, under the same number that -displayfd carries.
    if (::pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for Xvfb");
    TChildSpec spec;
    spec.Argv = {Program(), ":" + std::to_string(display), "-screen", "0", "1920x1080x24",
                 "-nolisten", "tcp", "-noreset",
                 // The server names its display on the pipe once it takes connections.
                 "-displayfd", std::to_string(pipe[1])};
    spec.Log = log;
    spec.PassFd = pipe[1];
    try {
        children.Start(spec);
        ::close(pipe[1]);
        // Our copy of the write end is closed before this read. Were it still open, a server that
        // died at its start would give no end of file, and the test would wait out the 20 seconds.
        FDisplayName = ":" + ReadDisplayNumber(pipe[0], std::chrono::seconds(20));
    } catch (...) {
        ::close(pipe[0]);
        throw;
    }
    ::close(pipe[0]);
    // Xlib's own handler ends the process at the first protocol error. The handler is set for the
    // whole process, not for this connection alone.
    XSetErrorHandler(IgnoreXError);
    FX->X = XOpenDisplay(FDisplayName.c_str());
    if (!FX->X) throw std::runtime_error("no connection to Xvfb on " + FDisplayName);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(FX->X, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTest extension");
    // Windows that come and go wake Pause.
    XSelectInput(FX->X, FX->Root(), SubstructureNotifyMask);
}

// Defined here, where TConnection is complete, as the unique_ptr needs its destructor.
TXServer::~TXServer() = default;

std::vector<TXWindow> TXServer::Windows() {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<TXWindow> windows;
    // The children of the root come bottom first, and the result keeps that order: the last window
    // in the list is the topmost.
    if (!XQueryTree(FX->X, FX->Root(), &root, &parent, &children, &count)) return windows;
    const int screenWidth = DisplayWidth(FX->X, DefaultScreen(FX->X));
    const int screenHeight = DisplayHeight(FX->X, DefaultScreen(FX->X));
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(FX->X, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        // Whether it shows is asked of the outer window, place and size of the client inside it.
        // The client's own x and y count from its frame, so they are translated to the screen: a
        // client 4, 24 inside a frame at 100, 50, without borders, is listed at 104, 74.
        const Window client = FX->ClientOf(children[i]);
        int x = 0, y = 0;
        Window child = 0;
        if (!XGetWindowAttributes(FX->X, client, &attributes) ||
            !XTranslateCoordinates(FX->X, client, FX->Root(), 0, 0, &x, &y, &child))
            continue;
        // A window manager's own helpers lie off the screen.
        if (x + attributes.width <= 0 || y + attributes.height <= 0 || x >= screenWidth ||
            y >= screenHeight)
            continue;
        windows.push_back(TXWindow{client, FX->Title(client),
                                   TScreenRect{x, y, attributes.width, attributes.height}});
    }
    if (children) XFree(children);
    return windows;
}

// The title must match whole. Of several windows with the same title the lowest in the stack is
// returned.
std::optional<TXWindow> TXServer::FindWindow(std::string_view title) {
    for (TXWindow& window : Windows())
        if (window.Title == title) return window;
    return std::nullopt;
}

void TXServer::Key(std::string_view combo) {
    std::vector<std::string> parts;
    std::istringstream in{std::string(combo)};
    // The plus only separates the parts. The bare modifier names become those of the left-hand
    // keys, so "Shift+Tab" presses Shift_L, then Tab.
    for (std::string part; std::getline(in, part, '+');)
        parts.push_back(part == "Shift" || part == "Control" || part == "Alt" ? part + "_L" : part);
    for (const std::string& part : parts)
        FX->Press(part, true);
    // Released in reverse, so that the modifiers are still down when the key itself goes up.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        FX->Press(*part, false);
    XSync(FX->X, False);
}

void TXServer::Type(std::string_view text) {
    for (char c : text)
        Key(KeyOfCharacter(c));
}

void TXServer::MoveTo(int x, int y) {
    XTestFakeMotionEvent(FX->X, DefaultScreen(FX->X), x, y, CurrentTime);
    XSync(FX->X, False);
}

// At the server's current time: a focus asked for by the program with the
// time of an older event cannot take it back.
void TXServer::GiveFocus(const TXWindow& window) {
    // Should the window go away, the focus falls back to whatever is under the pointer, which
    // FocusWindow reports as 1. A window that is not viewable is refused the focus, and the
    // refusal is not reported.
    XSetInputFocus(FX->X, window.Id, RevertToPointerRoot, CurrentTime);
    XSync(FX->X, False);
}

unsigned long TXServer::FocusWindow() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(FX->X, &focus, &revert);
    return focus;
}

TXWindow TXServer::ShowOtherProgram(std::string_view title, const TScreenRect& rect) {
    const Window window = XCreateSimpleWindow(
        FX->X, FX->Root(), rect.Left, rect.Top, static_cast<unsigned>(rect.Width),
        static_cast<unsigned>(rect.Height), 0, 0, WhitePixel(FX->X, DefaultScreen(FX->X)));
    const std::string name(title);
    // The title goes into the property that Title reads, so Windows and FindWindow list this
    // window like those of the program under test.
    XChangeProperty(FX->X, window, XInternAtom(FX->X, "_NET_WM_NAME", False),
                    XInternAtom(FX->X, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(name.data()),
                    static_cast<int>(name.size()));
    // Mapped before it is given the focus, as the server gives none to a window that does not
    // show.
    XMapRaised(FX->X, window);
    XSync(FX->X, False);
    const TXWindow shown{window, name, rect};
    GiveFocus(shown);
    return shown;
}

void TXServer::Click(int x, int y, unsigned button) {
    // A button event of XTest carries no position: it falls where the pointer is, so the pointer
    // has to be moved first.
    MoveTo(x, y);
    XTestFakeButtonEvent(FX->X, button, True, CurrentTime);
    XTestFakeButtonEvent(FX->X, button, False, CurrentTime);
    XSync(FX->X, False);
}

void TXServer::RequestClose(const TXWindow& window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.Id;
    event.xclient.message_type = XInternAtom(FX->X, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(FX->X, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the message goes to the client that created the window. It is a request:
    // the program may ask back or stay open, so the window can still be there on return.
    XSendEvent(FX->X, window.Id, False, NoEventMask, &event);
    XSync(FX->X, False);
}

// The TXWindow passed in keeps its old Rect. The new place is read by listing the windows again,
// and the same holds for ResizeWindow.
void TXServer::MoveWindow(const TXWindow& window, int x, int y) {
    XMoveWindow(FX->X, window.Id, x, y);
    XSync(FX->X, False);
}

void TXServer::ResizeWindow(const TXWindow& window, int width, int height) {
    XResizeWindow(FX->X, window.Id, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(FX->X, False);
}

void TXServer::Minimize(const TXWindow& window) {
    constexpr long kIconicState = 3;
    const Atom state = XInternAtom(FX->X, "WM_STATE", False);
    const long value[2] = {kIconicState, 0};
    // Unmapped directly and not through XIconifyWindow, which only sends a message to a window
    // manager and would do nothing where none runs. Windows no longer lists the window from here
    // on.
    XUnmapWindow(FX->X, window.Id);
    // Xlib takes data of format 32 as an array of long, whatever the size of long, hence the type
    // of value.
    XChangeProperty(FX->X, window.Id, state, state, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value), 2);
    XSync(FX->X, False);
}

bool TXServer::Minimizable(const TXWindow& window) {
    // The Motif hints: flags, functions, decorations...; the functions
    // count when the flags' first bit says so, as the ones left out when
    // their own first bit (all) is set.
    constexpr unsigned long kFunctionsGiven = 1, kAll = 1, kMinimize = 8;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom hints = XInternAtom(FX->X, "_MOTIF_WM_HINTS", False);
    if (XGetWindowProperty(FX->X, window.Id, hints, 0, 5, False, hints, &type, &format, &count,
                           &after, &data) != Success ||
        !data)
        return true;
    const auto* fields = reinterpret_cast<const unsigned long*>(data);
    // The second field is read only when the property holds at least two. A window that gives no
    // functions counts as allowing all.
    const bool given = count >= 2 && (fields[0] & kFunctionsGiven) != 0;
    const unsigned long functions = given ? fields[1] : kAll;
    XFree(data);
    // The minimize bit changes its meaning with the first one: 1 (all) allows it, 9 (all but
    // minimize) does not, 8 (minimize alone) does, 4 (another function alone) does not.
    return ((functions & kAll) != 0) != ((functions & kMinimize) != 0);
}

TShot TXServer::Grab(const TScreenRect& rect) { return ShotOf(FX->X, FX->Root(), rect); }

TShot TXServer::DumpScreen(const TScreenRect& rect) {
    const std::string xwd = Program("xwd");
    if (xwd.empty()) throw std::runtime_error("xwd is not installed");
    // Both files have fixed names, so each call replaces what the last one left.
    const std::filesystem::path dump = FFolder / "screen.xwd";
    const std::filesystem::path log = FFolder / "xwd.log";
    if (RunToEnd({{xwd, "-root", "-silent", "-display", FDisplayName, "-out", dump.string()},
                  {},
                  log,
                  {},
                  -1},
                 std::chrono::seconds(20)) != 0)
        throw std::runtime_error("xwd could not read the screen: " + testsupport::ReadBytes(log));
    // The whole screen is dumped and the region cut out afterwards, in the same form as Grab
    // returns, so the two can be compared directly.
    return XwdDumpRegion(testsupport::ReadBytes(dump), rect);
}

bool TXServer::SelectionOwned(std::string_view name) {
    const std::string selection(name);
    // The atom is created if nobody has used the name yet; it then simply has no owner, and the
    // answer is false.
    return XGetSelectionOwner(FX->X, XInternAtom(FX->X, selection.c_str(), False)) != 0;
}

TShot TXServer::GrabWindow(const TXWindow& window) {
    // The size is the one recorded when the window was listed. If the window has shrunk since, the
    // rectangle reaches outside it and ShotOf raises.
    return GrabWindow(window, TScreenRect{0, 0, window.Rect.Width, window.Rect.Height});
}

TShot TXServer::GrabWindow(const TXWindow& window, const TScreenRect& part) {
    return ShotOf(FX->X, window.Id, part);
}

void TXServer::Pause() {
    pollfd entry{ConnectionNumber(FX->X), POLLIN, 0};
    ::poll(&entry, 1, 20);
    // The events serve only to wake the wait and are thrown away. Left unread on the connection,
    // they would make the next poll return at once, and a waiting loop would spin.
    while (XPending(FX->X)) {
        XEvent event;
        XNextEvent(FX->X, &event);
    }
}

} // namespace operatortest
