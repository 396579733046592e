// SPDX-License-Identifier: MIT
#include "core/game/Reaction.h"

namespace {
constexpr std::int64_t kNsPerMs = 1'000'000;
constexpr std::int64_t kNsPerTick = 10 * kNsPerMs;
}  // namespace

PressMoment MomentOfPress(std::uint32_t stampMs, std::int64_t arrivalNs) {
    const std::int64_t arrivalMs = arrivalNs / kNsPerMs;
    // Compared modulo 2^32: the stamp wraps every 49.7 days of uptime. A stamp from the future
    // comes out as a huge age.
    const std::uint32_t age = static_cast<std::uint32_t>(arrivalMs) - stampMs;
    if (stampMs == 0 || age > kMaxStampAgeMs) {
        return {arrivalNs, PressTiming::Arrival};
    }
    return {(arrivalMs - age) * kNsPerMs, PressTiming::EventStamp};
}

Onset OnsetOfGreen(std::optional<ScreenReport> report, std::int64_t greenSetNs,
                   std::int64_t flushNs, std::int64_t judgedNs) {
    // The X server stamps whole milliseconds: green set within the millisecond it was drawn in
    // is not after it.
    const std::int64_t earliest = report && report->source == OnsetSource::Drawn
                                      ? greenSetNs / kNsPerMs * kNsPerMs
                                      : greenSetNs;
    if (report && report->ns >= earliest && report->ns <= judgedNs) {
        return {report->ns, report->source};
    }
    return {flushNs != 0 ? flushNs : greenSetNs, OnsetSource::Flushed};
}

std::optional<Ticks> ReactionTicks(std::int64_t pressNs, std::int64_t onsetNs) {
    if (pressNs < onsetNs) {
        return std::nullopt;
    }
    const std::int64_t ticks = (pressNs - onsetNs) / kNsPerTick;
    return static_cast<Ticks>(ticks < kMaxTicks ? ticks : kMaxTicks);
}

std::int64_t ReactionMicroseconds(std::int64_t pressNs, std::int64_t onsetNs) {
    return (pressNs - onsetNs) / 1000;
}
