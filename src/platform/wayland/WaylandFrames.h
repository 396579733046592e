// SPDX-License-Identifier: MIT
// What a Wayland compositor tells of the window's frames (wp_presentation) and of input events
// (zwp_input_timestamps_manager_v1), on an event queue of its own, so the toolkit's dispatch of
// the same connection is untouched. A thread of its own reads that queue, so the moment a
// compositor's answer arrives is taken when it arrives, not when the window next asks. Every
// call is made on the thread that owns the toolkit's connection.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/PresentationTime.h"
#include "platform/PresentedFramesSource.h"

struct wl_callback;
struct wl_display;
struct wl_event_queue;
struct wl_keyboard;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_surface;
struct wp_presentation;
struct wp_presentation_feedback;
struct zwp_input_timestamps_manager_v1;
struct zwp_input_timestamps_v1;

namespace platform {

class WaylandFrames final : public PresentedFramesSource {
public:
    // Binds what the compositor offers; blocks for two round trips to it.
    explicit WaylandFrames(wl_display* display);
    ~WaylandFrames() override;
    WaylandFrames(const WaylandFrames&) = delete;
    WaylandFrames& operator=(const WaylandFrames&) = delete;

    bool OffersPresentation() const { return presentation_ != nullptr; }

    // Asks for the fate of the next commit of the window's surface (the whole commit, whatever
    // the area), and from the first call after Forget, for the compositor's fine stamps of key
    // and button events.
    void WatchNextUpdate(const NativeWindow& window, const PixelArea& area) override;
    // Drops every watched commit and stops taking input stamps.
    void Forget() override;
    // The fates of the commits watched since Forget, in commit order, with what has arrived.
    std::vector<FrameFate> Fates();
    // When the first of those commits that reached the screen was presented.
    std::optional<FrameOnScreen> FirstOnScreen() override;
    // From the compositor's fine stamp of the event.
    std::optional<std::int64_t> InputNs(std::uint32_t eventMs, std::int64_t maxAgeNs) override;

private:
    struct Watch {
        WaylandFrames* owner;
        wp_presentation_feedback* feedback;
        wl_callback* repainted;
        FrameFate fate;
    };

    // The compositor's events, with access to the state they change.
    struct Handlers;

    // The reading thread: until woken through wake_, reads the connection with the toolkit and
    // runs our queue's events as they come.
    void Read();
    // Runs the events already on our queue; with mutex_ held.
    void Dispatch();
    void StartInputStamps();
    void StopInputStamps();
    // nullopt when this system cannot read the compositor's clock.
    std::optional<std::int64_t> PresentedOnMonotonic(std::int64_t presentedNs) const;

    wl_display* display_;
    wl_event_queue* queue_ = nullptr;
    wl_registry* registry_ = nullptr;
    wp_presentation* presentation_ = nullptr;
    // The clock of presentation timestamps; CLOCK_MONOTONIC until the compositor names it.
    std::uint32_t presentationClock_;
    zwp_input_timestamps_manager_v1* inputStamps_ = nullptr;
    wl_seat* seat_ = nullptr;
    std::uint32_t seatVersion_ = 0;
    std::uint32_t seatCapabilities_ = 0;
    // Input devices of our own on the same seat, so that the toolkit's are left alone.
    wl_keyboard* keyboard_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    zwp_input_timestamps_v1* keyboardStamps_ = nullptr;
    zwp_input_timestamps_v1* pointerStamps_ = nullptr;
    std::vector<std::unique_ptr<Watch>> watches_;
    // The latest fine input stamps, in the compositor's input clock.
    std::array<std::int64_t, 16> recentStamps_{};
    std::size_t nextStamp_ = 0;

    // Held by whichever thread runs our queue's events or touches what they change.
    std::mutex mutex_;
    int wake_ = -1;  // an eventfd that ends the reading thread
    std::thread reader_;
};

}  // namespace platform
