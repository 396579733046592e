#include "besttimes/ZaprMod.h"

#include <cstdio>
#include <cstdlib>

int ZaprMod::FindPlace(Ticks t) const {
    int place = 0;
    for (int i = kPlaces; i >= 1; --i) {
        if (t < HiTimes[i]) {
            place = i;
        }
    }
    return place;
}

void ZaprMod::MakeRoom(int p) {
    for (int i = kPlaces; i >= p; --i) {
        HiNames[i] = HiNames[i - 1];
        HiTimes[i] = HiTimes[i - 1];
    }
}

void ZaprMod::ResetTimes() {
    for (int i = 1; i <= kPlaces; ++i) {
        HiTimes[i] = kDefaultTime;
        HiNames[i] = kDefaultName;
    }
}

std::string FormatTime(Ticks t) {
    // Widen first so that -32768 has a magnitude.
    const int value = t;
    const int magnitude = std::abs(value);
    char text[16];
    std::snprintf(text, sizeof text, "%s%d:%02d.%02d", value < 0 ? "-" : "", magnitude / 6000,
                  magnitude / 100 % 60, magnitude % 100);
    return text;
}
