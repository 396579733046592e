// SPDX-License-Identifier: MIT
// Judging a press: the reaction is the press's own moment minus the moment the green light
// was on screen, in whole 10 ms ticks.
#pragma once

#include <cstdint>
#include <optional>

#include "core/besttimes/BestTimesTable.h"
#include "core/game/Press.h"

// A window-system stamp older than this is not believed.
inline constexpr std::int64_t kMaxStampAgeMs = 1000;

struct PressMoment {
    std::int64_t ns;  // on the monotonic clock
    PressTiming timing;
};

// The press's moment: its input event's stamp (milliseconds of the monotonic clock, wrapping
// at 2^32; 0 when there is none) where that is plausible against the moment the event reached
// the program, else that arrival moment.
PressMoment MomentOfPress(std::uint32_t stampMs, std::int64_t arrivalNs);

// The window system's own report of when the frame showing green reached the screen (Presented
// or Drawn), on the monotonic clock.
struct ScreenReport {
    std::int64_t ns;
    OnsetSource source;
};

struct Onset {
    std::int64_t ns;
    OnsetSource source;
};

// The moment a press made at judgedNs is judged from: the report, where there is one and it
// lies between the moment green was set (for a Drawn report, the start of that millisecond)
// and judgedNs; else the flush of the green frame; else,
// when no frame has been flushed (a hidden window), the moment green was set.
Onset OnsetOfGreen(std::optional<ScreenReport> report, std::int64_t greenSetNs,
                   std::int64_t flushNs, std::int64_t judgedNs);

// floor((press - onset) / 10 ms), held at kMaxTicks; nullopt for a press before the onset,
// which the player cannot have made in answer to the green: a foul.
std::optional<Ticks> ReactionTicks(std::int64_t pressNs, std::int64_t onsetNs);

// The same reaction as measured, press - onset, in whole microseconds (not held at the tick
// limit): what the history keeps beside the ticks.
std::int64_t ReactionMicroseconds(std::int64_t pressNs, std::int64_t onsetNs);
