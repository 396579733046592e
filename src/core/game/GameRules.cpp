// SPDX-License-Identifier: MIT
#include "core/game/GameRules.h"

#include <cmath>

using namespace command;

// Both are held by reference, so they must outlive the rules; a change to the table counts from
// the next stop on.
GameRules::GameRules(const BestTimesTable& table, RandomSource& random)
    : table_(table), random_(random) {}

int GameRules::WaitInterval(float r) {
    // 0 gives 250, 0.5 gives 625 (from 625.5), and the largest float below 1 gives 1000.
    return static_cast<int>(std::floor(static_cast<double>(r) * 751.0 + 250.0));
}

Commands GameRules::Press() {
    switch (state_) {
        case GameState::Idle:
            return Start();
        case GameState::Waiting:
            return Foul();
        case GameState::Counting:
            return Stop(count_);
        case GameState::FoulPause:
        case GameState::Result:
            break;
    }
    return {};
}

// The measured time replaces the running count only while counting; in any other state the press
// is handled as a plain one and its time is ignored.
Commands GameRules::PressJudged(std::optional<Ticks> time) {
    if (state_ != GameState::Counting) {
        return Press();
    }
    return time ? Stop(*time) : Foul();
}

Commands GameRules::Start() {
    // Before Next(), so that this game's wait is drawn from the new seed.
    random_.Reseed();
    state_ = GameState::Waiting;
    count_ = 0;
    return {StartTimer{WaitInterval(random_.Next())}, ShowTarget{TargetLook::GetReady}};
}

Commands GameRules::Foul() {
    state_ = GameState::FoulPause;
    count_ = 0;
    // StopTimer cancels the pending green or the running count, so only the end of the pause leads
    // on from here.
    return {ShowTarget{TargetLook::Foul}, ShowText{kFoulText}, ShowLight{LightLook::Red},
            StopTimer{}, StartFoulPause{kFoulPauseMs}};
}

Commands GameRules::FoulPauseOver() {
    // A call that comes in any other state must not break into a game.
    if (state_ != GameState::FoulPause) {
        return {};
    }
    state_ = GameState::Idle;
    return {ShowTarget{TargetLook::StartNewGame}, ShowText{kIdleText}};
}

Commands GameRules::Stop(Ticks time) {
    count_ = time;
    Commands commands{ShowText{FormatTime(time)}, StopTimer{}};
    // Judged against the table as it is at the press.
    if (table_.FindPlace(time) > 0) {
        // count_ keeps the finished time in this state until ResultShown() clears it through
        // BackToIdle().
        state_ = GameState::Result;
        commands.emplace_back(ShowText{kWellDoneText});
        commands.emplace_back(ShowResult{time});
        return commands;
    }
    return BackToIdle(std::move(commands));
}

Commands GameRules::ResultShown() {
    if (state_ != GameState::Result) {
        return {};
    }
    return BackToIdle({});
}

// Adds to the commands it is given, so those from Stop() are carried out before the start look
// returns.
Commands GameRules::BackToIdle(Commands&& commands) {
    state_ = GameState::Idle;
    count_ = 0;
    commands.emplace_back(ShowText{kIdleText});
    commands.emplace_back(ShowLight{LightLook::Red});
    commands.emplace_back(ShowTarget{TargetLook::StartNewGame});
    return std::move(commands);
}

Commands GameRules::TimerFired() {
    switch (state_) {
        case GameState::Waiting:
            state_ = GameState::Counting;
            // The firing that ends the random wait restarts the same timer at the tick interval,
            // so the count becomes 1 one tick after green.
            return {ShowTarget{TargetLook::Target}, ShowLight{LightLook::Green},
                    StartTimer{kTickMs}};
        case GameState::Counting:
            // The 16-bit count would wrap to a negative time that beats every record: hold it
            // at 5:27.67 and stop the timer; the next press ends the game as usual.
            if (count_ == kMaxTicks) {
                return {StopTimer{}};
            }
            ++count_;
            return {ShowText{FormatTime(count_)}};
        default:
            // A firing that arrives after the timer was stopped changes nothing.
            return {};
    }
}
