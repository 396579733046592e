// SPDX-License-Identifier: MIT
#include "platform/wayland/WaylandFrames.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "input-timestamps-unstable-v1-client-protocol.h"
#include "presentation-time-client-protocol.h"

namespace platform {

namespace {

// Bound no higher than this, so that no event newer than our listeners can arrive.
constexpr std::uint32_t kSeatVersion = 5;
constexpr std::int64_t kNsPerMs = 1'000'000;

std::optional<std::int64_t> ReadNs(clockid_t clock) {
    timespec now{};
    if (clock_gettime(clock, &now) != 0) {
        return std::nullopt;  // a clock this system does not have
    }
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// The monotonic clock read on both sides of the other, so the pair is off by at most half the
// time one reading takes.
std::optional<ClocksTogether> ReadTogether(clockid_t other) {
    const std::optional<std::int64_t> before = ReadNs(CLOCK_MONOTONIC);
    const std::optional<std::int64_t> otherNs = ReadNs(other);
    const std::optional<std::int64_t> after = ReadNs(CLOCK_MONOTONIC);
    if (!before || !otherNs || !after) {
        return std::nullopt;
    }
    return ClocksTogether{*otherNs, *before + (*after - *before) / 2};
}

// Objects bound at a version that has a release request must be released, which the
// compositor hears of; older ones are only forgotten here.
template <class Object>
void ReleaseOrDestroy(Object*& object, bool release, void (*releaseObject)(Object*),
                      void (*destroyObject)(Object*)) {
    if (object != nullptr) {
        (release ? releaseObject : destroyObject)(object);
        object = nullptr;
    }
}

}  // namespace

struct WaylandFrames::Handlers {
    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
        auto* self = static_cast<WaylandFrames*>(data);
        if (std::strcmp(interface, wp_presentation_interface.name) == 0 &&
            self->presentation_ == nullptr) {
            self->presentation_ = static_cast<wp_presentation*>(
                wl_registry_bind(registry, name, &wp_presentation_interface, 1));
            wp_presentation_add_listener(self->presentation_, &kPresentation, self);
        } else if (std::strcmp(interface, zwp_input_timestamps_manager_v1_interface.name) == 0 &&
                   self->inputStamps_ == nullptr) {
            self->inputStamps_ = static_cast<zwp_input_timestamps_manager_v1*>(
                wl_registry_bind(registry, name, &zwp_input_timestamps_manager_v1_interface, 1));
        } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && self->seat_ == nullptr) {
            // The first seat is the player's: the toolkit takes its input from it too.
            self->seatVersion_ = std::min(version, kSeatVersion);
            self->seat_ = static_cast<wl_seat*>(
                wl_registry_bind(registry, name, &wl_seat_interface, self->seatVersion_));
            wl_seat_add_listener(self->seat_, &kSeat, self);
        }
    }
    static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

    static void Capabilities(void* data, wl_seat*, std::uint32_t capabilities) {
        static_cast<WaylandFrames*>(data)->seatCapabilities_ = capabilities;
    }
    static void SeatName(void*, wl_seat*, const char*) {}

    static void ClockId(void* data, wp_presentation*, std::uint32_t clock) {
        static_cast<WaylandFrames*>(data)->presentationClock_ = clock;
    }

    static void SyncOutput(void*, struct wp_presentation_feedback*, wl_output*) {}
    static void Presented(void* data, struct wp_presentation_feedback* feedback,
                          std::uint32_t secHi, std::uint32_t secLo, std::uint32_t nsec,
                          std::uint32_t /*refresh*/, std::uint32_t /*seqHi*/,
                          std::uint32_t /*seqLo*/, std::uint32_t flags) {
        auto* watch = static_cast<Watch*>(data);
        const std::optional<std::int64_t> stamp = StampNs(secHi, secLo, nsec);
        const std::optional<std::int64_t> onMonotonic =
            stamp ? watch->owner->PresentedOnMonotonic(*stamp) : std::nullopt;
        // A stamp that cannot be read tells as little as a discarded frame.
        if (onMonotonic) {
            watch->fate.kind = FrameFate::Kind::Presented;
            watch->fate.presentedNs = *onMonotonic;
            watch->fate.hardwareCompletion =
                (flags & WP_PRESENTATION_FEEDBACK_KIND_HW_COMPLETION) != 0;
        } else {
            watch->fate.kind = FrameFate::Kind::Discarded;
        }
        wp_presentation_feedback_destroy(feedback);
        watch->feedback = nullptr;
    }
    static void Discarded(void* data, struct wp_presentation_feedback* feedback) {
        auto* watch = static_cast<Watch*>(data);
        watch->fate.kind = FrameFate::Kind::Discarded;
        wp_presentation_feedback_destroy(feedback);
        watch->feedback = nullptr;
    }
    // The compositor answers a frame callback once it has drawn the commit that asked for it.
    static void Repainted(void* data, wl_callback* callback, std::uint32_t /*msec*/) {
        auto* watch = static_cast<Watch*>(data);
        watch->fate.repaintedNs = ReadNs(CLOCK_MONOTONIC);
        wl_callback_destroy(callback);
        watch->repainted = nullptr;
    }

    static void Timestamp(void* data, zwp_input_timestamps_v1*, std::uint32_t secHi,
                          std::uint32_t secLo, std::uint32_t nsec) {
        auto* self = static_cast<WaylandFrames*>(data);
        if (const std::optional<std::int64_t> stamp = StampNs(secHi, secLo, nsec)) {
            self->recentStamps_[self->nextStamp_] = *stamp;
            self->nextStamp_ = (self->nextStamp_ + 1) % self->recentStamps_.size();
        }
    }

    // Our own keyboard and pointer exist only to carry the stamps; the toolkit handles input.
    static void Keymap(void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) {
        close(fd);
    }
    static void KeyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
    static void KeyboardLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
    static void Key(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                    std::uint32_t) {}
    static void Modifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                          std::uint32_t, std::uint32_t) {}
    static void RepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
    static void PointerEnter(void*, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t,
                             wl_fixed_t) {}
    static void PointerLeave(void*, wl_pointer*, std::uint32_t, wl_surface*) {}
    static void Motion(void*, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}
    static void Button(void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t,
                       std::uint32_t) {}
    static void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
    static void Frame(void*, wl_pointer*) {}
    static void AxisSource(void*, wl_pointer*, std::uint32_t) {}
    static void AxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
    static void AxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}

    static constexpr wl_registry_listener kRegistry{.global = Global,
                                                    .global_remove = GlobalRemove};
    static constexpr wl_seat_listener kSeat{.capabilities = Capabilities, .name = SeatName};
    static constexpr wp_presentation_listener kPresentation{.clock_id = ClockId};
    static constexpr wp_presentation_feedback_listener kFeedback{
        .sync_output = SyncOutput, .presented = Presented, .discarded = Discarded};
    static constexpr wl_callback_listener kRepainted{.done = Repainted};
    static constexpr zwp_input_timestamps_v1_listener kTimestamps{.timestamp = Timestamp};
    static constexpr wl_keyboard_listener kKeyboard{.keymap = Keymap,
                                                    .enter = KeyboardEnter,
                                                    .leave = KeyboardLeave,
                                                    .key = Key,
                                                    .modifiers = Modifiers,
                                                    .repeat_info = RepeatInfo};
    static constexpr wl_pointer_listener kPointer{.enter = PointerEnter,
                                                  .leave = PointerLeave,
                                                  .motion = Motion,
                                                  .button = Button,
                                                  .axis = Axis,
                                                  .frame = Frame,
                                                  .axis_source = AxisSource,
                                                  .axis_stop = AxisStop,
                                                  .axis_discrete = AxisDiscrete,
                                                  .axis_value120 = nullptr};
};

WaylandFrames::WaylandFrames(wl_display* display)
    : display_(display), presentationClock_(CLOCK_MONOTONIC) {
    queue_ = wl_display_create_queue(display_);
    // The registry, and every object made from what it binds, sends its events to our queue.
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
    registry_ = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    wl_registry_add_listener(registry_, &Handlers::kRegistry, this);
    // The globals, then what binding them sends (the presentation clock, the seat's devices).
    wl_display_roundtrip_queue(display_, queue_);
    wl_display_roundtrip_queue(display_, queue_);
    if (presentation_ != nullptr) {
        wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wake_ >= 0) {
            reader_ = std::thread([this] { Read(); });
        }
    }
}

WaylandFrames::~WaylandFrames() {
    if (reader_.joinable()) {
        const std::uint64_t one = 1;
        // An eventfd write of eight bytes does not fail short of overflow.
        [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
        reader_.join();
    }
    if (wake_ >= 0) {
        close(wake_);
    }
    Forget();
    if (inputStamps_ != nullptr) {
        zwp_input_timestamps_manager_v1_destroy(inputStamps_);
    }
    if (presentation_ != nullptr) {
        wp_presentation_destroy(presentation_);
    }
    ReleaseOrDestroy(seat_, seatVersion_ >= WL_SEAT_RELEASE_SINCE_VERSION, wl_seat_release,
                     wl_seat_destroy);
    wl_registry_destroy(registry_);
    wl_display_flush(display_);
    wl_event_queue_destroy(queue_);
}

void WaylandFrames::WatchNextUpdate(const NativeWindow& window, const PixelArea& /*area*/) {
    wl_surface* surface = window.surface;
    if (!reader_.joinable() || surface == nullptr) {
        return;
    }
    // Held until the listeners are set: an answer run before that would be lost.
    const std::lock_guard lock(mutex_);
    if (watches_.empty()) {
        StartInputStamps();
    }
    auto watch = std::make_unique<Watch>(Watch{this, nullptr, nullptr, {}});
    watch->feedback = wp_presentation_feedback(presentation_, surface);
    wp_presentation_feedback_add_listener(watch->feedback, &Handlers::kFeedback, watch.get());
    // The toolkit's surface, seen through a wrapper so that the callback's answer comes to our
    // queue.
    auto* ours = static_cast<wl_surface*>(wl_proxy_create_wrapper(surface));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(ours), queue_);
    watch->repainted = wl_surface_frame(ours);
    wl_proxy_wrapper_destroy(ours);
    wl_callback_add_listener(watch->repainted, &Handlers::kRepainted, watch.get());
    watches_.push_back(std::move(watch));
}

void WaylandFrames::Forget() {
    const std::lock_guard lock(mutex_);
    for (const std::unique_ptr<Watch>& watch : watches_) {
        if (watch->feedback != nullptr) {
            wp_presentation_feedback_destroy(watch->feedback);
        }
        if (watch->repainted != nullptr) {
            wl_callback_destroy(watch->repainted);
        }
    }
    watches_.clear();
    StopInputStamps();
}

std::vector<FrameFate> WaylandFrames::Fates() {
    const std::lock_guard lock(mutex_);
    Dispatch();
    std::vector<FrameFate> fates;
    fates.reserve(watches_.size());
    for (const std::unique_ptr<Watch>& watch : watches_) {
        fates.push_back(watch->fate);
    }
    return fates;
}

std::optional<FrameOnScreen> WaylandFrames::FirstOnScreen() {
    if (const std::optional<std::int64_t> presented = FirstPresented(Fates())) {
        return PresentedAt{*presented};
    }
    return std::nullopt;
}

std::optional<std::int64_t> WaylandFrames::InputNs(std::uint32_t eventMs, std::int64_t maxAgeNs) {
    const std::lock_guard lock(mutex_);
    // The stamp comes with the event the toolkit is handling now; it may not have been run yet.
    Dispatch();
    // The fine stamp is the event's own millisecond stamp with the nanoseconds kept.
    const auto match =
        std::find_if(recentStamps_.begin(), recentStamps_.end(), [eventMs](std::int64_t stamp) {
            return stamp != 0 && static_cast<std::uint32_t>(stamp / kNsPerMs) == eventMs;
        });
    if (match == recentStamps_.end()) {
        return std::nullopt;
    }
    // The protocol leaves the input clock to the compositor (weston's is the wall clock).
    std::vector<ClocksTogether> candidates;
    for (const clockid_t clock : {CLOCK_MONOTONIC, CLOCK_BOOTTIME, CLOCK_REALTIME}) {
        if (const std::optional<ClocksTogether> now = ReadTogether(clock)) {
            candidates.push_back(*now);
        }
    }
    return PlausibleOnMonotonic(*match, candidates, maxAgeNs);
}

void WaylandFrames::Read() {
    const int connection = wl_display_get_fd(display_);
    for (;;) {
        {
            const std::lock_guard lock(mutex_);
            while (wl_display_prepare_read_queue(display_, queue_) != 0) {
                Dispatch();
            }
        }
        // While prepared, the toolkit's own reader waits for this one: both read what comes.
        std::array<pollfd, 2> ready{pollfd{connection, POLLIN, 0}, pollfd{wake_, POLLIN, 0}};
        int count = 0;
        do {
            count = poll(ready.data(), ready.size(), -1);
        } while (count < 0 && errno == EINTR);
        if (count < 0 || (ready[1].revents & POLLIN) != 0 || (ready[0].revents & POLLIN) == 0) {
            // Asked to end, or a broken connection, which the toolkit reports.
            wl_display_cancel_read(display_);
            return;
        }
        if (wl_display_read_events(display_) != 0) {
            return;
        }
        const std::lock_guard lock(mutex_);
        Dispatch();
    }
}

void WaylandFrames::Dispatch() {
    wl_display_dispatch_queue_pending(display_, queue_);
}

void WaylandFrames::StartInputStamps() {
    recentStamps_.fill(0);
    if (inputStamps_ == nullptr || seat_ == nullptr) {
        return;
    }
    if ((seatCapabilities_ & WL_SEAT_CAPABILITY_KEYBOARD) != 0) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &Handlers::kKeyboard, this);
        keyboardStamps_ =
            zwp_input_timestamps_manager_v1_get_keyboard_timestamps(inputStamps_, keyboard_);
        zwp_input_timestamps_v1_add_listener(keyboardStamps_, &Handlers::kTimestamps, this);
    }
    if ((seatCapabilities_ & WL_SEAT_CAPABILITY_POINTER) != 0) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &Handlers::kPointer, this);
        pointerStamps_ =
            zwp_input_timestamps_manager_v1_get_pointer_timestamps(inputStamps_, pointer_);
        zwp_input_timestamps_v1_add_listener(pointerStamps_, &Handlers::kTimestamps, this);
    }
}

void WaylandFrames::StopInputStamps() {
    for (zwp_input_timestamps_v1** stamps : {&keyboardStamps_, &pointerStamps_}) {
        if (*stamps != nullptr) {
            zwp_input_timestamps_v1_destroy(*stamps);
            *stamps = nullptr;
        }
    }
    const bool release = seatVersion_ >= WL_KEYBOARD_RELEASE_SINCE_VERSION;
    ReleaseOrDestroy(keyboard_, release, wl_keyboard_release, wl_keyboard_destroy);
    ReleaseOrDestroy(pointer_, release, wl_pointer_release, wl_pointer_destroy);
}

std::optional<std::int64_t> WaylandFrames::PresentedOnMonotonic(std::int64_t presentedNs) const {
    if (presentationClock_ == CLOCK_MONOTONIC) {
        return presentedNs;
    }
    const std::optional<ClocksTogether> now =
        ReadTogether(static_cast<clockid_t>(presentationClock_));
    if (!now) {
        return std::nullopt;
    }
    return OnMonotonic(presentedNs, *now);
}

}  // namespace platform
