// SPDX-License-Identifier: MIT
// Moments a compositor reports (a frame presented, an input event made), brought onto the
// program's monotonic clock. Plain arithmetic, the same on every system.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// A timestamp sent as seconds in two 32-bit halves and nanoseconds; nullopt when the
// nanoseconds are out of range or the seconds do not fit.
std::optional<std::int64_t> StampNs(std::uint32_t secHi, std::uint32_t secLo, std::uint32_t nsec);

// Another clock and the monotonic clock, read at (nearly) the same moment.
struct ClocksTogether {
    std::int64_t otherNs;
    std::int64_t monotonicNs;
};

// A moment of the other clock on the monotonic clock.
std::int64_t OnMonotonic(std::int64_t otherNs, const ClocksTogether& now);

// An input event's stamp on the monotonic clock, from the first of the candidate clocks (read
// together with the monotonic clock, after the event) under which the stamp is at most maxAgeNs
// old and not in the future; nullopt when it is plausible on none of them.
std::optional<std::int64_t> PlausibleOnMonotonic(std::int64_t stampNs,
                                                 std::span<const ClocksTogether> candidates,
                                                 std::int64_t maxAgeNs);

// What became of one commit of a window's contents: still on its way, replaced before it was
// shown, or on the screen from presentedNs (on the monotonic clock). The compositor's
// presented moment is the hardware's word only with hardwareCompletion; without it, it is the
// compositor's own estimate, and repaintedNs (when its frame callback for the commit reached
// us, the sign that it has drawn the commit) bounds it.
struct FrameFate {
    enum class Kind { Pending, Discarded, Presented };
    Kind kind = Kind::Pending;
    std::int64_t presentedNs = 0;
    bool hardwareCompletion = false;
    std::optional<std::int64_t> repaintedNs;
};

// When the first of these commits (in commit order) that reached the screen got there; nullopt
// while none has, or while an earlier commit's fate is still unknown.
std::optional<std::int64_t> FirstPresented(const std::vector<FrameFate>& fates);

}  // namespace platform
