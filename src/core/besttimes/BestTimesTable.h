// SPDX-License-Identifier: MIT
// The best-times table and the time text.
#pragma once

#include <array>
#include <cstdint>
#include <string>

using Ticks = std::int16_t;

inline constexpr int kPlaces = 10;
inline constexpr Ticks kMaxTicks = INT16_MAX;  // 5:27.67
inline constexpr char kDefaultName[] = "!! Zaprion !!";
inline constexpr Ticks kDefaultTime = 6000;

// One instance, owned by main() and passed by reference. Entry 0 is never written: it is
// what MakeRoom(1) copies into place 1 until the name entry stores the new time there.
// Names are bytes of the system's single-byte code page.
struct BestTimesTable {
    std::array<std::string, kPlaces + 1> names;
    std::array<Ticks, kPlaces + 1> times{};

    // Smallest place whose stored time is strictly greater than t, or 0. Examines all ten
    // entries, since a loaded table need not be in order.
    int FindPlace(Ticks t) const;
    // Shifts places p..9 down by one; place p keeps a copy of p - 1 until it is filled.
    void MakeRoom(int p);
    void ResetTimes();

    bool operator==(const BestTimesTable&) const = default;
};

// m:ss.hh; a negative count (only a damaged file holds one) gets a minus sign. Any int, so
// that a chart's axis may run past the longest time a game can have.
std::string FormatTime(int ticks);
