// SPDX-License-Identifier: MIT
#include "XServer.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Options.h"

namespace {

// A window gone between finding and reading it makes a BadWindow error: the calls then fail
// and say so, which is all the player needs.
int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

XServer::XServer() {
    // Xlib's default error handler ends the process, so this one is installed before the display
    // is opened. It is process-wide, not tied to this connection.
    XSetErrorHandler(IgnoreXErrors);
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_) {
        Fail("cannot open the display (DISPLAY unset?)");
    }
    int major = 0, minor = 0, event = 0, error = 0;
    if (!XTestQueryExtension(dpy_, &event, &error, &major, &minor)) {
        Fail("the X server has no XTEST");
    }
    // damageEvent_ receives the extension's first event number, which the server assigns;
    // WaitDamage adds XDamageNotify to it to recognise damage events.
    if (!XDamageQueryExtension(dpy_, &damageEvent_, &error)) {
        Fail("the X server has no DAMAGE");
    }
    root_ = DefaultRootWindow(dpy_);
    pidAtom_ = XInternAtom(dpy_, "_NET_WM_PID", False);
}

XServer::~XServer() {
    // Destroying the damage object needs the open connection, so this comes before the close.
    Unwatch();
    XCloseDisplay(dpy_);
}

std::pair<long, long> XServer::StampAgainstMonotonic() {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    // An InputOnly window must have border width and depth 0. It is never mapped, as property
    // events reach it all the same.
    const Window w = XCreateWindow(dpy_, root_, 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent,
                                   CWEventMask, &attributes);
    const Atom atom = XInternAtom(dpy_, "ZAPRION_PLAYER_STAMP", False);
    const long before = static_cast<long>((Now() / kMs) & 0xFFFFFFFF);
    // Even a zero-length replace makes a PropertyNotify, and that event carries the server's time.
    XChangeProperty(dpy_, w, atom, XA_STRING, 8, PropModeReplace, nullptr, 0);
    XEvent event{};
    // Sends the buffered requests and blocks until this window's event comes; events for other
    // windows stay queued.
    XWindowEvent(dpy_, w, PropertyChangeMask, &event);
    const long after = static_cast<long>((Now() / kMs) & 0xFFFFFFFF);
    XDestroyWindow(dpy_, w);
    XSync(dpy_, False);
    // The differences are taken in 32 unsigned bits and then read as signed, so a wrap between the
    // readings does no harm: before 0xFFFFFFFE and stamp 1 give 3, while before 8 and stamp 5 give
    // -3.
    const auto stamp = static_cast<std::uint32_t>(event.xproperty.time);
    return {static_cast<std::int32_t>(stamp - static_cast<std::uint32_t>(before)),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(after) - stamp)};
}

bool XServer::Composited() {
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(dpy_));
    return XGetSelectionOwner(dpy_, XInternAtom(dpy_, name.c_str(), False)) != None;
}

std::optional<Window> XServer::FindWindow(const char* title, pid_t pid) {
    Window rootOut = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::optional<Window> found;
    if (!XQueryTree(dpy_, root_, &rootOut, &parent, &children, &count)) {
        return found;
    }
    // The tree query lists children from bottom to top, so counting down finds the topmost match
    // first. With a count of 3 it visits 2, 1, 0; with 0 the body never runs.
    for (unsigned int i = count; i-- > 0 && !found;) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(dpy_, children[i], &attributes) ||
            attributes.map_state != IsViewable) {
            continue;
        }
        char* name = nullptr;
        if (XFetchName(dpy_, children[i], &name) && name) {
            if (std::strcmp(name, title) == 0 && OwnedBy(children[i], pid)) {
                found = children[i];
            }
            XFree(name);
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}

std::optional<Window> XServer::WaitWindow(const char* title, pid_t pid, Ns deadline) {
    for (;;) {
        if (auto w = FindWindow(title, pid)) {
            return w;
        }
        // Checked after the search, so even a deadline already past allows one look.
        if (Now() >= deadline) {
            return std::nullopt;
        }
        SleepFor(2 * kMs);
    }
}

bool XServer::WaitGone(Window w, Ns deadline) {
    for (;;) {
        XSync(dpy_, False);
        if (!Viewable(w)) {
            return true;
        }
        if (Now() >= deadline) {
            return false;
        }
        SleepFor(2 * kMs);
    }
}

bool XServer::Viewable(Window w) {
    XWindowAttributes attributes{};
    // A destroyed window makes a BadWindow error, which IgnoreXErrors lets pass.
    return XGetWindowAttributes(dpy_, w, &attributes) && attributes.map_state == IsViewable;
}

XWindowAttributes XServer::Attributes(Window w) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(dpy_, w, &attributes);
    Window child = 0;
    // The attributes give a position relative to the parent; this overwrites x and y with root
    // coordinates, which MoveTo and ClickAt need.
    XTranslateCoordinates(dpy_, w, root_, 0, 0, &attributes.x, &attributes.y, &child);
    return attributes;
}

std::vector<Rgb> XServer::Pixels(Window w, int x, int y, int width, int height) {
    std::vector<Rgb> pixels;
    XImage* image = XGetImage(dpy_, w, x, y, width, height, AllPlanes, ZPixmap);
    if (!image) {
        return pixels;
    }
    pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            // Takes red from bits 16-23, green from 8-15 and blue from 0-7: 0xFF8000 becomes 255,
            // 128, 0.
            const unsigned long p = XGetPixel(image, i, j);
            pixels.push_back({static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                              static_cast<int>(p & 0xFF)});
        }
    }
    XDestroyImage(image);
    return pixels;
}

Rgb XServer::Pixel(Window w, int x, int y) {
    const std::vector<Rgb> pixel = Pixels(w, x, y, 1, 1);
    // An unreadable pixel becomes -1 in each channel, which is neither Red() nor Green().
    return pixel.empty() ? Rgb{-1, -1, -1} : pixel.front();
}

std::uint64_t XServer::Hash(Window w, int x, int y, int width, int height) {
    XImage* image = XGetImage(dpy_, w, x, y, width, height, AllPlanes, ZPixmap);
    if (!image) {
        // 0 stands for a region that could not be read, so callers must not take it for a picture.
        return 0;
    }
    std::uint64_t h = 1469598103934665603ull;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            // The mask drops whatever lies above the 24 colour bits. Multiplying after each pixel
            // makes the result depend on the pixels' order, not just their values.
            h = (h ^ (XGetPixel(image, i, j) & 0xFFFFFF)) * 1099511628211ull;
        }
    }
    XDestroyImage(image);
    return h;
}

void XServer::Watch(Window w) {
    Unwatch();
    // At the raw level each drawing operation is reported without the damage having to be
    // subtracted first, so no re-arming is needed between events.
    damage_ = XDamageCreate(dpy_, w, XDamageReportRawRectangles);
    XSync(dpy_, False);
}

void XServer::Unwatch() {
    if (damage_) {
        XDamageDestroy(dpy_, damage_);
        damage_ = 0;
    }
}

void XServer::Drain() {
    // The round trip brings in events the server has already sent, so that the loop discards them
    // too.
    XSync(dpy_, False);
    while (XPending(dpy_)) {
        XEvent event;
        XNextEvent(dpy_, &event);
    }
}

std::optional<Ns> XServer::WaitDamage(const std::function<bool()>& done, Ns deadline) {
    const int fd = ConnectionNumber(dpy_);
    for (;;) {
        bool damaged = false;
        // Xlib may already hold events that poll cannot see on the socket, so its queue is emptied
        // before any sleep. A burst of damage then costs one call of `done`.
        while (XPending(dpy_)) {
            XEvent event;
            XNextEvent(dpy_, &event);
            damaged = damaged || event.type == damageEvent_ + XDamageNotify;
        }
        // Without new damage `done` is not asked, so a condition that already holds goes unnoticed
        // until the next change.
        if (damaged && done()) {
            return Now();
        }
        const Ns left = deadline - Now();
        if (left <= 0) {
            return std::nullopt;
        }
        pollfd p{fd, POLLIN, 0};
        // Adding 1 rounds up: 0.4 ms left waits 1 ms instead of spinning on 0, and 120 ms left
        // waits 50. The cap also bounds the delay for events that Xlib queued while `done` was
        // reading pixels.
        poll(&p, 1, static_cast<int>(std::min<Ns>(left / kMs + 1, 50)));
    }
}

void XServer::MoveTo(int x, int y) {
    // XTest's last argument is a delay in ms; CurrentTime is 0, so the event is made at once.
    XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), x, y, CurrentTime);
    XSync(dpy_, False);
}

void XServer::Button(bool down) {
    XTestFakeButtonEvent(dpy_, 1, down, CurrentTime);
    // Returns only after the server has handled the request, so a clock read afterwards lies after
    // the event.
    XSync(dpy_, False);
}

void XServer::Key(KeySym symbol, bool down) {
    // A keycode names a key, not a character: a symbol that needs Shift or another modifier needs
    // that key pressed separately by the caller.
    XTestFakeKeyEvent(dpy_, XKeysymToKeycode(dpy_, symbol), down, CurrentTime);
    XSync(dpy_, False);
}

void XServer::ClickAt(int x, int y) {
    // The press goes to whatever lies under the pointer, so the move must come first.
    MoveTo(x, y);
    Button(true);
    Button(false);
}

void XServer::Focus(Window w) {
    XSetInputFocus(dpy_, w, RevertToPointerRoot, CurrentTime);
    XSync(dpy_, False);
}

bool XServer::OwnedBy(Window w, pid_t pid) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool owned = true;  // a window without the property is taken at its word
    if (XGetWindowProperty(dpy_, w, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        if (format == 32 && count == 1) {
            // Xlib hands over format 32 items as longs, 8 bytes each on 64-bit Linux, hence the
            // cast to unsigned long rather than to a 32-bit type.
            owned = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
        }
        XFree(data);
    }
    return owned;
}
