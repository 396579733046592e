// SPDX-License-Identifier: MIT
#include "platform/PresentationTime.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {
constexpr std::int64_t kNsPerSecond = 1'000'000'000;
}  // namespace

std::optional<std::int64_t> StampNs(std::uint32_t secHi, std::uint32_t secLo, std::uint32_t nsec) {
    const std::uint64_t seconds = (std::uint64_t{secHi} << 32) | secLo;
    if (nsec >= kNsPerSecond ||
        seconds > std::uint64_t{std::numeric_limits<std::int64_t>::max() / kNsPerSecond - 1}) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(seconds) * kNsPerSecond + nsec;
}

std::int64_t OnMonotonic(std::int64_t otherNs, const ClocksTogether& now) {
    return now.monotonicNs - (now.otherNs - otherNs);
}

std::optional<std::int64_t> PlausibleOnMonotonic(std::int64_t stampNs,
                                                 std::span<const ClocksTogether> candidates,
                                                 std::int64_t maxAgeNs) {
    for (const ClocksTogether& now : candidates) {
        const std::int64_t age = now.otherNs - stampNs;
        if (age >= 0 && age <= maxAgeNs) {
            return now.monotonicNs - age;
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> FirstPresented(const std::vector<FrameFate>& fates) {
    for (const FrameFate& fate : fates) {
        switch (fate.kind) {
            case FrameFate::Kind::Discarded:
                continue;
            case FrameFate::Kind::Presented:
                // A compositor that estimates (weston's nested backends stamp a timer set after
                // drawing) may name a moment after the one it drew and told us so.
                if (!fate.hardwareCompletion && fate.repaintedNs) {
                    return std::min(fate.presentedNs, *fate.repaintedNs);
                }
                return fate.presentedNs;
            case FrameFate::Kind::Pending:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace platform
