// SPDX-License-Identifier: MIT
// The compositor's own word on when a frame of a window reached the screen and when an input
// event was made, where the window system is Wayland and the compositor offers it; elsewhere
// it has nothing to say, and the window keeps to the flush and the arrival.
#pragma once

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <optional>

class QWindow;
namespace platform {
class WaylandFrames;
}

class PresentedFrames {
public:
    PresentedFrames();
    ~PresentedFrames();
    PresentedFrames(const PresentedFrames&) = delete;
    PresentedFrames& operator=(const PresentedFrames&) = delete;

    // Before an update that may carry a frame to be timed: the fate of its commit is asked for.
    void WatchNextUpdate(QWindow* window);
    // What was asked so far no longer counts.
    void Forget();
    // When the first watched frame reached the screen, on the monotonic clock, once known.
    std::optional<std::int64_t> PresentedNs();
    // The moment of the input event the toolkit stamped eventMs, on the monotonic clock, from
    // the compositor's fine stamp while frames are watched.
    std::optional<std::int64_t> InputNs(std::uint32_t eventMs);

private:
#ifdef Q_OS_LINUX
    std::unique_ptr<platform::WaylandFrames> wayland_;
#endif
};
