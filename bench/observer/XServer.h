// SPDX-License-Identifier: MIT
// The X server as the player uses it: finding the game's windows, reading their pixels,
// learning of every change to them (XDamage), and sending input (XTest). Plain Xlib.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "Clock.h"

struct Rgb {
    int r, g, b;
    bool Red() const { return r > 150 && g < 110 && b < 110; }
    bool Green() const { return g > 150 && r < 110 && b < 110; }
};

class XServer {
public:
    // Fails (status 2) without a display, XTEST or DAMAGE.
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // A fresh server timestamp against CLOCK_MONOTONIC in ms (mod 2^32) read just before and
    // just after asking for it: how far it lies after the first and before the second. Both are
    // >= 0 when the server stamps on that clock, as it stamps input events.
    std::pair<long, long> StampAgainstMonotonic();

    Window Root() const { return root_; }

    // Whether a compositing manager owns the default screen's selection.
    bool Composited();

    // A viewable top-level window of the game with this title, if any.
    std::optional<Window> FindWindow(const char* title, pid_t pid);
    std::optional<Window> WaitWindow(const char* title, pid_t pid, Ns deadline);
    bool WaitGone(Window w, Ns deadline);
    bool Viewable(Window w);

    // Top-left on the screen and size; with no window manager the window is where it asked.
    XWindowAttributes Attributes(Window w);

    // The pixels of a region, row by row; empty when the window cannot be read.
    std::vector<Rgb> Pixels(Window w, int x, int y, int width, int height);
    Rgb Pixel(Window w, int x, int y);
    // A fingerprint of a region: tells the target's pictures apart.
    std::uint64_t Hash(Window w, int x, int y, int width, int height);

    // Reports every change of the window's pixels as a DamageNotify event.
    void Watch(Window w);
    void Unwatch();
    void Drain();
    // Waits for the watched window to change so that `done` holds, reading after every batch of
    // damage; returns the moment the pixel was read, or nullopt at the deadline.
    std::optional<Ns> WaitDamage(const std::function<bool()>& done, Ns deadline);

    void MoveTo(int x, int y);
    void Button(bool down);
    void Key(KeySym symbol, bool down);
    void ClickAt(int x, int y);
    void Focus(Window w);

private:
    bool OwnedBy(Window w, pid_t pid);

    Display* dpy_ = nullptr;
    Window root_ = 0;
    Atom pidAtom_ = 0;
    int damageEvent_ = 0;
    Damage damage_ = 0;
};
