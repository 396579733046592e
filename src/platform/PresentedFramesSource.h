// SPDX-License-Identifier: MIT
// A window system's own word on when a window's frames reached the screen and when input events
// were made, whichever window system it is: the window asks it without knowing which it has.
// Every call is made on the thread that owns the toolkit's connection to the window system.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

struct wl_surface;

namespace platform {

// A window as the window system knows it: its surface on Wayland, its id on X11.
struct NativeWindow {
    wl_surface* surface = nullptr;
    std::uint32_t id = 0;
};

// A rectangle of a window's contents, in the window system's pixels.
struct PixelArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The compositor presented the frame at this moment of the monotonic clock.
struct PresentedAt {
    std::int64_t ns;
};
// The window system drew the frame into the window at this stamp: milliseconds of the monotonic
// clock, wrapping at 2^32, the way it stamps input events. Whether the stamp is believable is
// for the caller to judge, as it judges an input event's.
struct DrawnAt {
    std::uint32_t ms;
};
using FrameOnScreen = std::variant<PresentedAt, DrawnAt>;

class PresentedFramesSource {
public:
    virtual ~PresentedFramesSource() = default;

    // Before an update that may carry a frame to be timed, which shows it in `area` of `window`:
    // the fate of that update is asked for.
    virtual void WatchNextUpdate(const NativeWindow& window, const PixelArea& area) = 0;
    // What was watched so far no longer counts.
    virtual void Forget() = 0;
    // When the first watched frame reached the screen, once known.
    virtual std::optional<FrameOnScreen> FirstOnScreen() = 0;
    // The moment, on the monotonic clock, of the input event the toolkit stamped eventMs, from
    // the window system's finer stamp; nullopt when there is none, or it is older than maxAgeNs
    // or in the future.
    virtual std::optional<std::int64_t> InputNs(std::uint32_t eventMs, std::int64_t maxAgeNs) = 0;
    // An event the toolkit read from its connection (X11: an xcb_generic_event_t), for a source
    // that listens there; true when it was the source's own and goes no further.
    virtual bool TakeEvent(const void* /*event*/) { return false; }

protected:
    PresentedFramesSource() = default;
    PresentedFramesSource(const PresentedFramesSource&) = default;
    PresentedFramesSource& operator=(const PresentedFramesSource&) = default;
};

}  // namespace platform
