// SPDX-License-Identifier: MIT
// When the X server drew a window's frame, from a DAMAGE notification on the window. With no
// compositing manager the server's drawing into the window is the frame on the screen, and the
// server stamps it on the clock it stamps input with. The toolkit reads the connection and hands
// its events in; every call is made on the thread that handles them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/PresentedFramesSource.h"

struct xcb_connection_t;

namespace platform {

// What the damage object of one watch has reported: the stamp of the first drawing that touched
// the watched area.
class DamageWatch {
public:
    DamageWatch() = default;
    // The damage object, the sequence number of the request that created it, and the area of
    // the window (in its pixels) whose drawing counts.
    DamageWatch(std::uint32_t damage, unsigned int createdSequence, const PixelArea& area);

    bool Watching() const { return damage_ != 0; }
    std::uint32_t Damage() const { return damage_; }
    // A damage report: its object, sequence number (the low 16 bits an event carries), drawn
    // rectangle and stamp. True when it is this watch's.
    bool Take(std::uint32_t damage, std::uint16_t sequence, const PixelArea& drawn,
              std::uint32_t stampMs);
    std::optional<std::uint32_t> DrawnMs() const { return drawnMs_; }

private:
    std::uint32_t damage_ = 0;
    std::uint16_t createdSequence_ = 0;
    PixelArea area_;
    std::optional<std::uint32_t> drawnMs_;
};

class X11Frames final : public PresentedFramesSource {
public:
    // nullptr when the server has no DAMAGE, or when a compositing manager runs on any of its
    // screens. Blocks for a few round trips to the server.
    static std::unique_ptr<X11Frames> Open(xcb_connection_t* connection);
    ~X11Frames() override;
    X11Frames(const X11Frames&) = delete;
    X11Frames& operator=(const X11Frames&) = delete;

    // From the first call after Forget, every drawing into the window is reported.
    void WatchNextUpdate(const NativeWindow& window, const PixelArea& area) override;
    void Forget() override;
    // When the server first drew into the watched area.
    std::optional<FrameOnScreen> FirstOnScreen() override;
    // Nothing finer: the toolkit's stamp of an input event is the server's own.
    std::optional<std::int64_t> InputNs(std::uint32_t eventMs, std::int64_t maxAgeNs) override;
    // The watched window's damage reports.
    bool TakeEvent(const void* event) override;

private:
    X11Frames(xcb_connection_t* connection, std::uint8_t damageEvent);

    xcb_connection_t* connection_;
    std::uint8_t damageEvent_;  // the DAMAGE extension's first event code
    DamageWatch watch_;
};

}  // namespace platform
