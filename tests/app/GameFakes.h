// Recording stand-ins for what the game rules talk to.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "besttimes/TimesFile.h"

struct FakeView : GameView {
    std::vector<std::string> log;
    std::function<void()> onQualified;
    std::function<bool(double)> onPause = [](double) { return true; };

    void ShowTarget(int picture) override { log.push_back("target " + std::to_string(picture)); }
    void ShowLight(int picture) override { log.push_back("light " + std::to_string(picture)); }
    void ShowTime(const std::string& text) override { log.push_back("text " + text); }
    void TimeQualified() override {
        log.push_back("qualified");
        if (onQualified) {
            onQualified();
        }
    }
    bool Pause(double seconds) override {
        log.push_back("pause " + std::to_string(static_cast<int>(seconds)));
        return onPause(seconds);
    }
};

struct FakeTimer : GameTimerControl {
    int interval = 0;
    bool enabled = false;
    void SetInterval(int milliseconds) override { interval = milliseconds; }
    void SetEnabled(bool on) override { enabled = on; }
};

struct FakeRandom : RandomSource {
    float next = 0.5f;
    int reseeds = 0;
    void Reseed() override { ++reseeds; }
    float Next() override { return next; }
};

// A best-times file that keeps what each save wrote, in memory.
struct MemoryTimesFile : TimesFile {
    ZaprMod& table;
    int loads = 0;
    std::vector<ZaprMod> saves;
    explicit MemoryTimesFile(ZaprMod& t) : table(t) {}
    void LoadTimes() override {
        ++loads;
        table.ResetTimes();
    }
    bool SaveTimes() override {
        saves.push_back(table);
        return true;
    }
};
