#include "app/Game.h"

#include <chrono>
#include <cmath>

void ClockSeededRandom::Reseed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    engine_.seed(static_cast<std::mt19937::result_type>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

float ClockSeededRandom::Next() {
    // 24 random bits make every float in [0, 1) on a 2^-24 grid; never 1.
    return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
}

Game::Game(ZaprMod& table, GameView& view, GameTimerControl& timer, RandomSource& random)
    : table_(table), view_(view), timer_(timer), random_(random) {}

int Game::WaitInterval(float r) {
    return static_cast<int>(std::floor(static_cast<double>(r) * 751.0 + 250.0));
}

void Game::HitBtnClick() {
    if (!playing_) {
        // A game started inside the foul pause would be cut short when the pause ends.
        if (!inFoulPause_) {
            Start();
        }
    } else if (!running_) {
        Foul();
    } else {
        Stop();
    }
}

void Game::Start() {
    random_.Reseed();
    playing_ = true;
    const float r = random_.Next();
    timer_.SetInterval(WaitInterval(r));
    view_.ShowTarget(PicReady);
    timer_.SetEnabled(true);
}

void Game::Foul() {
    view_.ShowTarget(PicFoul);
    view_.ShowTime(kFoulText);
    view_.ShowLight(PicLightRed);
    playing_ = false;
    timer_.SetEnabled(false);
    inFoulPause_ = true;
    const bool windowStillThere = view_.Pause(kFoulSeconds);
    inFoulPause_ = false;
    if (!windowStillThere) {
        return;
    }
    view_.ShowTarget(PicStart);
    view_.ShowTime(kIdleText);
    table_.CurTime = 0;
}

void Game::Stop() {
    playing_ = false;
    running_ = false;
    view_.ShowTime(FormatTime(table_.CurTime));
    timer_.SetEnabled(false);
    if (table_.FindPlace(table_.CurTime) > 0) {
        view_.ShowTime(kWellDoneText);
        view_.TimeQualified();
    }
    view_.ShowTime(kIdleText);
    view_.ShowLight(PicLightRed);
    view_.ShowTarget(PicStart);
    table_.CurTime = 0;
}

void Game::GameTimerTimer() {
    if (!playing_) {
        return;
    }
    if (running_) {
        // The 16-bit count would wrap to a negative time that beats every record: hold it at
        // 5:27.67 and stop the timer; the next click ends the game as usual.
        if (table_.CurTime == kMaxTicks) {
            timer_.SetEnabled(false);
            return;
        }
        ++table_.CurTime;
        view_.ShowTime(FormatTime(table_.CurTime));
    } else {
        view_.ShowTarget(PicTarget);
        view_.ShowLight(PicLightGreen);
        running_ = true;
        timer_.SetInterval(kTickMs);
        timer_.SetEnabled(true);
    }
}
