// The reaction-timer rules, free of widgets: the three click cases, the timer event, the
// foul and judging a finished time. The window implements GameView; tests use fakes.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "besttimes/ZaprMod.h"

// Picture numbers of ImageStore.
enum Picture : int {
    PicTarget = 1,
    PicStart = 2,
    PicFoul = 3,
    PicReady = 4,
    PicLightRed = 5,
    PicLightGreen = 6,
};

inline constexpr char kIdleText[] = "!! Zaprion !!";
inline constexpr char kFoulText[] = "!! F O U L !!";
inline constexpr char kWellDoneText[] = "!Well Done!";

class GameView {
public:
    virtual ~GameView() = default;
    virtual void ShowTarget(int picture) = 0;            // HitBtn
    virtual void ShowLight(int picture) = 0;             // ZaprLight
    virtual void ShowTime(const std::string& text) = 0;  // TimerDisp
    // A finished time takes a place: name entry, then the Hall of Fame, both modal.
    virtual void TimeQualified() = 0;
    // Waits while events go on being handled. False when the window went away meanwhile,
    // so nothing more may be done to it.
    virtual bool Pause(double seconds) = 0;
};

class GameTimerControl {
public:
    virtual ~GameTimerControl() = default;
    virtual void SetInterval(int milliseconds) = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Reseed() = 0;
    virtual float Next() = 0;  // 0 <= r < 1
};

// Re-seeded from the system clock, as each game asks.
class ClockSeededRandom final : public RandomSource {
public:
    void Reseed() override;
    float Next() override;

private:
    std::mt19937 engine_;
};

class Game {
public:
    static constexpr int kTickMs = 10;
    static constexpr double kFoulSeconds = 2.0;

    Game(ZaprMod& table, GameView& view, GameTimerControl& timer, RandomSource& random);

    void HitBtnClick();
    void GameTimerTimer();

    bool Playing() const { return playing_; }
    bool Running() const { return running_; }
    bool InFoulPause() const { return inFoulPause_; }

    // floor(r * 751 + 250): one of the 751 waits from 250 to 1000 ms.
    static int WaitInterval(float r);

private:
    void Start();
    void Foul();
    void Stop();

    ZaprMod& table_;
    GameView& view_;
    GameTimerControl& timer_;
    RandomSource& random_;
    bool playing_ = false;
    bool running_ = false;
    bool inFoulPause_ = false;
};
